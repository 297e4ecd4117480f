// ICLSRD: closes the deck.
#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"

// Returns 1 and closes nothing when DKNAME is empty or all blanks; otherwise closes IUIN, clears
// IDKOPN and returns 0.
int ICLSRD() {
    if (LINBUF.DKNAME.find_first_not_of(' ') == std::string::npos) return 1;
    rt::close(LINBUF.IUIN);
    LINBUF.IDKOPN = 0;
    return 0;
}
