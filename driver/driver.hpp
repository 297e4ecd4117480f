// The routines of assimctl and the units they use.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/darray.hpp"
#include "runtime/format.hpp"

// Unit numbers of the driver's files.
namespace unit {
constexpr int STDERR = 0;
constexpr int STDOUT = 6;
constexpr int DECK = 12;          // "KOVRA.deck"
constexpr int EXPORT = 18;        // "PreSatDataL.dat"
constexpr int PARAM_INC = 31;     // "Parameters.inc"
constexpr int PARAM_DAT = 32;     // "Parameters.dat"
constexpr int TRUNCATION = 33;    // "Truncation_map.dat"
constexpr int REFERENCE = 34;     // "REF_PRODUCTION.OUT"
constexpr int OBSV_DATA = 35;     // "Obsv_Data.dat"
constexpr int ENSMAP_Y1 = 41;     // the five initial-ensemble files, 41..45
constexpr int ENSMAP_Y2 = 42;
constexpr int ENSMAP_PERM = 43;
constexpr int ENSMAP_PORO = 44;
constexpr int ENSMAP_FACIES = 45;
constexpr int KALMAN21 = 20;       // "Kalman21.out"
constexpr int INIT_MISMATCH = 36;  // "InitSimFacMsmtch.dat"
constexpr int RESULT_SERIES = 51;  // the nine result series, 51..59
constexpr int FINAL_MAP = 60;      // "Final_Facies_Map_Lyr<k>.out"
constexpr int FCS_SUMMARY = 300;   // "Fcs_Mismtch_Sum.dat"
}  // namespace unit

// Error stops, exit status 1. Every stop of the driver writes its message to standard error:
// stop_free as a free-format record (behind its one blank), stop_err unchanged as one record
// (the storage messages and the export's).
[[noreturn]] void stop_free(std::string_view text);
[[noreturn]] void stop_err(std::string_view text);
// A failed read of an input file, reported as the run-time library would: the file and what went
// wrong on standard error, exit status 1. `rc` is the runtime's status (1 end of file, 2 a value
// that does not read).
[[noreturn]] void input_error(std::string_view file, int rc);
// A file that cannot be opened: "cannot open in" the file and the reason in words (`code`, what
// the runtime's open returned: "Permission denied", "Is a directory") on standard error, exit
// status 1.
[[noreturn]] void open_error(std::string_view file, int code);
// A real of an input file that the run cannot use (not a finite number, or not positive where
// the model divides by it or takes its root): names the file, where in it (`where`: the
// statement, record or member, row and column), the value and `why`, on standard error; exit
// status 1.
[[noreturn]] void bad_real(std::string_view file, std::string_view where, double value, std::string_view why);
// The value as a free-format record shows it, without the record's blanks around it.
std::string value_text(double v);
constexpr std::string_view NOT_FINITE = "not a finite number";
constexpr std::string_view NOT_POSITIVE = "must be > 0";
// A record or a file whose shape differs from what the run parameters give (a row of too few or
// too many values, a file that ends early or goes on): names the file the user wrote, where in
// it (`where`: the line and statement, member, layer and row, or time and well; may be empty)
// and `what` (the count found and the count expected), on standard error; exit status 1.
[[noreturn]] void bad_shape(std::string_view file, std::string_view where, std::string_view what);
// "3 values", "1 member": a count and its noun.
std::string count_of(long long n, const char* thing);
// The values at the start of a free-format record, as a free-format read takes them: words
// separated by blanks or commas, r*value standing for r values. They end at the end of the
// record or at the first word that is not a number (a label such as "nx ny nz", a quoted text,
// a slash, or a value left out between two commas); `label` tells whether such text follows.
struct free_record {
    std::vector<std::string> values;
    bool label = false;
};
free_record free_values(std::string_view record);
// The fields of `width` columns of a fixed-width record up to its last character that is not a
// blank; `blank` is set to the number (1-based) of the first all-blank field among them, or 0.
int fixed_fields(std::string_view record, std::size_t width, std::size_t& blank);

// The last guard of every writer of a deck or a result file: a value to be written that is not a
// finite number stops the run (status 1) before it is written, naming the file.
void check_finite_out(std::string_view file, double value);
void check_finite_out(std::string_view file, std::span<const rt::Arg> values);

// The TIME card of the deck writer holds the run's length in days in five columns with one
// decimal (F5.1). time_card_fits: the value is finite and fits the field (below 999.95 days); one_decimal: it
// has one decimal at most, as read from its text, so that the card writes it without rounding;
// time_card_holds: both, the card holds it exactly.
bool time_card_fits(double days);
bool one_decimal(double days);
bool time_card_holds(double days);

// Deck writer: "KOVRA.deck" for one forward run.
void KOVRA_INITIALIZE(const darray<double>& perm, const darray<double>& poro,
                      const darray<double>& pres, const darray<double>& soil, double run_len,
                      int run_flag);

// What the deck that KOVRA_INITIALIZE wrote last holds, for the check of the run's export: the
// time of its last TIME card as the card shows it, and its number of wells.
struct deck_facts {
    double end_time = 0.0;
    int wells = 0;
};
extern deck_facts last_deck;

// Simulator run: starts the KOVRA_RUN that stands next to this program and waits for it. A run
// that ends with another status than 0 stops the driver (status 1); one that cannot be started
// names the member at hand (store.isample), the program's path and the reason.
void KOVRA_DRIVER();
// The path of that KOVRA_RUN: the folder of /proc/self/exe and "KOVRA_RUN".
std::string_view kovra_run_path();

// Export reader: "PreSatDataL.dat" into the layer arrays and one column of sim_obsv_data. Every
// record it reads must hold exactly the values KOVRA_RUN writes there, each a finite number; its
// time record must hold the end time of last_deck truncated to whole days, and its well count
// the deck's wells: a corrupted export, a run that ended early, or an export that is not this
// run's stops the driver (status 1) naming the member and the record.
void READRESULT_OBSVTIME(darray<double>& soil_lyr, darray<double>& pres_lyr,
                         darray<double>& sim_obsv_data, int isample, int ncols);

// State vector packing and unpacking.
void FLATTEN(const darray<double>& Y1, const darray<double>& Y2, const darray<double>& pres,
             const darray<double>& soil, const darray<double>& d, int n, darray<double>& v);
void PARTITION(darray<double>& Y1, darray<double>& Y2, darray<double>& pres,
               darray<double>& soil, int nm, const darray<double>& v);

// Inverse of the n x n matrix a in place; flag 0 on return (a singular matrix stops the run).
void BRINV(darray<double>& a, int n, int& flag);

// The uniform generator on (0, 1): L'Ecuyer's combined generator from its fixed starting state.
double uniform_random();
// A standard normal deviate (polar Box-Muller, the second deviate of a pair kept for the next
// call).
double RANDOM_N();
// Puts the generator and RANDOM_N back to their starting state, as at the start of a process.
// The program never calls it; the tests do, to draw the run's sequence afresh.
void restart_random_n();
