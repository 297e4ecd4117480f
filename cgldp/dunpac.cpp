// DUNPAC and DPACK: the control arrays into the package block at the start of a solve and back
// out at its end; the package's rule line and its note of auxiliary storage.
#include <string>

#include "cgldp/cgldp.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace cgldp {

void DUNPAC(const int* IPARCG, const double* RPARCG) {
    CGLPAR.mirror(par::ICGERR) = 0;
    for (int k = 2; k <= 9; ++k) CGLPAR.mirror(k) = IPARCG[k - 1];
    for (int k = 10; k <= 20; ++k) CGLPAR.mirror(k) = 0;
    CGLPAR.TOLCG = RPARCG[0];
    CGLPAR.RESRTO = 1.0;
}

void DPACK(int* IPARCG, double* RPARCG) {
    IPARCG[0] = CGLPAR.mirror(par::ICGERR);
    for (int k = 10; k <= 20; ++k) IPARCG[k - 1] = CGLPAR.mirror(k);
    RPARCG[2] = CGLPAR.RESRTO;
}

void cgl_rule(int width) {
    for (int i = 0; i < 2; ++i) rt::write_record(IUCGM, "");
    std::string line(width + 1, '$');
    line[0] = ' ';
    rt::write_record(IUCGM, line);
    for (int i = 0; i < 2; ++i) rt::write_record(IUCGM, "");
}

void cgl_auxiliary_note(int IUCGA, int LR, std::int64_t need) {
    static const rt::Format F(
        "(' USING AUXILIARY STORAGE ON FILES',I3,' AND ',I3,"
        "' DUE TO INSUFFICIENT SPACE IN CGL REAL WORKSPACE.'/"
        "' SIZE OF CGL REAL WORKSPACE -',I8/"
        "' SIZE NEEDED FOR NO AUXILIARY STORAGE  -',I8/"
        "' THIS MAY HAVE CONSIDERABLE IMPACT ON ELAPSED TIME ')");
    rt::write(IUCGM, F, {IUCGA, CGLPAR.IUCG5, LR, need});
}

}  // namespace cgldp
