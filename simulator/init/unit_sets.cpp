// The constant tables of the unit sets and their copy into UNITCV and UNITLB.
#include "simulator/init/unit_sets.hpp"

#include <string>

#include "simulator/state/grid_map.hpp"

namespace {

// Factors per set, in label order 1 to 17 (not the member order of UNITCV). The set's factors
// are single-precision constants, held widened to double.
constexpr double FACTORS[4][17] = {
    // ENGLISH
    {0.30480000376701355,     // 0.3048 in single precision
     6894.759765625,          // 6894.76 in single precision
     2.6687999683458474e-13,  // 2.6688E-13 in single precision
     0.15898999571800232,     // 0.15899 in single precision
     86400.0,
     0.0010000000474974513,   // 0.001 in single precision
     28.316999435424805,      // 28.317 in single precision
     16.01799964904785,       // 16.018 in single precision
     999.0,
     1.222000002861023,       // 1.222 in single precision
     0.1781100034713745,      // 0.17811 in single precision
     0.005614600144326687,    // 0.0056146 in single precision
     9.868700400329864e-16,   // 9.8687E-16 in single precision
     1.8401999568595784e-06,  // 1.8402E-6 in single precision
     0.0003277400101069361,   // 3.2774E-4 in single precision
     3.0080000782506204e-16,  // 3.008E-16 in single precision
     0.01745329052209854},    // 0.01745329 in single precision
    // METRIC
    {1.0, 1000.0, 1.0, 1.0, 86400.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
     9.999999960041972e-13,   // 1.0E-12 in single precision
     1.1574000382097438e-05,  // 1.1574E-5 in single precision
     1.1574000382097438e-05,  // 1.1574E-5 in single precision
     9.868700400329864e-16,   // 9.8687E-16 in single precision
     0.01745329052209854},    // 0.01745329 in single precision
    // SI
    {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
    // LAB
    {0.009999999776482582,    // 0.01 in single precision
     6894.759765625,          // 6894.76 in single precision
     8.184999647996814e-15,   // 8.185E-15 in single precision
     9.999999974752427e-07,   // 1.0E-6 in single precision
     60.0,
     0.0010000000474974513,   // 0.001 in single precision
     9.999999974752427e-07,   // 1.0E-6 in single precision
     1000.0, 1000.0, 1000.0, 1.0, 1.0,
     9.868700400329864e-16,   // 9.8687E-16 in single precision
     1.6667000224401818e-08,  // 1.6667E-8 in single precision
     1.6667000224401818e-08,  // 1.6667E-8 in single precision
     9.868699804759823e-18,   // 9.8687E-18 in single precision
     0.01745329052209854},    // 0.01745329 in single precision
};

constexpr std::string_view LABELS[4][27] = {
    // ENGLISH
    {"    (FT)    ", "   (PSIA)   ", "CP*BBL/D/PSI", "   (BBL)    ", "   (DAYS)   ",
     "    (CP)    ", "   (MCF)    ", " (LBM/FT**3)", " (SP. GR.)  ", " (GAS GRAV.)",
     " (SCF/BBL)  ", " (BBL/MSCF) ", "    (MD)    ", "  (BBL/D)   ", "  (MCF/D)   ",
     "  (MD-FT)   ", "   (DEG)    ", " (SCF/STB)  ", "   (STB)    ", "  (RB/STB)  ",
     " (RB/MSCF)  ", "   (MSCF)   ", "  (MSCF/D)  ", "  (STB/D)   ", " (BBL/SCF)  ",
     "  (1/PSI)   ", "   (BWPD)   "},
    // METRIC
    {"    (M)     ", "   (KPA)    ", "   (M**3)   ", "   (M**3)   ", "   (DAYS)   ",
     "   (PA*S)   ", "   (M**3)   ", " (KG/M**3)  ", " (KG/M**3)  ", " (KG/M**3)  ",
     "(M**3/M**3) ", "(M**3/M**3) ", "(MICRON**2) ", "  (M**3/D)  ", "  (M**3/D)  ",
     "   (MD-M)   ", "   (DEG)    ", "(M**3/M**3) ", "   (M**3)   ", "(M**3/M**3) ",
     "(M**3/M**3) ", "   (M**3)   ", "  (M**3/D)  ", "  (M**3/D)  ", "(M**3/M**3) ",
     "  (1/KPA)   ", "  (M**3/D)  "},
    // SI
    {"    (M)     ", "    (PA)    ", "   (M**3)   ", "   (M**3)   ", "   (SEC)    ",
     "   (PA*S)   ", "   (M**3)   ", " (KG/M**3)  ", " (KG/M**3)  ", " (KG/M**3)  ",
     "(M**3/M**3) ", "(M**3/M**3) ", "   (M**2)   ", "  (M**3/S)  ", "  (M**3/S)  ",
     "   (M**3)   ", "   (RAD)    ", "(M**3/M**3) ", "   (M**3)   ", "(M**3/M**3) ",
     "(M**3/M**3) ", "   (M**3)   ", "  (M**3/S)  ", "  (M**3/S)  ", "(M**3/M**3) ",
     "   (1/PA)   ", "  (M**3/S)  "},
    // LAB
    {"    (CM)    ", "   (PSIA)   ", "CP*CC/M/PSI ", "    (CC)    ", "   (MIN)    ",
     "    (CP)    ", "    (CC)    ", "   (G/CC)   ", "   (G/CC)   ", "   (G/CC)   ",
     "  (CC/CC)   ", "  (CC/CC)   ", "    (MD)    ", "   (CC/M)   ", "   (CC/M)   ",
     "  (MD-CM)   ", "   (DEG)    ", "  (CC/CC)   ", "    (CC)    ", "  (CC/CC)   ",
     "  (CC/CC)   ", "    (CC)    ", "   (CC/M)   ", "   (CC/M)   ", "  (CC/CC)   ",
     "  (1/PSI)   ", "   (CC/M)   "},
};

}  // namespace

double unit_factor(int UTYPE, int k) { return FACTORS[UTYPE - 1][k - 1]; }

std::string_view unit_label(int UTYPE, int k) { return LABELS[UTYPE - 1][k - 1]; }

void copy_unit_set() {
    const int u = UNITCV.UTYPE;
    UNITCV.CFLEN = unit_factor(u, 1);
    UNITCV.CFPRES = unit_factor(u, 2);
    UNITCV.CFTRAN = unit_factor(u, 3);
    UNITCV.CFLVOL = unit_factor(u, 4);
    UNITCV.CFTIME = unit_factor(u, 5);
    UNITCV.CFVISC = unit_factor(u, 6);
    UNITCV.CFGVOL = unit_factor(u, 7);
    UNITCV.CFDENS = unit_factor(u, 8);
    UNITCV.CFGOR = unit_factor(u, 11);
    UNITCV.CFBG = unit_factor(u, 12);
    UNITCV.CFPERM = unit_factor(u, 13);
    UNITCV.CFLRAT = unit_factor(u, 14);
    UNITCV.CFGRAT = unit_factor(u, 15);
    UNITCV.CFLGRV = unit_factor(u, 9);
    UNITCV.CFGGRV = unit_factor(u, 10);
    UNITCV.CFKH = unit_factor(u, 16);
    UNITCV.CFANG = unit_factor(u, 17);
    for (int k = 1; k <= 27; ++k) UNITLB.LABEL(k) = std::string(unit_label(u, k));
}
