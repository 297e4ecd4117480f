// The boxes after the step banner: the wells shut in for the step by the well rules, then at most
// one box on the free wells of the field target.
#include "runtime/format.hpp"
#include "simulator/report/wrapup.hpp"
#include "simulator/state/run_control.hpp"
#include "simulator/state/well_state.hpp"
#include "simulator/state/wells.hpp"

void shut_in_boxes_section(const wrapup_call&, const wrapup_work&) {
    static const rt::Format HEAD(
        "(//5X,54('_')/5X,'I',52X,'I'/5X,'I',3X,'THE FOLLOWING WELLS WERE SHUT IN FOR THIS TIME',"
        "3X,'I'/5X,'I STEP BECAUSE THE WELL COULD NOT BE OPERATED UNDER  I'/"
        "5X,'I THE RULES SPECIFIED.  SEE DEBUG FILE FOR MORE INFO I'/5X,'I',52('_'),'I'/)");
    static const rt::Format WELL("(10X,A10,' (WELL ',I3,')')");
    static const rt::Format TARGET_MET(
        "(//5X,54('_')/5X,'I',52X,'I'/"
        "5X,'I  THE PRODUCTION FROM FIXED WELLS MET OR EXCEEDED',3X,'I'/"
        "5X,'I  THE FIELD TARGET RATE.  ALL FREE WELLS HAVE BEEN  I'/"
        "5X,'I  SHUT IN FOR THE CURRENT TIME STEP.',16X,'I'/5X,'I',52('_'),'I'/)");
    static const rt::Format ALL_REMOVED(
        "(//5X,54('_')/5X,'I',52X,'I'/"
        "5X,'I  ALL FREE WELLS HAVE BEEN REMOVED FROM FREE WELL   I'/"
        "5X,'I  STATUS FOR THE TIME STEP BECAUSE OF INDIVIDUAL    I'/"
        "5X,'I  WELL CONSTRAINTS.  THE FIELD TARGET RATE COULD    I'/"
        "5X,'I  NOT BE SATISFIED.                                 I'/5X,'I',52('_'),'I'/)");
    static const rt::Format NO_TARGET(
        "(//5X,54('_')/5X,'I',52X,'I'/"
        "5X,'I  NO FIELD TARGET HAS BEEN SPECIFIED SO ALL FREE    I'/"
        "5X,'I  WELLS HAVE BEEN SHUT IN.                          I'/5X,'I',52('_'),'I'/)");
    const int IU = IOUNIT.IUPRN;

    // Wells shut for the step that the deck or an economic limit did not shut, outside the free
    // group or removed from it.
    bool head = false;
    for (int w = 1; w <= WELIDX.NWELLS; ++w) {
        if (JACBLK.IWCTRL(w) != 0 || WELCTL.ITARG(w) <= 0) continue;
        if (WELCTL.IFREEW(w) != 0 && JACBLK.IFRSTA(w) != -1) continue;
        if (!head) rt::write(IU, HEAD, {});
        head = true;
        rt::write(IU, WELL, {WELNAM.WNAME(w), w});
    }

    // Free wells.
    const int IFLDTG = WELCTL.IFLDTG, IFRBOX = JACBLK.IFRBOX;
    if (IFLDTG != 0 && IFRBOX == 1)
        rt::write(IU, TARGET_MET, {});
    else if (IFLDTG != 0 && IFRBOX == -1)
        rt::write(IU, ALL_REMOVED, {});
    else if (IFLDTG == 0 && IFRBOX == 2)
        rt::write(IU, NO_TARGET, {});
}
