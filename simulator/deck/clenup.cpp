// CLENUP, for now: the end-of-file box when the caller's reader met the end of the deck, then
// the closing box, and the stop. The stages that check the rest of the deck come with the deck
// section readers.
#include "simulator/deck/clenup.hpp"

#include <initializer_list>
#include <string_view>

#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/run/blocks.hpp"

namespace {

constexpr std::string_view END_OF_FILE_BOX[] = {
    " *************************************************",
    " ***                                           ***",
    " ***   END OF INPUT FILE ENCOUNTERED           ***",
    " ***   UNEXPECTEDLY.                           ***",
    " ***                                           ***",
    " *************************************************"};

constexpr std::string_view CLOSING_BOX[] = {
    " *************************************************",
    " ***                                           ***",
    " ***   AN ERROR OCCURRED WHILE PROCESSING THE  ***",
    " ***   INPUT FILE.  REFER TO DEBUG OUTPUT      ***",
    " ***   FILE FOR CAUSE.                         ***",
    " ***                                           ***",
    " *************************************************"};

// Four empty lines and the box, to CASE.SUM, CASE.DBG and CASE.PRN in that order.
template <std::size_t N>
void write_star_box(const std::string_view (&box)[N]) {
    for (int unit : {IOUNIT.IUSUM, IOUNIT.IUDBG, IOUNIT.IUPRN}) {
        for (int i = 0; i < 4; ++i) rt::write_record(unit, "");
        for (std::string_view line : box) rt::write_record(unit, line);
    }
}

}  // namespace

void CLENUP(int /*ISTAGE*/) {
    if (INPSTA.IRDST == 6) write_star_box(END_OF_FILE_BOX);
    write_star_box(CLOSING_BOX);
    rt::stop(1, "KOVRA_RUN: the error pass over the rest of the deck (CLENUP) is not built yet");
}
