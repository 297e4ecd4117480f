// The rules of a recurrent block: producer and injector targets and constraints, economic
// limits, field targets, injected streams, shut-ins and flow-table numbers (first pass);
// VOIDAGE and VOIDPRESSURE; the injected-stream phases; the rescaling of injector water or gas
// limits; the well-head pressure checks.
#include <algorithm>

#include "runtime/format.hpp"
#include "simulator/state/grid_map.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/limits.hpp"
#include "simulator/state/step_control.hpp"
#include "simulator/init/pvt_tails.hpp"
#include "simulator/wells/flotab.hpp"
#include "simulator/wells/prorul_parts.hpp"
#include "simulator/state/wells.hpp"

namespace {

// Rule kinds (integer value 3 of a rule record).
enum kind : int {
    TARGET = 1,
    CONSTRAINT = 2,
    ECONOMIC = 3,
    FLUID_OIL = 5,
    FLUID_WATER = 6,
    FLUID_GAS = 7,
    SHUTIN = 8,
    FLOWTAB = 9
};

// Rule numbers that the steps name.
constexpr int MAXWATINJ = 8;
// Each of these numbers is the 1-based position of its entry in RULES, so RULES[number - 1] is
// that rule's row.
constexpr int MAXGASINJ = 9;
constexpr int FIELDGAS = 15;
constexpr int FIELDOIL = 16;
constexpr int FREEWELL = 17;

// The rule table: type (P producer, I injector, F field), control code, factor of the value.
enum class factor { none, lrat, grat, pres, gor, wgr };
// One row of RULES. code is the value stored in ITARG or ICONS. Codes 1 and 7 are pressure
// controls held in PTARG/PCONS. Code 8 for producers and code 4 for injectors go to DDMAX. The
// other positive codes are rates held in QTARG/QCONS. -1 marks economic, field and FREEWELL rows,
// which apply_rules and producer_rule route before the code is used.
struct rule {
    char type;
    int code;
    factor f;
};
// Indexed by rule number minus one. MAXOIL and FIELDOIL share the oil rate code 5 and MAXGAS and
// FIELDGAS share code 6, which is why apply_rules sets IFLDTG to 5 or 6.
constexpr rule RULES[24] = {
    {'P', 5, factor::lrat},  // 1 MAXOIL
    {'P', 4, factor::lrat},  // 2 MAXWAT
    {'P', 3, factor::lrat},  // 3 MAXLIQ
    {'P', 6, factor::grat},  // 4 MAXGAS
    {'P', 2, factor::lrat},  // 5 MAXVOL
    {'P', 1, factor::pres},  // 6 MINBHP
    {'I', 1, factor::pres},  // 7 MAXBHPINJ
    {'I', 3, factor::lrat},  // 8 MAXWATINJ
    {'I', 3, factor::grat},  // 9 MAXGASINJ
    {'I', 2, factor::lrat},  // 10 TOTINJ
    {'P', -1, factor::gor},  // 11 MAXGOR
    {'P', -1, factor::none},  // 12 MAXWOR
    {'P', -1, factor::lrat},  // 13 MINOIL
    {'P', -1, factor::grat},  // 14 MINGAS
    {'F', -1, factor::grat},  // 15 FIELDGAS
    {'F', -1, factor::lrat},  // 16 FIELDOIL
    {'P', -1, factor::none},  // 17 FREEWELL
    {'P', 7, factor::pres},  // 18 MINWHP
    {'I', 7, factor::pres},  // 19 MAXWHPINJ
    {'P', -1, factor::wgr},  // 20 MAXWGR
    {'I', 0, factor::none},  // 21 MAXSTMINJ
    {'I', 0, factor::none},  // 22 MAXBHTINJ
    {'P', 8, factor::pres},  // 23 MAXDRAWDOWN
    {'I', 4, factor::pres},  // 24 MAXINJBUILDUP
};

// The value of a rule converted to SI.
double convert(factor f, double value) {
    // For example, a gas rate of 1000 becomes 1000 * CFGRAT. A water-gas ratio takes the liquid
    // volume factor over the gas volume factor because it is a volume of liquid per volume of gas.
    const block::UNITCV& U = UNITCV;
    switch (f) {
        case factor::lrat: return value * U.CFLRAT;
        case factor::grat: return value * U.CFGRAT;
        case factor::pres: return value * U.CFPRES;
        case factor::gor: return value * U.CFGOR;
        case factor::wgr: return value * U.CFLVOL / U.CFGVOL;
        case factor::none: break;
    }
    return value;
}

// Messages use Fortran-style edit descriptors; A10 takes the well name in each of them.
const rt::Format CONTACT(
    "(5X,'WELL ',A10,':  UNABLE TO READ INTERPRET FLUIDCOMP CARD.'/"
    "5X,'SIMULATOR ERROR:  CONTACT KOVRA MAINTENANCE ENGINEER.')");
const rt::Format NO_WATER(
    "(5X,'WELL ',A10,':  ATTEMPT TO INJECT WATER -- WATER PHASE IS NOT PRESENT IN THIS MODEL.')");
const rt::Format NO_OIL(
    "(5X,'WELL ',A10,':  ATTEMPT TO INJECT OIL -- OIL PHASE IS NOT PRESENT IN THIS MODEL.')");
const rt::Format NO_GAS(
    "(5X,'WELL ',A10,':  ATTEMPT TO INJECT GAS -- GAS PHASE IS NOT PRESENT IN THIS MODEL.')");
const rt::Format TO_INJECTOR(
    "(5X,'WELL ',A10,':  A PREVIOUSLY DEFINED PRODUCING WELL HAS BEEN GIVEN AN INJECTION WELL "
    "TARGET.'/'THE WELL WILL BE CONVERTED TO AN INJECTOR.')");
const rt::Format SAME_AS_TARGET(
    "(5X,'WELL ',A10,':  CONSTRAINT TYPE IS THE SAME AS THE TARGET.'/"
    "5X,'THE CONSTRAINT WILL BE IGNORED.')");

// A rate rule (target or constraint) whose rate is not above zero shuts the well: its warning.
void shut_by_rate(int w, int number, double value) {
    // Static, so the format is built once and reused for every shut-in warning.
    static const rt::Format SHUT(
        "(5X,'WELL ',A10,':  ',A,' CARD: RATE',E14.5E3,' IS NOT ABOVE ZERO.'/"
        "5X,'THE WELL IS SHUT IN.')");
    // rule_keyword(number) fills the A field with the rule's keyword, and the raw, unconverted
    // value fills the E14.5E3 field.
    well_warning(SHUT, {well_name(w), rule_keyword(number), value});
}

// The first phase the model lacks whose part of well w's stream is positive gets its message
// and a zero part. Returns true when one was found.
bool absent_phase(int w, bool clear) {
    // The else-if chain examines only one phase, the first absent in the order water, oil, gas. A
    // model lacking both water and gas never has its gas part checked. With clear false the part
    // is only reported; check_injected_streams uses that mode.
    block::WELRL& R = WELRL;
    if (GRIDMP.IWAT == 0) {
        if (R.FLUIDC(w, 1) > 0.0) {
            well_error(NO_WATER, {well_name(w)});
            if (clear) R.FLUIDC(w, 1) = 0.0;
            return true;
        }
    } else if (GRIDMP.IOIL == 0) {
        if (R.FLUIDC(w, 2) > 0.0) {
            well_error(NO_OIL, {well_name(w)});
            if (clear) R.FLUIDC(w, 2) = 0.0;
            return true;
        }
    } else if (GRIDMP.IGAS == 0) {
        if (R.FLUIDC(w, 3) > 0.0) {
            well_error(NO_GAS, {well_name(w)});
            if (clear) R.FLUIDC(w, 3) = 0.0;
            return true;
        }
    }
    return false;
}

// The first BHP of well w: from the pressure p of the cell of its first completion, halfway to
// a BHP constraint, else p + offset. A well without completions keeps its PWF.
void first_bhp(int w, double offset) {
    // Each guard leaves PWF untouched: no completions, a first-completion index outside 1..MXWCOM,
    // or a completion with no cell.
    if (WELIDX.NWCOMP(w) < 1) return;
    const int c = WELIDX.IWCOMP(w);
    if (c < 1 || c > MXWCOM) return;
    const int a = WELIDX.NCMPCL(c);
    if (a < 1) return;
    const double p = SOLN.PRESS(a);
    // ICONS 1 is a BHP constraint. For example, a cell pressure of 2.0e7 with PCONS 1.8e7 starts
    // the well at 1.9e7. Otherwise the signed offset is applied: negative for producers, positive
    // for injectors.
    SOLN.PWF(w) = WELCTL.ICONS(w) == 1 ? (p + WELRL.PCONS(w)) / 2.0 : p + offset;
    // The old-solution copy is set as well, so both solutions start from the same BHP.
    OLDSOL.PWFOLD(w) = SOLN.PWF(w);
}

// Parts of the injected stream in the order water, oil, gas, with the same indices as absent_phase
// and the FLUIDCOMP records.
void set_stream(int w, double water, double oil, double gas) {
    WELRL.FLUIDC(w, 1) = water;
    WELRL.FLUIDC(w, 2) = oil;
    WELRL.FLUIDC(w, 3) = gas;
}

// Handles the P-type rules for well w. w is -1 only for an ECONOMIC rule that covers every well,
// because apply_rules lets w < 1 through only for that kind. NEED_TABLES is raised when a
// well-head pressure control (code 7) is set.
void producer_rule(int w, int number, int kd, double value, bool& NEED_TABLES) {
    static const rt::Format TO_PRODUCER(
        "(5X,'WELL ',A10,':  A PREVIOUSLY DEFINED INJECTION WELL HAS BEEN GIVEN A PRODUCING WELL "
        "TARGET.'/5X,'THE WELL WILL BE CONVERTED TO A PRODUCER.')");
    static const rt::Format INJECTOR_CONSTRAINT(
        "(5X,'WELL ',A10,':  AN INJECTION WELL HAS BEEN GIVEN A PRODUCING WELL CONSTRAINT.')");
    block::WELIDX& X = WELIDX;
    block::WELCTL& C = WELCTL;
    block::WELRL& R = WELRL;
    const rule& r = RULES[number - 1];

    if (kd == TARGET) {
        // A well of any other type becomes a producer with every target, constraint and drawdown
        // cleared, and IWOPEN is reset so first_bhp runs below. The warning is given only when the
        // well was an injector (type 2).
        if (X.IWTYPE(w) != 1) {
            C.ITARG(w) = C.ICONS(w) = C.IDDCMP(w) = X.IWOPEN(w) = 0;
            R.QCONS(w) = R.PCONS(w) = R.DDMAX(w) = 0.0;
            if (X.IWTYPE(w) == 2) well_warning(TO_PRODUCER, {well_name(w)});
            X.IWTYPE(w) = 1;
        }
        // FREEWELL puts the well in the free group with the given factor. A well with no target
        // yet gets a BHP target (code 1) of 1.0 and no rate.
        if (number == FREEWELL) {
            R.FREEFC(w) = value;
            C.IFREEW(w) = 1;
            if (C.ITARG(w) == 0) {
                C.ITARG(w) = 1;
                R.QTARG(w) = 0.0;
                R.PTARG(w) = 1.0;
            }
        } else {
            // For example, MAXLIQ gives code 3, so ITARG 3 and QTARG = value * CFLRAT.
            int c = r.code;
            if (C.ITARG(w) < 0)
                c = 0;  // shut by an economic limit: stays shut
            else
                C.ITARG(w) = c;
            if (c == 0) {
                R.QTARG(w) = R.PTARG(w) = 0.0;
            } else if (c == 1 || c == 7) {
                R.QTARG(w) = 0.0;
                R.PTARG(w) = value * UNITCV.CFPRES;
            } else if (c == 8) {
                R.QTARG(w) = R.PTARG(w) = 0.0;
                R.DDMAX(w) = value * UNITCV.CFPRES;
                C.IDDCMP(w) = 1;
            } else {
                R.QTARG(w) = convert(r.f, value);
                R.PTARG(w) = 0.0;
                // A rate target of zero or less shuts the well. For example, MAXOIL 0 gives QTARG
                // 0, so ITARG becomes 0 and the warning names the MAXOIL card.
                if (R.QTARG(w) <= 0.0) {
                    C.ITARG(w) = 0;
                    shut_by_rate(w, number, value);
                }
            }
            // Well-head pressure controls are later looked up in flow tables (see check_whp), so
            // those tables must be read.
            if (c == 7) NEED_TABLES = true;
        }
    } else if (kd == CONSTRAINT) {
        if (X.IWTYPE(w) == 2) well_error(INJECTOR_CONSTRAINT, {well_name(w)});
        int c = r.code;
        // Only an identical code is dropped. A MAXOIL target with a MAXOIL constraint (both code
        // 5) loses the constraint, but a MAXWAT constraint (code 4) is kept.
        if (c == C.ITARG(w)) {
            well_warning(SAME_AS_TARGET, {well_name(w)});
            c = 0;
        }
        // The drawdown branch leaves ICONS as it was, so a drawdown limit sits alongside any rate
        // or pressure constraint.
        if (c == 8) {
            C.IDDCMP(w) = 1;
            R.DDMAX(w) = value * UNITCV.CFPRES;
        } else {
            C.ICONS(w) = c;
            if (c == 0) {
                R.QCONS(w) = R.PCONS(w) = 0.0;
            } else if (c == 1 || c == 7) {
                R.QCONS(w) = 0.0;
                R.PCONS(w) = value * UNITCV.CFPRES;
            } else {
                R.QCONS(w) = convert(r.f, value);
                R.PCONS(w) = 0.0;
                // A non-positive rate constraint shuts the well outright, clearing the target as
                // well as the constraint.
                if (R.QCONS(w) <= 0.0) {
                    C.ITARG(w) = C.ICONS(w) = 0;
                    shut_by_rate(w, number, value);
                }
            }
        }
        if (c == 7) NEED_TABLES = true;
    } else if (kd == ECONOMIC) {
        // w of -1 writes the limit to wells 1..MXWELL. Rule numbers other than 11, 12, 13, 14 and
        // 20 change nothing.
        const int lo = w == -1 ? 1 : w;
        const int hi = w == -1 ? MXWELL : w;
        const double limit = convert(r.f, value);
        for (int v = lo; v <= hi; ++v) {
            switch (number) {
                case 11: ECOLIM.MAXGOR(v) = limit; break;
                case 12: ECOLIM.MAXWOR(v) = limit; break;
                case 13: ECOLIM.MINOIL(v) = limit; break;
                case 14: ECOLIM.MINGAS(v) = limit; break;
                case 20: ECOLIM.MAXWGR(v) = limit; break;
                default: break;
            }
        }
        // An economic limit changes no control, so the first-BHP step is skipped.
        return;
    }
    // Only wells not yet open get a first BHP; this includes every well just converted to a
    // producer.
    if ((kd == TARGET || kd == CONSTRAINT) && X.IWOPEN(w) == 0)
        first_bhp(w, -6895.10009765625);  // 6895.1 Pa in single precision
}

// The injector counterpart of producer_rule. IWOPEN is cleared for every call, so first_bhp runs
// after every injector target or constraint.
void injector_rule(int w, int number, int kd, double value, bool& NEED_TABLES) {
    static const rt::Format LEAVES_VOIDAGE(
        "(5X,'WELL ',A10,', PREVIOUSLY A VOIDAGE REPLACEMENT INJECTOR'/"
        "5X,'HAS BEEN GIVEN A NEW TARGET.  IT WILL BE REMOVED FROM THE VOIDAGE GROUP.')");
    static const rt::Format LEAVES_FREE(
        "(5X,'WELL ',A10,', PREVIOUSLY A MEMBER OF THE FREE PRODUCING GROUP'/"
        "5X,'HAS BEEN REDEFINED AS AN INJECTOR.  IT WILL BE REMOVED FROM THE FREE GROUP.')");
    static const rt::Format PRODUCER_CONSTRAINT(
        "(5X,'WELL ',A10,':  A PRODUCING WELL HAS BEEN GIVEN AN INJECTION WELL CONSTRAINT.')");
    static const rt::Format VOIDAGE_CONSTRAINT(
        "(5X,'WELL ',A10,':  A CONSTRAINT WAS SPECIFIED FOR A VOIDAGE '/"
        "5X,'REPLACEMENT WELL.  THE CONSTRAINT WILL BE IGNORED. ')");
    block::WELIDX& X = WELIDX;
    block::WELCTL& C = WELCTL;
    block::WELRL& R = WELRL;
    const rule& r = RULES[number - 1];

    X.IWOPEN(w) = 0;
    if (kd == TARGET) {
        // A voidage-replacement injector (set up by apply_voidage with IFREEW 1 and type 2) given
        // any target leaves the voidage group.
        if (C.IFREEW(w) != 0 && X.IWTYPE(w) == 2) {
            C.IFREEW(w) = C.IDDCMP(w) = 0;
            R.FREEFC(w) = 0.0;
            well_warning(LEAVES_VOIDAGE, {well_name(w)});
        }
        // A producer, or a well of any other type, is converted. Membership in the free producing
        // group is dropped, with its own warning.
        if (X.IWTYPE(w) != 2) {
            C.ITARG(w) = C.ICONS(w) = C.IDDCMP(w) = X.IWOPEN(w) = 0;
            R.QCONS(w) = R.PCONS(w) = R.DDMAX(w) = 0.0;
            if (C.IFREEW(w) != 0) {
                C.IFREEW(w) = 0;
                R.FREEFC(w) = 0.0;
                well_warning(LEAVES_FREE, {well_name(w)});
            }
            if (X.IWTYPE(w) == 1) well_warning(TO_INJECTOR, {well_name(w)});
            X.IWTYPE(w) = 2;
        }
        const int c = r.code;
        C.ITARG(w) = c;
        if (c == 0) {
            R.QTARG(w) = R.PTARG(w) = 0.0;
        } else if (c == 1 || c == 7) {
            R.QTARG(w) = 0.0;
            R.PTARG(w) = value * UNITCV.CFPRES;
        } else if (c == 4) {
            R.QTARG(w) = R.PTARG(w) = 0.0;
            R.DDMAX(w) = value * UNITCV.CFPRES;
            C.IDDCMP(w) = 1;
        } else {
            // MAXWATINJ and MAXGASINJ share code 3. They differ in the stream they force, pure
            // water or pure gas, which replaces any earlier FLUIDCOMP parts, and in the conversion
            // factor.
            if (number == MAXWATINJ) set_stream(w, 1.0, 0.0, 0.0);
            if (number == MAXGASINJ) set_stream(w, 0.0, 0.0, 1.0);
            // Injection rates are stored negative. A value of 500 gives -500 * CFLRAT; a value of
            // zero or less gives a non-negative QTARG and shuts the well.
            R.QTARG(w) = -convert(r.f, value);
            R.PTARG(w) = 0.0;
            if (R.QTARG(w) >= 0.0) {
                C.ITARG(w) = 0;
                shut_by_rate(w, number, value);
            }
        }
        if (c == 7) NEED_TABLES = true;
    } else if (kd == CONSTRAINT) {
        if (X.IWTYPE(w) != 2) well_error(PRODUCER_CONSTRAINT, {well_name(w)});
        int c = r.code;
        if (c == C.ITARG(w)) {
            well_warning(SAME_AS_TARGET, {well_name(w)});
            c = 0;
        }
        // A voidage-replacement injector takes no constraint, even one that passed the
        // same-as-target test.
        if (C.IFREEW(w) > 0) {
            well_warning(VOIDAGE_CONSTRAINT, {well_name(w)});
            c = 0;
        }
        if (c == 4) {
            C.IDDCMP(w) = 1;
            R.DDMAX(w) = value * UNITCV.CFPRES;
        } else {
            C.ICONS(w) = c;
            if (c == 0) {
                R.QCONS(w) = R.PCONS(w) = 0.0;
            } else if (c == 1 || c == 7) {
                R.QCONS(w) = 0.0;
                R.PCONS(w) = value * UNITCV.CFPRES;
            } else {
                // Negative like the injection target. When the constraint is MAXWATINJ or
                // MAXGASINJ, rescale_injector_limits later divides it by that phase's part of the
                // stream.
                R.QCONS(w) = -convert(r.f, value);
                R.PCONS(w) = 0.0;
                if (number == MAXWATINJ) set_stream(w, 1.0, 0.0, 0.0);
                if (number == MAXGASINJ) set_stream(w, 0.0, 0.0, 1.0);
                if (R.QCONS(w) >= 0.0) {
                    C.ICONS(w) = C.ITARG(w) = 0;
                    shut_by_rate(w, number, value);
                }
            }
        }
        if (c == 7) NEED_TABLES = true;
    } else {
        return;
    }
    // The positive offset starts an injector above its cell pressure.
    first_bhp(w, 6895.10009765625);  // 6895.1 Pa in single precision
}

}  // namespace

// Applies each rule record in card order. I(1) is the well, I(2) the rule number, I(3) the kind,
// and R(2) the value in input units. Fluid, shut-in and flow-table kinds are handled before the
// rule number is looked at. Afterwards, the fluid tables' tails are checked against the highest
// BHP limit seen.
void apply_rules(const card_buffer& RUL, bool& NEED_TABLES) {
    static const rt::Format ALL_ZERO(
        "(5X,'WELL ',A10,':  RELATIVE RATES OF ALL PHASES ARE ZERO ON FLUIDCOMP CARD.'/"
        "5X,'AT LEAST ONE PHASE MUST HAVE A RATE GREATER THAN ZERO.')");
    static const rt::Format TABLE_LOW(
        "(5X,'WELL ',A10,':  FLOW TABLE NUMBER WAS <= 0.  IT MUST BE > 0.')");
    static const rt::Format TABLE_HIGH(
        "(5X,'WELL ',A10,':  FLOW TABLE NUMBER EXCEEDED MAXIMUM ALLOWED.'/"
        "5X,'IF NUMBER IS CORRECT, INCREASE PARAMETER MXFLOT AND RERUN.')");
    static const rt::Format INVALID(
        "(5X,'WELL ',A10,':  INVALID PRODUCING RULE.'/"
        "5X,'SIMULATOR ERROR:  CONTACT KOVRA MAINTENANCE ENGINEER.')");
    static const rt::Format NOT_IMPLEMENTED(
        "(5X,'WELL ',A10,':  THE REQUESTED PRODUCING RULE IS NOT CURRENTLY IMPLEMENTED IN "
        "KOVRA.')");
    block::WELCTL& C = WELCTL;
    block::WELRL& R = WELRL;
    bool fluidcomp = false;  // the oil value of a FLUIDCOMP card was seen
    double bhp_limit = 0.0;  // the highest BHP limit of the block, Pa

    for (int k = 1; k <= RUL.count; ++k) {
        const int w = RUL.I(1, k);
        const int number = RUL.I(2, k);
        const int kd = RUL.I(3, k);
        const double value = RUL.R(2, k);
        // For example, a MINBHP of 50 raises bhp_limit to at least 50 * CFPRES. Economic or other
        // kinds of these rules are not counted.
        if ((number == 6 || number == 7) && (kd == TARGET || kd == CONSTRAINT))  // MINBHP, MAXBHPINJ
            bhp_limit = std::max(bhp_limit, value * UNITCV.CFPRES);
        // A FLUIDCOMP card arrives as records in the order oil, water, gas. Water or gas without a
        // preceding oil record is reported, but its value is still stored.
        if (kd == FLUID_WATER) {
            if (!fluidcomp) well_error(CONTACT, {well_name(w)});
            R.FLUIDC(w, 1) = value * UNITCV.CFLRAT;
        } else if (kd == FLUID_GAS) {
            if (!fluidcomp) well_error(CONTACT, {well_name(w)});
            R.FLUIDC(w, 3) = value * UNITCV.CFGRAT;
            // The lacking phase is zeroed before normalising, so the remaining parts sum to one.
            // For example, converted parts 300, 100, 0 give s = 400 and parts 0.75, 0.25, 0.
            absent_phase(w, true);
            const double s = R.FLUIDC(w, 1) + R.FLUIDC(w, 2) + R.FLUIDC(w, 3);
            // With all parts zero the stream stays at zero and no division is made.
            if (s == 0.0) {
                well_error(ALL_ZERO, {well_name(w)});
            } else {
                for (int p = 1; p <= 3; ++p) R.FLUIDC(w, p) /= s;
            }
            // Each FLUIDCOMP card needs its own oil record.
            fluidcomp = false;
        } else if (kd == FLUID_OIL) {
            R.FLUIDC(w, 2) = value * UNITCV.CFLRAT;
            fluidcomp = true;
        } else if (kd == SHUTIN) {
            // A shut-in clears only the target; constraints and the well type are kept.
            C.ITARG(w) = 0;
            R.QTARG(w) = R.PTARG(w) = 0.0;
        } else if (kd == FLOWTAB) {
            NEED_TABLES = true;
            C.IFLTAB(w) = int_part(value);
            // An out-of-range table number is reported but still stored in IFLTAB; check_whp
            // examines it again.
            if (C.IFLTAB(w) < 1) well_error(TABLE_LOW, {well_name(w)});
            if (C.IFLTAB(w) > MXFLOT) well_error(TABLE_HIGH, {well_name(w)});
        } else if (number == FIELDGAS || number == FIELDOIL) {
            // Field targets are not tied to a well; QFIELD uses the same factor as the well rule
            // (gas or liquid rate).
            C.IFLDTG = number == FIELDGAS ? 6 : 5;
            R.QFIELD = convert(RULES[number - 1].f, value);
        } else if (number < 1) {
            well_error(INVALID, {well_name(w)});
        } else if (number <= 24 && RULES[number - 1].type == 'P' && (w >= 1 || kd == ECONOMIC)) {
            producer_rule(w, number, kd, value, NEED_TABLES);
        } else if (number <= 24 && RULES[number - 1].type == 'I' && w >= 1) {
            injector_rule(w, number, kd, value, NEED_TABLES);
        } else {
            well_error(NOT_IMPLEMENTED, {well_name(w)});
        }
    }
    // The fluid tables' tails within the BHP limits.
    if (bhp_limit > 0.0) warn_pvt_tails(bhp_limit);
}

// Each VOIDAGE record turns its well into a voidage-replacement injector. It gets target code 2
// with no rate, IFREEW 1 and the record's value as FREEFC, and any constraint or drawdown is
// dropped. Only the last VOIDPRESSURE record counts.
void apply_voidage(const card_buffer& VDG, const card_buffer& VDP) {
    block::WELIDX& X = WELIDX;
    block::WELCTL& C = WELCTL;
    block::WELRL& R = WELRL;
    for (int k = 1; k <= VDG.count; ++k) {
        const int w = VDG.I(1, k);
        C.ITARG(w) = 2;
        C.ICONS(w) = C.IDDCMP(w) = X.IWOPEN(w) = 0;
        R.QTARG(w) = R.PTARG(w) = R.QCONS(w) = R.PCONS(w) = R.DDMAX(w) = 0.0;
        R.FREEFC(w) = VDG.R(2, k);
        C.IFREEW(w) = 1;
        if (X.IWTYPE(w) == 1) well_warning(TO_INJECTOR, {well_name(w)});
        X.IWTYPE(w) = 2;
    }
    if (VDP.count > 0) {
        const double v = VDP.R(2, VDP.count);
        // A negative value stores the negated PAVGHC. Any other value is converted as a pressure;
        // for example, -1 gives -PAVGHC.
        R.PVOID = v < 0.0 ? -R.PAVGHC : v * UNITCV.CFPRES;
    }
}

// Collects the wells given an injector target or constraint, or a VOIDAGE record, in this block.
// For each one that is now an injector, a lacking phase with a positive stream part is reported
// without changing the stream. Records with a well or rule number out of range are skipped.
void check_injected_streams(const card_buffer& RUL, const card_buffer& VDG) {
    // Wells are numbered from 1, so slot 0 stays unused.
    bool given[MXWELL + 1] = {};
    for (int k = 1; k <= RUL.count; ++k) {
        const int w = RUL.I(1, k);
        const int number = RUL.I(2, k);
        const int kd = RUL.I(3, k);
        if (w >= 1 && w <= MXWELL && number >= 1 && number <= 24 &&
            RULES[number - 1].type == 'I' && (kd == TARGET || kd == CONSTRAINT))
            given[w] = true;
    }
    for (int k = 1; k <= VDG.count; ++k) {
        const int w = VDG.I(1, k);
        if (w >= 1 && w <= MXWELL) given[w] = true;
    }
    for (int w = 1; w <= MXWELL; ++w)
        if (given[w] && WELIDX.IWTYPE(w) == 2) absent_phase(w, false);
}

// A MAXWATINJ or MAXGASINJ constraint limits one phase, so it is turned into a limit on the whole
// stream. For example, QCONS -100 with a water part of 0.25 becomes -400. A zero constraint or
// zero part drops the constraint. This must run after apply_rules so that FLUIDC holds the block's
// final stream.
void rescale_injector_limits(const card_buffer& RUL) {
    block::WELCTL& C = WELCTL;
    block::WELRL& R = WELRL;
    for (int k = 1; k <= RUL.count; ++k) {
        const int w = RUL.I(1, k);
        const int number = RUL.I(2, k);
        if (RUL.I(3, k) != CONSTRAINT || (number != MAXWATINJ && number != MAXGASINJ)) continue;
        if (w < 1 || WELIDX.IWTYPE(w) != 2) continue;
        const double F = number == MAXWATINJ ? R.FLUIDC(w, 1) : R.FLUIDC(w, 3);
        if (R.QCONS(w) == 0.0 || F == 0.0) {
            C.ICONS(w) = 0;
            R.QCONS(w) = 0.0;
        } else {
            R.QCONS(w) = R.QCONS(w) / F;
        }
    }
}

// For every record whose target or constraint is still a well-head pressure control (code 7),
// checks the well's flow table. A WHP target is then paired with a rate constraint taken from that
// table, and a WHP constraint replaces a WHP target with a table rate.
void check_whp(const card_buffer& RUL) {
    static const rt::Format NO_TABLE(
        "(5X,'WELL ',A10,':  A WELL HEAD PRESSURE TARGET OR CONSTRAINT '/"
        "5X,'WAS REQUESTED BUT NO FLOW TABLE NUMBER HAS BEEN ASSIGNED.')");
    static const rt::Format INJECTOR_TABLE(
        "(5X,'AN INJECTOR FLOW TABLE HAS BEEN ASSIGNED TO A PRODUCER.')");
    static const rt::Format PRODUCER_TABLE(
        "(5X,'A PRODUCER FLOW TABLE HAS BEEN ASSIGNED TO AN INJECTOR.')");
    static const rt::Format NOT_READ(
        "(5X,'WELL ',A10,':  FLOW TABLE NUMBER (',I5,' ) EXCEEDS THE NUMBER OF'/"
        "5X,'TABLES READ.  BE SURE THE CORRECT TABLES ARE BEING USED.')");
    static const rt::Format BHP_CONSTRAINT(
        "(5X,'WELL ',A10,':  A WELL HEAD PRESSURE TARGET WAS SPECIFIED '/"
        "5X,'WITH A BOTTOM HOLE PRESSURE CONSTRAINT.  THIS COMBINATION'/"
        "5X,'IS NOT PERMITTED.  THE CONSTRAINT MUST BE A RATE, OR IF  '/"
        "5X,'LEFT UNSPECIFIED, THE MAXIMUM RATE IN THE FLOW TABLE IS USED.')");
    static const rt::Format BHP_TARGET(
        "(5X,'WELL ',A10,':  A WELL HEAD PRESSURE CONSTRAINT WAS SPECIFIIED'/"
        "5X,'WITH A BOTTOM HOLE PRESSURE TARGET.  THIS COMBINATION IS '/"
        "5X,'NOT PERMITTED.  THE TARGET MUST BE A RATE.')");
    block::WELCTL& C = WELCTL;
    block::WELRL& R = WELRL;
    const block::FLOTBI& T = FLOTBI;
    for (int k = 1; k <= RUL.count; ++k) {
        const int w = RUL.I(1, k);
        const int kd = RUL.I(3, k);
        if (w < 1) continue;
        // Tests the stored code rather than the rule, so a WHP target or constraint that was
        // dropped or shut is not checked.
        const bool target = kd == TARGET && C.ITARG(w) == 7;
        const bool constraint = kd == CONSTRAINT && C.ICONS(w) == 7;
        if (!target && !constraint) continue;
        const int F = C.IFLTAB(w);
        const bool producer = WELIDX.IWTYPE(w) == 1;
        const bool injector = WELIDX.IWTYPE(w) == 2;
        const std::string name = well_name(w);
        if (F < 1) well_fatal(NO_TABLE, {name});
        // IFLWTY 1 marks a producer table and 2 an injector table. The F <= MXFLOT tests keep the
        // lookup inside the table arrays.
        if (F <= MXFLOT && T.IFLWTY(F) == 2 && producer) well_fatal(INJECTOR_TABLE, {});
        if (F <= MXFLOT && T.IFLWTY(F) == 1 && injector) well_fatal(PRODUCER_TABLE, {});
        // A table that was not read holds no rates or pressures to work with.
        if (F > T.NFLOT) well_fatal(NOT_READ, {name, F});
        if (target) {
            // A producer takes the table's rate type IFLRTY(F) as its constraint code, while an
            // injector takes code 3. The rate is entry NFLRAT(F) of table F.
            if (C.ICONS(w) == 0 || C.ICONS(w) == 7) {
                C.ICONS(w) = producer ? T.IFLRTY(F) : 3;
                R.QCONS(w) = FLOTAB.FLRAT(T.NFLRAT(F), F);
                R.PCONS(w) = 0.0;
            } else if (C.ICONS(w) == 1) {
                well_fatal(BHP_CONSTRAINT, {name});
            }
        } else {
            // A WHP target paired with a WHP constraint becomes a rate target from the table, so
            // well-head pressure remains only as the constraint.
            if (C.ITARG(w) == 7) {
                C.ITARG(w) = producer ? T.IFLRTY(F) : 3;
                R.QTARG(w) = FLOTAB.FLRAT(T.NFLRAT(F), F);
                R.PTARG(w) = 0.0;
            } else if (C.ITARG(w) == 1) {
                well_fatal(BHP_TARGET, {name});
            }
        }
    }
}
