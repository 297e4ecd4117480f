// assimctl_example: writes the inputs of an example run of assimctl into the working directory.
// Without options it writes the example under examples/driver/, always the same: a 45 x 45 x 1
// grid, 10 members, observation times 30, 60 and 90 days. The options change those settings:
//   --grid NXxNYxNZ   the grid (NX >= 41 and NY >= 45 for the well cells of the driver's deck,
//                     NZ = 1, every cell within KOVRA_RUN's active-cell limit)
//   --members NE      the members (2 or more; ne_min is NE/2, at least 2)
//   --times T1,T2,... the observation times in days (positive, increasing, at most 999.9)
// and "Parameters.inc" holds what the settings say. A truth and the members are pairs of
// Gaussian fields (smoothed white noise from a fixed seed) turned into facies by the truncation
// model; four members in five are drawn towards the truth around the well cells, so that they
// match the observed facies at the start. The reference data come from runs of the KOVRA_RUN
// beside this program on the truth's decks, one from time 0 to each observation time, as the
// driver's deck writer writes them.
//
// Files: "Parameters.inc", "Truncation_map.dat", the five ensemble files, "REF_PRODUCTION.OUT".
// "REF_PRODUCTION.OUT" is written last; the program stops (status 1) without it when a
// simulator run fails, and without any file (status 1) on an option it cannot use.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/limits.hpp"
#include "runtime/runtime.hpp"

namespace {

// The settings of the example, the defaults those of examples/driver/; main() takes the options.
int NX = 45, NY = 45, NZ = 1, NE = 10;
std::vector<double> TIMES{30.0, 60.0, 90.0};
int nobs() { return static_cast<int>(TIMES.size()); }
int nfcsobs() { return 5 * NZ; }  // one facies observation per well and layer
int ne_min() { return std::max(2, NE / 2); }
// Members drawn towards the truth around the wells (four in five); the others keep their own
// fields there.
int conditioned() { return NE * 4 / 5; }

// Wells in the order of the observations: the injector, then PROD1..PROD4 (the deck's cells).
constexpr int WELL_I[5] = {25, 9, 9, 41, 41};
constexpr int WELL_J[5] = {25, 5, 45, 45, 5};
constexpr int RADIUS = 3;  // cells around a well cell that are drawn towards the truth
// Permeability (md) and porosity of facies 1, 2 and 3, as "Parameters.inc" writes them. Every
// deck the driver writes opens its producers at 500 psi against 2500 psi in the reservoir, with a
// first step of 0.1 day, at most three halvings and 15 iterations of at most 100 psi each. Around
// a producer in a cell of a few hundred md the cell pressure falls by more than those 1500 psi in
// one such step and the run ends abnormally (with 500 md facies 3, member 9's deck did); at
// 200 md and below the first step converges and the injector stays on its rate target.
constexpr double FCS_PERM[3] = {50.0, 100.0, 200.0};
constexpr double FCS_PORO[3] = {0.12, 0.20, 0.26};
// Observation errors: the injector pressure's standard deviation (psi), the rates' variance
// (30 STB/D, some 6 % of the producers' rates). Much tighter errors make the first update move
// the members' fields at a well so far that the facies updates cannot bring them back, and the
// ensemble is pruned below ne_min.
constexpr double SIGMA_BHP = 50.0;
constexpr double VAR_RATE = 900.0;

// splitmix64 and Box-Muller: the same numbers on every platform.
struct noise {
    std::uint64_t x;
    bool has_spare = false;
    double spare = 0.0;
    explicit noise(std::uint64_t seed) : x(seed) {}
    double uniform() {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
    }
    double normal() {
        if (has_spare) {
            has_spare = false;
            return spare;
        }
        const double r = std::sqrt(-2.0 * std::log(uniform()));
        const double a = 6.283185307179586 * uniform();
        spare = r * std::sin(a);
        has_spare = true;
        return r * std::cos(a);
    }
};

// Index of cell (j, i, k), 1-based, in a field: layer by layer, row by row, i fastest.
std::size_t cell(int j, int i, int k) {
    return (static_cast<std::size_t>(k - 1) * NY + (j - 1)) * NX + (i - 1);
}

// A Gaussian field of unit variance, correlated over a few cells within each layer: white noise
// averaged over a square window, rounded to the 6 decimals of the ensemble files; layer after
// layer.
std::vector<double> gaussian_field(noise& g) {
    constexpr int W = 4;
    const int mx = NX + 2 * W, my = NY + 2 * W;
    std::vector<double> f(static_cast<std::size_t>(NX) * NY * NZ);
    std::vector<double> white(static_cast<std::size_t>(mx) * my);
    const double scale = 1.0 / (2 * W + 1);  // (2W+1)^2 values of unit variance
    for (int k = 1; k <= NZ; ++k) {
        for (double& v : white) v = g.normal();
        for (int j = 0; j < NY; ++j)
            for (int i = 0; i < NX; ++i) {
                double sum = 0.0;
                for (int dj = 0; dj <= 2 * W; ++dj)
                    for (int di = 0; di <= 2 * W; ++di) sum += white[(j + dj) * mx + (i + di)];
                f[cell(j + 1, i + 1, k)] = std::round(1e6 * sum * scale) / 1e6;
            }
    }
    return f;
}

struct member {
    std::vector<double> y1, y2;
};

void set_parameters() {
    PARAMETR& p = parametr;
    p.nx = NX;
    p.ny = NY;
    p.nz = NZ;
    p.nxyz = NX * NY * NZ;
    p.nxy = NX * NY;
    p.nfcsobs = nfcsobs();
    p.nwell = 5;
    p.nobs = nobs();
    p.nextra = 0;
    p.prod_data = 9;
    p.obsv_data_num = p.prod_data + p.nfcsobs;
    p.nsim = 13;
    p.ncol = 3;
    p.xfcsobs.allocate(NZ, 5);
    p.yfcsobs.allocate(NZ, 5);
    p.wellfcs.allocate(NZ, 5);
    for (int k = 1; k <= NZ; ++k)
        for (int w = 1; w <= 5; ++w) {
            p.xfcsobs(k, w) = WELL_I[w - 1];
            p.yfcsobs(k, w) = WELL_J[w - 1];
        }
    p.sigma_bhp = SIGMA_BHP;
    p.var_rate = VAR_RATE;
    p.nfcs = 3;
    p.fcode1 = 1.0;
    p.fcode2 = 2.0;
    p.fcode3 = 3.0;
    p.fcode4 = 1.0;
    p.fcode5 = 2.0;
    p.fcode6 = 3.0;
    p.fcode7 = 2.0;
    p.var_facies = 0.01;
    p.fcs2perm.allocate(3);
    p.fcs2poro.allocate(3);
    for (int c = 1; c <= 3; ++c) {
        p.fcs2perm(c) = FCS_PERM[c - 1];
        p.fcs2poro(c) = FCS_PORO[c - 1];
    }
    p.ne = NE;
    p.ne_min = ne_min();
    p.sw_min = 0.2;
    p.so_min = 0.2;
    p.p_max = 4000.0;
    p.p_min = 500.0;
}

// Three lines through the (Y1, Y2) plane that cut it into seven regions near the origin; the same
// lines in every layer.
void set_lines() {
    assimctl_storage& s = store;
    const double r[3] = {0.3, -0.4, 0.5}, theta[3] = {2.2, 1.45, 0.6};
    for (int k = 1; k <= NZ; ++k)
        for (int m = 1; m <= 3; ++m) {
            s.rlist(k, m) = r[m - 1];
            s.thetalist(k, m) = theta[m - 1];
        }
}

// Facies, permeability and porosity of a member from its fields.
void rock_of(const member& m) {
    for (int k = 1; k <= NZ; ++k) {
        for (int j = 1; j <= NY; ++j)
            for (int i = 1; i <= NX; ++i) {
                forward.Y1(j, i, k) = m.y1[cell(j, i, k)];
                forward.Y2(j, i, k) = m.y2[cell(j, i, k)];
            }
        FORWARD_SIMU(store.rlist, store.thetalist, k);
        for (int j = 1; j <= NY; ++j)
            for (int i = 1; i <= NX; ++i) {
                const int c = facies_index(forward.facies(j, i, k));
                store.perm(j, i, k) = parametr.fcs2perm(c);
                store.poro(j, i, k) = parametr.fcs2poro(c);
            }
    }
}

void write_lines(const char* name, const std::vector<std::string>& lines) {
    rt::open(70, name, rt::Form::Text, rt::Position::Start);
    for (const std::string& l : lines) rt::write_record(70, l);
    rt::close(70);
}

std::string ints(int first, const int (&v)[5]) {
    std::string s = std::to_string(first);
    for (int x : v) {
        s += ' ';
        s += std::to_string(x);
    }
    return s;
}

// A value with the given decimals, no blanks around it.
std::string plain(double x, int decimals) {
    const std::string f = rt::fmt_f(x, 12, decimals);
    return f.substr(f.find_first_not_of(' '));
}

// A time in days as the comment line gives it: whole days without decimals.
std::string days(double t) { return t == std::floor(t) ? std::to_string(static_cast<long>(t)) : plain(t, 1); }

// "30", "30 and 60", "30, 60 and 90".
std::string time_list() {
    std::string s;
    for (int t = 0; t < nobs(); ++t) {
        if (t > 0) s += t + 1 == nobs() ? " and " : ", ";
        s += days(TIMES[t]);
    }
    return s;
}

// Values of a Parameters.inc record, blank between them, padded to the column of its comment.
std::string values(std::initializer_list<std::string> v) {
    std::string s;
    for (const std::string& x : v) {
        if (!s.empty()) s += ' ';
        s += x;
    }
    return rt::padded(s, 25);
}

void write_parameters() {
    const PARAMETR& p = parametr;
    const std::string nx = std::to_string(NX), ny = std::to_string(NY), nz = std::to_string(NZ);
    std::vector<std::string> lines{
        "! assimctl example: " + nx + " x " + ny + " x " + nz + " grid, " + std::to_string(NE) +
            " members, observations at " + time_list() + " days",
        values({nx, ny, nz}) + "nx ny nz",
        "0.0 0.0 0.0              spare reals",
        values({std::to_string(p.nfcsobs)}) + "nfcsobs",
        "5                        nwell (the injector, 4 producers)",
        values({std::to_string(p.nobs)}) + "nobs",
        "0                        nextra",
        "9                        prod_data",
        values({std::to_string(p.obsv_data_num)}) + "obsv_data_num",
        "13                       nsim",
        "3                        ncol",
        "! facies observations: the injector's cell, then PROD1..PROD4"};
    for (int k = 1; k <= NZ; ++k) lines.push_back(ints(k, WELL_I) + "     layer, xfcsobs");
    for (int k = 1; k <= NZ; ++k) lines.push_back(ints(k, WELL_J) + "     layer, yfcsobs");
    for (int k = 1; k <= NZ; ++k) {
        std::string fcs;
        for (int w = 1; w <= 5; ++w) fcs += rt::fmt_f(p.wellfcs(k, w), 4, 1);
        lines.push_back(fcs + "     wellfcs");
    }
    for (const std::string& l :
         {values({plain(SIGMA_BHP, 1), plain(VAR_RATE, 1)}) + "sigma_bhp var_rate",
          std::string("0 0 0                    spare integers"), std::string("3                        nfcs"),
          std::string("1.0 2.0 3.0 1.0 2.0 3.0 2.0   fcode1..fcode7"),
          std::string("0.01                     var_facies"),
          values({plain(FCS_PERM[0], 1), plain(FCS_PERM[1], 1), plain(FCS_PERM[2], 1)}) + "fcs2perm",
          values({plain(FCS_PORO[0], 2), plain(FCS_PORO[1], 2), plain(FCS_PORO[2], 2)}) + "fcs2poro",
          values({std::to_string(NE), std::to_string(ne_min())}) + "ne ne_min",
          std::string("0.2 0.2 4000.0 500.0     sw_min so_min p_max p_min")})
        lines.push_back(l);
    write_lines("Parameters.inc", lines);
}

void write_truncation_map() {
    static const rt::Format R("(3F16.11)"), T("(3F14.10)");
    const assimctl_storage& s = store;
    std::vector<std::string> lines;
    for (int k = 1; k <= NZ; ++k) {
        const std::string layer = ", layer " + std::to_string(k);
        lines.push_back("r of the truncation lines" + layer);
        lines.push_back(rt::format1(R, {s.rlist(k, 1), s.rlist(k, 2), s.rlist(k, 3)}));
        lines.push_back("theta of the truncation lines" + layer);
        lines.push_back(rt::format1(T, {s.thetalist(k, 1), s.thetalist(k, 2), s.thetalist(k, 3)}));
    }
    write_lines("Truncation_map.dat", lines);
}

void write_ensemble(const std::vector<member>& members) {
    static const rt::Format ROW("(500F10.6)");
    const char* names[5] = {"Y1_ENSEMBLE.out", "Y2_ENSEMBLE.out", "PERM_ENSEMBLE.out", "POROSITY_ENSEMBLE.out",
                            "FACIES_MAP_ENSEMBLE.out"};
    for (int f = 0; f < 5; ++f) rt::open(71 + f, names[f], rt::Form::Text, rt::Position::Start);
    std::vector<rt::Arg> row;
    for (int n = 1; n <= NE; ++n) {
        const member& m = members[n];
        rock_of(m);
        for (int f = 0; f < 5; ++f)
            for (int k = 1; k <= NZ; ++k) {
                rt::write_record(71 + f, "member " + std::to_string(n) + " layer " + std::to_string(k));
                for (int j = 1; j <= NY; ++j) {
                    row.clear();
                    for (int i = 1; i <= NX; ++i) {
                        const std::size_t c = cell(j, i, k);
                        row.emplace_back(f == 0   ? m.y1[c]
                                         : f == 1 ? m.y2[c]
                                         : f == 2 ? store.perm(j, i, k)
                                         : f == 3 ? store.poro(j, i, k)
                                                  : forward.facies(j, i, k));
                    }
                    rt::write(71 + f, ROW, row);
                }
            }
    }
    for (int f = 0; f < 5; ++f) rt::close(71 + f);
}

void write_reference(const member& truth) {
    static const rt::Format TIME("(F8.1)"), WELL("(4F14.4)");
    assimctl_storage& s = store;
    std::vector<std::string> lines{"Reference production data of the example's truth",
                                   "per time: the time in days, then the injector (BHP) and PROD1..PROD4 "
                                   "(BHP, water, oil and liquid rates)"};
    for (int t = 0; t < nobs(); ++t) {
        rock_of(truth);
        s.run_len = TIMES[t];
        KOVRA_INITIALIZE(s.perm, s.poro, s.pres, s.soil, s.run_len, 0);
        KOVRA_DRIVER();
        READRESULT_OBSVTIME(s.soil_lyr, s.pres_lyr, s.sim_obsv_data, 1, NE);
        lines.push_back("TIME");
        lines.push_back(rt::format1(TIME, {TIMES[t]}));
        lines.push_back("  WELL DATA");
        lines.push_back(rt::format1(WELL, {s.sim_obsv_data(1, 1), 0.0, 0.0, 0.0}));
        for (int p = 1; p <= 4; ++p) {
            const int r = 1 + (p - 1) * 3;  // water, liquid, oil rate in rows r+1, r+2, r+3
            lines.push_back(rt::format1(
                WELL, {0.0, s.sim_obsv_data(r + 1, 1), s.sim_obsv_data(r + 3, 1), s.sim_obsv_data(r + 2, 1)}));
        }
    }
    write_lines("REF_PRODUCTION.OUT", lines);
}

[[noreturn]] void refuse(const std::string& why) {
    rt::write_free(unit::STDERR, {"assimctl_example: " + why});
    rt::stop(1);
}

// A whole number of the option's text, or a stop.
int whole(std::string_view text, const char* option) {
    const std::string t(text);
    char* end = nullptr;
    const long v = t.empty() ? 0 : std::strtol(t.c_str(), &end, 10);
    if (t.empty() || *end != '\0' || v < 0 || v > 1000000) refuse(std::string(option) + " takes whole numbers: " + t);
    return static_cast<int>(v);
}

// The options, each checked as far as the driver's deck and limits need.
void take_options(int argc, char** argv) {
    for (int a = 1; a < argc; ++a) {
        const std::string option = argv[a];
        if (a + 1 >= argc) refuse("no value after " + option);
        const std::string value = argv[++a];
        if (option == "--grid") {
            const std::size_t x1 = value.find('x');
            const std::size_t x2 = x1 == std::string::npos ? x1 : value.find('x', x1 + 1);
            if (x2 == std::string::npos) refuse("--grid takes NXxNYxNZ: " + value);
            NX = whole(value.substr(0, x1), "--grid");
            NY = whole(value.substr(x1 + 1, x2 - x1 - 1), "--grid");
            NZ = whole(value.substr(x2 + 1), "--grid");
            if (NX < 41 || NY < 45)
                refuse("--grid: the driver's deck completes wells in column 41 and row 45, " + value);
            // The deck gives every cell the same top depth, so layers below the first would overlap
            // it and KOVRA_RUN refuses them.
            if (NZ != 1) refuse("--grid: one layer (the driver's deck puts every layer at 3800 ft), " + value);
            if (static_cast<long long>(NX) * NY * NZ > MXACT)
                refuse("--grid: more cells than KOVRA_RUN's " + std::to_string(MXACT) + " active cells, " + value);
        } else if (option == "--members") {
            NE = whole(value, "--members");
            if (NE < 2) refuse("--members: 2 or more, " + value);
        } else if (option == "--times") {
            TIMES.clear();
            std::size_t at = 0;
            for (;;) {
                const std::size_t comma = value.find(',', at);
                const std::string t = value.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                char* end = nullptr;
                const double v = t.empty() ? 0.0 : std::strtod(t.c_str(), &end);
                if (t.empty() || *end != '\0' || !(v > 0.0) || !time_card_holds(v))
                    refuse("--times: days above 0 and at most 999.9, one decimal at most, " + value);
                if (!TIMES.empty() && !(v > TIMES.back())) refuse("--times: each time after the one before, " + value);
                TIMES.push_back(v);
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
        } else {
            refuse("unknown option " + option + " (--grid NXxNYxNZ, --members NE, --times T1,T2,...)");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    take_options(argc, argv);
    set_parameters();
    allocate_storage();
    set_lines();

    noise g(20240521);
    member truth{gaussian_field(g), gaussian_field(g)};
    std::vector<member> members(NE + 1);
    for (int n = 1; n <= NE; ++n) {
        member& m = members[n];
        m.y1 = gaussian_field(g);
        m.y2 = gaussian_field(g);
        if (n > conditioned()) continue;
        // Blend towards the truth around each well: all truth at the cell, less further out.
        for (int k = 1; k <= NZ; ++k)
            for (int w = 0; w < 5; ++w)
                for (int dj = -RADIUS; dj <= RADIUS; ++dj)
                    for (int di = -RADIUS; di <= RADIUS; ++di) {
                        const int j = WELL_J[w] + dj, i = WELL_I[w] + di;
                        if (j < 1 || j > NY || i < 1 || i > NX) continue;
                        const double d = std::sqrt(static_cast<double>(di * di + dj * dj));
                        const double a = std::max(0.0, 1.0 - d / (RADIUS + 1));
                        const std::size_t c = cell(j, i, k);
                        m.y1[c] = std::round(1e6 * (a * truth.y1[c] + (1.0 - a) * m.y1[c])) / 1e6;
                        m.y2[c] = std::round(1e6 * (a * truth.y2[c] + (1.0 - a) * m.y2[c])) / 1e6;
                    }
    }

    rock_of(truth);
    for (int k = 1; k <= NZ; ++k)
        for (int w = 1; w <= 5; ++w) parametr.wellfcs(k, w) = forward.facies(WELL_J[w - 1], WELL_I[w - 1], k);
    write_parameters();
    write_truncation_map();
    write_ensemble(members);
    write_reference(truth);
    rt::stop(0);
}
