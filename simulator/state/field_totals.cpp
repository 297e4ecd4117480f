// The block FLDSUM and its image serializer.
#include "simulator/state/field_totals.hpp"

block::FLDSUM FLDSUM;

void put(rt::RecordOut& r, const block::FLDSUM& b) {
    // Image order: the nine per-well arrays at full MXWELL length, then the twelve per-region
    // arrays at MXMREG, then the seventeen field scalars; get must read them in this same order.
    for (const auto* a : {&b.WCUMWP, &b.WCUMOP, &b.WCUMGP, &b.WCUMWI, &b.WCUMOI, &b.WCUMGI,
                          &b.WCUMWV, &b.WCUMOV, &b.WCUMGV})
        r.array(a->data(), MXWELL);
    for (const auto* a : {&b.RCUMWP, &b.RCUMOP, &b.RCUMGP, &b.RCUMWI, &b.RCUMOI, &b.RCUMGI,
                          &b.RINWAT, &b.RINOIL, &b.RINGAS, &b.RPRWAT, &b.RPROIL, &b.RPRGAS})
        r.array(a->data(), MXMREG);
    // The scalars are copied into the list by value, which is enough for writing.
    for (double v : {b.FCUMWP, b.FCUMOP, b.FCUMGP, b.FCUMWI, b.FCUMOI, b.FCUMGI, b.FCUMWV,
                     b.FCUMOV, b.FCUMGV, b.FINWAT, b.FINOIL, b.FINGAS, b.FPVWAT, b.FPVOIL,
                     b.FPVGAS, b.PAVGC, b.RSAVG})
        r.r8(v);
}

void get(rt::RecordIn& r, block::FLDSUM& b) {
    for (auto* a : {&b.WCUMWP, &b.WCUMOP, &b.WCUMGP, &b.WCUMWI, &b.WCUMOI, &b.WCUMGI, &b.WCUMWV,
                    &b.WCUMOV, &b.WCUMGV})
        r.array(a->data(), MXWELL);
    for (auto* a : {&b.RCUMWP, &b.RCUMOP, &b.RCUMGP, &b.RCUMWI, &b.RCUMOI, &b.RCUMGI, &b.RINWAT,
                    &b.RINOIL, &b.RINGAS, &b.RPRWAT, &b.RPROIL, &b.RPRGAS})
        r.array(a->data(), MXMREG);
    // Pointers here, not values, so each r8 read is stored into the block's own member.
    for (double* v : {&b.FCUMWP, &b.FCUMOP, &b.FCUMGP, &b.FCUMWI, &b.FCUMOI, &b.FCUMGI, &b.FCUMWV,
                      &b.FCUMOV, &b.FCUMGV, &b.FINWAT, &b.FINOIL, &b.FINGAS, &b.FPVWAT,
                      &b.FPVOIL, &b.FPVGAS, &b.PAVGC, &b.RSAVG})
        *v = r.r8();
}
