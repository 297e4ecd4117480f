/*
 * Builds the input files of small assimctl runs and runs the built programs in throwaway folders.
 * temp_dir and in_dir give a test a fresh working folder and put the old one back afterwards.
 * write_case turns a run_case into Parameters.inc, Truncation_map.dat, REF_PRODUCTION.OUT and five
 * ensemble maps whose values come from the closed-form *_value functions, so tests can predict
 * what the decks and outputs must hold. install_programs copies assimctl and the KOVRA_RUN test
 * double into one folder, run_in starts a program through the shell with its output caught in
 * stdout.txt and stderr.txt, and slurp and records read those files back. set_grid writes grid
 * sizes into the shared parametr object for tests that call driver code directly.
 */
#include "tests/driver/case_files.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "driver/parametr.hpp"
#include "runtime/format.hpp"

namespace fs = std::filesystem;

namespace tcase {

// mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer is passed and then
// kept as the path; a failure throws rather than leaving path empty.
temp_dir::temp_dir() {
    std::string pattern = (fs::temp_directory_path() / "kovra_driver_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

temp_dir::~temp_dir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

// The old directory is captured in the initializer, before the change, so the destructor can go
// back to it.
in_dir::in_dir(const fs::path& dir) : previous(fs::current_path()) { fs::current_path(dir); }
in_dir::~in_dir() { fs::current_path(previous); }

// Y1 and Y2 are rounded to six decimals, the six decimals of the (500F10.6) rows write_case prints
// them in.
double y1_value(int n, int /*j*/, int i, int k) { return std::round(1e6 * std::sin(0.1 * i + 0.3 * n + k)) / 1e6; }
double y2_value(int n, int j, int /*i*/, int k) { return std::round(1e6 * std::cos(0.1 * j - 0.2 * n + k)) / 1e6; }
// Both are linear in the indices, with j the row and i the column: perm_value(1, 1, 1, 1) = 100 +
// 10 + 1 + 0.125 + 1 = 112.125, and poro_value(1, 1, 1, 1) = 0.1 + 0.01 + 0.001 + 0.0001 + 0.01 =
// 0.1211.
double perm_value(int n, int j, int i, int k) { return 100.0 + 10.0 * n + i + 0.125 * j + k; }
double poro_value(int n, int j, int i, int k) { return 0.1 + 0.01 * n + 0.001 * i + 0.0001 * j + 0.01 * k; }

namespace {

std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// Each value gets a leading space, so join({1, 25, 9}) gives " 1 25 9".
std::string join(const std::vector<int>& v) {
    std::string s;
    for (int x : v) {
        s += ' ';
        s += std::to_string(x);
    }
    return s;
}

// Facies observations: one per well and layer, at the well cells of layer 1's completions.
const int WELL_X[5] = {25, 9, 9, 41, 41};
// Row of each well's facies observation; well 1's column is taken from run_case::xwell1 instead of
// WELL_X[0].
const int WELL_Y[5] = {25, 5, 45, 45, 5};

}  // namespace

// Returns the number of the first matching well. With the default xwell1 of 25, cell (25, 25)
// gives 1, (5, 9) gives 2, and any other cell gives 0.
int well_at(const run_case& s, int j, int i) {
    for (int w = 0; w < 5; ++w)
        if (j == WELL_Y[w] && i == (w == 0 ? s.xwell1 : WELL_X[w])) return w + 1;
    return 0;
}

std::string parameters_inc(const run_case& s) {
    // A negative count means the derived default: 1 layer and 5 wells give nfcsobs = 5 and
    // obsv_data_num = 5 + 9 = 14.
    const int nfcsobs = s.nfcsobs < 0 ? s.nz * s.nwell : s.nfcsobs;
    const int num = s.obsv_data_num < 0 ? nfcsobs + s.prod_data : s.obsv_data_num;
    std::vector<std::string> l;
    l.push_back("! assimctl test case");
    l.push_back(std::to_string(s.nx) + " " + std::to_string(s.ny) + " " + std::to_string(s.nz) + "   nx ny nz");
    l.push_back("0.0 0.0 0.0   spare reals");
    l.push_back(std::to_string(nfcsobs) + "   nfcsobs");
    l.push_back(std::to_string(s.nwell) + "   nwell");
    l.push_back(std::to_string(s.times.size()) + "   nobs");
    l.push_back("1   nextra");
    l.push_back(std::to_string(s.prod_data) + "   prod_data");
    l.push_back(std::to_string(num) + "   obsv_data_num");
    l.push_back(std::to_string(s.nsim) + "   nsim");
    l.push_back(std::to_string(s.ncol) + "   ncol");
    for (int k = 1; k <= s.nz; ++k) {
        std::vector<int> x{k};
        // Wells past the fifth wrap around the tables with w % 5, and only the very first well
        // takes xwell1.
        for (int w = 0; w < s.nwell; ++w) x.push_back(w == 0 ? s.xwell1 : WELL_X[w % 5]);
        l.push_back(join(x) + "   layer, xfcsobs");
    }
    for (int k = 1; k <= s.nz; ++k) {
        std::vector<int> y{k};
        for (int w = 0; w < s.nwell; ++w) y.push_back(WELL_Y[w % 5]);
        l.push_back(join(y) + "   layer, yfcsobs");
    }
    for (int k = 1; k <= s.nz; ++k) {
        std::string f;
        for (int w = 0; w < s.nwell; ++w) f += " 1.0";
        l.push_back(f + "   wellfcs");
    }
    l.push_back(s.sigma_var + "   sigma_bhp var_rate");
    l.push_back("0 0 0   spare integers");
    l.push_back(std::to_string(s.nfcs) + "   nfcs");
    l.push_back(s.fcodes + "   fcodes");
    l.push_back(s.var_facies + "   var_facies");
    std::string perms, poros;
    // Facies code c gets permeability 100 c and porosity 0.c, so three facies give " 100.0 200.0
    // 300.0" and " 0.1 0.2 0.3".
    for (int c = 1; c <= s.nfcs; ++c) {
        perms += ' ';
        perms += std::to_string(100 * c);
        perms += ".0";
        poros += " 0.";
        poros += std::to_string(c);
    }
    l.push_back(perms + "   fcs2perm");
    l.push_back(poros + "   fcs2poro");
    l.push_back(std::to_string(s.ne) + " " + std::to_string(s.ne_min) + "   ne ne_min");
    l.push_back("0.2 0.2 4000.0 500.0   sw_min so_min p_max p_min");
    return crlf(l);
}

void write_case(const fs::path& dir, const run_case& s) {
    write_text(dir / "Parameters.inc", parameters_inc(s));

    // Three lines per layer: y = x, y = 0 and y = 2 - x.
    static const rt::Format R("(3F16.11)"), T("(3F14.10)");
    // These r and theta values are the same for every layer and match those small_case stores in
    // rlist and thetalist.
    std::vector<std::string> tm;
    for (int k = 1; k <= s.nz; ++k) {
        tm.push_back("r of layer " + std::to_string(k));
        tm.push_back(rt::format1(R, {0.0, 0.0, std::sqrt(2.0)}));
        tm.push_back("theta of layer " + std::to_string(k));
        tm.push_back(rt::format1(T, {0.75 * M_PI, 0.5 * M_PI, 0.25 * M_PI}));
    }
    write_text(dir / "Truncation_map.dat", crlf(tm));

    std::vector<std::string> ref{"reference production", "  time  well data"};
    for (std::size_t t = 1; t <= s.times.size(); ++t) {
        ref.push_back("TIME");
        std::ostringstream time;
        // Default stream formatting prints 30.0 as "30".
        time << " " << s.times[t - 1];
        ref.push_back(time.str());
        ref.push_back("  BHP / WWPR WOPR WLPR");
        for (int w = 1; w <= s.nwell; ++w) {
            std::ostringstream r;
            // Values are built from time index t and well w: t = 1 and w = 2 give " 3012, 21 201
            // 222".
            r << " " << 3000 + 10 * t + w << ", " << 10 * w + t << " " << 100 * w + t << " " << 110 * w + 2 * t;
            ref.push_back(r.str());
        }
    }
    write_text(dir / "REF_PRODUCTION.OUT", crlf(ref));

    static const rt::Format ROW("(500F10.6)");
    const char* names[5] = {"Y1_ENSEMBLE.out", "Y2_ENSEMBLE.out", "PERM_ENSEMBLE.out",
                            "POROSITY_ENSEMBLE.out", "FACIES_MAP_ENSEMBLE.out"};
    // All five files are written in the same member, layer and row order; f picks the value
    // function, and the facies map (f == 4) is 1.0 away from the wells.
    for (int f = 0; f < 5; ++f) {
        std::vector<std::string> lines, row;
        for (int n = 1; n <= s.ne; ++n)
            for (int k = 1; k <= s.nz; ++k) {
                lines.push_back("member " + std::to_string(n) + " layer " + std::to_string(k));
                for (int j = 1; j <= s.ny; ++j) {
                    std::vector<rt::Arg> values;
                    for (int i = 1; i <= s.nx; ++i) {
                        double v = f == 0 ? y1_value(n, j, i, k)
                                   : f == 1 ? y2_value(n, j, i, k)
                                   : f == 2 ? perm_value(n, j, i, k)
                                   : f == 3 ? poro_value(n, j, i, k)
                                            : 1.0;
                        // At well cells the smooth values are overridden with Y1 = 1 and Y2 = 50.
                        // The first well of a member in mismatched gets Y2 = -50 and facies 2.0
                        // instead.
                        const int w = well_at(s, j, i);
                        if (w != 0) {
                            const bool off = w == 1 && std::count(s.mismatched.begin(), s.mismatched.end(), n) > 0;
                            if (f == 0) v = 1.0;
                            if (f == 1) v = off ? -50.0 : 50.0;
                            if (f == 4 && off) v = 2.0;
                        }
                        values.emplace_back(v);
                    }
                    // The formatted records of one grid row follow the member and layer title in
                    // file order.
                    rt::format(ROW, values, row);
                    lines.insert(lines.end(), row.begin(), row.end());
                }
            }
        write_text(dir / names[f], crlf(lines));
    }
}

void write_text(const fs::path& file, const std::string& text) {
    // Binary mode writes the CR LF ends exactly as given, with no newline translation.
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `from` replaced by `to` once in the text of `file` (the test fails when `from` is missing).
void replace_once(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = slurp(file);
    const std::size_t at = text.find(from);
    // ASSERT_NE returns from this void function on failure, so the file is left unchanged.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    write_text(file, text);
}

std::vector<std::string> records(const fs::path& file) {
    std::vector<std::string> out;
    std::istringstream in(slurp(file));
    std::string s;
    while (std::getline(in, s)) {
        // Only a trailing CR is dropped, so LF and CR LF files give the same records, and a last
        // line with no newline is still returned.
        if (!s.empty() && s.back() == '\r') s.pop_back();
        out.push_back(s);
    }
    return out;
}

void install_programs(const fs::path& bin) {
    fs::create_directories(bin);
    // Overwriting lets install_programs be called again on the same folder; the double is named
    // KOVRA_RUN, which is where the assimctl tests expect it beside assimctl.
    fs::copy_file(ASSIMCTL_EXE, bin / "assimctl", fs::copy_options::overwrite_existing);
    fs::copy_file(FAKE_KOVRA_RUN_EXE, bin / "KOVRA_RUN", fs::copy_options::overwrite_existing);
}

int run_in(const fs::path& dir, const fs::path& program, const std::string& env) {
    // dir and program are single-quoted for the shell, while env is spliced in unquoted so it can
    // hold several assignments and $PATH expansions; the redirections land in dir because of the
    // cd.
    const std::string cmd = "cd '" + dir.string() + "' && " + env + (env.empty() ? "" : " ") + "'" +
                            program.string() + "' > stdout.txt 2> stderr.txt";
    const int rc = std::system(cmd.c_str());
    // A run ended by a signal, or one the shell could not report as exited, gives -1 instead of an
    // exit status.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

void set_grid(int nx, int ny, int nz) {
    PARAMETR& p = parametr;
    p.nx = nx;
    p.ny = ny;
    p.nz = nz;
    // Code that indexes by the layer and grid counts sees sizes consistent with nx, ny and nz.
    p.nxy = nx * ny;
    p.nxyz = nx * ny * nz;
}

}  // namespace tcase
