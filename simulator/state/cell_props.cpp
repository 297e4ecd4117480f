// The cell property blocks WATCEL, OILCEL, GASCEL, CMPKR and their image serializers: every
// member whole, in declared order.
#include "simulator/state/cell_props.hpp"

// The one instance of each block, which the put and get functions below serialize.
block::WATCEL WATCEL;
block::OILCEL OILCEL;
block::GASCEL GASCEL;
block::CMPKR CMPKR;

namespace {

// Each applies f to every member of its block in declared order.
template <class B, class F>
void water_members(B& b, F&& f) {
    // B is const for put and non-const for get, so this one list fixes the image order both ways,
    // and the comma-joined calls run left to right. A member left out here is dropped from the
    // image and shifts every later one.
    f(b.RBW), f(b.DRBWP), f(b.KRW), f(b.DKRWW), f(b.DKRWG), f(b.KRWF), f(b.DKRWWF), f(b.DKRWGF),
        f(b.RVISW), f(b.DRVWP), f(b.RHOW), f(b.DRHOWP), f(b.PCOW), f(b.DPCOWW), f(b.DPCOWG),
        f(b.DPCOWP), f(b.DPCOWR), f(b.WOCDEPTH), f(b.WOCMAX), f(b.WOCMIN);
}
template <class B, class F>
void oil_members(B& b, F&& f) {
    f(b.RBO), f(b.DRBOP), f(b.DRBOR), f(b.KRO), f(b.DKROW), f(b.DKROG), f(b.RVISO), f(b.DRVOP),
        f(b.DRVOR), f(b.RHOO), f(b.DRHOOP), f(b.DRHOOR), f(b.PBUB), f(b.DPBUBR), f(b.KROF),
        f(b.DKROWF), f(b.DKROGF), f(b.PCOIL), f(b.DPCOIW), f(b.DPCOIG), f(b.DPCOIP), f(b.DPCOIR);
}
template <class B, class F>
void gas_members(B& b, F&& f) {
    f(b.RBG), f(b.DRBGP), f(b.KRG), f(b.DKRGW), f(b.DKRGG), f(b.KRGF), f(b.DKRGWF), f(b.DKRGGF),
        f(b.RVISG), f(b.DRVGP), f(b.RHOG), f(b.DRHOGP), f(b.PCOG), f(b.DPCOGG), f(b.DPCOGW),
        f(b.DPCOGP), f(b.DPCOGR), f(b.GOCDEPTH), f(b.GOCMAX), f(b.GOCMIN);
}
template <class B, class F>
void completion_members(B& b, F&& f) {
    f(b.PERFTP), f(b.PERFBT), f(b.KRWC), f(b.KROC), f(b.KRGC), f(b.DKRWCW), f(b.DKRWCG),
        f(b.DKROCW), f(b.DKROCG), f(b.DKRGCW), f(b.DKRGCG);
}

auto putter(rt::RecordOut& r) {
    // Writes each array at its declared size, not just 1..NACT, so the image length is fixed; a
    // Face array carries both faces of every cell.
    return [&r](const auto& a) { r.array(a.data(), a.size()); };
}
auto getter(rt::RecordIn& r) {
    // Reads into the member in place; the lambda holds r by reference and lives only for the one
    // call that makes it.
    return [&r](auto& a) { r.array(a.data(), a.size()); };
}

}  // namespace

// Each put and its get share one member list, so a block read back lands member for member where
// it was written.
void put(rt::RecordOut& r, const block::WATCEL& b) { water_members(b, putter(r)); }
void put(rt::RecordOut& r, const block::OILCEL& b) { oil_members(b, putter(r)); }
void put(rt::RecordOut& r, const block::GASCEL& b) { gas_members(b, putter(r)); }
void put(rt::RecordOut& r, const block::CMPKR& b) { completion_members(b, putter(r)); }
void get(rt::RecordIn& r, block::WATCEL& b) { water_members(b, getter(r)); }
void get(rt::RecordIn& r, block::OILCEL& b) { oil_members(b, getter(r)); }
void get(rt::RecordIn& r, block::GASCEL& b) { gas_members(b, getter(r)); }
void get(rt::RecordIn& r, block::CMPKR& b) { completion_members(b, getter(r)); }
