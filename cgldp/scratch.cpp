// The scratch units of the iterative solver: FRITE, DFRITE, UREAD, DUREAD, UNIT, the rewinding
// of a unit and the position map's writer and reader.
//
// Each unit is a sequence of records held in memory. A record keeps its bytes as they were
// written (4 per integer, 8 per double); the framing of a record file is its boundaries.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cgldp/cgldp.hpp"
#include "runtime/stop.hpp"

namespace cgldp {

namespace {

struct scratch_unit {
    std::vector<std::vector<unsigned char>> records;
    std::size_t next = 0;    // the record the next transfer takes
    std::size_t offset = 0;  // map_read: bytes of record `next` already taken
};

scratch_unit& unit_of(int unit) {
    static std::map<int, scratch_unit> units;
    return units[unit];
}

void write_bytes(int unit, const void* data, std::size_t len) {
    scratch_unit& u = unit_of(unit);
    u.records.resize(u.next);  // a sequential write ends the unit
    const auto* p = static_cast<const unsigned char*>(data);
    u.records.emplace_back(p, p + len);
    u.next = u.records.size();
    u.offset = 0;
}

[[noreturn]] void read_failure(int unit, const char* what) {
    rt::stop(1, "KOVRA_RUN: scratch unit " + std::to_string(unit) + ": " + what);
}

void read_bytes(int unit, void* data, std::size_t len) {
    scratch_unit& u = unit_of(unit);
    if (u.next >= u.records.size()) read_failure(unit, "read past the last record");
    const auto& rec = u.records[u.next];
    if (rec.size() < len) read_failure(unit, "record shorter than the read");
    if (len > 0) std::memcpy(data, rec.data(), len);
    ++u.next;
    u.offset = 0;
}

}  // namespace

void rewind_scratch(int unit) {
    scratch_unit& u = unit_of(unit);
    u.next = 0;
    u.offset = 0;
}

void FRITE(int unit, const int* a, int n) {
    write_bytes(unit, a, n > 0 ? 4 * static_cast<std::size_t>(n) : 0);
}

void DFRITE(int unit, const double* a, int n) {
    write_bytes(unit, a, n > 0 ? 8 * static_cast<std::size_t>(n) : 0);
}

void UREAD(int unit, int* a, int n) {
    read_bytes(unit, a, n > 0 ? 4 * static_cast<std::size_t>(n) : 0);
}

void DUREAD(int unit, double* a, int n) {
    read_bytes(unit, a, n > 0 ? 8 * static_cast<std::size_t>(n) : 0);
}

float UNIT(int /*unit*/) { return -1.0f; }

int scratch_records(int unit) { return static_cast<int>(unit_of(unit).records.size()); }

int scratch_record_ints(int unit, int r) {
    return static_cast<int>(unit_of(unit).records.at(r - 1).size() / 4);
}

void map_write(int unit, const int* map, int NZJ, int LREC) {
    const int piece = LREC > 0 ? LREC : NZJ;
    for (int k = 0; k < NZJ; k += piece) {
        FRITE(unit, map + k, NZJ - k < piece ? NZJ - k : piece);
        UNIT(unit);
    }
}

int map_read(int unit, int* buf, int cap) {
    scratch_unit& u = unit_of(unit);
    int got = 0;
    while (got < cap && u.next < u.records.size()) {
        const auto& rec = u.records[u.next];
        const std::size_t left = (rec.size() - u.offset) / 4;
        const std::size_t take = std::min<std::size_t>(left, static_cast<std::size_t>(cap - got));
        if (take > 0) std::memcpy(buf + got, rec.data() + u.offset, 4 * take);
        got += static_cast<int>(take);
        u.offset += 4 * take;
        if (u.offset >= rec.size()) {
            ++u.next;
            u.offset = 0;
        }
    }
    return got;
}

}  // namespace cgldp
