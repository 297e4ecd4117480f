// The well-head pressure control on the small well fixture with a flow table set by hand:
// FLOTBL/FPITER for a producer in cell 1 (oil inflow PB = P0 - q / J), FLITBL/FIITER for a water
// injector; the rate control that stands, the BHP control where tubing and inflow meet, the
// iteration limit, the stability threshold and the wells shut on a table that cannot be used.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/init/outctl.hpp"
#include "simulator/init/unit_sets.hpp"
#include "simulator/wells/flotab.hpp"
#include "tests/simulator/wells/wellctl_fixture.hpp"

namespace {

using namespace wellctl_test;

constexpr double WHP = 1.0e6;          // Pa, the first WHP point of the table
constexpr double STABLE = 0.009999999776482582;  // 0.01 in single precision
constexpr double FTOL_TEST = 100.0;  // Pa, the FTOL of the fixture

class FlowTables : public Wells {
protected:
    void SetUp() override {
        Wells::SetUp();
        UNITCV.UTYPE = 1;  // ENGLISH: the notes print the time in days
        copy_unit_set();
        FLOTAB = block::FLOTAB{};
        FLOTBI = block::FLOTBI{};
        OUTCTL.IDEBUG = 0;
        NRTOL.FTOL = FTOL_TEST;
        RUNCTL.MAXITF = 50;
        JACBLK.LNWIT = 1;
        SOLN.TIME = 86400.0;
    }

    // Table 1 of rate type irt (3..6), no ratio axes, WHP points WHP and 2 WHP, the given rates;
    // BHP(q) = b0 + slope q at the first WHP and 1e6 Pa more at the second. FLRSTP as a table
    // read from the file would have it.
    static void table(int irt, std::initializer_list<double> rates, double b0, double slope) {
        block::FLOTAB& A = FLOTAB;
        block::FLOTBI& N = FLOTBI;
        N.NFLOT = 1;
        N.IFLRTY(1) = irt;
        N.IFLWTY(1) = 1;
        N.NFLGOR(1) = N.NFLCUT(1) = 1;
        N.NFLWHP(1) = 2;
        N.NFLRAT(1) = (int)rates.size();
        A.FLWHP(1, 1) = WHP;
        A.FLWHP(2, 1) = 2.0 * WHP;
        int r = 1;
        for (double q : rates) {
            A.FLRAT(r, 1) = q;
            A.FLBHP(flbhp_index(1, 1, 1, r, 1)) = b0 + slope * q;
            A.FLBHP(flbhp_index(1, 1, 2, r, 1)) = b0 + slope * q + 1.0e6;
            ++r;
        }
        A.FLRSTP(1) = 0.10000000149011612 * (A.FLRAT(r - 1, 1) - A.FLRAT(1, 1));
    }

    // PROD1 in cell 1, producing oil under a WHP target with an oil-rate constraint.
    static void producer() {
        add_well(1, 1, {1}, "PROD1");
        WELCTL.ITARG(1) = 7;
        WELCTL.ICONS(1) = 5;
        WELCTL.IFLTAB(1) = 1;
        WELIDX.IWOPEN(1) = 1;
        SOLN.PWF(1) = 1.5e7;
    }
    // FLOTBL as PRCALC calls it for a WHP target: the oil rate QVAL is the alternative.
    static void flotbl(double QVAL, int& ITGT, int& ICN) {
        WELRL.QCONS(1) = QVAL;
        WELRL.PTARG(1) = WHP;
        ITGT = 7;
        ICN = 5;
        FLOTBL(1, ICN, ITGT, 5, QVAL, WHP);
    }

    // INJ1 in cell 1, injecting water under a WHP target with a stream-rate constraint of q.
    static void injector(double q) {
        add_well(1, 2, {1}, "INJ1");
        WELCTL.ITARG(1) = 7;
        WELCTL.ICONS(1) = 3;
        WELCTL.IFLTAB(1) = 1;
        WELIDX.IWOPEN(1) = 1;
        WELRL.QCONS(1) = -q;
        WELRL.PTARG(1) = WHP;
        SOLN.PWF(1) = 2.1e7;
        FLOTBI.IFLWTY(1) = 2;
    }
    // The injector's BHP at the stream rate q, as FLITBL's first look sees it.
    static double injection_bhp(double q) {
        double BHP = SOLN.PWF(1), DPA = 0.0, QS = 0.0, TS = 0.0, DB = 0.0;
        SPLITI(3, 1, 3, BHP, -q, DPA, QS, TS, DB);
        return BHP;
    }

    bool dbg_holds(const std::string& text) {
        for (const std::string& r : records("CASE.DBG", 99))
            if (r.find(text) != std::string::npos) return true;
        return false;
    }
};

const double J = 1.0e-12 * 1000.0 * 0.8;  // oil productivity of the completion, m3/s/Pa

// The start of a shut-in note of PROD1 at day 1.
std::string note_head(const std::string& shut) {
    return " WELL PROD1     " + (" " + shut) + "     1.000   (DAYS)   ";
}

TEST_F(FlowTables, ProducerKeepsItsRateWhereTheTubingLiftsIt) {
    // BHPT = 5e6 + 1e9 q; at q = 0.004 the inflow gives 1.5e7 >= 9e6.
    producer();
    table(5, {0.0, 0.005, 0.01}, 5.0e6, 1.0e9);
    int ITGT = 0, ICN = 0;
    flotbl(0.004, ITGT, ICN);
    EXPECT_EQ(ITGT, 5);
    EXPECT_EQ(ICN, 1);
    EXPECT_NEAR(JACBLK.WALT2(1), 9.0e6, 1.0);
    EXPECT_EQ(JACBLK.WALT1(1), 0.004);
    EXPECT_EQ(JACBLK.WCTVAL(1), 0.004);
    EXPECT_NEAR(SOLN.PWF(1), P0 - 0.004 / J, 1.0);
    EXPECT_NEAR(WELCUR.WQOIL, 0.004, 1e-12);
}

TEST_F(FlowTables, ProducerThatCannotBeLiftedGoesToBhpWhereTubingAndInflowMeet) {
    // At 0.009 the tubing needs 1.4e7 and the inflow gives 8.75e6: the curves meet at
    // q = 1.5e7 / (1e9 + 1/J), BHP 5e6 + 1e9 q, reached in steps of at most FLRSTP = 0.001.
    producer();
    table(5, {0.0, 0.005, 0.01}, 5.0e6, 1.0e9);
    WELRL.QTARG(1) = 0.0;
    int ITGT = 0, ICN = 0;
    flotbl(0.009, ITGT, ICN);
    const double q = 1.5e7 / (1.0e9 + 1.0 / J);
    EXPECT_EQ(ITGT, 1);
    EXPECT_EQ(ICN, 5);
    EXPECT_EQ(JACBLK.WALT1(1), 0.009);
    EXPECT_NEAR(SOLN.PWF(1), 5.0e6 + 1.0e9 * q, 100.0);
    EXPECT_EQ(JACBLK.WALT2(1), SOLN.PWF(1));
    EXPECT_EQ(JACBLK.WCTVAL(1), 0.0);  // QTARG
    EXPECT_NEAR(WELCUR.WQOIL, q, 1e-7);
    EXPECT_EQ(WELIDX.IWOPEN(1), 1);
}

TEST_F(FlowTables, AboveTheTableTheSlopeOfItsLastIntervalExtrapolates) {
    // An oil target of 0.012 above the table's last rate 0.01, BHPT = b0 + slope q. The inflow
    // solve at the last rate lands only near it, above or below by round-off depending on the
    // BHP it starts from; the outcome must not: the table at 0.01 and the slope of its last
    // interval, whatever the start.
    //   slope 1e8: EXT = 2e6 + 0.002 x 1e8 = 2.2e6 is below the inflow's 5e6 at the target, the
    //   rate control stands with WALT2 = EXT;
    //   slope 6e8: EXT = 8.2e6 is above it: BHP control where 1e6 + 6e8 q = P0 - q / J.
    struct Case {
        double slope;
        int itgt;
        double bhp;  // WALT2
    };
    const double q = 1.9e7 / (6.0e8 + 1.0 / J);
    for (const Case& c : {Case{1.0e8, 5, 2.2e6}, Case{6.0e8, 1, 1.0e6 + 6.0e8 * q}}) {
        SCOPED_TRACE(c.slope);
        for (int start = 0; start < 24; ++start) {
            SetUp();
            producer();
            SOLN.PWF(1) = 1.0e6 + 7.5e5 * start;
            table(5, {0.0, 0.005, 0.01}, 1.0e6, c.slope);
            int ITGT = 0, ICN = 0;
            flotbl(0.012, ITGT, ICN);
            EXPECT_EQ(ITGT, c.itgt) << SOLN.PWF(1);
            EXPECT_NEAR(JACBLK.WALT2(1), c.bhp, FTOL_TEST) << "start " << start;
            TearDown();
        }
    }
}

TEST_F(FlowTables, FpiterGivesUpAfterMaxitfPlusOneUpdates) {
    // Steps of 1e-7 m3/s (FLRSTP) cannot cover the 0.0023 m3/s to the crossing: after 51
    // updates a rising table stops the run, a falling one shuts the well.
    struct Case {
        const char* what;
        double b0, slope;
        bool stops;
    };
    for (const Case& c : {Case{"rising table", 5.0e6, 1.0e9, true},
                          Case{"falling table", 1.6e7, -1.0e8, false}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        producer();
        table(5, {0.0, 0.005, 0.01}, c.b0, c.slope);
        FLOTAB.FLRSTP(1) = 1.0e-7;
        OUTCTL.IDEBUG = 4;
        int ITGT = 0, ICN = 0;
        if (c.stops) {
            rt::flush(99);
            EXPECT_EXIT(
                {
                    std::filesystem::current_path(dir.path());
                    std::ofstream("KOVRA.deck") << "STOP\r\n";
                    int icomp = 0;
                    ILINIT(5, 99, 80, icomp);
                    flotbl(0.009, ITGT, ICN);
                },
                ::testing::ExitedWithCode(1), "");
        } else {
            flotbl(0.009, ITGT, ICN);
            EXPECT_EQ(ITGT, 0);
            EXPECT_EQ(WELIDX.IWOPEN(1), 0);
            EXPECT_EQ(WELCUR.WQOIL, 0.0);
        }
        const Records dbg = records("CASE.DBG", 99);
        // One trace line per update (76 columns, the update number first): 1 to 51.
        std::vector<std::string> updates;
        for (const std::string& r : dbg)
            if (r.size() == 76 && std::isdigit((unsigned char)r[2])) updates.push_back(r.substr(0, 3));
        ASSERT_EQ(updates.size(), 51u);
        EXPECT_EQ(updates.front(), "  1");
        EXPECT_EQ(updates.back(), " 51");
        const int stop = kt::find_record(
            dbg, "     NONCONVERGENCE IN WELL PROD1      CALCULATION OF BOTTOM HOLE ");
        const int unstable = kt::find_record(dbg, note_head("SHUT IN AT") + "  NO STABLE" +
                                                      " SOLUTION UNDER SPECIFIED TUBING HEAD PRESSURE ");
        if (c.stops) {
            EXPECT_GE(stop, 0);
            EXPECT_EQ(dbg.at(stop + 1), "     PRESSURE USING FLOW TABLES.");
            EXPECT_EQ(unstable, -1);
        } else {
            EXPECT_EQ(stop, -1);
            EXPECT_GE(unstable, 0);
        }
        TearDown();
    }
}

TEST_F(FlowTables, ProducerOnATableItCannotUseIsShut) {
    // A table of zero BHP, and a completion without oil mobility (zero productivity): no
    // division, the well is shut with the note of curves that do not meet; without the note
    // before the last allocation of the step.
    struct Case {
        const char* what;
        double b0, kro;
        int LNWIT;
    };
    // The completion without mobility leaves the BHP at 1.5e7 with no rate; the table asks for
    // 2e7 at rate 0, so the iteration would divide by the productivity.
    for (const Case& c : {Case{"zero table BHP", 0.0, 1.0, 1}, Case{"zero productivity", 2.0e7, 0.0, 1},
                          Case{"zero table BHP, earlier allocation", 0.0, 1.0, 0}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        producer();
        CMPKR.KROC(1) = c.kro;
        table(5, {0.0, 0.005, 0.01}, c.b0, c.b0 == 0.0 ? 0.0 : 1.0e9);
        JACBLK.LNWIT = c.LNWIT;
        int ITGT = 7, ICN = 5;
        flotbl(0.004, ITGT, ICN);
        EXPECT_EQ(ITGT, 0);
        EXPECT_EQ(ICN, 5);
        EXPECT_EQ(WELIDX.IWOPEN(1), 0);
        EXPECT_EQ(SOLN.PWF(1), 1.5e7);
        EXPECT_EQ(WELCUR.WQOIL, 0.0);
        EXPECT_TRUE(std::isfinite(JACBLK.WALT1(1)) && std::isfinite(JACBLK.WALT2(1)));
        const Records dbg = records("CASE.DBG", 99);
        if (c.LNWIT == 1) {
            const Records note = {"", note_head("SHUT IN AT") + " BECAUSE ",
                                  " THE FLOWTABLES PRESSURES DO NOT INTERSECT WITH PRESSURE NEEDED "
                                  "FOR PRODUCTION "};
            EXPECT_EQ(dbg, note);
        } else {
            EXPECT_TRUE(dbg.empty());
        }
        TearDown();
    }
}

TEST_F(FlowTables, InjectorKeepsItsRateOrGoesToBhpAtTheCrossing) {
    // A flat table: 1e6 Pa above the injection BHP at the rate, the rate control stands; 5e5 Pa
    // above the cell pressure, the rate falls to where the formation takes it at that BHP.
    const double q = 0.002;  // m3/s of water
    for (bool delivers : {true, false}) {
        SCOPED_TRACE(delivers ? "tubing delivers" : "tubing falls short");
        SetUp();
        injector(q);
        const double pb = injection_bhp(q);
        const double bhp = delivers ? pb + 1.0e6 : P0 + 5.0e5;
        table(3, {0.0, 0.001, 0.004}, bhp, 0.0);
        FLOTBI.IFLWTY(1) = 2;
        int ITGT = 7, ICN = 3;
        FLITBL(3, 1, ICN, ITGT);
        EXPECT_EQ(WELIDX.IWOPEN(1), 1);
        EXPECT_EQ(JACBLK.WALT1(1), -q);
        EXPECT_EQ(JACBLK.WCTVAL(1), delivers ? -q : 0.0);  // QVAL, or QTARG
        if (delivers) {
            EXPECT_EQ(ITGT, 3);
            EXPECT_EQ(ICN, 1);
            EXPECT_EQ(JACBLK.WALT2(1), bhp);
            EXPECT_EQ(SOLN.PWF(1), 2.1e7);  // left as it was
        } else {
            EXPECT_EQ(ITGT, 1);
            EXPECT_EQ(ICN, 3);
            EXPECT_EQ(SOLN.PWF(1), bhp);
            EXPECT_EQ(JACBLK.WALT2(1), 0.0);
        }
        TearDown();
    }
}

TEST_F(FlowTables, InjectorAboveTheTableExtrapolatesWithTheSlopeOfItsLastInterval) {
    // A water target of 0.006 above the last rate 0.004; the table falls by 1e8 Pa per m3/s and
    // stands 2e6 Pa above the injection BHP at the target, so the extrapolation 2e6 - 0.006 x 1e8
    // above it lets the rate control stand with WALT2 = that extrapolated BHP.
    const double q = 0.006;
    injector(q);
    const double b0 = injection_bhp(q) + 2.0e6;
    table(3, {0.0, 0.001, 0.004}, b0, -1.0e8);
    FLOTBI.IFLWTY(1) = 2;
    int ITGT = 7, ICN = 3;
    FLITBL(3, 1, ICN, ITGT);
    EXPECT_EQ(ITGT, 3);
    EXPECT_EQ(ICN, 1);
    EXPECT_NEAR(JACBLK.WALT2(1), b0 - 1.0e8 * q, 1.0e-3);
}

TEST_F(FlowTables, InjectorStabilityRatioAtTheThresholdIsStable) {
    // Rates 0 and q = 2^-10 m3/s, BHP 2^30 (1 - r) and 2^30 Pa, all exact: at the rate q the
    // slope times the rate over the BHP is exactly r. At the threshold the rate control stands;
    // just above it the well is shut as unstable.
    const double top = 1073741824.0, q = 0.0009765625;
    for (double ratio : {STABLE, 0.0100000007}) {
        SCOPED_TRACE(ratio);
        SetUp();
        injector(q);
        table(3, {0.0, q}, top - ratio * top, ratio * top / q);
        for (int r = 1; r <= 2; ++r) FLOTAB.FLBHP(flbhp_index(1, 1, 2, r, 1)) = 0.0;
        FLOTBI.NFLWHP(1) = 1;
        int ITGT = 7, ICN = 3;
        FLITBL(3, 1, ICN, ITGT);
        if (ratio == STABLE) {
            EXPECT_EQ(ITGT, 3);
            EXPECT_EQ(JACBLK.WALT2(1), top);
        } else {
            EXPECT_EQ(ITGT, 0);
            EXPECT_EQ(WELIDX.IWOPEN(1), 0);
        }
        TearDown();
    }
}

}  // namespace
