// RESTRT, the restart file: writes restart points during a run and, at the start of a restart
// run, finds one point on the old restart file (unit 4) and restores the run's state from it.
//
// A point is two framed records: a header of 36 bytes ("$//$", the step, the seven compiled
// limits) and a data record (46,524,500 bytes with the standard limits), the images of 32 blocks
// in a fixed order. A point is read into a staging copy first; every count and index that later
// code uses to address memory is checked there, and so are the reals the run divides by or
// multiplies with; the running blocks change only when the whole point is sound. A damaged file
// (a wrong length, a short or broken record, a file ending inside a point, a count beyond its
// block, a real that is infinite, not a number or out of its range) ends the run with the box of
// parameters that do not match. So does a point of another model than the deck's: its grid size,
// phases, fluid distribution, unit set or region counts differ from the deck's header, or (checked
// once the restart skip has passed the deck's grid section) its grid is radial and the deck's
// Cartesian or the other way round; a line of the box names each difference.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"
#include "simulator/deck/ilsize.hpp"
#include "simulator/deck/int_part.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/run/run.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/field_totals.hpp"
#include "simulator/state/flow_tables.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/services/stop_notes.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/state/output_control.hpp"
#include "simulator/state/phase_states.hpp"
#include "simulator/state/pvt_tables.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/sat_tables.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"

namespace {

constexpr std::size_t HEADER_BYTES = 36;
constexpr char MARK[4] = {'$', '/', '/', '$'};
constexpr std::int32_t LIMITS[7] = {MXCELL, MXACT, MXWELL, MXWCOM, MXTABL, MXKREG, MXMREG};

const std::string_view MISMATCH = "PARAMETERS FOR THIS RUN DO NOT MATCH PARAMETERS ON RESTART FILE.";

// Set once unit 4 has been positioned for the run's own points: after a point was read from it,
// or at its end before the first point of an initial run that appends to it.
bool old_file_positioned = false;

// ---- CASE.PRN lines -------------------------------------------------------------------------

void write_information_box() {
    static const rt::Format LINE("(5X,A)");
    const int u = IOUNIT.IUPRN;
    for (int i = 0; i < 5; ++i) rt::write_record(u, "");
    rt::write(u, LINE, {std::string(55, '_')});
    rt::write(u, LINE, {"I" + std::string(53, ' ') + "I"});
    rt::write(u, LINE, {"I                 RESTART INFORMATION                 I"});
    rt::write(u, LINE, {"I" + std::string(53, '_') + "I"});
}

void write_written_lines() {
    static const rt::Format WRITTEN("(5X,'RESTART RECORD WRITTEN AT ITIME            ',I10)");
    static const rt::Format AT_TIME("(5X,'                          TIME ',A12,F10.2)");
    const int u = IOUNIT.IUPRN;
    rt::write_record(u, "");
    rt::write_record(u, "");
    rt::write(u, WRITTEN, {RUNCTL.ITIME});
    rt::write(u, AT_TIME, {UNITLB.LABEL(5), SOLN.TIME / UNITCV.CFTIME});
}

void write_found_line(int step) {
    static const rt::Format FOUND("(5X,'RESTART RECORD FOUND FOR ITIME             ',I10)");
    rt::write(IOUNIT.IUPRN, FOUND, {step});
}

// ---- failures -------------------------------------------------------------------------------

// Whether the old restart file existed when the run began to read it.
bool old_file_exists = true;

// The terminal names the RESTART card and the old restart file with the cause.
void note_restart_error(std::string_view message) {
    note_error_at(IOUNIT.IUDBG, message, "RESTART");
}

[[noreturn]] void not_found(int MODE) {
    static const rt::Format LINE("(' NO RESTART RECORD FOUND FOR ITIME          ',I10)");
    static const rt::Format ON_FILE("(' ON THE RESTART FILE ',A)");
    static const rt::Format NO_FILE("(' THE RESTART FILE ',A,' DOES NOT EXIST')");
    const std::string line = rt::format1(LINE, {MODE});
    const std::string file =
        rt::format1(old_file_exists ? ON_FILE : NO_FILE, {rt::default_name(IOUNIT.IUORST)});
    note_restart_error(line + ";" + file);
    for (int unit : {IOUNIT.IUDBG, IOUNIT.IUPRN, IOUNIT.IUSUM})
        write_sim_box(unit, SimBox::Error, {line, file}, "");
    rt::stop(1);
}

// The box of parameters that do not match; `differences` name what differs between the model of
// the restart file and the deck's, one line each (none for a damaged file).
[[noreturn]] void mismatch(const std::vector<std::string>& differences = {}) {
    static const rt::Format FILE("(A,' (THE RESTART FILE ',A,')')");
    std::string note = rt::format1(FILE, {MISMATCH, rt::default_name(IOUNIT.IUORST)});
    std::vector<std::string_view> lines = {MISMATCH};
    for (const std::string& d : differences) {
        note += "; " + d;
        lines.push_back(d);
    }
    note_restart_error(note);
    for (int unit : {IOUNIT.IUDBG, IOUNIT.IUPRN, IOUNIT.IUSUM})
        write_sim_box(unit, SimBox::Error, lines, CLOSE_IMMEDIATELY);
    rt::stop(1);
}

// ---- the model of the restart file against the deck's ---------------------------------------
// A point restores the grid, rock and fluid data of the run that wrote it; the deck's header
// must describe that same model.

// The FORMULATION card's words of the phases (GRIDMP.IPHASE 1..4) and fluid distributions.
constexpr std::string_view PHASE_WORDS[] = {"OWG", "OW", "WG", "OG"};
constexpr std::string_view DISTRIBUTION_WORDS[] = {"DISPERSED", "MIXED", "SEGREGATED"};

// A distribution left open in the deck runs dispersed, and is saved as such.
int distribution(int IFDIST) { return IFDIST > 0 && IFDIST <= 2 ? IFDIST : 0; }

std::string differs(std::string_view what, std::string_view on_file, std::string_view in_deck) {
    static const rt::Format LINE("(A,' ON THE RESTART FILE: ',A,'; IN THE DECK: ',A)");
    return rt::format1(LINE, {what, on_file, in_deck});
}

std::string differs(std::string_view what, int on_file, int in_deck) {
    static const rt::Format LINE("(A,' ON THE RESTART FILE:',I4,'; IN THE DECK:',I4)");
    return rt::format1(LINE, {what, on_file, in_deck});
}

// ---- writing --------------------------------------------------------------------------------

// The data record: the 32 block images in the order of the file layout.
void put_data(rt::RecordOut& r) {
    put(r, FLDSUM);
    put(r, GRIDMP);
    put(r, UNITCV);
    put(r, DEPTHS);
    put(r, STDDEN);
    put(r, GASCEL);
    put(r, RUNCTL);
    put(r, NRTOL);
    put(r, OILCEL);
    put(r, EQTAB);
    put(r, SOLN);
    put(r, OUTCTL);
    put(r, OLDSOL);
    put(r, ROCK);
    put(r, PVTGAS);
    put(r, SATTAB);
    put(r, PVTOIL);
    put(r, PVTWAT);
    put(r, TSTEPS);
    put(r, TSCTLI);
    put(r, TRANS);
    put(r, TSCTL);
    put(r, WATCEL);
    put(r, CMPKR);
    put(r, WELCTL);
    put(r, ECOLIM);
    put(r, WELIDX);
    put(r, WELRAT);
    put(r, WELNAM);
    put(r, WELRL);
    put(r, TITLES);
    put(r, UNITLB);
}

// The length of the data record, which follows from the compiled limits (46,524,500 bytes with
// the standard ones).
std::size_t data_bytes() {
    static const std::size_t bytes = [] {
        rt::RecordOut r;
        put_data(r);
        return r.data().size();
    }();
    return bytes;
}

// Header and data of the current state to `unit`, then the lines on CASE.PRN.
void write_point(int unit) {
    rt::RecordOut header;
    header.bytes(MARK, 4).i4(RUNCTL.ITIME);
    for (std::int32_t limit : LIMITS) header.i4(limit);
    header.write(unit);
    rt::RecordOut data;
    put_data(data);
    data.write(unit);
    write_written_lines();
}

// ---- reading --------------------------------------------------------------------------------

// The staging copy of one data record.
struct restart_image {
    block::FLDSUM FLDSUM;
    block::GRIDMP GRIDMP;
    block::UNITCV UNITCV;
    block::DEPTHS DEPTHS;
    block::STDDEN STDDEN;
    block::GASCEL GASCEL;
    block::RUNCTL RUNCTL;
    block::NRTOL NRTOL;
    block::OILCEL OILCEL;
    block::EQTAB EQTAB;
    block::SOLN SOLN;
    block::OUTCTL OUTCTL;
    block::OLDSOL OLDSOL;
    block::ROCK ROCK;
    block::PVTGAS PVTGAS;
    block::SATTAB SATTAB;
    block::PVTOIL PVTOIL;
    block::PVTWAT PVTWAT;
    block::TSTEPS TSTEPS;
    block::TSCTLI TSCTLI;
    block::TRANS TRANS;
    block::TSCTL TSCTL;
    block::WATCEL WATCEL;
    block::CMPKR CMPKR;
    block::WELCTL WELCTL;
    block::ECOLIM ECOLIM;
    block::WELIDX WELIDX;
    block::WELRAT WELRAT;
    block::WELNAM WELNAM;
    block::WELRL WELRL;
    block::TITLES TITLES;
    block::UNITLB UNITLB;
};

// Calls f(running block, staged block) for the 32 blocks in the order of the file layout.
template <class F>
void in_file_order(restart_image& s, F&& f) {
    f(::FLDSUM, s.FLDSUM);
    f(::GRIDMP, s.GRIDMP);
    f(::UNITCV, s.UNITCV);
    f(::DEPTHS, s.DEPTHS);
    f(::STDDEN, s.STDDEN);
    f(::GASCEL, s.GASCEL);
    f(::RUNCTL, s.RUNCTL);
    f(::NRTOL, s.NRTOL);
    f(::OILCEL, s.OILCEL);
    f(::EQTAB, s.EQTAB);
    f(::SOLN, s.SOLN);
    f(::OUTCTL, s.OUTCTL);
    f(::OLDSOL, s.OLDSOL);
    f(::ROCK, s.ROCK);
    f(::PVTGAS, s.PVTGAS);
    f(::SATTAB, s.SATTAB);
    f(::PVTOIL, s.PVTOIL);
    f(::PVTWAT, s.PVTWAT);
    f(::TSTEPS, s.TSTEPS);
    f(::TSCTLI, s.TSCTLI);
    f(::TRANS, s.TRANS);
    f(::TSCTL, s.TSCTL);
    f(::WATCEL, s.WATCEL);
    f(::CMPKR, s.CMPKR);
    f(::WELCTL, s.WELCTL);
    f(::ECOLIM, s.ECOLIM);
    f(::WELIDX, s.WELIDX);
    f(::WELRAT, s.WELRAT);
    f(::WELNAM, s.WELNAM);
    f(::WELRL, s.WELRL);
    f(::TITLES, s.TITLES);
    f(::UNITLB, s.UNITLB);
}

bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The grid map: sizes within the limits, the active cells numbered 1..NACT in grid order, and
// every per-cell state and region within its range.
bool sound_grid(const block::GRIDMP& G) {
    if (G.NX < 1 || G.NY < 1 || G.NZ < 1 || cells_above(G.NX, G.NY, G.NZ, MXCELL)) return false;
    const int ncell = G.NX * G.NY * G.NZ;
    if (!within(G.NACT, 1, std::min(MXACT, ncell))) return false;
    int numbered = 0;
    for (int n = 1; n <= ncell; ++n) {
        const int a = G.IACT(n);
        if (a == 0) continue;
        if (a != numbered + 1) return false;
        numbered = a;
    }
    if (numbered != G.NACT) return false;
    if (!within(G.IPHASE, 1, 4) || !within(G.NKR, 1, MXKREG) || !within(G.NMBR, 0, MXMREG) ||
        !within(G.NTITLE, 0, 2))
        return false;
    for (int m = 1; m <= G.NACT; ++m) {
        if (!within(G.ICSTAT(m), 1, 6) || !within(G.IKRREG(m), 1, G.NKR) ||
            !within(G.IMBREG(m), 0, G.NMBR))
            return false;
    }
    return true;
}

// The equations and unknowns of the cell states.
bool sound_states(const block::EQTAB& E) {
    for (int k = 1; k <= 4; ++k)
        if (!within(E.NEQPH(k), 1, 3)) return false;
    for (int s = 1; s <= 6; ++s) {
        for (int n = 1; n <= 3; ++n)
            if (!within(E.IEQST(s, n), 0, 3) || !within(E.IVARST(s, n), 0, 5)) return false;
        for (int v = 1; v <= 5; ++v)
            if (!within(E.IPOSST(s, v), 0, 3)) return false;
    }
    return true;
}

// Wells, their completions and the cell-to-completion lists.
bool sound_wells(const block::WELIDX& X, const block::WELCTL& C, const block::GRIDMP& G) {
    if (!within(X.NWELLS, 0, MXWELL) || !within(X.NLIST, 0, MXLIST)) return false;
    int ncomp = 0;
    for (int w = 1; w <= X.NWELLS; ++w) {
        if (!within(X.IWTYPE(w), 0, 2) || !within(C.IFLTAB(w), 0, MXFLOT)) return false;
        if (X.IWCOMP(w) != ncomp + 1 || !within(X.NWCOMP(w), 0, MXWCOM - ncomp)) return false;
        ncomp += X.NWCOMP(w);
    }
    for (int c = 1; c <= ncomp; ++c) {
        if (!within(X.NCMPCL(c), 1, G.NACT) || !within(X.ICMP(c), 1, G.NX) ||
            !within(X.JCMP(c), 1, G.NY) || !within(X.KCMP(c), 1, G.NZ) ||
            !within(C.KRCMP(c), 1, G.NKR))
            return false;
    }
    for (int e = 1; e <= X.NLIST; ++e) {
        if (!within(X.LSTWEL(e), 0, X.NWELLS) || !within(X.LSTCMP(e), 0, ncomp)) return false;
        if ((X.LSTWEL(e) == 0) != (X.LSTCMP(e) == 0)) return false;
    }
    for (int m = 1; m <= G.NACT; ++m) {
        int e = X.LSTHED(m);
        if (!within(e, 0, X.NLIST)) return false;
        if (e == 0) continue;
        while (X.LSTWEL(e) != 0) {  // the sublist must end within the entries in use
            if (++e > X.NLIST) return false;
        }
    }
    return true;
}

// The output counts.
bool sound_output(const block::OUTCTL& O) {
    for (int k = 1; k <= 5; ++k)
        if (!within(O.NOUTLS(k), 0, 50)) return false;
    return within(O.NGRFIN, 0, 56) && within(O.NGRFRC, 0, 50) && within(O.NXYGRP, 0, 50) &&
           (O.SECTYPE == -1 || within(O.SECTYPE, 1, 3));
}

// The unit set (1..4) whose conversion factors the image holds exactly, 0 when none does (the run
// divides by them).
int unit_set_of(const block::UNITCV& U) {
    const std::pair<double, int> factors[] = {
        {U.CFLEN, 1},   {U.CFPRES, 2}, {U.CFTRAN, 3},  {U.CFLVOL, 4},  {U.CFTIME, 5}, {U.CFVISC, 6},
        {U.CFGVOL, 7},  {U.CFDENS, 8}, {U.CFGOR, 11},  {U.CFBG, 12},   {U.CFPERM, 13},
        {U.CFLRAT, 14}, {U.CFGRAT, 15}, {U.CFLGRV, 9}, {U.CFGGRV, 10}, {U.CFKH, 16},
        {U.CFANG, 17}};
    for (int set = 1; set <= 4; ++set) {
        bool same = true;
        for (const auto& [value, k] : factors)
            if (value != unit_factor(set, k)) same = false;
        if (same) return set;
    }
    return 0;
}

bool plausible_depth(double d) { return std::abs(d) <= block::DEPTH_LIMIT; }

bool sound_depths(const block::DEPTHS& D, const block::WELRL& W) {
    for (int n = 1; n <= MXCELL; ++n)
        if (!plausible_depth(D.DEPTH(n)) || !plausible_depth(D.GROSS(n))) return false;
    for (int w = 1; w <= MXWELL; ++w)
        if (!plausible_depth(W.DATUM(w))) return false;
    return plausible_depth(D.WOC) && plausible_depth(D.GOC) && D.GRAV > 0.0;
}

// The Newton and step controls as a deck can set them: tolerances and limits positive, the
// iteration bounds in order.
bool sound_controls(const block::RUNCTL& R, const block::NRTOL& N, const block::TSCTL& T) {
    for (double v : {N.PTOL, N.PTOLW, N.STOL, N.RMBTOL, N.MAXDP, N.MAXDS, N.DZMIX, N.FTOL})
        if (!(v > 0.0)) return false;
    for (double v : {N.DRSMAX, T.DPERR, T.DSERR, T.EPT, T.EPMOL})
        if (!(v >= 0.0)) return false;
    return T.DTMIN > 0.0 && T.DTMAX > 0.0 && R.MAXIT >= 1 && R.MINIT <= R.MAXIT;
}

// Every count and index of a staged point that later code uses to address memory, the times the
// run goes on from, and the reals it divides by or multiplies with (`nonfinite` reals of the
// image were infinite or not a number).
bool sound(const restart_image& s, int step, std::size_t nonfinite) {
    return s.RUNCTL.ITIME == step && step >= 0 && sound_grid(s.GRIDMP) &&
           sound_states(s.EQTAB) && sound_wells(s.WELIDX, s.WELCTL, s.GRIDMP) &&
           sound_output(s.OUTCTL) && nonfinite == 0 && s.SOLN.TIME >= 0.0 &&
           s.TSTEPS.DT > 0.0 && unit_set_of(s.UNITCV) != 0 && sound_depths(s.DEPTHS, s.WELRL) &&
           sound_controls(s.RUNCTL, s.NRTOL, s.TSCTL);
}

// What differs between the model of a sound point and the deck's header (the running GRIDMP and
// UTYPE as start-up set them), one line each.
std::vector<std::string> model_differences(const restart_image& s) {
    static const rt::Format SIZE("('MODEL SIZE ON THE RESTART FILE:',I6,' X',I6,' X',I6,"
                                 "'; IN THE DECK:',I6,' X',I6,' X',I6)");
    const block::GRIDMP& F = s.GRIDMP;
    const block::GRIDMP& D = ::GRIDMP;
    std::vector<std::string> lines;
    if (F.NX != D.NX || F.NY != D.NY || F.NZ != D.NZ)
        lines.push_back(rt::format1(SIZE, {F.NX, F.NY, F.NZ, D.NX, D.NY, D.NZ}));
    if (F.IPHASE != D.IPHASE)
        lines.push_back(differs("PHASES", PHASE_WORDS[F.IPHASE - 1], PHASE_WORDS[D.IPHASE - 1]));
    if (distribution(F.IFDIST) != distribution(D.IFDIST))
        lines.push_back(differs("FLUID DISTRIBUTION", DISTRIBUTION_WORDS[distribution(F.IFDIST)],
                                DISTRIBUTION_WORDS[distribution(D.IFDIST)]));
    const int units = unit_set_of(s.UNITCV);
    if (units != ::UNITCV.UTYPE)
        lines.push_back(differs("UNIT SET", unit_set_name(units), unit_set_name(::UNITCV.UTYPE)));
    if (F.NKR != D.NKR) lines.push_back(differs("RELATIVE PERMEABILITY REGIONS", F.NKR, D.NKR));
    if (F.NMBR != D.NMBR) lines.push_back(differs("MATERIAL BALANCE REGIONS", F.NMBR, D.NMBR));
    return lines;
}

// The header of a point, read from a record that carries the mark.
struct header {
    int step = 0;
    std::int32_t limits[7] = {};
};

enum class next_record { header, other, end };

// Reads the next record of unit 4. A record that starts with the mark must be exactly a header;
// a broken frame is a damaged file.
next_record read_record(std::vector<unsigned char>& rec, header& h) {
    const int rc = rt::read_frame(IOUNIT.IUORST, rec);
    if (rc == 1) return next_record::end;
    if (rc != 0) mismatch();
    if (rec.size() < 4 || std::memcmp(rec.data(), MARK, 4) != 0) return next_record::other;
    if (rec.size() != HEADER_BYTES) mismatch();
    rt::RecordIn in(std::move(rec));
    char mark[4];
    in.bytes(mark, 4);
    h.step = in.i4();
    for (std::int32_t& l : h.limits) l = in.i4();
    return next_record::header;
}

bool limits_match(const header& h) { return std::memcmp(h.limits, LIMITS, sizeof LIMITS) == 0; }

// Reads the data record that follows the header of `step` and restores the 32 blocks from it.
void restore_point(int step, std::vector<unsigned char>& rec) {
    if (rt::read_frame(IOUNIT.IUORST, rec) != 0 || rec.size() != data_bytes()) mismatch();
    auto staged = std::make_unique<restart_image>();
    rt::RecordIn in(std::move(rec));
    in_file_order(*staged, [&](auto&, auto& s) { get(in, s); });
    if (in.fail() || in.remaining() != 0 || !sound(*staged, step, in.nonfinite())) mismatch();
    if (const std::vector<std::string> lines = model_differences(*staged); !lines.empty())
        mismatch(lines);
    const int utype = UNITCV.UTYPE;  // not part of the image
    in_file_order(*staged, [](auto& running, auto& s) { running = s; });
    UNITCV.UTYPE = utype;
}

void read_point(int MODE, int IRSTMD) {
    const int old = IOUNIT.IUORST;
    const bool copy = IRSTMD >= 2;
    old_file_exists = rt::is_open(old) || std::filesystem::exists(rt::default_name(old));
    rt::rewind(old);
    std::vector<unsigned char> rec;
    for (;;) {
        header h;
        const next_record kind = read_record(rec, h);
        if (kind == next_record::end) not_found(MODE);
        if (kind == next_record::other) continue;
        write_found_line(h.step);
        if (copy) {
            if (!limits_match(h)) mismatch();
            restore_point(h.step, rec);
            write_point(IOUNIT.IURST);
            if (h.step == MODE) break;
            if (h.step > MODE) not_found(MODE);
        } else {
            if (h.step < MODE) continue;
            if (h.step > MODE) not_found(MODE);
            if (!limits_match(h)) mismatch();
            restore_point(h.step, rec);
            if (IRSTMD == 1) write_point(IOUNIT.IURST);
            break;
        }
    }
    old_file_positioned = true;
}

}  // namespace

void RESTRT(int MODE, int IRSTMD) {
    write_information_box();
    if (MODE >= 0) {
        read_point(MODE, IRSTMD);
        return;
    }
    // An initial run that appends to the old file writes after what it holds.
    if (IOUNIT.IURST == IOUNIT.IUORST && !old_file_positioned) {
        const std::string name = rt::default_name(IOUNIT.IUORST);
        rt::open_or_stop("KOVRA_RUN", IOUNIT.IUORST, name, rt::Form::Record, rt::Position::Append);
        old_file_positioned = true;
    }
    write_point(IOUNIT.IURST);
}

void check_restored_grid(bool deck_radial) {
    // Only a radial grid leaves the well-block radius of the cells beyond the first ring
    // undefined; a grid of one ring or column tells nothing.
    const int ncell = GRIDMP.NX * GRIDMP.NY * GRIDMP.NZ;
    for (int n = 1; n <= ncell; ++n) {
        const int a = GRIDMP.IACT(n);
        if (a == 0 || (n - 1) % GRIDMP.NX == 0) continue;
        const bool radial = TRANS.CELLRE(a) == UNDEF;
        if (radial != deck_radial) {
            constexpr std::string_view GRIDS[] = {"CARTESIAN", "RADIAL"};
            mismatch({differs("GRID", GRIDS[radial], GRIDS[deck_radial])});
        }
        return;
    }
}
