// READINVERSE_PAR: the run parameters. "Parameters.inc" is copied without its comment lines to
// "Parameters.dat" (150 characters a record), and the copy is read statement by statement in
// free format: each statement starts on a new record and ignores what follows its last value.
#include <cmath>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "runtime/limits.hpp"
#include "runtime/runtime.hpp"

namespace {

constexpr const char* INC = "Parameters.inc";
constexpr const char* DAT = "Parameters.dat";
constexpr std::size_t LINE_WIDTH = 150;

// The line of "Parameters.inc" that each record of "Parameters.dat" copies, and the records of
// "Parameters.dat" read so far.
std::vector<int> inc_line;
std::size_t dat_records = 0;

// One statement: `number` and `names` (its values, for the messages) and its receivers. It starts
// on the next record that holds a value and goes on to the following records while they hold
// values and no label; it must end with its last value on a record, text after it aside.
void statement(int number, const std::string& names, std::vector<rt::Ref> refs) {
    std::vector<std::string> values;
    int first = 0;  // the line it starts on
    auto where = [&](int line) {
        return (line != 0 ? "line " + std::to_string(line) + ", " : std::string()) + "statement " +
               std::to_string(number) + " (" + names + ")";
    };
    auto counts = [&] {
        return count_of(static_cast<long long>(values.size()), "value") + ", " + std::to_string(refs.size()) +
               " expected";
    };
    std::string record;
    while (values.size() < refs.size()) {
        const int rc = rt::read_record(unit::PARAM_DAT, record);
        if (rc == 2) input_error(INC, rc);
        if (rc != 0) bad_shape(INC, where(first), "the file ends after " + counts());
        const int line = inc_line.at(dat_records++);
        const free_record r = free_values(record);
        if (r.values.empty() && !r.label) continue;  // a blank line
        if (first == 0) first = line;
        values.insert(values.end(), r.values.begin(), r.values.end());
        if (values.size() > refs.size() || (values.size() < refs.size() && r.label))
            bad_shape(INC, where(line), counts());
    }
    for (std::size_t v = 0; v < refs.size(); ++v) {
        const rt::Ref& ref = refs[v];
        if (rt::read_free(values[v], {ref}) == 0) continue;
        rt::write_free(unit::STDERR, {std::string("assimctl: bad value in \"") + INC + "\", " + where(first) + ": " +
                                      values[v] + " (not " + (ref.kind == rt::Ref::Int ? "an integer" : "a number") +
                                      ")"});
        rt::stop(1);
    }
}

void copy_pass() {
    if (const int rc = rt::open(unit::PARAM_INC, INC, rt::Form::Text, rt::Position::Read); rc != 0)
        open_error(INC, rc);
    if (const int rc = rt::open(unit::PARAM_DAT, DAT, rt::Form::Text, rt::Position::Start); rc != 0)
        open_error(DAT, rc);
    inc_line.clear();
    dat_records = 0;
    std::string line;
    for (int n = 1; rt::read_record(unit::PARAM_INC, line) == 0; ++n) {
        line = rt::padded(line.substr(0, std::min(line.size(), LINE_WIDTH)), LINE_WIDTH);
        if (line[0] == '!') continue;
        rt::write_record(unit::PARAM_DAT, line);
        inc_line.push_back(n);
    }
    rt::close(unit::PARAM_INC);
    rt::close(unit::PARAM_DAT);
}

// The driver sizes and indexes its arrays with 4-byte integers.
constexpr long long INT4_MAX = 2147483647;
// KOVRA_RUN holds at most MXACT active cells and MXWELL wells (the compiled limits of the build
// both programs come from); its export lists every grid cell as an active one, so the driver's
// grid must fit the active-cell limit whole.
const std::string ACTIVE_LIMIT =
    " (KOVRA_RUN holds " + std::to_string(MXACT) + " active cells and its export needs every cell active)";

[[noreturn]] void refuse(const std::string& rule, const std::string& given) {
    stop_free(rule + ", \"" + std::string(INC) + "\" gives " + given + "!!!");
}

// A count of the file must lie within lo..hi (hi = INT4_MAX: no upper bound of its own).
void count_within(const char* name, int value, long long lo, long long hi, const char* why = "") {
    if (value >= lo && value <= hi) return;
    std::string rule = std::string(name) + " must be ";
    if (lo == hi)
        rule += "= " + std::to_string(lo);
    else
        rule += ">= " + std::to_string(lo) + (hi < INT4_MAX ? " and <= " + std::to_string(hi) : "");
    rule += why;
    refuse(rule, std::to_string(value));
}

// The reals of a statement must be finite numbers, and those the model divides by or takes the
// root of must be positive; checked as soon as the statement is read.
void real_within(int number, const char* name, double value, bool positive = false) {
    const std::string where = "statement " + std::to_string(number) + " (" + name + ")";
    if (!std::isfinite(value)) bad_real(INC, where, value, NOT_FINITE);
    if (positive && !(value > 0.0)) bad_real(INC, where, value, NOT_POSITIVE);
}

struct factor {
    const char* name;
    long long value;  // 0 .. a little above INT4_MAX
};

// A product of counts must not pass `limit`; multiplied step by step, stopping as soon as the
// product passes the limit, so that no step can overflow.
void product_within(const char* what, std::initializer_list<factor> factors, long long limit, const char* why) {
    long long product = 1;
    bool over = false;
    for (const factor& f : factors) {
        product *= f.value;
        if (product > limit) {
            over = true;
            break;
        }
    }
    if (!over) return;
    std::string names, values;
    for (const factor& f : factors) {
        if (!names.empty()) {
            names += '*';
            values += '*';
        }
        names += f.name;
        values += std::to_string(f.value);
    }
    refuse(std::string(what) + names + " must be <= " + std::to_string(limit) + why, values);
}

// Every array of the ensemble storage must have at most INT4_MAX elements; checked once the
// last count it depends on, ne, is read, before anything is allocated from them.
void check_storage_sizes(const PARAMETR& p) {
    const long long nstate = 4LL * p.nxyz + p.prod_data;
    const long long nstate_fcs = 4LL * p.nxyz + p.nfcsobs;
    const long long slots = static_cast<long long>(p.nobs) + p.nextra;
    const char* why = " (an array of the driver holds at most 2147483647 values)";
    product_within("mmat2: ", {{"nstate", nstate}, {"ne", p.ne}}, INT4_MAX, why);
    product_within("mmat2_fcs: ", {{"nstate_fcs", nstate_fcs}, {"ne", p.ne}}, INT4_MAX, why);
    product_within("gain: ", {{"nstate", nstate}, {"prod_data", p.prod_data}}, INT4_MAX, why);
    product_within("gain_fcs: ", {{"nstate_fcs", nstate_fcs}, {"nfcsobs", p.nfcsobs}}, INT4_MAX, why);
    product_within("cov_dd_fcs: ", {{"nfcsobs", p.nfcsobs}, {"nfcsobs", p.nfcsobs}}, INT4_MAX, why);
    product_within("obsv_pert: ", {{"obsv_data_num", p.obsv_data_num}, {"ne", p.ne}}, INT4_MAX, why);
    product_within("obsv_data: ", {{"obsv_data_num", p.obsv_data_num}, {"nobs", p.nobs}}, INT4_MAX, why);
    product_within("sim_hist: ", {{"nsim", p.nsim}, {"ne", p.ne}, {"nobs", p.nobs}}, INT4_MAX, why);
    product_within("ref_prod: ", {{"nwell", p.nwell}, {"(nobs+nextra)", slots}, {"(ncol+1)", p.ncol + 1LL}},
                   INT4_MAX, why);
}

}  // namespace

void READINVERSE_PAR() {
    PARAMETR& p = parametr;
    copy_pass();

    if (const int rc = rt::open(unit::PARAM_DAT, DAT, rt::Form::Text, rt::Position::Read); rc != 0)
        open_error(DAT, rc);
    // Every count is held to its bounds as soon as it is read, before any sum, product or
    // allocation is formed from it.
    statement(1, "nx ny nz", {p.nx, p.ny, p.nz});
    count_within("nx", p.nx, 1, INT4_MAX);
    count_within("ny", p.ny, 1, INT4_MAX);
    count_within("nz", p.nz, 1, INT4_MAX);
    product_within("", {{"nx", p.nx}, {"ny", p.ny}, {"nz", p.nz}}, MXACT, ACTIVE_LIMIT.c_str());
    p.nxyz = p.nx * p.ny * p.nz;
    p.nxy = p.nx * p.ny;
    statement(2, "spare_r1 spare_r2 spare_r3", {p.spare_r1, p.spare_r2, p.spare_r3});
    statement(3, "nfcsobs", {p.nfcsobs});
    count_within("nfcsobs", p.nfcsobs, 0, INT4_MAX);
    statement(4, "nwell", {p.nwell});
    count_within("nwell", p.nwell, 1, MXWELL, " (the wells KOVRA_RUN holds)");
    count_within("nfcsobs", p.nfcsobs, 0, static_cast<long long>(p.nz) * p.nwell, " (one per layer and well)");
    statement(5, "nobs", {p.nobs});
    count_within("nobs", p.nobs, 1, INT4_MAX - 1, " (nobs+1 ensemble sizes)");
    statement(6, "nextra", {p.nextra});
    count_within("nextra", p.nextra, 0, INT4_MAX - p.nobs, " (nobs+nextra time slots)");
    statement(7, "prod_data", {p.prod_data});
    count_within("prod_data", p.prod_data, 1, INT4_MAX);
    statement(8, "obsv_data_num", {p.obsv_data_num});
    if (p.obsv_data_num != static_cast<long long>(p.nfcsobs) + p.prod_data)
        stop_free("obsv_data_num must be = nfcsobs + prod_data!!!");
    statement(9, "nsim", {p.nsim});
    count_within("nsim", p.nsim, 1, INT4_MAX);
    statement(10, "ncol", {p.ncol});
    count_within("ncol", p.ncol, 3, 4,
                 " (the reference data use four columns, the export's producer records hold four)");
    try {
        p.xfcsobs.allocate(p.nz, p.nwell);
        p.yfcsobs.allocate(p.nz, p.nwell);
        p.wellfcs.allocate(p.nz, p.nwell);
    } catch (const std::bad_alloc&) {
        stop_err("error in allocating xfcsobs, yfcsobs & wellfcs");
    }

    int label = 0;
    for (int k = 1; k <= p.nz; ++k) {
        std::vector<rt::Ref> refs{label};
        for (int w = 1; w <= p.nwell; ++w) refs.emplace_back(p.xfcsobs(k, w));
        statement(11, "layer " + std::to_string(k) + ": a label, xfcsobs of " + count_of(p.nwell, "well"), refs);
    }
    for (int k = 1; k <= p.nz; ++k) {
        std::vector<rt::Ref> refs{label};
        for (int w = 1; w <= p.nwell; ++w) refs.emplace_back(p.yfcsobs(k, w));
        statement(12, "layer " + std::to_string(k) + ": a label, yfcsobs of " + count_of(p.nwell, "well"), refs);
    }
    for (int k = 1; k <= p.nz; ++k) {
        std::vector<rt::Ref> refs;
        for (int w = 1; w <= p.nwell; ++w) refs.emplace_back(p.wellfcs(k, w));
        statement(13, "layer " + std::to_string(k) + ": wellfcs of " + count_of(p.nwell, "well"), refs);
        for (int w = 1; w <= p.nwell; ++w)
            real_within(13, ("wellfcs(" + std::to_string(k) + "," + std::to_string(w) + ")").c_str(), p.wellfcs(k, w));
    }

    statement(14, "sigma_bhp var_rate", {p.sigma_bhp, p.var_rate});
    real_within(14, "sigma_bhp", p.sigma_bhp, true);
    real_within(14, "var_rate", p.var_rate, true);
    statement(15, "spare_i1 spare_i2 spare_i3", {p.spare_i1, p.spare_i2, p.spare_i3});
    statement(16, "nfcs", {p.nfcs});
    count_within("nfcs", p.nfcs, 3, 3, " (three truncation lines per layer)");
    statement(17, "fcode1 .. fcode7", {p.fcode1, p.fcode2, p.fcode3, p.fcode4, p.fcode5, p.fcode6, p.fcode7});
    {
        const double fcode[] = {p.fcode1, p.fcode2, p.fcode3, p.fcode4, p.fcode5, p.fcode6, p.fcode7};
        for (int c = 1; c <= 7; ++c) real_within(17, ("fcode" + std::to_string(c)).c_str(), fcode[c - 1]);
    }
    statement(18, "var_facies", {p.var_facies});
    real_within(18, "var_facies", p.var_facies, true);
    try {
        p.fcs2perm.allocate(p.nfcs);
        p.fcs2poro.allocate(p.nfcs);
    } catch (const std::bad_alloc&) {
        stop_err("error in allocating fcs2perm & fcs2poro");
    }
    {
        std::vector<rt::Ref> refs;
        for (int c = 1; c <= p.nfcs; ++c) refs.emplace_back(p.fcs2perm(c));
        statement(19, "fcs2perm of " + count_of(p.nfcs, "facies"), refs);
        for (int c = 1; c <= p.nfcs; ++c)
            real_within(19, ("fcs2perm(" + std::to_string(c) + ")").c_str(), p.fcs2perm(c));
    }
    {
        std::vector<rt::Ref> refs;
        for (int c = 1; c <= p.nfcs; ++c) refs.emplace_back(p.fcs2poro(c));
        statement(20, "fcs2poro of " + count_of(p.nfcs, "facies"), refs);
        for (int c = 1; c <= p.nfcs; ++c)
            real_within(20, ("fcs2poro(" + std::to_string(c) + ")").c_str(), p.fcs2poro(c));
    }
    statement(21, "ne ne_min", {p.ne, p.ne_min});
    count_within("ne", p.ne, 1, INT4_MAX);
    // The run stops when fewer than ne_min members remain: more than ne would never be met.
    if (p.ne_min < 1 || p.ne_min > p.ne)
        refuse("ne_min must be >= 1 and <= ne",
               "ne " + std::to_string(p.ne) + ", ne_min " + std::to_string(p.ne_min));
    check_storage_sizes(p);
    statement(22, "sw_min so_min p_max p_min", {p.sw_min, p.so_min, p.p_max, p.p_min});
    real_within(22, "sw_min", p.sw_min);
    real_within(22, "so_min", p.so_min);
    real_within(22, "p_max", p.p_max);
    real_within(22, "p_min", p.p_min);
    rt::close(unit::PARAM_DAT);
}

// Parameter sets that the rest of the driver cannot index safely, or that the fixed deck and the
// fixed selection of data cannot serve, are refused right after the read.
namespace {
void check_counts(const PARAMETR& p) {
    if (p.nwell != 5) stop_free("nwell must be = 5 (4 producers and the injector)!!!");
    if (p.prod_data != 9) stop_free("prod_data must be = 9!!!");
    if (p.ncol != 3) stop_free("ncol must be = 3!!!");
    if (p.nsim < 13) stop_free("nsim must be >= 13!!!");
    if (p.nfcsobs != p.nz * p.nwell || p.nfcsobs > 15)
        stop_free("nfcsobs must be = nz*nwell and <= 15!!!");
    if (p.nx < 41 || p.ny < 45) stop_free("nx must be >= 41 and ny >= 45 for the well completions!!!");
}

void check_locations(const PARAMETR& p) {
    for (int k = 1; k <= p.nz; ++k)
        for (int w = 1; w <= p.nwell; ++w) {
            const int i = p.xfcsobs(k, w), j = p.yfcsobs(k, w);
            if (i < 1 || i > p.nx || j < 1 || j > p.ny) {
                rt::write_free(unit::STDERR, {"facies observation outside the grid, layer=", k,
                                              " well=", w, " xfcsobs=", i, " yfcsobs=", j});
                rt::stop(1);
            }
        }
}

}  // namespace

void check_parametr() {
    const PARAMETR& p = parametr;
    check_counts(p);
    check_locations(p);
    if (p.ne_min < 2) stop_free("ne_min must be >= 2!!!");
}
