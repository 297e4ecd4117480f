// The fluid blocks PVTWAT, PVTOIL, PVTGAS, STDDEN and their image serializers.
#include "simulator/state/pvt_tables.hpp"

block::PVTWAT PVTWAT;
block::PVTOIL PVTOIL;
block::PVTGAS PVTGAS;
block::STDDEN STDDEN;

namespace {
// Writes every slot, a.size() values from data(). A table therefore goes whole, however many rows
// the deck filled, and get_table mirrors this.
template <class A>
void put_table(rt::RecordOut& r, const A& a) {
    r.array(a.data(), a.size());
}
template <class A>
void get_table(rt::RecordIn& r, A& a) {
    r.array(a.data(), a.size());
}
}  // namespace

void put(rt::RecordOut& r, const block::PVTWAT& b) {
    // The braced list of pointers fixes the order, slope before intercept of each property. All
    // four pointers share one array type, which the list needs.
    for (const auto* a : {&b.WVISSL, &b.WVISIN, &b.WFVFSL, &b.WFVFIN}) put_table(r, *a);
    // The range scalars come after the tables, so the image is 4*MXTABL doubles and then 16 bytes.
    r.r8(b.WPMIN).r8(b.WPRNG);
}

void put(rt::RecordOut& r, const block::PVTOIL& b) {
    for (const auto* a : {&b.OMUASL, &b.OMUAIN, &b.OMUBSL, &b.OMUBIN, &b.OFVASL, &b.OFVAIN, &b.OFVBSL,
                          &b.OFVBIN, &b.OPBSL, &b.OPBIN, &b.ORSSL, &b.ORSIN})
        put_table(r, *a);
    // The Rs range (ORSMIN, ORSRNG) comes before the Rs(p) pressure range (OPMIN, OPRNG).
    r.r8(b.ORSMIN).r8(b.ORSRNG).r8(b.OPMIN).r8(b.OPRNG);
}

void put(rt::RecordOut& r, const block::PVTGAS& b) {
    for (const auto* a : {&b.GVISSL, &b.GVISIN, &b.GFVFSL, &b.GFVFIN}) put_table(r, *a);
    r.r8(b.GPMIN).r8(b.GPRNG);
}

// Four doubles, 32 bytes.
void put(rt::RecordOut& r, const block::STDDEN& b) { r.r8(b.RHOWS).r8(b.RHOOS).r8(b.RHOGS).r8(b.RSINI); }

// Each get lists the same members in the same order as its put. A swap would still read the same
// count of values, but into the wrong tables.
void get(rt::RecordIn& r, block::PVTWAT& b) {
    for (auto* a : {&b.WVISSL, &b.WVISIN, &b.WFVFSL, &b.WFVFIN}) get_table(r, *a);
    b.WPMIN = r.r8();
    b.WPRNG = r.r8();
}

void get(rt::RecordIn& r, block::PVTOIL& b) {
    for (auto* a : {&b.OMUASL, &b.OMUAIN, &b.OMUBSL, &b.OMUBIN, &b.OFVASL, &b.OFVAIN, &b.OFVBSL,
                    &b.OFVBIN, &b.OPBSL, &b.OPBIN, &b.ORSSL, &b.ORSIN})
        get_table(r, *a);
    b.ORSMIN = r.r8();
    b.ORSRNG = r.r8();
    b.OPMIN = r.r8();
    b.OPRNG = r.r8();
}

void get(rt::RecordIn& r, block::PVTGAS& b) {
    for (auto* a : {&b.GVISSL, &b.GVISIN, &b.GFVFSL, &b.GFVFIN}) get_table(r, *a);
    b.GPMIN = r.r8();
    b.GPRNG = r.r8();
}

void get(rt::RecordIn& r, block::STDDEN& b) {
    b.RHOWS = r.r8();
    b.RHOOS = r.r8();
    b.RHOGS = r.r8();
    b.RSINI = r.r8();
}
