// The well-model blocks and their image serializers.
#include "simulator/state/wells.hpp"

// The single definition of each of the five well-model blocks that wells.hpp declares extern.
block::WELIDX WELIDX;
block::WELNAM WELNAM;
block::WELRL WELRL;
block::WELCTL WELCTL;
block::ECOLIM ECOLIM;

// Writes every array at its full declared size, and the lists as all MXLIST and MXACT entries
// rather than only the NLIST in use. The two counts follow as 32-bit integers.
void put(rt::RecordOut& r, const block::WELIDX& b) {
    r.array(b.IWOPEN.data(), MXWELL).array(b.IWTYPE.data(), MXWELL);
    r.array(b.NWCOMP.data(), MXWELL).array(b.IWCOMP.data(), MXWELL);
    r.array(b.ICMP.data(), MXWCOM).array(b.JCMP.data(), MXWCOM).array(b.KCMP.data(), MXWCOM);
    r.array(b.NCMPCL.data(), MXWCOM);
    r.array(b.LSTWEL.data(), MXLIST).array(b.LSTCMP.data(), MXLIST);
    r.array(b.LSTHED.data(), MXACT);
    r.i4(b.NWELLS).i4(b.NLIST);
}

// Must read in exactly the order put writes. NWELLS and NLIST come last, so they are restored
// after the arrays whose used length they give.
void get(rt::RecordIn& r, block::WELIDX& b) {
    r.array(b.IWOPEN.data(), MXWELL);
    r.array(b.IWTYPE.data(), MXWELL);
    r.array(b.NWCOMP.data(), MXWELL);
    r.array(b.IWCOMP.data(), MXWELL);
    r.array(b.ICMP.data(), MXWCOM);
    r.array(b.JCMP.data(), MXWCOM);
    r.array(b.KCMP.data(), MXWCOM);
    r.array(b.NCMPCL.data(), MXWCOM);
    r.array(b.LSTWEL.data(), MXLIST);
    r.array(b.LSTCMP.data(), MXLIST);
    r.array(b.LSTHED.data(), MXACT);
    b.NWELLS = r.i4();
    b.NLIST = r.i4();
}

// Writes each name as exactly 10 characters, for all MXWELL wells, including the ones not yet
// defined.
void put(rt::RecordOut& r, const block::WELNAM& b) {
    for (int w = 1; w <= MXWELL; ++w) r.chars(b.WNAME(w), 10);
}

// Each name is replaced by the 10 characters read, so a well that is not defined gets back the
// blank name it was written with.
void get(rt::RecordIn& r, block::WELNAM& b) {
    for (int w = 1; w <= MXWELL; ++w) b.WNAME(w) = r.chars(10);
}

void put(rt::RecordOut& r, const block::WELRL& b) {
    r.array(b.QTARG.data(), MXWELL).array(b.QCONS.data(), MXWELL);
    r.array(b.PTARG.data(), MXWELL).array(b.PCONS.data(), MXWELL);
    r.array(b.DDMAX.data(), MXWELL).array(b.DATUM.data(), MXWELL);
    // FLUIDC is two-dimensional but goes out flat as 3 * MXWELL doubles, in its storage order.
    r.array(b.PI.data(), MXWCOM).array(b.FLUIDC.data(), 3 * MXWELL);
    r.array(b.FREEFC.data(), MXWELL);
    // The five field scalars follow the arrays as 8-byte reals, in member order, matching the
    // sequence that get reads.
    r.r8(b.QFIELD).r8(b.PVOID).r8(b.QVOID).r8(b.VOIDCO).r8(b.PAVGHC);
}

void get(rt::RecordIn& r, block::WELRL& b) {
    r.array(b.QTARG.data(), MXWELL);
    r.array(b.QCONS.data(), MXWELL);
    r.array(b.PTARG.data(), MXWELL);
    r.array(b.PCONS.data(), MXWELL);
    r.array(b.DDMAX.data(), MXWELL);
    r.array(b.DATUM.data(), MXWELL);
    r.array(b.PI.data(), MXWCOM);
    r.array(b.FLUIDC.data(), 3 * MXWELL);
    r.array(b.FREEFC.data(), MXWELL);
    b.QFIELD = r.r8();
    b.PVOID = r.r8();
    b.QVOID = r.r8();
    b.VOIDCO = r.r8();
    b.PAVGHC = r.r8();
}

void put(rt::RecordOut& r, const block::WELCTL& b) {
    r.array(b.ITARG.data(), MXWELL).array(b.ICONS.data(), MXWELL);
    r.array(b.IFLTAB.data(), MXWELL).array(b.IFREEW.data(), MXWELL);
    r.array(b.IDDCMP.data(), MXWELL).array(b.KRCMP.data(), MXWCOM);
    // IFLDTG, the only scalar in the block, follows the six arrays as a 32-bit integer.
    r.i4(b.IFLDTG);
}

void get(rt::RecordIn& r, block::WELCTL& b) {
    r.array(b.ITARG.data(), MXWELL);
    r.array(b.ICONS.data(), MXWELL);
    r.array(b.IFLTAB.data(), MXWELL);
    r.array(b.IFREEW.data(), MXWELL);
    r.array(b.IDDCMP.data(), MXWELL);
    r.array(b.KRCMP.data(), MXWCOM);
    b.IFLDTG = r.i4();
}

// Writes the limits as they stand, so a negative value still means "no limit" after a restart.
void put(rt::RecordOut& r, const block::ECOLIM& b) {
    r.array(b.MINOIL.data(), MXWELL).array(b.MAXWOR.data(), MXWELL);
    r.array(b.MAXGOR.data(), MXWELL).array(b.MINGAS.data(), MXWELL);
    r.array(b.MAXWGR.data(), MXWELL);
}

void get(rt::RecordIn& r, block::ECOLIM& b) {
    r.array(b.MINOIL.data(), MXWELL);
    r.array(b.MAXWOR.data(), MXWELL);
    r.array(b.MAXGOR.data(), MXWELL);
    r.array(b.MINGAS.data(), MXWELL);
    r.array(b.MAXWGR.data(), MXWELL);
}
