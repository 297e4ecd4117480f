// The frequency code of a FREQ card (output-control section and recurrent FREQ cards).
#include "simulator/deck/int_part.hpp"
#include "simulator/init/outctl.hpp"

int freq_code(int IFLAG, double INTERVAL) {
    switch (IFLAG) {
        case 0: return 0;
        case 1: return -9999;
        case 2: return -1;
        case 3: return int_part(INTERVAL);
        default: return INTERVAL == 1.0 ? 1 : -int_part(INTERVAL);
    }
}
