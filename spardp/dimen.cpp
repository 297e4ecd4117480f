// The band-solver entries that only print the band message and stop: DIMEN, GENBAJ, BSOLIM.
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "spardp/spardp.hpp"

namespace spardp {

namespace {

// Writes a blank record and four message lines to CASE.PRN, notes the first line as the stop
// reason and stops with code 1.
[[noreturn]] void band_message(int IUPRN, const char* entered) {
    rt::write_record(IUPRN, "");
    rt::write_free(IUPRN, {entered, " USED WITH THE BAND SOLVER."});
    rt::write_free(IUPRN, {" THE BAND SOLVER IS ONLY AVAILABLE ON THE CRAY-XMP."});
    rt::write_free(IUPRN, {" CHOSE A DIFFERENT MATH OPTION."});
    rt::write_free(IUPRN, {" PROGRAMMED STOP."});
    // The reason joins the same two pieces as the first line into one free-format string.
    const rt::Arg reason[] = {entered, " USED WITH THE BAND SOLVER."};
    rt::note_stop_reason(IUPRN, rt::format_free(reason));
    rt::stop(1);
}

}  // namespace

// The three entries differ only in the routine name written in the first line.
void DIMEN(int IUPRN) { band_message(IUPRN, " YOU HAVE ENTERED SUBROUTINE DIMEN, WHICH IS"); }
void GENBAJ(int IUPRN) { band_message(IUPRN, " YOU HAVE ENTERED SUBROUTINE GENBAJ, WHICH IS"); }
void BSOLIM(int IUPRN) { band_message(IUPRN, " YOU HAVE ENTERED SUBROUTINE BSOLIM, WHICH IS"); }

}  // namespace spardp
