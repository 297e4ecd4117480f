// Small assimctl cases for the driver's tests: a temporary folder per test and the input files
// of a run written into it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tcase {

// A fresh folder under the system's temporary folder, removed by the destructor.
struct temp_dir {
    std::filesystem::path path;
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
};

// Makes `dir` the working directory for the life of the object.
struct in_dir {
    std::filesystem::path previous;
    explicit in_dir(const std::filesystem::path& dir);
    ~in_dir();
};

// What a case holds; the defaults are a 45 x 45 x 1 grid, 3 members and 2 observation times.
struct run_case {
    int nx = 45, ny = 45, nz = 1;
    int ne = 3, ne_min = 2;
    std::vector<double> times{30.0, 60.0};
    int nwell = 5, prod_data = 9, ncol = 3, nsim = 13, nfcs = 3;
    int nfcsobs = -1;        // -1: nz * nwell
    int obsv_data_num = -1;  // -1: nfcsobs + prod_data
    int xwell1 = 25;         // column of the first well's facies observation
    // Observation errors and facies codes, as Parameters.inc writes them.
    std::string sigma_var = "20.0 4.0D0";  // sigma_bhp var_rate
    std::string var_facies = "1.0E-2";
    std::string fcodes = "1.0 2.0 3.0 2.0 2.0 3.0 1.0";
    // Y1, Y2 at every well cell of every layer are (1, 50), far inside region 1 (fcode1, the
    // observed facies 1.0); members listed here have (1, -50) at the first well's cell, region 4
    // (fcode4), and that facies in their initial map.
    std::vector<int> mismatched;
};

// Value of member n (1-based) in cell (j, i, k) of the five ensemble maps.
double y1_value(int n, int j, int i, int k);
double y2_value(int n, int j, int i, int k);
// Whether (j, i) is the cell of a well's facies observation in case s, and which well (1..5).
int well_at(const run_case& s, int j, int i);
double perm_value(int n, int j, int i, int k);
double poro_value(int n, int j, int i, int k);

std::string parameters_inc(const run_case& s);
// Writes Parameters.inc, Truncation_map.dat, REF_PRODUCTION.OUT and the five ensemble files.
void write_case(const std::filesystem::path& dir, const run_case& s);

void write_text(const std::filesystem::path& file, const std::string& text);
// The records of a text file, each without its CR LF.
std::vector<std::string> records(const std::filesystem::path& file);
std::string slurp(const std::filesystem::path& file);
// `from` replaced by `to` once in the text of `file` (the test fails when `from` is missing).
void replace_once(const std::filesystem::path& file, const std::string& from, const std::string& to);

// Puts copies of assimctl and of the test double KOVRA_RUN into `bin`.
void install_programs(const std::filesystem::path& bin);
// Runs `program` in `dir` with standard output and error into dir/stdout.txt and dir/stderr.txt;
// `env` is put before the command (for example "PATH=/x:$PATH"). Returns the exit status.
int run_in(const std::filesystem::path& dir, const std::filesystem::path& program,
           const std::string& env = "");

// The grid sizes of PARAMETR: nx, ny, nz and the layer and grid cell counts.
void set_grid(int nx, int ny, int nz);

}  // namespace tcase
