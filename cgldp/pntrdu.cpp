// PNTRDU: the set-up of the reduced system, once per matrix set-up. It splits the nodes into two
// groups, the first with no two nodes coupled, builds the order of the nodes and equations, the
// diagonal positions in the Newton pattern and the pattern of the reduced matrix (widened by one
// level of fill for level 1), all in CGIWK:
//
//   1 .. NEQ                   IEQORD   equations in the new order, first group first
//   NEQ+1 .. 2*NEQ             IEQPOS   IEQPOS(IEQORD(p)) = p
//   2*NEQ+1 .. 3*NEQ           IDIAG    position in JA of each row's diagonal
//   3*NEQ+1 .. 3*NEQ+NNODE     NODORD   nodes in the new order
//   G .. G+NLOWER-1            IDIAGR   position in JAR of each reduced row's diagonal
//   G+NLOWER .. G+2*NLOWER     IAR      row starts of the reduced matrix
//   G+2*NLOWER+1 ..            JAR      its columns 1..NLOWER, ascending
//
// with G = 3*NEQ + NNODE + 1. Reduced equation r is the Newton equation IEQORD(NUPPER + r).
//
// The type: a value above 100 selects the red-black ordering and comes back lowered by 100
// (101 to 139 count as 140: a value below 40 would read as an unreduced type at the solve);
// any other the alternate-diagonal ordering, cells of odd diagonals first and the wells last.
// Then 40 or less is level 0, above 40 level 1.
#include <algorithm>
#include <cstdint>

#include "cgldp/cgldp.hpp"
#include "cgldp/reduced_messages.hpp"
#include "runtime/format.hpp"

namespace cgldp {

void PNTRDU(int N, int NACT, int NX, int NY, int NZ, int NEQC, int NWELLS, int& NUPNOD,
            int& NLOWER, int& JADIM, CIView IACT, int INACT, CIView NUNKND, IView IA, IView JA,
            IView CGIWK, std::int64_t LCGIWK, IView CGSRWK, std::int64_t LCGSRW, int IPRTCG,
            int& IOFLAG, IView IINFCG) {
    const int NEQ = N, NDATAP = NACT, IUNKN = NEQC;
    // 1.
    const int NNODE = NDATAP + NWELLS;
    const bool red_black = IOFLAG > 100;
    if (red_black) IOFLAG = std::max(IOFLAG - 100, 40);
    const int level = IOFLAG <= 40 ? 0 : 1;

    // 2.
    if (LCGIWK < 3LL * NEQ + NNODE + 2LL * NDATAP)
        reduced_integer_short(LCGIWK, NEQ, NDATAP, NWELLS, IUNKN, level);
    const IView IEQORD(&CGIWK(1), NEQ);
    const IView IEQPOS(&CGIWK(NEQ + 1), NEQ);
    const IView IDIAG(&CGIWK(2 * NEQ + 1), NEQ);
    const IView NODORD(&CGIWK(3 * NEQ + 1), NNODE);
    const IView CELLPOS(&CGIWK(3 * NEQ + NNODE + 1), NDATAP);
    const IView START(&CGIWK(3 * NEQ + NNODE + NDATAP + 1), NDATAP);

    // 3.
    if (IPRTCG > 0)
        rt::write_free(IUCGM, {red_black ? "USING GENERALIZED REDBLACK ORDERING "
                                         : "USING ALTERNATE DIAGONAL ORDERING "});

    int NUPPER = 0;
    if (red_black) {
        // 4.
        REDBLK(NEQ, NDATAP, NWELLS, IUNKN, NUNKND, cview(IA), cview(JA), IEQPOS, IEQORD, NUPPER);
        if (IUNKN == 1) {
            for (int k = 1; k <= NNODE; ++k) NODORD(k) = IEQORD(k);
            NUPNOD = NUPPER;
        } else {
            // Each node by its first equation, then the nodes as their first equations come.
            for (int k = 1, f = 1; k <= NNODE; f += NUNKND(k), ++k) IDIAG(f) = k;
            NODORD(1) = 1;
            NUPNOD = 1;
            for (int j = 1, p = 1; j < NNODE; ++j) {
                p += NUNKND(NODORD(j));
                NODORD(j + 1) = IDIAG(IEQORD(p));
                if (p <= NUPPER) ++NUPNOD;
            }
        }
    } else {
        // 5.
        ALTD40(IACT, INACT, IView(NODORD.data(), NDATAP), CELLPOS, NX, NY, NZ, NDATAP, NUPNOD);
        int T = 0;
        if (IUNKN == 1) {
            for (int k = 1; k <= NDATAP; ++k) {
                IEQORD(k) = NODORD(k);
                IEQPOS(k) = CELLPOS(k);
            }
            NUPPER = NUPNOD;
            T = NDATAP;
        } else {
            for (int k = 1; k <= NUPNOD; ++k) NUPPER += NUNKND(NODORD(k));
            for (int k = 1, s = 0; k <= NDATAP; s += NUNKND(k), ++k) START(k) = s;
            IPRIEQ(NDATAP, NUNKND, cview(START), cview(IView(NODORD.data(), NDATAP)), IEQORD,
                   IEQPOS, T);
        }
        for (int i = T + 1; i <= NEQ; ++i) {
            IEQORD(i) = i;
            IEQPOS(i) = i;
        }
        for (int k = NDATAP + 1; k <= NNODE; ++k) NODORD(k) = k;
    }

    // 6.
    NLOWER = NEQ - NUPPER;
    const std::int64_t G = 3LL * NEQ + NNODE + 1;

    // 7. The equation table belongs to print levels the set-up never passes.

    // 8.
    if (LCGSRW < NLOWER) reduced_real_short(LCGSRW, NEQ, NLOWER, IUNKN, level);

    // 9.
    const IView IDIAGR(&CGIWK(G), NLOWER);
    const IView IAR(&CGIWK(G + NLOWER), NLOWER + 1);
    const std::int64_t room = LCGIWK - G - 2LL * NLOWER;
    const IView JAR(&CGIWK(G + 2LL * NLOWER + 1), std::max<std::int64_t>(room, 0));
    int JADIMR = 0;
    SETJAR(NEQ, NUPPER, NLOWER, JADIMR, room, NUPNOD, NNODE, NUNKND, IAR, JAR, cview(IA),
           cview(JA), cview(IEQORD), cview(IEQPOS), cview(NODORD), IDIAGR, CGSRWK, LCGSRW,
           IUNKN);

    // 10.
    for (int i = 1; i <= NEQ; ++i)
        IDIAG(i) = IA(i) - 1 + ISRCHE(IA(i + 1) - IA(i), &JA(IA(i)), 1, i);

    if (level == 0) {
        // 11.
        JADIM = JADIMR;
        IINFCG(1) = static_cast<int>(G + 2LL * NLOWER + JADIMR);
        IINFCG(2) = NLOWER;
        return;
    }

    // 12. Level 1, in CGSRWK: the list, the equation counts of the second-group nodes, the
    // diagonal positions, the row starts and from Q on the columns of the widened pattern.
    const int M = NNODE - NUPNOD;
    const std::int64_t Q = 3LL * NLOWER + M + 2;
    if (IUNKN > 1)
        for (int k = 1; k <= M; ++k) CGSRWK(NLOWER + k) = NUNKND(NODORD(NUPNOD + k));
    if (LCGSRW < Q + JADIMR) reduced_real_short(LCGSRW, NEQ, NLOWER, IUNKN, 1);
    const IView COUNTS(&CGSRWK(NLOWER + 1), M);
    const IView ID1(&CGSRWK(NLOWER + M + 1), NLOWER);
    const IView IA1(&CGSRWK(2LL * NLOWER + M + 1), NLOWER + 1);
    const IView JA1(&CGSRWK(Q), LCGSRW - Q + 1);
    int C = 0, IERR = 0;
    NXTLVL(NLOWER, C, static_cast<int>(LCGSRW - Q), IA1, JA1, ID1, cview(IAR), cview(JAR),
           IView(&CGSRWK(1), NLOWER), M, IUNKN, cview(COUNTS), IERR);
    if (IERR != 0) reduced_fill_room(LCGSRW, IERR, NLOWER);
    const std::int64_t need = G + 2LL * NLOWER + C;
    if (need > LCGIWK) reduced_integer_need(LCGIWK, need);
    std::copy(&IA1(1), &IA1(1) + NLOWER + 1, &IAR(1));
    std::copy(&JA1(1), &JA1(1) + C, &CGIWK(G + 2LL * NLOWER + 1));
    std::copy(&ID1(1), &ID1(1) + NLOWER, &IDIAGR(1));
    JADIM = C;
    IINFCG(1) = static_cast<int>(need);
    IINFCG(2) = static_cast<int>(Q + C - 1);
}

}  // namespace cgldp
