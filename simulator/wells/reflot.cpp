// REFLOT, the flow-table file reader: every table of the file on unit IUFLOT (never opened by
// name: FORT21 or fort.21; a missing file reads as empty), echoed to CASE.DBG when IDEBUG is 2 or
// more and converted to SI in FLOTAB and FLOTBI. A fault writes its box to CASE.DBG and ends the
// run through the error pass of the recurrent data.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"
#include "simulator/wells/flotab.hpp"

namespace {

const rt::Format HEADER("(6I5)");
const rt::Format FIELD("(F12.0)");
constexpr int FIELDS_PER_RECORD = 6;

constexpr std::string_view DIMENSIONS = "REQUIRED FLOW TABLE DIMENSIONS EXCEED THOSE ALLOCATED.";
constexpr std::string_view END_OF_DATA = "END OF DATA ENCOUNTERED READING FLOW TABLES.";

[[noreturn]] void fault(std::initializer_list<std::string_view> lines) {
    write_sim_box(IOUNIT.IUDBG, SimBox::Error, lines, CLOSE_AFTER_DATA);
    CLENUP(10);
}

[[noreturn]] void dimensions_fault() {
    fault({DIMENSIONS, "INCREASE REQUIRED PARAMETERS AND RERUN."});
}

// One message line that ends with the table number as I2.
std::string with_table(std::string_view text, int t, std::string_view tail = "") {
    static const rt::Format F("(A,I2,A)");
    return rt::format1(F, {text, t, tail});
}

// The groups of records of a table, as the messages name them.
enum class part { header, gas_ratio, water_ratio, whp, rate, bhp };

// The name of a group of table t (rate type 4: the gas table's ratios).
std::string part_name(part p, int t, bool gas) {
    static const rt::Format F("(A,' OF FLOW TABLE NUMBER',I2)");
    std::string_view name;
    switch (p) {
        case part::header: name = "THE FIRST LINE"; break;
        case part::gas_ratio: name = gas ? "THE OGR AXIS" : "THE GOR AXIS"; break;
        case part::water_ratio: name = gas ? "THE WGR AXIS" : "THE WATER-CUT AXIS"; break;
        case part::whp: name = "THE WELL HEAD PRESSURE AXIS"; break;
        case part::rate: name = "THE RATE AXIS"; break;
        case part::bhp: name = "THE BOTTOM HOLE PRESSURES"; break;
    }
    return rt::format1(F, {name, t});
}

// The file on unit IUFLOT, record by record, with the number of the line last read: a fault
// names the line of the file it lies on.
class flow_file {
public:
    explicit flow_file(int unit) : unit_(unit), name_(rt::default_name(unit)) {}

    // The next record: 0, 1 at the end of the file, 2 on a read error.
    int next(std::string& rec) {
        if (!ahead_.empty()) {
            rec = std::move(ahead_.front());
            ahead_.erase(ahead_.begin());
        } else {
            const int st = rt::read_record(unit_, rec);
            if (st != 0) return st;
        }
        ++line_;
        return 0;
    }
    // True when every record left holds only blanks (or there is none): blank lines after the
    // last table end the file. The records read to find out are read again by next().
    bool only_blank_left() {
        for (std::size_t i = 0;; ++i) {
            if (i == ahead_.size()) {
                std::string rec;
                const int st = rt::read_record(unit_, rec);
                if (st == 1) return true;
                if (st != 0) return false;
                ahead_.push_back(std::move(rec));
            }
            if (!blank(ahead_[i])) return false;
        }
    }
    static bool blank(std::string_view rec) {
        return rec.find_first_not_of(" \t") == std::string_view::npos;
    }
    int line() const { return line_; }

    // The box of a fault of the records of `p` of table t: the message, then the line it lies
    // on (`at`, 0 for the line last read) or the end of the file after the line last read.
    [[noreturn]] void fault_at(std::string_view message, part p, int t, bool gas, bool at_end,
                               int at = 0) const {
        static const rt::Format LINE("(A,' LINE',I6,': ',A,'.')");
        static const rt::Format END("(A,' ENDS AFTER LINE',I6,', IN ',A,'.')");
        const std::string where = part_name(p, t, gas);
        const std::string named = at_end ? rt::format1(END, {name_, line_, where})
                                         : rt::format1(LINE, {name_, at > 0 ? at : line_, where});
        fault({message, named});
    }

private:
    int unit_;
    std::string name_;
    int line_ = 0;
    std::vector<std::string> ahead_;
};

// Reads n values into at(1) .. at(n) for the records of `p` of table t, six fields of 12
// columns to a record, on at least one record (an empty axis still takes its line). Returns the
// line of the first record.
template <class At>
int read_values(flow_file& f, int n, At at, part p, int t, bool gas) {
    std::string rec;
    int first = 0;
    int i = 1;
    do {
        const int st = f.next(rec);
        if (st != 0) f.fault_at(END_OF_DATA, p, t, gas, st == 1);
        if (first == 0) first = f.line();
        const std::string padded = rt::padded(rec, 12 * FIELDS_PER_RECORD);
        for (int k = 0; k < FIELDS_PER_RECORD && i <= n; ++k, ++i)
            if (rt::read(std::string_view(padded).substr(12 * k, 12), FIELD, {at(i)}) != 0)
                f.fault_at(END_OF_DATA, p, t, gas, false);
    } while (i <= n);
    return first;
}

int read_axis(flow_file& f, rt::Array2<double, MXFLOX, MXFLOT>& a, int n, int t, part p,
              bool gas) {
    return read_values(f, n, [&](int i) -> double& { return a(i, t); }, p, t, gas);
}

// The first index i (2..n) whose entry of a(., t) is not above the one before, or 0 when the
// first n entries rise strictly.
int not_rising(const rt::Array2<double, MXFLOX, MXFLOT>& a, int n, int t) {
    for (int i = 1; i < n; ++i)
        if (!(a(i + 1, t) > a(i, t))) return i + 1;
    return 0;
}

// True when the first n entries of a(., t) are finite numbers.
bool finite(const rt::Array2<double, MXFLOX, MXFLOT>& a, int n, int t) {
    for (int i = 1; i <= n; ++i)
        if (!std::isfinite(a(i, t))) return false;
    return true;
}

// True when the four axes of table t are finite, and its FLRSTP once set.
bool finite_axes(int t) {
    const block::FLOTAB& A = FLOTAB;
    const block::FLOTBI& N = FLOTBI;
    return finite(A.FLGOR, N.NFLGOR(t), t) && finite(A.FLCUT, N.NFLCUT(t), t) &&
           finite(A.FLWHP, N.NFLWHP(t), t) && finite(A.FLRAT, N.NFLRAT(t), t) &&
           std::isfinite(A.FLRSTP(t));
}

// True when every BHP value of table t is a finite number.
bool finite_bhp(int t) {
    const block::FLOTBI& N = FLOTBI;
    for (int r = 1; r <= N.NFLRAT(t); ++r)
        for (int w = 1; w <= N.NFLWHP(t); ++w)
            for (int c = 1; c <= N.NFLCUT(t); ++c)
                for (int g = 1; g <= N.NFLGOR(t); ++g)
                    if (!std::isfinite(FLOTAB.FLBHP(flbhp_index(g, c, w, r, t)))) return false;
    return true;
}

// A value that is not a finite number (NaN, an infinity, or one beyond the range of a double,
// as read or once converted to SI) would travel into every interpolation of the table.
void check_finite(int t) {
    if (!finite_axes(t))
        fault({with_table("AXIS VALUES OF FLOW TABLE NUMBER", t, " ARE NOT ALL FINITE.")});
    if (!finite_bhp(t))
        fault({with_table("BHP VALUES OF FLOW TABLE NUMBER", t, " ARE NOT ALL FINITE.")});
}

// An axis record of the echo: its label, then the n values in 8 columns with d decimals; an
// empty record follows a full one.
void echo_axis(std::string_view label, const rt::Array2<double, MXFLOX, MXFLOT>& a, int n, int t,
               int d) {
    const int u = IOUNIT.IUDBG;
    std::string rec(label);
    for (int i = 1; i <= n; ++i) rec += rt::fmt_f(a(i, t), 8, d);
    rt::write_record(u, rec);
    if (n == MXFLOX) rt::write_record(u, "");
}

// Step 9: table t as it stands in the file, English labels whatever the unit set.
void echo(int t, int well_type, int rate_type) {
    const block::FLOTAB& A = FLOTAB;
    const block::FLOTBI& N = FLOTBI;
    const int u = IOUNIT.IUDBG;
    const bool gas = rate_type == 4;
    static const rt::Format TITLE("('1FLOW TABLE NUMBER ',I3)");
    static const rt::Format LABEL("(A,A)");
    static const std::string_view WELL_TYPES[] = {"PRODUCER", "INJECTOR"};
    static const std::string_view RATE_TYPES[] = {"LIQUID  ", "WATER   ", "OIL     ", "GAS     "};
    const std::string_view blank = "        ";
    rt::write(u, TITLE, {t});
    rt::write_record(u, "");
    rt::write(u, LABEL, {"      WELL TYPE ............. ",
                         well_type == 1 || well_type == 2 ? WELL_TYPES[well_type - 1] : blank});
    rt::write(u, LABEL, {"      RATE TYPE ............. ",
                         rate_type >= 1 && rate_type <= 4 ? RATE_TYPES[rate_type - 1] : blank});
    rt::write_record(u, "");
    const int ng = N.NFLGOR(t), nc = N.NFLCUT(t), nw = N.NFLWHP(t), nr = N.NFLRAT(t);
    const int dg = gas ? 4 : 0;
    echo_axis(gas ? "      OGR, STB/SCF .............. " : "      GOR, SCF/STB .............. ",
              A.FLGOR, ng, t, dg);
    echo_axis(gas ? "      WGR, BBL/SCF .............. " : "      WATER CUT, FRACTION ....... ",
              A.FLCUT, nc, t, 4);
    echo_axis("      WELLHEAD PRESSURE, PSIA ... ", A.FLWHP, nw, t, 0);
    echo_axis(gas ? "      RATE, MCFD ................ " : "      RATE, STBD ................ ",
              A.FLRAT, nr, t, 1);

    for (int w = 1; w <= nw; ++w) {
        for (int c = 1; c <= nc; ++c) {
            rt::write_record(u, "");
            rt::write_record(u, "");
            rt::write_record(u, " BOTTOM HOLE PRESSURES, PSIA ");
            rt::write_record(u, "");
            rt::write_record(u, std::string(gas ? "      WELLHEAD PRESSURE, PSIA ... "
                                                : "      WELL HEAD PRESSURE,PSIA ... ") +
                                    rt::fmt_f(A.FLWHP(w, t), 8, 0));
            rt::write_record(u, std::string(gas ? "      WGR, BBL/SCF .............. "
                                                : "      WATER CUT, FRACTION ....... ") +
                                    rt::fmt_f(A.FLCUT(c, t), 8, 4));
            rt::write_record(u, "");
            rt::write_record(u, std::string("   RATE  ") + std::string(30, ' ') +
                                    (gas ? "OGR, STB/SCF" : "GOR, SCF/STB"));
            std::string axis = std::string("   ") + (gas ? "MCFD" : "STBD") + std::string(8, ' ');
            for (int g = 1; g <= ng; ++g) axis += rt::fmt_f(A.FLGOR(g, t), 8, dg);
            rt::write_record(u, axis);
            if (ng == MXFLOX) rt::write_record(u, "");
            rt::write_record(u, " ");
            for (int r = 1; r <= nr; ++r) {
                std::string row(1, ' ');
                row += rt::fmt_f(A.FLRAT(r, t), 8, 1);
                row.append(6, ' ');
                for (int g = 1; g <= ng; ++g)
                    row += rt::fmt_f(A.FLBHP(flbhp_index(g, c, w, r, t)), 8, 0);
                rt::write_record(u, row);
                if (ng == MXFLOX) rt::write_record(u, "");
            }
        }
    }
}

// Step 10: table t in SI, in place over its counts.
void convert(int t) {
    block::FLOTAB& A = FLOTAB;
    const block::FLOTBI& N = FLOTBI;
    const block::UNITCV& U = UNITCV;
    const bool gas = N.IFLRTY(t) == 6;
    for (int i = 1; i <= N.NFLGOR(t); ++i) {
        if (gas)
            A.FLGOR(i, t) = A.FLGOR(i, t) / U.CFGOR;
        else
            A.FLGOR(i, t) = A.FLGOR(i, t) * U.CFGOR;
    }
    if (gas)
        for (int i = 1; i <= N.NFLCUT(t); ++i) A.FLCUT(i, t) = A.FLCUT(i, t) / U.CFGOR;
    for (int i = 1; i <= N.NFLWHP(t); ++i) A.FLWHP(i, t) = A.FLWHP(i, t) * U.CFPRES;
    for (int i = 1; i <= N.NFLRAT(t); ++i)
        A.FLRAT(i, t) = A.FLRAT(i, t) * (gas ? U.CFGRAT : U.CFLRAT);
    for (int r = 1; r <= N.NFLRAT(t); ++r)
        for (int w = 1; w <= N.NFLWHP(t); ++w)
            for (int c = 1; c <= N.NFLCUT(t); ++c)
                for (int g = 1; g <= N.NFLGOR(t); ++g) {
                    double& b = A.FLBHP(flbhp_index(g, c, w, r, t));
                    b = b * U.CFPRES;
                }
}

}  // namespace

void REFLOT() {
    block::FLOTAB& A = FLOTAB;
    block::FLOTBI& N = FLOTBI;
    flow_file file(IOUNIT.IUFLOT);

    // 1.
    N.NFLOT = 0;
    for (int t = 1; t <= MXFLOT; ++t) N.NFLGOR(t) = N.NFLCUT(t) = N.NFLWHP(t) = N.NFLRAT(t) = 0;

    for (;;) {
        // 2. Blank lines after the last table end the file as its end does.
        int ngor = 0, ncut = 0, nwhp = 0, nrate = 0, well_type = 0, rate_type = 0;
        std::string rec;
        const int st = file.next(rec);
        if (st == 1) break;
        if (st == 0 && flow_file::blank(rec) && file.only_blank_left()) break;
        if (st != 0) file.fault_at(END_OF_DATA, part::header, N.NFLOT + 1, false, false);
        if (rt::read(rec, HEADER, {ngor, ncut, nwhp, nrate, well_type, rate_type}) != 0)
            file.fault_at(END_OF_DATA, part::header, N.NFLOT + 1, false, false);

        // 3, 4. The dimensions before the count.
        if (nrate > MXFLOX || nwhp > MXFLOX || ngor > MXFLOX || ncut > MXFLOX) dimensions_fault();
        N.NFLOT = N.NFLOT + 1;
        if (N.NFLOT > MXFLOT) dimensions_fault();
        const int t = N.NFLOT;
        const bool gas = rate_type == 4;

        // 5. One read per axis; an empty axis still takes its record.
        const int line_gor = read_axis(file, A.FLGOR, ngor, t, part::gas_ratio, gas);
        const int line_cut = read_axis(file, A.FLCUT, ncut, t, part::water_ratio, gas);
        const int line_whp = read_axis(file, A.FLWHP, nwhp, t, part::whp, gas);
        const int line_rate = read_axis(file, A.FLRAT, nrate, t, part::rate, gas);
        if (ngor < 1) {
            A.FLGOR(1, t) = 0.0;
            ngor = 1;
        }
        if (ncut < 1) {
            A.FLCUT(1, t) = 0.0;
            ncut = 1;
        }

        // 6.
        if (nwhp < 1)
            fault({with_table("NO WELL HEAD PRESSURES WERE ENTERED FOR FLOW TABLE NUMBER ", t),
                   "AT LEAST ONE VALUE WELL HEAD PRESSURE MUST BE ENTERED."});
        if (nrate < 2)
            fault({with_table("ZERO OR ONE RATES WERE ENTERED FOR FLOW TABLE NUMBER ", t),
                   "AT LEAST TWO VALUES FOR RATE MUST BE ENTERED."});

        // 7. One stream, the gas ratio fastest, the rate slowest.
        read_values(
            file, ngor * ncut * nwhp * nrate,
            [&](int i) -> double& {
                int k = i - 1;
                const int g = k % ngor + 1;
                k /= ngor;
                const int c = k % ncut + 1;
                k /= ncut;
                const int w = k % nwhp + 1;
                const int r = k / nwhp + 1;
                return A.FLBHP(flbhp_index(g, c, w, r, t));
            },
            part::bhp, t, gas);

        // 8.
        if (rate_type <= 0) rate_type = 1;
        N.IFLRTY(t) = rate_type + 2;
        N.IFLWTY(t) = well_type;
        N.NFLGOR(t) = ngor;
        N.NFLCUT(t) = ncut;
        N.NFLWHP(t) = nwhp;
        N.NFLRAT(t) = nrate;

        // A rate type without a rate in the well model, or an axis that does not rise, would
        // leave the allocation without a rate or dividing by zero. The second line names the
        // axis and the line of its first value that is not above the one before.
        check_finite(t);
        if (rate_type > 4)
            fault({with_table("RATE TYPE OF FLOW TABLE NUMBER", t, " MUST BE 1 TO 4.")});
        const struct {
            const rt::Array2<double, MXFLOX, MXFLOT>& a;
            int n, line;
            part p;
        } axes[] = {{A.FLGOR, ngor, line_gor, part::gas_ratio},
                    {A.FLCUT, ncut, line_cut, part::water_ratio},
                    {A.FLWHP, nwhp, line_whp, part::whp},
                    {A.FLRAT, nrate, line_rate, part::rate}};
        for (const auto& x : axes) {
            const int i = not_rising(x.a, x.n, t);
            if (i > 0)
                file.fault_at(with_table("AXIS VALUES OF FLOW TABLE NUMBER", t,
                                         " ARE NOT IN INCREASING ORDER."),
                              x.p, t, gas, false, x.line + (i - 1) / FIELDS_PER_RECORD);
        }

        // 9, 10, 11.
        if (OUTCTL.IDEBUG >= 2) echo(t, well_type, rate_type);
        convert(t);
        A.FLRSTP(t) = 0.10000000149011612 * (A.FLRAT(nrate, t) - A.FLRAT(1, t));  // 0.1 single
        check_finite(t);
    }

    // 12.
    static const rt::Format NOTE("(I5,' FLOW TABLES WERE READ.  NORMAL PROCESSING CONTINUES.')");
    write_sim_box(IOUNIT.IUDBG, SimBox::Note, {rt::format1(NOTE, {N.NFLOT})}, "");
}
