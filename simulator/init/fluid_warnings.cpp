// Warnings of fluid data that no reservoir fluid has.
#include "simulator/init/fluid_warnings.hpp"

#include <string>

#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "simulator/deck/ilsize.hpp"
#include "simulator/services/services.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"

namespace {

constexpr std::string_view CONTINUES = "THE RUN WILL CONTINUE.";

}  // namespace

void warn_unlikely_density(std::string_view CARD, std::string_view PARAM, fluid_phase phase,
                           double VALUE, double FACTOR, int LABEL) {
    static const rt::Format FOUND("(A,' CARD: ',A,' = ',A,1X,A,A,'.')");
    static const rt::Format CONVERTED("(', ',A,' KG/M**3')");
    static const rt::Format EXPECTS("('THE ',A,' UNIT SET EXPECTS ',A,' IN ',A,'.')");
    const bool gas = phase == fluid_phase::gas;
    const double low = gas ? 0.1 : 400.0;
    const double high = gas ? 5.0 : 2000.0;
    const double kg_m3 = VALUE * FACTOR;
    if (kg_m3 >= low && kg_m3 <= high) return;
    static constexpr std::string_view RANGE[] = {
        "NO WATER HAS THAT DENSITY: WATER LIES BETWEEN 400 AND 2000 KG/M**3.",
        "NO OIL HAS THAT DENSITY: OIL LIES BETWEEN 400 AND 2000 KG/M**3.",
        "NO GAS HAS THAT DENSITY AT STANDARD CONDITIONS: GAS LIES BETWEEN 0.1 AND 5 KG/M**3."};
    const std::string_view range = RANGE[static_cast<int>(phase)];
    const std::string unit = rt::trimmed(UNITLB.LABEL(LABEL));
    // The value in kg/m3 as well, where the set's unit is another.
    const std::string converted =
        FACTOR == 1.0 ? std::string() : rt::format1(CONVERTED, {rt::trimmed(rt::fmt_g(kg_m3, 12, 5))});
    const std::string found =
        rt::format1(FOUND, {CARD, PARAM, rt::trimmed(rt::fmt_g(VALUE, 12, 5)), unit, converted});
    const std::string expects =
        rt::format1(EXPECTS, {unit_set_name(UNITCV.UTYPE), PARAM, unit});
    write_sim_box(IOUNIT.IUDBG, SimBox::Warning, {found, range, expects}, CONTINUES);
}

void warn_no_oil_in_place() {
    if (GRIDMP.IOIL != 1 || GRIDMP.IWAT != 1 || GRIDMP.IGAS == 1) return;
    // No oil: less than a millionth of the pore volume (the saturations of a column that holds
    // none come out a rounding error above zero).
    const block::FLDSUM& F = FLDSUM;
    if (F.FPVOIL >= 1.0e-6 * (F.FPVWAT + F.FPVOIL + F.FPVGAS)) return;
    write_sim_box(IOUNIT.IUDBG, SimBox::Warning,
                  {"THE OIL-WATER MODEL STARTS WITH NO OIL IN PLACE.",
                   "CHECK THE FLUID DENSITIES AGAINST THE UNIT SET AND THE WATER-OIL CONTACT."},
                  CONTINUES);
}
