// The symbolic factorisation of the direct solver: SYMCAL and SYMFAC.
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "spardp/spardp.hpp"

namespace spardp {

namespace {

// Each message ends the run (GUASET stops on any failure): its first line is named as the reason.
void check_input_message(int IUPRN, const char* text, int eq) {
    const rt::Arg first[] = {text, eq};
    rt::write_free(IUPRN, first);
    rt::write_free(IUPRN, {" CHECK INPUT DATA TO SYMFAC "});
    rt::note_stop_reason(IUPRN, rt::format_free(first));
}

void capacity_message(int IUPRN, bool lower, int k, int N, int cap) {
    const rt::Arg first[] = {lower ? " DIMENSION OF JL ARRAY EXCEEDED ON EQUATION "
                                   : " DIMENSION OF JU ARRAY EXCEEDED ON EQUATION ",
                             k, " OF ", N};
    rt::write_free(IUPRN, first);
    rt::write_free(IUPRN, {lower ? " DIMENSION OF JL ARRAY = " : " DIMENSION OF JU ARRAY = ", cap,
                           " IN SYMFAC "});
    rt::note_stop_reason(IUPRN, rt::format_free(first));
}

}  // namespace

int SYMFAC(int N, CIView IA, CIView JA, CIView PERM, CIView INVP, int NJL, IView IL, IView JL,
           int NJU, IView IU, IView JU, IView IUEND, IView LINK, int IUPRN) {
    const int HEAD = N + 1;
    int nL = 0;
    int nU = 0;
    IL(1) = 1;
    IU(1) = 1;

    for (int k = 1; k <= N; ++k) {
        // 1. Empty the row list.
        LINK(HEAD) = HEAD;

        // 2. The row of equation PERM(k).
        const int r = PERM(k);
        if (IA(r + 1) - 1 < IA(r)) {
            check_input_message(IUPRN, " NULL ROW AT EQUATION ", r);
            return SYMFAC_NULL_ROW;
        }

        // 3. Its columns in elimination numbering, into the sorted list.
        for (int j = IA(r); j <= IA(r + 1) - 1; ++j) {
            const int col = INVP(JA(j));
            int prev = HEAD;
            int cur = LINK(HEAD);
            while (cur < col) {
                prev = cur;
                cur = LINK(cur);
            }
            if (cur == col) {
                check_input_message(IUPRN, " DUPLICATE ENTRY IN EQUATION ", r);
                return SYMFAC_DUPLICATE;
            }
            LINK(prev) = col;
            LINK(col) = cur;
        }

        // 4. The lower part, with the upper rows it reaches merged in.
        int i = LINK(HEAD);
        while (i < k) {
            nL += 1;
            if (nL > NJL) {
                capacity_message(IUPRN, true, k, N, NJL);
                return SYMFAC_JL_FULL;
            }
            JL(nL) = i;
            // Row i up to its end as it stands now; finding k moves the end for later rows.
            const int qend = IUEND(i);
            int pos = i;
            for (int q = IU(i); q <= qend; ++q) {
                const int col = JU(q);
                int next = LINK(pos);
                while (next < col) {
                    pos = next;
                    next = LINK(pos);
                }
                if (next != col) {
                    LINK(pos) = col;
                    LINK(col) = next;
                }
                pos = col;
                if (col == k) IUEND(i) = q;
            }
            i = LINK(i);
        }

        // 5. The diagonal.
        if (i != k) {
            check_input_message(IUPRN, " NULL PIVOT AT EQUATION ", r);
            return SYMFAC_NULL_PIVOT;
        }

        // 6. The upper part.
        for (int e = LINK(k); e <= N; e = LINK(e)) {
            nU += 1;
            if (nU > NJU) {
                capacity_message(IUPRN, false, k, N, NJU);
                return SYMFAC_JU_FULL;
            }
            JU(nU) = e;
        }

        // 7.
        IUEND(k) = nU;
        IL(k + 1) = nL + 1;
        IU(k + 1) = nU + 1;
    }
    return SYMFAC_OK;
}

int SYMCAL(int N, CIView IA, CIView JA, CIView PERM, CIView INVP, int NJL, IView IL, IView JL,
           int NJU, IView IU, IView JU, IView IUEND, IView LINK, int /*NNZ*/, int& NL, int& NU,
           int IUPRN) {
    const int status = SYMFAC(N, IA, JA, PERM, INVP, NJL, IL, JL, NJU, IU, JU, IUEND, LINK, IUPRN);
    if (status != SYMFAC_OK) return status;
    NL = IL(N + 1) - 1;
    NU = IU(N + 1) - 1;
    return SYMFAC_OK;
}

}  // namespace spardp
