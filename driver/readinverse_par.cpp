// READINVERSE_PAR: the run parameters. "Parameters.inc" is copied without its comment lines to
// "Parameters.dat" (150 characters a record), and the copy is read statement by statement in
// free format: each statement starts on a new record and ignores what follows its last value.
#include <new>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver/parametr.hpp"
#include "runtime/runtime.hpp"

namespace {

constexpr const char* INC = "Parameters.inc";
constexpr const char* DAT = "Parameters.dat";
constexpr std::size_t LINE_WIDTH = 150;

void statement(std::vector<rt::Ref> refs) {
    const int rc = rt::read_free(unit::PARAM_DAT, refs);
    if (rc != 0) input_error(DAT, rc);
}

void copy_pass() {
    if (rt::open(unit::PARAM_INC, INC, rt::Form::Text, rt::Position::Read) != 0) input_error(INC, 3);
    if (rt::open(unit::PARAM_DAT, DAT, rt::Form::Text, rt::Position::Start) != 0) input_error(DAT, 3);
    std::string line;
    while (rt::read_record(unit::PARAM_INC, line) == 0) {
        line = rt::padded(line.substr(0, std::min(line.size(), LINE_WIDTH)), LINE_WIDTH);
        if (line[0] == '!') continue;
        rt::write_record(unit::PARAM_DAT, line);
    }
    rt::close(unit::PARAM_INC);
    rt::close(unit::PARAM_DAT);
}

}  // namespace

void READINVERSE_PAR() {
    PARAMETR& p = parametr;
    copy_pass();

    if (rt::open(unit::PARAM_DAT, DAT, rt::Form::Text, rt::Position::Read) != 0) input_error(DAT, 3);
    statement({p.nx, p.ny, p.nz});
    p.nxyz = p.nx * p.ny * p.nz;
    p.nxy = p.nx * p.ny;
    statement({p.spare_r1, p.spare_r2, p.spare_r3});
    statement({p.nfcsobs});
    statement({p.nwell});
    statement({p.nobs});
    statement({p.nextra});
    statement({p.prod_data});
    statement({p.obsv_data_num});
    if (p.obsv_data_num != p.nfcsobs + p.prod_data)
        stop_out("obsv_data_num must be = nfcsobs + prod_data!!!");
    statement({p.nsim});
    statement({p.ncol});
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
        statement(refs);
    }
    for (int k = 1; k <= p.nz; ++k) {
        std::vector<rt::Ref> refs{label};
        for (int w = 1; w <= p.nwell; ++w) refs.emplace_back(p.yfcsobs(k, w));
        statement(refs);
    }
    for (int k = 1; k <= p.nz; ++k) {
        std::vector<rt::Ref> refs;
        for (int w = 1; w <= p.nwell; ++w) refs.emplace_back(p.wellfcs(k, w));
        statement(refs);
    }

    statement({p.sigma_bhp, p.var_rate});
    statement({p.spare_i1, p.spare_i2, p.spare_i3});
    statement({p.nfcs});
    statement({p.fcode1, p.fcode2, p.fcode3, p.fcode4, p.fcode5, p.fcode6, p.fcode7});
    statement({p.var_facies});
    try {
        p.fcs2perm.allocate(p.nfcs);
        p.fcs2poro.allocate(p.nfcs);
    } catch (const std::bad_alloc&) {
        stop_err("error in allocating fcs2perm & fcs2poro");
    }
    {
        std::vector<rt::Ref> refs;
        for (int c = 1; c <= p.nfcs; ++c) refs.emplace_back(p.fcs2perm(c));
        statement(refs);
    }
    {
        std::vector<rt::Ref> refs;
        for (int c = 1; c <= p.nfcs; ++c) refs.emplace_back(p.fcs2poro(c));
        statement(refs);
    }
    statement({p.ne, p.ne_min});
    statement({p.sw_min, p.so_min, p.p_max, p.p_min});
    rt::close(unit::PARAM_DAT);
}

// Parameter sets that the rest of the driver cannot index safely, or that the fixed deck and the
// fixed selection of data cannot serve, are refused right after the read.
namespace {
void check_counts(const PARAMETR& p) {
    if (p.nobs < 1) stop_out("nobs must be >= 1!!!");
    if (p.nwell != 5) stop_out("nwell must be = 5 (4 producers and the injector)!!!");
    if (p.prod_data != 9) stop_out("prod_data must be = 9!!!");
    if (p.ncol != 3) stop_out("ncol must be = 3!!!");
    if (p.nsim < 13) stop_out("nsim must be >= 13!!!");
    if (p.nfcsobs != p.nz * p.nwell || p.nfcsobs > 15)
        stop_out("nfcsobs must be = nz*nwell and <= 15!!!");
    if (p.nx < 41 || p.ny < 45) stop_out("nx must be >= 41 and ny >= 45 for the well completions!!!");
}

void check_locations(const PARAMETR& p) {
    for (int k = 1; k <= p.nz; ++k)
        for (int w = 1; w <= p.nwell; ++w) {
            const int i = p.xfcsobs(k, w), j = p.yfcsobs(k, w);
            if (i < 1 || i > p.nx || j < 1 || j > p.ny) {
                rt::write_free(unit::STDOUT, {"facies observation outside the grid, layer=", k,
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
    if (p.nfcs != 3) stop_out("nfcs must be = 3 (three truncation lines per layer)!!!");
    if (p.ne_min < 2) stop_out("ne_min must be >= 2!!!");
}
