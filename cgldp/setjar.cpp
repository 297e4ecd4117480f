// SETJAR: the level-0 pattern of the reduced matrix, the exact pattern of the Schur complement.
// Row e of a second-group node holds every second-group column of row e and of the rows of the
// first-group equations that row e names. The row is collected once per node, for the node's
// first equation, and copied to its other equations.
//
// The columns are positions in IEQORD; the list is kept as a set (a mark per position when the
// scratch has room for the marks, else by search) and sorted ascending. Which columns a row
// holds does not depend on the order they are found in, so both ways give the same rows.
#include <algorithm>
#include <cstdint>

#include "cgldp/cgldp.hpp"
#include "cgldp/reduced_messages.hpp"

namespace cgldp {

void SETJAR(int NEQ, int NUPPER, int NLOWER, int& JADIMR, std::int64_t LJAR, int NUPNOD,
            int NNODE, CIView NUNKND, IView IAR, IView JAR, CIView IA, CIView JA, CIView IEQORD,
            CIView IEQPOS, CIView NODORD, IView IDIAGR, IView LIST, std::int64_t LLIST,
            int IUNKN) {
    // Marks: MARK(position - NUPPER) holds the reduced row that last took the position.
    const bool marks = LLIST >= 2LL * NLOWER;
    const IView MARK(marks ? &LIST(NLOWER + 1) : nullptr, marks ? NLOWER : 0);
    if (marks)
        for (int k = 1; k <= NLOWER; ++k) MARK(k) = 0;

    int p = NUPPER, r = 0, n = 0;
    std::int64_t count = 0;
    auto add = [&](int pos) {
        if (marks) {
            if (MARK(pos - NUPPER) == r) return;
            MARK(pos - NUPPER) = r;
        } else if (ISRCHE(n, &LIST(1), 1, pos) <= n) {
            return;
        }
        LIST(++n) = pos;
    };

    for (int t = NUPNOD + 1; t <= NNODE; ++t) {
        // 1.
        p += 1;
        r += 1;
        IAR(r) = static_cast<int>(count + 1);
        const int e = IEQORD(p);
        // 2.
        n = 0;
        for (int k = IA(e); k < IA(e + 1); ++k) {
            const int c = JA(k);
            if (IEQPOS(c) <= NUPPER) {
                for (int k2 = IA(c); k2 < IA(c + 1); ++k2) {
                    const int pos = IEQPOS(JA(k2));
                    if (pos > NUPPER) add(pos);
                }
            } else {
                add(IEQPOS(c));
            }
        }
        // 3.
        count += n;
        if (count > LJAR) reduced_pattern_room(NLOWER, NEQ, r, count, LJAR);
        // 4.
        std::sort(&LIST(1), &LIST(1) + n);
        const int row = IAR(r);
        for (int k = 0; k < n; ++k) JAR(row + k) = LIST(k + 1) - NUPPER;
        // 5.
        IDIAGR(r) = row - 1 + ISRCHE(n, &JAR(row), 1, r);
        // 6.
        const int neqs = NUNKND(NODORD(t));
        if (IUNKN > 1 && neqs > 1) {
            const std::int64_t L = count - row + 1;
            const std::int64_t after = count + L * (neqs - 1);
            if (after > LJAR) reduced_pattern_room(NLOWER, NEQ, r + neqs - 1, after, LJAR);
            for (int m = 2; m <= neqs; ++m) {
                p += 1;
                r += 1;
                IAR(r) = static_cast<int>(count + 1);
                std::copy(&JAR(row), &JAR(row) + L, &JAR(IAR(r)));
                count += L;
                IDIAGR(r) = IDIAGR(r - 1) + static_cast<int>(L) + 1;
            }
        }
    }
    // 7.
    IAR(r + 1) = static_cast<int>(count + 1);
    JADIMR = static_cast<int>(count);
}

}  // namespace cgldp
