// PRORUL and its steps on small recurrent decks: the block loop and the landing cut, run
// controls and output codes, completion ranges and cell-to-completion lists, perforations and
// productivity indexes, rules, and the errors that stop the run. Each test writes its deck into
// its own temporary folder, opens the card reader on it as the main program does, and works on a
// 3 x 3 x 2 grid whose cell (2, 2, 1) is inactive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/calendar.hpp"
#include "simulator/deck/ilrcr.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/grid.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/state/cell_props.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/wells/flotab.hpp"
#include "simulator/wells/prorul.hpp"
#include "simulator/wells/prorul_parts.hpp"
#include "simulator/state/wells.hpp"

namespace fs = std::filesystem;

namespace {

using lines = std::vector<std::string>;

template <class T>
void zero(T& b) {
    static const T z{};
    b = z;
}

constexpr double DAY = 86400.0;

class Prorul : public ::testing::Test {
protected:
    fs::path home, dir;
    rt::Array1<int, MXWELL> L1, L2, L3;
    int IRUNST = 0;
    int NEWSET = 0;
    int nwells_before = 0;

    static recur_storage& store() {
        static recur_storage R;
        return R;
    }
    recur_buffers& B = store().B;

    void SetUp() override {
        home = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / (std::string("kovra_prorul_") + info->name() + "_" +
                                           std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);

        zero(WELIDX), zero(WELNAM), zero(WELRL), zero(WELCTL), zero(ECOLIM);
        zero(SOLN), zero(TSTEPS), zero(TSCTL), zero(TSCTLI), zero(NRTOL), zero(RUNCTL);
        zero(OUTCTL), zero(GRIDMP), zero(DEPTHS), zero(TRANS), zero(CMPKR), zero(GEOEXP);
        zero(FLOTAB), zero(FLOTBI), zero(OLDSOL), zero(INPSTA);

        IOUNIT.IUPRN = 6;
        IOUNIT.IUSUM = 7;
        IOUNIT.IUDBG = 99;
        rt::open(6, "CASE.PRN", rt::Form::Text);
        rt::open(7, "CASE.SUM", rt::Form::Text);
        rt::open(99, "CASE.DBG", rt::Form::Text);

        // Three phases, two KR regions, SI units; layer 1 from 1000 m to 1010 m, layer 2 below.
        GRIDMP.NX = 3, GRIDMP.NY = 3, GRIDMP.NZ = 2;
        GRIDMP.IPHASE = 1, GRIDMP.IWAT = 1, GRIDMP.IOIL = 1, GRIDMP.IGAS = 1;
        GRIDMP.NKR = 2;
        number_active_cells([](int g) { return g != 5; });
        for (int g = 1; g <= 18; ++g) {
            DEPTHS.DEPTH(g) = g <= 9 ? 1005.0 : 1015.0;
            DEPTHS.GROSS(g) = 10.0;
        }
        for (int a = 1; a <= GRIDMP.NACT; ++a) {
            GRIDMP.IKRREG(a) = 2;
            TRANS.CELLKH(a) = 2.0;
            TRANS.CELLRE(a) = 10.0;
            SOLN.PRESS(a) = 2.0e7 + 1000.0 * a;
        }
        UNITCV.UTYPE = 3;
        copy_unit_set();
        TSTEPS.DT = DAY;
        TSCTL.DTMIN = 8640.0;
        TSCTL.DTMAX = 10368000.0;
        TSCTLI.ITSHLD = 5;
    }
    void TearDown() override {
        rt::close(5);
        rt::close(6);
        rt::close(7);
        rt::close(99);
        fs::current_path(home);
        fs::remove_all(dir);
    }

    void deck(const lines& cards) {
        {
            std::ofstream f("KOVRA.deck", std::ios::binary);
            for (const std::string& l : cards) f << l << "\r\n";
        }
        ECHOFL.NOECHI = false;
        ECHOFL.NOECHR = false;
        LINBUF.SIMTYP = "KOVRA ";
        int icomp = 0;
        ILINIT(5, 99, 80, icomp);
        SETSTR("1-JAN-1990");
        ILRCR_STATE.TLAST = 0.0;
    }
    void call() {
        PRORUL(IRUNST, NEWSET, 0, rt::View1<int>(L1.data(), MXWELL),
               rt::View1<int>(L2.data(), MXWELL), rt::View1<int>(L3.data(), MXWELL), B);
    }
    // One block read into the buffers, for the tests of single steps.
    void read_block() {
        nwells_before = WELIDX.NWELLS;
        B.reset();
        ASSERT_EQ(ILRCR(B, rt::View1<std::string>(WELNAM.WNAME.data(), MXWELL), WELIDX.NWELLS), 0);
    }
    // The wells and completions of the block read (no stop on errors).
    void wells_step() {
        new_wells(nwells_before);
        apply_completions(B.CMP, NEWSET);
        apply_datums(B.DAT);
    }
    // The lines of CASE.DBG other than the deck echo (one blank and 80 columns).
    lines messages() const {
        rt::flush(99);
        std::ifstream f(dir / "CASE.DBG", std::ios::binary);
        lines out;
        std::string line;
        while (std::getline(f, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() != 81) out.push_back(line);
        }
        return out;
    }
    bool has(const std::string& line) const {
        const lines m = messages();
        return std::find(m.begin(), m.end(), line) != m.end();
    }
    // Active number of grid cell (I, J, K).
    static int cell(int I, int J, int K) { return GRIDMP.IACT(I + 3 * (J - 1) + 9 * (K - 1)); }
};

// The well model after a block: completion ranges without gaps, and every stored completion
// once in the sublist of its cell, sublists sorted by well, back to back in cell order.
void expect_consistent_model() {
    const block::WELIDX& X = WELIDX;
    int next = 1;
    for (int w = 1; w <= X.NWELLS; ++w) {
        EXPECT_EQ(X.IWCOMP(w), next) << "well " << w;
        next += X.NWCOMP(w);
    }
    int end = 0;  // last entry of the previous sublist
    int stored = 0;
    for (int a = 1; a <= GRIDMP.NACT; ++a) {
        const int h = X.LSTHED(a);
        if (h == 0) continue;
        EXPECT_EQ(h, end + 1) << "cell " << a;
        int e = h;
        int previous = 0;
        for (; X.LSTWEL(e) != 0; ++e) {
            const int w = X.LSTWEL(e), c = X.LSTCMP(e);
            EXPECT_GE(w, previous);
            previous = w;
            EXPECT_GE(c, X.IWCOMP(w));
            EXPECT_LT(c, X.IWCOMP(w) + X.NWCOMP(w));
            EXPECT_EQ(X.NCMPCL(c), a);
            ++stored;
        }
        EXPECT_EQ(X.LSTCMP(e), 0);
        end = e;
    }
    EXPECT_EQ(X.NLIST, end);
    int in_cells = 0;
    for (int c = 1; c < next; ++c)
        if (X.NCMPCL(c) > 0) ++in_cells;
    EXPECT_EQ(stored, in_cells);
}

// ---- the block loop, landing, run controls and output codes -------------------------------------

TEST_F(Prorul, LandingCutAndStepCardsAndMapCodes) {
    struct Case {
        const char* name;
        lines cards;
        double dt;   // DT before the call
        double DT;   // DT after it
        int hold;    // ITSHLD after it
    };
    const Case cases[] = {
        // With DT = 10 days and 10.4 days to the report time the step is cut to 10.4 days; with
        // 10.6 days to go it is not (1.05 x 10 = 10.5 < 10.6).
        {"cut", {"TIME 898560", "STOP"}, 10 * DAY, 898560.0, -2},
        {"not cut", {"TIME 915840", "STOP"}, 10 * DAY, 10 * DAY, 5},
        // TSSET 5 days with TSLIM 10 20 days in the same block: the clamp follows the TSSET.
        {"tsset then tslim", {"TSSET 432000", "TSLIM 864000 1728000", "TIME 1E8", "STOP"}, DAY,
         10 * DAY, -2},
        // TSSET 5 days alone stands even below a DTMIN of 10 days.
        {"tsset alone", {"TSSET 432000", "TIME 1E8", "STOP"}, DAY, 5 * DAY, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSTEPS.DT = c.dt;
        TSTEPS.TNEXT = 0.0;
        TSCTLI.ITSHLD = 5;
        TSCTL.DTMIN = c.cards.size() == 3 && c.cards[0] == "TSSET 432000" ? 10 * DAY : 8640.0;
        deck(c.cards);
        call();
        EXPECT_EQ(IRUNST, 0);
        EXPECT_EQ(TSTEPS.DT, c.DT);
        EXPECT_EQ(TSCTLI.ITSHLD, c.hold);
        rt::close(5);
    }

    // MAPFREQ: flag 4 and interval 1 gives 1; interval 5 gives -5; flag 3 and interval 0 gives 0.
    const std::pair<const char*, int> codes[] = {
        {"MAPFREQ 4 1", 1}, {"MAPFREQ 4 5", -5}, {"MAPFREQ 3 0", 0}, {"MAPFREQ 2", -1}};
    for (const auto& [card, code] : codes) {
        TSTEPS.TNEXT = 0.0;
        deck({card, "TIME 1E8", "STOP"});
        call();
        EXPECT_EQ(OUTCTL.IOFREQ(1), code) << card;
        rt::close(5);
    }
}

TEST_F(Prorul, RunControlCardsTakeOnlyUsableValues) {
    UNITCV.CFPRES = 1000.0;
    NRTOL.RMBTOL = 0.5;
    RUNCTL.MAXITF = 50;
    deck({"NRCONVTOL 0.01 2.0 0.05 # 0.7", "NRCONVPARM 20 4 0.2 50 0.3 2", "TSSEL 2 0.0 5 -1 10",
          "TIME 1E8", "STOP"});
    call();
    EXPECT_EQ(NRTOL.RMBTOL, 0.01);
    EXPECT_EQ(NRTOL.PTOL, 2000.0);
    EXPECT_EQ(NRTOL.PTOLW, 6000.0);
    EXPECT_EQ(NRTOL.STOL, 0.05);
    EXPECT_EQ(NRTOL.FTOL, 0.0);     // '#': the old value stays
    EXPECT_EQ(RUNCTL.MAXITF, 50);   // 0.7 truncates to 0: not taken
    EXPECT_EQ(RUNCTL.MAXIT, 20);
    EXPECT_EQ(RUNCTL.MAXCUT, 4);
    EXPECT_EQ(NRTOL.MAXDS, 0.2);
    EXPECT_EQ(NRTOL.MAXDP, 50000.0);
    EXPECT_EQ(NRTOL.DZMIX, 0.3);
    EXPECT_EQ(RUNCTL.MINIT, 2);
    EXPECT_EQ(TSCTLI.ITSNRM, 1);
    EXPECT_EQ(TSCTL.DSERR, 0.0);    // zero is taken
    EXPECT_EQ(TSCTL.DPERR, 5000.0);
    EXPECT_EQ(TSCTL.EPMOL, 0.0);    // -1 is not
    EXPECT_EQ(TSCTL.EPT, 10000.0);
}

TEST_F(Prorul, BlocksNotAfterTheTimeAreAppliedInTurnAndStopEndsTheRun) {
    // The first block ends at TIME 0 and the second at TIME 0 again: each is applied in turn,
    // in deck order, before the block that ends at 10 (its cards as if at the head of that block).
    deck({"WELLDEF PROD", "WELLCOMP PROD", "1 1 1", "MINBHP PROD 100 TARGET", "TIME 0",
          "SHUTIN PROD", "TIME 0", "TIME 10", "STOP"});
    call();
    EXPECT_EQ(IRUNST, 0);
    EXPECT_EQ(TSTEPS.TNEXT, 10.0);
    EXPECT_EQ(WELIDX.NWELLS, 1);
    EXPECT_EQ(WELIDX.NWCOMP(1), 1);
    EXPECT_EQ(WELIDX.IWTYPE(1), 1);
    EXPECT_EQ(WELCTL.ITARG(1), 0);  // the target of the first block, shut by the second
    EXPECT_EQ(NEWSET, 1);           // a new well row
    EXPECT_EQ(FLOTBI.IFLRD, 0);

    // Not due yet: nothing is read.
    call();
    EXPECT_EQ(IRUNST, 0);
    // Due: the STOP card ends the run, and later calls return at once.
    SOLN.TIME = 10.0;
    call();
    EXPECT_EQ(IRUNST, 1);
    call();
    EXPECT_EQ(IRUNST, 1);
}

TEST_F(Prorul, BlockWithOnlyRulesKeepsTheMatrix) {
    deck({"WELLDEF P", "WELLCOMP P", "1 1 1", "TIME 10", "MINBHP P 1000 TARGET", "TIME 20", "STOP"});
    call();
    EXPECT_EQ(NEWSET, 1);
    NEWSET = 0;
    SOLN.TIME = 10.0;
    call();
    EXPECT_EQ(NEWSET, 0);
    EXPECT_EQ(WELCTL.ITARG(1), 1);
}

TEST_F(Prorul, PageMarkBeforeAStepDueForAReport) {
    OUTCTL.IOFREQ(2) = -1;  // WELLFREQ at every time card
    TSTEPS.DT = 10.0;
    RUNCTL.ITIME = 1;  // not the run's first block, so its lone TIME card reports nothing
    deck({"TIME 10", "STOP"});
    call();
    rt::flush(6);
    std::ifstream f(dir / "CASE.PRN", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1\r\n");
}

// ---- completions and lists ----------------------------------------------------------------------

TEST_F(Prorul, CellSublistsAreOrderedByWellAndRangesFollowTheWells) {
    // Wells 3 and 1 in cell (2,1,1): the sublist is (1, c1), (3, c3), (0, 0) though 3 came first.
    deck({"WELLDEF W1", "WELLDEF W2", "WELLDEF W3", "WELLCOMP W3", "2 1 1", "3 1 1", "TIME 1",
          "WELLCOMP W1", "2 1 1", "TIME 2", "STOP"});
    read_block();
    wells_step();
    EXPECT_EQ(WELIDX.IWCOMP(3), 1);
    expect_consistent_model();
    read_block();
    wells_step();
    const int a = cell(2, 1, 1);
    const int h = WELIDX.LSTHED(a);
    EXPECT_EQ(WELIDX.IWCOMP(1), 1);
    EXPECT_EQ(WELIDX.IWCOMP(2), 2);
    EXPECT_EQ(WELIDX.IWCOMP(3), 2);
    EXPECT_EQ(WELIDX.LSTWEL(h), 1);
    EXPECT_EQ(WELIDX.LSTCMP(h), 1);
    EXPECT_EQ(WELIDX.LSTWEL(h + 1), 3);
    EXPECT_EQ(WELIDX.LSTCMP(h + 1), 2);
    EXPECT_EQ(WELIDX.LSTWEL(h + 2), 0);
    EXPECT_EQ(WELIDX.LSTCMP(h + 2), 0);
    expect_consistent_model();
}

TEST_F(Prorul, RedefiningTheFirstWellRenumbersTheOthers) {
    deck({"WELLDEF A", "WELLDEF B", "WELLDEF C", "WELLCOMP A", "1 1 1 7.0", "1 1 2 7.0", "3 3 2 7.0",
          "WELLCOMP B", "3 1 1 8.0", "1 1 1 8.0", "WELLCOMP C", "1 3 2 9.0", "TIME 1",
          "WELLCOMP A", "2 3 1 6.0", "TIME 2",
          "WELLCOMP B", "3 3 2 4.0", "1 1 2 4.0", "3 1 1 4.0", "TIME 3", "STOP"});
    read_block();
    wells_step();
    expect_consistent_model();
    EXPECT_EQ(WELIDX.IWCOMP(2), 4);
    EXPECT_EQ(WELIDX.IWCOMP(3), 6);
    // A with one line in place of three: B and C move down by two, with their list entries.
    read_block();
    wells_step();
    expect_consistent_model();
    EXPECT_EQ(WELIDX.IWCOMP(2), 2);
    EXPECT_EQ(WELIDX.IWCOMP(3), 4);
    EXPECT_EQ(WELRL.PI(2), 8.0);
    EXPECT_EQ(WELIDX.ICMP(2), 3);
    EXPECT_EQ(WELRL.PI(4), 9.0);
    EXPECT_EQ(WELIDX.JCMP(4), 3);
    const int h = WELIDX.LSTHED(cell(1, 1, 1));  // A's old cell now holds only B's completion 3
    EXPECT_EQ(WELIDX.LSTWEL(h), 2);
    EXPECT_EQ(WELIDX.LSTCMP(h), 3);
    EXPECT_EQ(WELIDX.LSTWEL(h + 1), 0);
    EXPECT_EQ(WELIDX.LSTHED(cell(1, 1, 2)), 0);
    // B with three lines in place of two: C moves up by one.
    read_block();
    wells_step();
    expect_consistent_model();
    EXPECT_EQ(WELIDX.IWCOMP(3), 5);
    EXPECT_EQ(WELRL.PI(5), 9.0);
    EXPECT_EQ(WELIDX.LSTHED(cell(1, 1, 1)), 0);
    EXPECT_EQ(WELIDX.NLIST, 10);  // five cells with one completion each
}

TEST_F(Prorul, PerforationsAndComputedProductivity) {
    // Cell (1,1,1) spans 1000 m to 1010 m; 2% of its thickness is 0.2 m.
    deck({"WELLDEF P", "WELLCOMP P", "1 1 1 # 0.1 # 2.0 # 999.8 1010.3", "1 1 1 # # # # 1 1001 1009",
          "TIME 1", "STOP"});
    read_block();
    wells_step();
    EXPECT_EQ(INPSTA.INPERR, 0);
    EXPECT_EQ(CMPKR.PERFTP(1), 1000.0);  // 2% above the top: the top
    EXPECT_EQ(CMPKR.PERFBT(1), 1010.0);  // 3% below the bottom: the bottom
    EXPECT_EQ(WELRL.PI(1), 2.7287525765303977);  // KH 2.0, RE 10 m, RW 0.1 m, no skin
    EXPECT_EQ(GEOEXP.RW(1), 0.1);
    EXPECT_EQ(WELCTL.KRCMP(1), 2);  // no region: the cell's
    // Default radius one length unit, the cell's KH times the perforated fraction 0.8.
    EXPECT_DOUBLE_EQ(WELRL.PI(2), 6.283185005187988 * 1.6 / std::log(10.0));
    EXPECT_EQ(WELCTL.KRCMP(2), 1);
    EXPECT_EQ(WELRL.DATUM(1), 1005.0);
}

TEST_F(Prorul, CompletionErrorsAreAllReported) {
    TRANS.CELLRE(cell(3, 1, 1)) = -99999.0;
    TRANS.CELLKH(cell(3, 2, 1)) = -99999.0;
    TRANS.CELLKH(cell(3, 3, 1)) = 0.0;
    deck({"WELLDEF PROD", "WELLCOMP PROD", "1 1 1 # # # # # 999.4", "2 2 1 5.0", "1 1 1 # # # # 5",
          "3 1 1", "3 2 1", "3 3 1", "4 1 1 1.0", "1 2 1 # # # # # 1006 1004", "TIME 1", "STOP"});
    read_block();
    wells_step();
    EXPECT_EQ(INPSTA.INPERR, 2);
    const lines expected = {
        "     WELL PROD       COMPLETION   1:  DEPTH TO TOP PERF IS OUT OF RANGE.",
        "      TOP PERF DEPTH:      999.4 CELL TOP DEPTH:     1000.0 CELL BOTTOM DEPTH:     1010.0",
        "     WELL PROD      :  COMPLETED IN AN INCATIVE CELL (   2   2   1).",
        "     WELL PROD       COMPLETION   3:  KR REGION NUMBER,   5 IS OUT OF RANGE.",
        "     WELL PROD       COMPLETION   4:  FOR RADIAL MODELS, PI ",
        "     WELL PROD       COMPLETION   5:  INSUFFICIENT DATA WAS",
        "     WELL PROD      , COMPLETION   6:  COMPUTED PI WILL BE 0 ",
        "     WELL PROD      :  COMPLETED OUTSIDE THE GRID (   4   1   1).",
        "     WELL PROD       COMPLETION   8:  DEPTH TO BOTTOM PERF IS LESS THAN DEPTH TO TOP PERF.",
        "      BOTTOM PERF DEPTH:     1004.0 TOP PERF DEPTH:     1006.0"};
    for (const std::string& l : expected) EXPECT_TRUE(has(l)) << l;
    EXPECT_TRUE(has(" " + std::string("===== WARNING =====") + "===== WARNING =====" +
                    "===== WARNING =====" + "===== WARNING =====" + "===== WARNING =====" +
                    "===== WARNING ====="));
    // The inactive and the outside cells enter no list.
    EXPECT_EQ(WELIDX.NCMPCL(2), 0);
    EXPECT_EQ(WELIDX.NCMPCL(7), 0);
    expect_consistent_model();
}

TEST_F(Prorul, CompletionOverflowIsReportedAndNothingMovesPastTheLastSlot) {
    // B fills slots 2..2000 (many completions share a cell); A then asks for two slots.
    lines cards = {"WELLDEF A", "WELLDEF B", "WELLCOMP A", "1 1 1 1.0", "WELLCOMP B"};
    for (int i = 0; i < MXWCOM - 1; ++i) cards.push_back(std::to_string(1 + i % 3) + " 3 2 2.0");
    cards.insert(cards.end(), {"MAXOIL B 10 TARGET", "TIME 1", "WELLCOMP A", "1 1 1", "2 1 1",
                               "TIME 2"});
    deck(cards);
    read_block();
    wells_step();
    EXPECT_EQ(INPSTA.INPERR, 0);
    EXPECT_EQ(completion_count(), MXWCOM);
    expect_consistent_model();
    read_block();
    wells_step();
    bool tables = false;
    apply_rules(B.RUL, tables);
    check_total_pi(B.CMP);
    EXPECT_EQ(INPSTA.INPERR, 2);
    EXPECT_TRUE(has("     WELL A         :  MAXIMUM NUMBER OF COMPLETIONS EXCEEDED."));
    EXPECT_TRUE(has("     INCREASE MXWCOM PARAMETER AND RERUN."));
    EXPECT_EQ(WELIDX.IWCOMP(2), 3);
    EXPECT_EQ(WELRL.PI(MXWCOM), 2.0);
}

// ---- rules --------------------------------------------------------------------------------------

TEST_F(Prorul, FirstBottomHolePressureOfAProducer) {
    const double p = SOLN.PRESS(cell(1, 1, 1));
    deck({"WELLDEF A", "WELLDEF B", "WELLDEF C", "WELLCOMP A", "1 1 1", "WELLCOMP B", "1 1 1",
          "WELLCOMP C", "1 1 1", "MINBHP A 1000 TARGET", "MAXOIL B 50 TARGET", "MINBHP B 1000",
          "MINBHP C 1000", "MAXOIL C 50 TARGET", "TIME 1", "STOP"});
    call();
    EXPECT_EQ(WELIDX.IWTYPE(1), 1);
    EXPECT_EQ(WELCTL.ITARG(1), 1);
    EXPECT_EQ(WELRL.PTARG(1), 1000.0);
    EXPECT_EQ(SOLN.PWF(1), p - 6895.10009765625);
    EXPECT_EQ(OLDSOL.PWFOLD(1), SOLN.PWF(1));
    // The first BHP is set again after each record while the well is not open: halfway.
    EXPECT_EQ(WELCTL.ITARG(2), 5);
    EXPECT_EQ(WELCTL.ICONS(2), 1);
    EXPECT_EQ(SOLN.PWF(2), (p + 1000.0) / 2.0);
    // The other order: the target that makes the well a producer clears the constraint.
    EXPECT_EQ(WELCTL.ITARG(3), 5);
    EXPECT_EQ(WELCTL.ICONS(3), 0);
    EXPECT_EQ(SOLN.PWF(3), p - 6895.10009765625);
}

TEST_F(Prorul, InjectorRulesAndStreams) {
    const double p = SOLN.PRESS(cell(1, 1, 1));
    deck({"WELLDEF I1", "WELLDEF I2", "WELLDEF P", "WELLCOMP I1", "1 1 1", "WELLCOMP I2", "1 1 1",
          "MAXBHPINJ I1 3E7 TARGET", "MAXWATINJ I1 100", "FLUIDCOMP I1 0 1 1",
          "MAXGASINJ I2 500 TARGET", "SHUTIN I2", "MAXOIL P 10 TARGET", "MAXWOR P 3.5",
          "MAXGOR P 200", "TIME 1", "STOP"});
    call();
    EXPECT_EQ(WELIDX.IWTYPE(1), 2);
    EXPECT_EQ(WELCTL.ITARG(1), 1);
    EXPECT_EQ(WELCTL.ICONS(1), 3);
    // The water limit after a FLUIDCOMP with water fraction 0.5: a limit on the whole stream.
    EXPECT_EQ(WELRL.QCONS(1), -200.0);
    EXPECT_EQ(WELRL.FLUIDC(1, 1), 0.5);
    EXPECT_EQ(WELRL.FLUIDC(1, 3), 0.5);
    EXPECT_EQ(SOLN.PWF(1), p + 6895.10009765625);
    // SHUTIN keeps the stream and the constraint, shuts the target.
    EXPECT_EQ(WELCTL.ITARG(2), 0);
    EXPECT_EQ(WELRL.QTARG(2), 0.0);
    EXPECT_EQ(WELRL.FLUIDC(2, 3), 1.0);
    // A producer without completions keeps its PWF; limits of one well.
    EXPECT_EQ(WELCTL.ITARG(3), 5);
    EXPECT_EQ(SOLN.PWF(3), 0.0);
    EXPECT_EQ(ECOLIM.MAXWOR(3), 3.5);
    EXPECT_EQ(ECOLIM.MAXGOR(3), 200.0);
    EXPECT_EQ(ECOLIM.MAXGOR(1), 0.0);
    EXPECT_EQ(INPSTA.INPERR, 0);
}

TEST_F(Prorul, RuleErrorsOfTheFirstPass) {
    struct Case {
        const char* name;
        int iwat, igas;
        lines cards;
        std::string line;
    };
    const Case cases[] = {
        {"all zero", 1, 1, {"FLUIDCOMP I 0 0 0", "MAXWATINJ I 10 TARGET"},
         "     WELL I         :  RELATIVE RATES OF ALL PHASES ARE ZERO ON FLUIDCOMP CARD."},
        {"water in an oil-gas model", 0, 1, {"FLUIDCOMP I 0 1 0", "MAXGASINJ I 10 TARGET"},
         "     WELL I         :  ATTEMPT TO INJECT WATER -- WATER PHASE IS NOT PRESENT IN THIS MODEL."},
        {"default stream in an oil-gas model", 0, 1, {"TOTINJ I 10 TARGET"},
         "     WELL I         :  ATTEMPT TO INJECT WATER -- WATER PHASE IS NOT PRESENT IN THIS MODEL."},
        {"gas injector without gas", 1, 0, {"MAXGASINJ I 10 TARGET"},
         "     WELL I         :  ATTEMPT TO INJECT GAS -- GAS PHASE IS NOT PRESENT IN THIS MODEL."},
        {"table number", 1, 1, {"FLOWTAB I 0"},
         "     WELL I         :  FLOW TABLE NUMBER WAS <= 0.  IT MUST BE > 0."},
        {"producer constraint on an injector", 1, 1, {"TOTINJ I 10 TARGET", "MAXOIL I 5"},
         "     WELL I         :  AN INJECTION WELL HAS BEEN GIVEN A PRODUCING WELL CONSTRAINT."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zero(WELIDX), zero(WELNAM), zero(WELRL), zero(WELCTL), zero(INPSTA);
        GRIDMP.IWAT = c.iwat;
        GRIDMP.IGAS = c.igas;
        lines cards = {"WELLDEF I", "WELLCOMP I", "1 1 1"};
        cards.insert(cards.end(), c.cards.begin(), c.cards.end());
        cards.push_back("TIME 1");
        deck(cards);
        read_block();
        wells_step();
        bool tables = false;
        apply_rules(B.RUL, tables);
        apply_voidage(B.VDG, B.VDP);
        check_injected_streams(B.RUL, B.VDG);
        EXPECT_EQ(INPSTA.INPERR, 2);
        EXPECT_TRUE(has(c.line));
        rt::close(5);
    }
}

TEST_F(Prorul, ProducerConvertedToAnInjectorByVoidage) {
    deck({"WELLDEF P", "WELLCOMP P", "1 1 1", "FREEWELL P 2", "TIME 1", "VOIDAGE P 0.5", "TIME 2",
          "STOP"});
    call();
    EXPECT_EQ(WELIDX.IWTYPE(1), 1);
    EXPECT_EQ(WELCTL.ITARG(1), 1);
    EXPECT_EQ(WELRL.PTARG(1), 1.0);
    EXPECT_EQ(WELCTL.IFREEW(1), 1);
    SOLN.TIME = 1.0;
    call();
    EXPECT_EQ(WELIDX.IWTYPE(1), 2);
    EXPECT_EQ(WELCTL.ITARG(1), 2);
    EXPECT_EQ(WELRL.FREEFC(1), 0.5);
    EXPECT_TRUE(has("     WELL P         :  A PREVIOUSLY DEFINED PRODUCING WELL HAS BEEN GIVEN AN "
                    "INJECTION WELL TARGET."));
    EXPECT_TRUE(has("THE WELL WILL BE CONVERTED TO AN INJECTOR."));
}

// ---- the recurrent report ---------------------------------------------------------------------

TEST_F(Prorul, ReportFreeWellFactorsLimitsAndGraphicsWellRecords) {
    // A and B in the free group with factors 2 and 2, C outside it; A has no water-oil limit
    // (-1), B a limit of 0. The graphics index file has its header, so the new wells go there.
    IOUNIT.IUGRI = 30;
    ASSERT_EQ(rt::open(30, "CASE.GRI", rt::Form::Text), 0);
    OUTCTL.GRIOPN = 1;
    deck({"WELLDEF A", "WELLDEF B", "WELLDEF C", "WELLCOMP A", "1 1 1", "3 1 2", "WELLCOMP C",
          "3 3 1", "FREEWELL A 2", "FREEWELL B 2", "MAXOIL C 10 TARGET", "MAXWOR A -1",
          "MAXWOR B 0", "TIME 1", "STOP"});
    call();
    rt::close(30);
    rt::flush(6);
    std::ifstream f(dir / "CASE.PRN", std::ios::binary);
    lines prn;
    for (std::string line; std::getline(f, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        prn.push_back(line);
    }
    auto row = [&](const std::string& start, std::size_t from = 0) {
        for (std::size_t i = from; i < prn.size(); ++i)
            if (prn[i].rfind(start, 0) == 0) return i;
        ADD_FAILURE() << "no row " << start;
        return prn.size();
    };
    const std::size_t a = row("     A          "), b = row("     B          "),
                      c = row("     C          ");
    ASSERT_LT(c, prn.size());
    auto ends = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(ends(prn[a], "  0.5000")) << prn[a];
    EXPECT_TRUE(ends(prn[b], "  0.5000")) << prn[b];
    EXPECT_TRUE(ends(prn[c], "   NONE ")) << prn[c];
    // B has no completion: blank top-completion columns.
    EXPECT_EQ(prn[b].substr(15, 13), std::string(13, ' '));

    // Economic limits: MINOIL, MINGAS, MAXWOR, ... in 17 columns each after the top completion.
    const std::size_t la = row("     A          ", c + 1), lb = row("     B          ", c + 1);
    ASSERT_LT(lb, prn.size());
    EXPECT_EQ(prn[la].substr(29 + 2 * 17 + 1, 12), "    NO LIMIT");
    EXPECT_EQ(prn[lb].substr(29 + 2 * 17 + 1, 12), "        0.00");

    const lines gri = [&] {
        std::ifstream g(dir / "CASE.GRI", std::ios::binary);
        lines out;
        for (std::string line; std::getline(g, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
        }
        return out;
    }();
    const lines expected = {
        "A" + std::string(19, ' ') + "         2         1",
        "         1         1         1",
        "         3         1         2",
        "C" + std::string(19, ' ') + "         1         1",
        "         3         3         1",
    };
    EXPECT_EQ(gri, expected);
}

// ---- errors that stop the run -------------------------------------------------------------------

TEST_F(Prorul, FaultyBlockStopsAfterItsLastError) {
    deck({"WELLDEF PROD", "WELLCOMP PROD", "2 2 1", "1 1 1 # # # # 5", "TIME 1", "STOP"});
    rt::flush(99);
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(has("     WELL PROD      :  COMPLETED IN AN INCATIVE CELL (   2   2   1)."));
    EXPECT_TRUE(has("     WELL PROD       COMPLETION   2:  KR REGION NUMBER,   5 IS OUT OF RANGE."));
    EXPECT_TRUE(has("     THE RUN WILL TERMINATE AFTER PROCESSING REMAINDER OF DATA."));
}

TEST_F(Prorul, WellHeadPressureWithoutTablesStopsAtOnce) {
    struct Case {
        lines cards;
        std::string line;
    };
    const Case cases[] = {
        {{"MINWHP PROD 100 TARGET"},
         "     WAS REQUESTED BUT NO FLOW TABLE NUMBER HAS BEEN ASSIGNED."},
        {{"FLOWTAB PROD 2", "MINWHP PROD 100 TARGET"},
         "     WELL PROD      :  FLOW TABLE NUMBER (    2 ) EXCEEDS THE NUMBER OF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        lines cards = {"WELLDEF PROD", "WELLCOMP PROD", "1 1 1", "TIME 0"};
        cards.insert(cards.end(), c.cards.begin(), c.cards.end());
        cards.insert(cards.end(), {"TIME 10", "STOP"});
        deck(cards);
        rt::flush(99);
        EXPECT_EXIT(call(), ::testing::ExitedWithCode(1), "");
        EXPECT_TRUE(has(c.line));
        rt::close(5);
    }
}

TEST_F(Prorul, ReadFailureStopsTheRun) {
    deck({"WELLDEF P", "TIME 1"});  // no STOP: the next block meets the end of the deck
    call();
    SOLN.TIME = 1.0;
    rt::flush(99);
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(has("     ERROR READING RECURRENT DATA."));
}

}  // namespace
