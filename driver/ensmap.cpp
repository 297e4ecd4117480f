// The initial ensemble: five files of one layout, read side by side. For every member and layer
// a heading record, then one (500F10.6) record per row J holding the row's nx values.
#include <cmath>
#include <string>
#include <vector>

#include "driver/assimctl.hpp"
#include "driver/driver.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"

namespace {

struct ensmap_file {
    int unit;
    const char* name;
};
constexpr ensmap_file FILES[5] = {{unit::ENSMAP_Y1, "Y1_ENSEMBLE.out"},
                                  {unit::ENSMAP_Y2, "Y2_ENSEMBLE.out"},
                                  {unit::ENSMAP_PERM, "PERM_ENSEMBLE.out"},
                                  {unit::ENSMAP_PORO, "POROSITY_ENSEMBLE.out"},
                                  {unit::ENSMAP_FACIES, "FACIES_MAP_ENSEMBLE.out"}};

void read_map(const ensmap_file& file, darray<double>& map, int member) {
    static const rt::Format ROW("(500F10.6)");
    const PARAMETR& p = parametr;
    std::string heading;
    std::vector<rt::Ref> refs;
    for (int k = 1; k <= p.nz; ++k) {
        const int rc = rt::read_record(file.unit, heading);
        if (rc != 0) input_error(file.name, rc);
        for (int j = 1; j <= p.ny; ++j) {
            refs.clear();
            for (int i = 1; i <= p.nx; ++i) refs.emplace_back(map(j, i, k));
            const int rr = rt::read(file.unit, ROW, refs);
            if (rr != 0) input_error(file.name, rr);
            for (int i = 1; i <= p.nx; ++i)
                if (!std::isfinite(map(j, i, k)))
                    bad_real(file.name,
                             "member " + std::to_string(member) + ", layer " + std::to_string(k) + ", row " +
                                 std::to_string(j) + ", column " + std::to_string(i),
                             map(j, i, k), NOT_FINITE);
        }
    }
}

}  // namespace

void open_ensmap() {
    for (const ensmap_file& f : FILES)
        if (rt::open(f.unit, f.name, rt::Form::Text, rt::Position::Read) != 0) input_error(f.name, 3);
}

void read_ensmap_member(int member) {
    read_map(FILES[0], forward.Y1, member);
    read_map(FILES[1], forward.Y2, member);
    read_map(FILES[2], store.perm, member);
    read_map(FILES[3], store.poro, member);
    read_map(FILES[4], forward.facies, member);
}

void close_ensmap() {
    for (const ensmap_file& f : FILES) rt::close(f.unit);
}
