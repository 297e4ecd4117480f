// The grid-array loop shared by the grid builders.
#include "simulator/init/read_grid_arrays.hpp"

#include <span>
#include <string>

#include "runtime/format.hpp"
#include "simulator/deck/clenup.hpp"
#include "simulator/deck/ilgarr.hpp"
#include "simulator/deck/ilwarr.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/init/copyar.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/services/services.hpp"

namespace {

// The names of the loop's messages, keys 1..30.
constexpr std::array<std::string_view, 30> MSGNAM = {
    "DXA         ", "DYA         ", "TDEPTH      ", "GROSS       ", "NET         ",
    "POROSITY    ", "XPERM       ", "YPERM       ", "ZPERM       ", "RPERM       ",
    "THETAPERM   ", "POREVOLUME  ", "KRREGION    ", "MATBALREGION", "XTRANS      ",
    "YTRANS      ", "ZTRANS      ", "PRESS       ", "BUBBLEB     ", "RS          ",
    "OILSAT      ", "WATERSAT    ", "GASSAT      ", "DX          ", "DY          ",
    "DZ          ", "RADIAL      ", "            ", "            ", "            "};

// Writes one error box to CASE.DBG, closed by the CLOSE_AFTER_DATA line.
void error_box(std::initializer_list<std::string_view> lines) {
    write_sim_box(IOUNIT.IUDBG, SimBox::Error, lines, CLOSE_AFTER_DATA);
}

}  // namespace

// Keys 1..30 come from the loop's own table and keys 31..54 from GRDNAM at the same zero-based
// index. Any other key gets twelve blanks, so messages keep their width.
std::string_view grid_array_message_name(int key) {
    if (key >= 1 && key <= 30) return MSGNAM[key - 1];
    if (key >= 31 && key <= 54) return GRDNAM[key - 1];
    return "            ";
}

void read_grid_arrays(int& KEY, const GridArrayTable& table) {
    static const std::string CMPNAM[1] = {std::string(10, ' ')};
    static const rt::Format NOT_COPIED(
        "(A12,' ARRAY MAY NOT BE COPIED FROM IN THIS SECTION FOR THIS MODEL.')");
    static const rt::Format NOT_READ("('ERROR READING VALUES FOR ',A12,'.')");
    const int N = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;

    // The first pass skips the name reader when the caller has already read KEY's card. Every
    // later pass reads a new name.
    bool next_name = table.reads_first_name;
    for (;;) {
        // 5. The next name.
        if (next_name) {
            INPSTA.IRDST = ILWARR(KEY, std::span<const std::string>(CMPNAM, 1), 0);
            const int t = INPSTA.IRDST;
            // Status 10 still dispatches the name it read but marks INPERR = 2. Any other non-zero
            // status ends the loop, with 2 and 12 setting INPERR to 2 and 1.
            if (t == 10) INPSTA.INPERR = 2;
            if (t != 0 && t != 10) {
                if (t == 2) INPSTA.INPERR = 2;
                if (t == 12) INPSTA.INPERR = 1;
                break;
            }
        }
        next_name = true;

        // 1. Dispatch.
        if (KEY < 1 || KEY > 14) break;
        const auto& refusal = table.refusal[KEY - 1];
        // A refused key still reads its cards into `scratch`, so the deck stays in step and the
        // values are dropped.
        const bool refused = !refusal[0].empty();
        double* target = refused ? table.scratch : table.target[KEY - 1];
        // A key with no target ends the loop and leaves that name in KEY for the caller.
        if (target == nullptr) break;

        // 2.
        INPSTA.IRDST = ILGARR(target, GRIDMP.NX, GRIDMP.NY, GRIDMP.NZ);
        // A negative status means a COPY card named source key -s. A positive status means the
        // read failed.
        const int s = INPSTA.IRDST;
        if (refused) {
            if (refusal[1].empty()) error_box({refusal[0]});
            else error_box({refusal[0], refusal[1]});
            INPSTA.INPERR = 2;
        }

        // 3. A COPY card ended the array.
        if (s < 0 && !refused) {
            const int n = -s;
            // For example, s = -6 gives source key 6 and slot table.slot[5]. Sources above 54 get
            // slot 0 and are refused.
            const int slot = n <= 54 ? table.slot[n - 1] : 0;
            if (slot == 0) {
                error_box({rt::format1(NOT_COPIED, {grid_array_message_name(n)})});
                INPSTA.INPERR = 2;
            } else {
                const auto& a = table.source;
                COPYAR(slot, N, target, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
                       a[10]);
            }
        }

        // 4. The array could not be read.
        if (s > 0) {
            // The box names KEY's array before CLENUP(8) starts the error pass.
            error_box({rt::format1(NOT_READ, {grid_array_message_name(KEY)})});
            CLENUP(8);
        }
    }
}
