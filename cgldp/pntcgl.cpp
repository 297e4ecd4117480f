// PNTCGL: the solver pattern of levels 0 and 1 from the Newton matrix's own pattern, with the
// diagonal positions and the position map in CGIWK; the reduced kinds go to PNTRDU.
#include <cstdint>
#include <string>

#include "cgldp/cgldp.hpp"
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"

namespace cgldp {

namespace {

// Writes n empty records to the message unit; zero or a negative n writes none.
void blank(int n) {
    for (int i = 0; i < n; ++i) rt::write_record(IUCGM, "");
}

// A rule: two blank lines, one blank and `width` dollar signs, two blank lines.
void rule(int width) {
    blank(2);
    std::string line(width + 1, '$');
    line[0] = ' ';
    rt::write_record(IUCGM, line);
    blank(2);
}

// The A field that opens every fatal message below, so the reason follows it on the same record.
const char* const FATAL = " FATAL ERROR. RUN STOPPED IN PNTCGL IN CGL SOLVER BECAUSE";

// NZJ is the extra integer space the unsorted branch adds: the need grows from N+2 to N+NZJ+2.
void not_ascending(int NZJ) {
    static const rt::Format F(
        "(1X,'IN CGL SOLVER '/1X,'JA NOT IN ASCENDING ORDER WITHIN EACH ROW.'/"
        "/1X,'PROGRAM WILL USE ',I8,' WORDS MORE',' STORAGE IN CALCULATING LEVEL 0 POINTERS')");
    rule(120);
    rt::write(IUCGM, F, {NZJ});
    rule(120);
}

// The two unit numbers come from CGLPAR, which PNTCGL sets to 41 and 42 before it can get here.
// The run goes on after this message.
void integer_auxiliary(std::int64_t length, std::int64_t need) {
    static const rt::Format F(
        "(1X,'IN CGL SOLVER '/"
        "1X,'USING AUXILIARY STORAGE ON FILES',I3,' AND',I3,"
        "' DUE TO INSUFFICIENT SPACE IN INTEGER WORKSPACE'/"
        "1X,'SIZE OF INTEGER WORKSPACE',I8/"
        "1X,'SIZE NEEDED FOR NO AUXILIARY STORAGE   -',I8/"
        "1X,'THIS SHOULD HAVE A MINOR EFFECT ON ELAPSED TIME.')");
    rule(120);
    rt::write(IUCGM, F, {CGLPAR.IUCG1, CGLPAR.IUCG2, length, need});
    rule(120);
}

// Does not stop the run. It is appended to an integer fatal message only when the real workspace
// is short as well.
void real_paragraph(std::int64_t length, int N) {
    static const rt::Format F(
        "(1X,'IN ADDITION, THE',' SIZE OF CGL REAL WORKSPACE,',I10,', IS TOO SMALL.'/"
        "/1X,'USING AUXILIARY IO, ',' THE MINIMUM  DIMENSION NEEDED IS CALCULATED BY :'/"
        "/1X,'(6 + 2*NORTH)* NUMBER OF EQUATIONS',' + 2*NORTH.'/"
        "/1X,'THE NUMBER OF EQUATIONS = ',I6,'. NORTH IS A USER OPTION.')");
    rt::write(IUCGM, F, {length, N});
    rule(130);
}

// The integer workspace cannot even hold the diagonal positions and the two words.
[[noreturn]] void integer_fatal_auxiliary(std::int64_t length, int N, bool real_short,
                                          std::int64_t real_length) {
    // N+2 is the floor with auxiliary storage: N diagonal positions plus the flag and NZJ words at
    // N+1 and N+2.
    static const rt::Format F(
        "(A/1X,'THE SIZE OF CGL INTEGER WORKSPACE,',I10,', IS  TOO SMALL'/"
        "1X,'FOR AUXILIARY WORKSPACE. INCREASE TO AT LEAST ',I10)");
    rule(120);
    rt::write(IUCGM, F, {FATAL, length, N + 2});
    // The same format and values go to the stop record, so the logged reason matches the printed
    // one.
    note_cgl_stop(F, {FATAL, length, N + 2}, 2);
    blank(2);
    // The real paragraph is printed before the stop, so one run reports both shortages.
    if (real_short) real_paragraph(real_length, N);
    rt::stop(1);
}

// Reports the same N+2 as the auxiliary case and differs only in its wording. It is used when JA
// is sorted and no auxiliary storage is tried.
[[noreturn]] void integer_fatal(std::int64_t length, int N, bool real_short,
                                std::int64_t real_length) {
    static const rt::Format F(
        "(A/1X,'THE SIZE OF CGL INTEGER WORKSPACE,',I10,', IS TOO SMALL.'/"
        "1X,'INCREASE TO ',I10)");
    rule(120);
    rt::write(IUCGM, F, {FATAL, length, N + 2});
    note_cgl_stop(F, {FATAL, length, N + 2}, 2);
    blank(2);
    if (real_short) real_paragraph(real_length, N);
    rt::stop(1);
}

// Stops when the real workspace cannot hold even what the auxiliary path needs.
[[noreturn]] void real_fatal(std::int64_t length, int N) {
    static const rt::Format F(
        "(A/1X,'THE SIZE OF REAL WORKSPACE,',I10,', IS TOO SMALL.'/"
        "/1X,'TO USE AUXILIARY IO, ',' THE MINIMUM  DIMENSION NEEDED IS CALCULATED BY :'/"
        "/1X,'(6 + 2*NORTH)* NUMBER OF EQUATIONS',' + 2*NORTH.'/"
        "/1X,'NUMBER OF EQUATIONS = ',I6,'. NORTH IS A USER OPTION.')");
    blank(3);
    rule(130);
    rt::write(IUCGM, F, {FATAL, length, N});
    note_cgl_stop(F, {FATAL, length, N}, 2);
    rule(130);
    rt::stop(1);
}

// Only a notice: the run goes on with JA kept on unit IUCG1.
void ja_auxiliary(std::int64_t length, std::int64_t need) {
    static const rt::Format F(
        "(1X,'CGL USING AUXILIARY STORAGE ON FILE',I3,' FOR JA RECALCULATION TO LDU ORDER',"
        "' DUE TO INSUFFICIENT SPACE IN CGL REAL WORKSPACE'/"
        "1X,'SIZE OF CGL REAL WORKSPACE -',I8/"
        "1X,'SIZE NEEDED AT THIS POINT FOR NO AUXILIARY STORAGE -',I8)");
    rt::write(IUCGM, F, {CGLPAR.IUCG1, length, need});
}

// i is the row that NXTLVL reported in IERR, and length is the size of the column array it filled.
[[noreturn]] void a_array_fatal(std::int64_t length, int i, int N) {
    static const rt::Format F(
        "(A,' DIMENSION OF A ARRAY - ',I8,'  - WAS EXCEEDED ON EQUATION',I6,' OF',I6/"
        "1X,'INCREASE SIZE OF JA AND A ARRAYS'/1X,'CONSULT A PROGRAM DEVELOPER')");
    rule(120);
    rt::write(IUCGM, F, {FATAL, length, i, N});
    note_cgl_stop(F, {FATAL, length, i, N}, 2);
    rt::stop(1);
}

// The first row out of L, D, U order, or 0.
int first_row_out_of_ldu(int N, CIView IA, CIView JA) {
    for (int i = 1; i <= N; ++i) {
        const int first = IA(i), L = IA(i + 1) - IA(i);
        const int d = first - 1 + ISRCHE(L, &JA(first), 1, i);
        for (int k = first; k < d; ++k)
            if (JA(k) > i) return i;
        for (int k = d + 1; k < first + L; ++k)
            if (JA(k) < i) return i;
    }
    return 0;
}

}  // namespace

// IOFLAG picks the path: 40 or more hands the whole set-up to PNTRDU, 10 is level 0, and any other
// value becomes 11 and is level 1.
void PNTCGL(int& IOFLAG, int N, int NACT, int NX, int NY, int NZ, int NEQC, int NWELLS,
            int& NUPNOD, int& NLOWER, int& JADIM, CIView IACT, int INACT, CIView NUNKND, IView IA,
            IView JA, std::int64_t /*LJA*/, IView CGIWK, std::int64_t LCGIWK, IView CGSRWK,
            std::int64_t LCGSRW, int IPRTCG, IView CGSAWK, std::int64_t LCGSAW, IView IINFCG,
            DView /*RINFCG*/) {
    // 1.
    CGLPAR.IUCG1 = 41;
    CGLPAR.IUCG2 = 42;
    CGLPAR.IUCG3 = 43;
    CGLPAR.IUCG4 = 44;
    CGLPAR.IUCG5 = 45;
    // IAUXIN starts at 0. It becomes 2 when the map has to overwrite JA for lack of integer space,
    // and 1 when only JA is kept on IUCG1.
    CGLPAR.IAUXIN = 0;
    CGLPAR.IAUXST = 0;
    // 2.
    if (IOFLAG >= 40) {
        // PNTRDU fills IINFCG itself, so nothing after this applies to the reduced kinds.
        PNTRDU(N, NACT, NX, NY, NZ, NEQC, NWELLS, NUPNOD, NLOWER, JADIM, IACT, INACT, NUNKND, IA,
               JA, CGIWK, LCGIWK, CGSRWK, LCGSRW, IPRTCG, IOFLAG, IINFCG);
        return;
    }
    // 3. The equation table (print level 4 or more) is never asked for by the set-up.
    // 4.
    if (IOFLAG != 10) IOFLAG = 11;

    // IA holds 1-based row starts, so the entry count is IA(N+1)-1.
    const int NZJ = IA(N + 1) - 1;
    // The base need is N diagonal positions plus the two words at N+1 and N+2. A map held in CGIWK
    // takes NZJ more from N+3 on.
    std::int64_t need = N + 2;
    std::int64_t srwk_used = 0;
    // The real workspace is reinterpreted as floats for ASCEND's keys.
    const FView KEY(reinterpret_cast<float*>(CGSRWK.data()), CGSRWK.size());

    if (IOFLAG == 10) {
        // 5. Level 0.
        int flag = 0;
        bool sorted = true;
        // Equal neighbouring columns count as ascending. The scan stops at the first descending
        // pair.
        for (int i = 1; i <= N && sorted; ++i)
            for (int k = IA(i); k < IA(i + 1) - 1; ++k)
                if (JA(k + 1) < JA(k)) {
                    sorted = false;
                    break;
                }
        if (!sorted) {
            not_ascending(NZJ);
            // For example, N=100 and NZJ=500 give a need of 602.
            need = static_cast<std::int64_t>(N) + NZJ + 2;
            flag = 1;
            if (LCGIWK < need) {
                integer_auxiliary(LCGIWK, need);
                if (LCGIWK < N + 2) integer_fatal_auxiliary(LCGIWK, N, LCGSRW < N, LCGSRW);
                // With IAUXIN 2 the map is written over JA instead of CGIWK, so the need falls
                // back to N+2.
                CGLPAR.IAUXIN = 2;
                need = N + 2;
            }
            // ASCEND uses N words of the real workspace, which srwk_used records below.
            if (LCGSRW < N) real_fatal(LCGSRW, N);
            ASCEND(N, cview(IA), cview(JA), CGSAWK, KEY);
            // The map goes either over JA or into the NZJ words of CGIWK that follow the two
            // header words.
            const IView MAP = CGLPAR.IAUXIN == 2 ? JA : IView(&CGIWK(N + 3), NZJ);
            MAPJA(N, IA, JA, cview(IA), cview(CGSAWK), MAP, static_cast<int>(LCGSRW));
            srwk_used = N;
        } else if (LCGIWK < N + 2) {
            integer_fatal(LCGIWK, N, LCGSRW < 8LL * N + 2, LCGSRW);
        }
        // The flag records whether JA was out of ascending order; word N+2 keeps NZJ.
        CGIWK(N + 1) = flag;
        CGIWK(N + 2) = NZJ;
        // Example: with IA(i)=7 and the diagonal third in its row, ISRCHE gives 3 and CGIWK(i)=9.
        for (int i = 1; i <= N; ++i)
            CGIWK(i) = IA(i) - 1 + ISRCHE(IA(i + 1) - IA(i), &JA(IA(i)), 1, i);
        // Level 0 adds no fill, so the pattern's size stays NZJ.
        JADIM = NZJ;
    } else {
        // 6. Level 1.
        need = static_cast<std::int64_t>(N) + NZJ + 2;
        if (LCGIWK < need) {
            integer_auxiliary(LCGIWK, need);
            // Here the real workspace counts as short below 2N+1, the least that the level-1
            // branches need.
            if (LCGIWK < N + 2) integer_fatal_auxiliary(LCGIWK, N, LCGSRW < 2LL * N + 1, LCGSRW);
            CGLPAR.IAUXIN = 2;
            need = N + 2;
        }
        const bool in_order = first_row_out_of_ldu(N, cview(IA), cview(JA)) == 0;
        CGIWK(N + 1) = in_order ? 0 : 1;
        CGIWK(N + 2) = NZJ;
        // ID is CGIWK's first N words, so NXTLVL's diagonal positions land where level 0 puts
        // them.
        const IView ID(CGIWK.data(), N);
        const int NNODES = NACT + NWELLS;
        int IERR = 0;
        IView IA1;
        if (in_order) {
            if (LCGSRW < 2LL * N + 1) real_fatal(LCGSRW, N);
            // In LDU order: IA1 takes real words 1..N+1 and NXTLVL's scratch takes N+2..2N+1.
            IA1 = IView(&CGSRWK(1), N + 1);
            NXTLVL(N, JADIM, static_cast<int>(LCGSAW), IA1, CGSAWK, ID, cview(IA), cview(JA),
                   IView(&CGSRWK(N + 2), N), NNODES, NEQC, NUNKND, IERR);
            srwk_used = 2LL * N + 1;
        } else if (LCGSRW >= 2LL * N + NZJ + 1) {
            // JLDU takes words 1..NZJ, IA1 takes NZJ+1..NZJ+N+1 and the scratch ends at 2N+NZJ+1.
            // For example, N=100 and NZJ=500 need 701 words.
            const IView JLDU(&CGSRWK(1), NZJ);
            LDUORD(N, cview(IA), cview(JA), JLDU, IView(&CGSRWK(N + NZJ + 2), N));
            IA1 = IView(&CGSRWK(NZJ + 1), N + 1);
            NXTLVL(N, JADIM, static_cast<int>(LCGSAW), IA1, CGSAWK, ID, cview(IA), cview(JLDU),
                   IView(&CGSRWK(N + NZJ + 2), N), NNODES, NEQC, NUNKND, IERR);
            srwk_used = 2LL * N + NZJ + 1;
        } else {
            // The JA notice is skipped when the integer notice has already been given.
            if (CGLPAR.IAUXIN == 0) ja_auxiliary(LCGSRW, 2LL * N + NZJ + 1);
            if (LCGSRW < 2LL * N + 1) real_fatal(LCGSRW, N);
            rewind_scratch(CGLPAR.IUCG1);
            // The original JA goes to IUCG1 first, because LDUORD then rewrites JA in place.
            FRITE(CGLPAR.IUCG1, &JA(1), NZJ);
            UNIT(CGLPAR.IUCG1);
            // The map stays on IUCG2 when the integer workspace cannot hold it.
            if (CGLPAR.IAUXIN == 0) CGLPAR.IAUXIN = 1;
            LDUORD(N, cview(IA), cview(JA), JA, IView(&CGSRWK(N + 2), N));
            IA1 = IView(&CGSRWK(1), N + 1);
            NXTLVL(N, JADIM, static_cast<int>(LCGSAW), IA1, CGSAWK, ID, cview(IA), cview(JA),
                   IView(&CGSRWK(N + 2), N), NNODES, NEQC, NUNKND, IERR);
            // JA is read back only on success. On an error the run stops at the next check anyway.
            if (IERR == 0) {
                rewind_scratch(CGLPAR.IUCG1);
                UREAD(CGLPAR.IUCG1, &JA(1), NZJ);
                UNIT(CGLPAR.IUCG1);
            }
            srwk_used = 2LL * N + 1;
        }
        // IERR is the row at which the column array, LCGSAW long, overflowed.
        if (IERR != 0) a_array_fatal(LCGSAW, IERR, N);
        const IView MAP = CGLPAR.IAUXIN == 2 ? JA : IView(&CGIWK(N + 3), NZJ);
        // The map is built from the level-1 row starts IA1 and columns CGSAWK against the original
        // IA and JA.
        MAPJA(N, IA, JA, cview(IA1), cview(CGSAWK), MAP, static_cast<int>(LCGSRW));
    }
    // 7.
    IINFCG(1) = static_cast<int>(need);
    IINFCG(2) = static_cast<int>(srwk_used);
}

}  // namespace cgldp
