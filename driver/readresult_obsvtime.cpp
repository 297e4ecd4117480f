// READRESULT_OBSVTIME: reads the simulator's export "PreSatDataL.dat": the pressure and water
// saturation of every cell (one per record, layer by layer), the injector's bottom-hole pressure
// and the first ncol values of every producer record.
#include <vector>

#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "runtime/runtime.hpp"

namespace {

constexpr const char* EXPORT_FILE = "PreSatDataL.dat";

void take(std::initializer_list<rt::Ref> refs) {
    const int rc = rt::read_free(unit::EXPORT, refs);
    if (rc != 0) input_error(EXPORT_FILE, rc);
}

void pass_over() {
    std::string record;
    const int rc = rt::read_record(unit::EXPORT, record);
    if (rc != 0) input_error(EXPORT_FILE, rc);
}

}  // namespace

void READRESULT_OBSVTIME(darray<double>& soil_lyr, darray<double>& pres_lyr,
                         darray<double>& sim_obsv_data, int isample, int ncols) {
    (void)ncols;  // the member extent of sim_obsv_data, which the array carries itself
    const PARAMETR& p = parametr;
    if (rt::open(unit::EXPORT, EXPORT_FILE, rt::Form::Text, rt::Position::Read) != 0)
        input_error(EXPORT_FILE, 3);
    pass_over();
    for (int k = 1; k <= p.nz; ++k)
        for (int l = 1; l <= p.nxy; ++l) take({pres_lyr(k, l)});
    for (int k = 1; k <= p.nz; ++k)
        for (int l = 1; l <= p.nxy; ++l) {
            take({soil_lyr(k, l)});
            soil_lyr(k, l) = 1.0 - soil_lyr(k, l);
        }
    pass_over();
    pass_over();
    take({sim_obsv_data(1, isample)});
    pass_over();
    // A producer record holds 12-column fields (10F12.3); read as such, a value that fills its
    // field is still taken whole.
    static const rt::Format RATES("(10F12.3)");
    int row = 1;
    for (int w = 1; w <= p.nwell - 1; ++w) {
        std::vector<rt::Ref> refs;
        for (int m = 1; m <= p.ncol; ++m) refs.emplace_back(sim_obsv_data(row + m, isample));
        const int rc = rt::read(unit::EXPORT, RATES, refs);
        if (rc != 0) input_error(EXPORT_FILE, rc);
        row += p.ncol;
    }
    rt::close(unit::EXPORT);
}
