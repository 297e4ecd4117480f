// The direct solve of one Newton system: the scratch check, then DNUMFT.
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "spardp/spardp.hpp"
#include "spardp/workint.hpp"

namespace spardp {

void EQSOL1(int /*NUSED*/, const double* SOLVST, int /*NZMAT*/, const double* AMAT, int NUNK,
            const double* RHSV, double* DXV, std::int64_t LSCR, double* SCR,
            const block::SOLSLT& SOLSLT, const Units& units) {
    const int N = NUNK;
    // Slot 7 holds JU, so its length is nU, the number of upper factor entries.
    const int NU = SOLSLT.LNSLOT(7);
    const std::int64_t need = static_cast<std::int64_t>(N) + NU;
    // SCR holds ZWK in its first N words and UFAC in the nU words after them.
    if (need > LSCR) stop_on_shortfall({units.IUDBG, units.IUPRN, units.IUSUM}, "EQSOL1", need, LSCR);

    auto slot = [&](int s) { return ints_at(SOLVST, SOLSLT.IPSLOT(s)); };
    const int* PERM = slot(2);
    // PERM serves both as the row order and as the order DXV is written back in; slots 1 and 3 to
    // 8 give INVP, IA, JA, IU, IL, JU and JL.
    const int bad = DNUMFT(N, PERM, PERM, slot(1), slot(3), slot(4), AMAT, DXV, RHSV, slot(6),
                           slot(8), slot(5), slot(7), SCR + N, SCR);
    if (bad != 0) {
        static const rt::Format F("(5X,'ZERO OR NON-FINITE PIVOT IN DNUMFT AT EQUATION',I10)");
        write_fatal_box(units.IUDBG, F, {bad});
        write_fatal_box(units.IUPRN, F, {bad});
        write_fatal_box(units.IUSUM, F, {bad});
        rt::note_stop_reason(units.IUDBG, rt::format1(F, {bad}));
        rt::stop(1);
    }
}

}  // namespace spardp
