// The initial ensemble: five files of one layout, read side by side. For every member and layer
// a heading record, then one (500F10.6) record per row J holding the row's nx values.
#include <algorithm>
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

// Pairs a file name with the unit it is read on.
struct ensmap_file {
    int unit;
    const char* name;
};
// The order matters: read_ensmap_member takes FILES[0] to FILES[4] as Y1, Y2, perm, poro and
// facies.
constexpr ensmap_file FILES[5] = {{unit::ENSMAP_Y1, "Y1_ENSEMBLE.out"},
                                  {unit::ENSMAP_Y2, "Y2_ENSEMBLE.out"},
                                  {unit::ENSMAP_PERM, "PERM_ENSEMBLE.out"},
                                  {unit::ENSMAP_PORO, "POROSITY_ENSEMBLE.out"},
                                  {unit::ENSMAP_FACIES, "FACIES_MAP_ENSEMBLE.out"}};

// Reads one member from the file's current position, one layer at a time, with nothing rewound.
// The members must be read in order after open_ensmap, one call per member and file.
void read_map(const ensmap_file& file, darray<double>& map, int member) {
    // Each record holds 500 fields of 10 columns; a row of more than 500 values goes on into
    // further records, which check_shape counts.
    static const rt::Format ROW("(500F10.6)");
    const PARAMETR& p = parametr;
    std::string heading;
    std::vector<rt::Ref> refs;
    for (int k = 1; k <= p.nz; ++k) {
        // The heading's text is read and not used; an end of file or a failed read goes to
        // input_error.
        const int rc = rt::read_record(file.unit, heading);
        if (rc != 0) input_error(file.name, rc);
        for (int j = 1; j <= p.ny; ++j) {
            refs.clear();
            // The refs bind to map(j, i, k), so the read stores straight into the map: row j,
            // column i, layer k.
            for (int i = 1; i <= p.nx; ++i) refs.emplace_back(map(j, i, k));
            const int rr = rt::read(file.unit, ROW, refs);
            // Status 2 is a field that does not read as a number. It is reported here with its
            // member, layer and row rather than through input_error.
            if (rr == 2) {
                rt::write_free(unit::STDERR, {std::string("assimctl: bad value in \"") + file.name + "\", member " +
                                              std::to_string(member) + ", layer " + std::to_string(k) + ", row " +
                                              std::to_string(j) + ": a field that is not a number"});
                rt::stop(1);
            }
            if (rr != 0) input_error(file.name, rr);
            // The check comes after the read, because a field such as NaN or infinity can read as
            // a number and still be unusable.
            for (int i = 1; i <= p.nx; ++i)
                if (!std::isfinite(map(j, i, k)))
                    bad_real(file.name,
                             "member " + std::to_string(member) + ", layer " + std::to_string(k) + ", row " +
                                 std::to_string(j) + ", column " + std::to_string(i),
                             map(j, i, k), NOT_FINITE);
        }
    }
}

// The shape of one file: ne members of nz layers, each a heading and ny rows of nx values of 10
// columns (500 a record, a longer row going on in the next records), and nothing but blank
// records after the last member.
void check_shape(const ensmap_file& file) {
    const PARAMETR& p = parametr;
    // This is a ceiling division: nx 1200 gives (1200 + 499) / 500 = 3 records per row, of 500,
    // 500 and 200 values.
    const int records_per_row = (p.nx + 499) / 500;
    if (const int rc = rt::open(file.unit, file.name, rt::Form::Text, rt::Position::Read); rc != 0)
        open_error(file.name, rc);
    std::string record;
    long long number = 0;
    // A read failure (status 2) goes to input_error; any other nonzero status is an early end of
    // file. Member n is the one cut short, so n - 1 members are complete.
    auto next = [&](int n, int k, int j) {
        const int rc = rt::read_record(file.unit, record);
        if (rc == 2) input_error(file.name, rc);
        if (rc != 0) {
            std::string where = "member " + std::to_string(n) + ", layer " + std::to_string(k);
            where += j == 0 ? ", heading" : ", row " + std::to_string(j);
            bad_shape(file.name, where,
                      "the file ends after " + count_of(n - 1, "member") + ", ne = " + std::to_string(p.ne));
        }
        ++number;
    };
    for (int n = 1; n <= p.ne; ++n)
        for (int k = 1; k <= p.nz; ++k) {
            next(n, k, 0);
            for (int j = 1; j <= p.ny; ++j)
                for (int r = 1; r <= records_per_row; ++r) {
                    next(n, k, j);
                    // With nx 1200 and r 3, expected = min(500, 1200 - 1000) = 200.
                    const int expected = std::min(500, p.nx - 500 * (r - 1));
                    std::size_t blank = 0;
                    const int fields = fixed_fields(record, 10, blank);
                    std::string where = "member " + std::to_string(n) + ", layer " + std::to_string(k) + ", row " +
                                        std::to_string(j);
                    if (records_per_row > 1)
                        where += ", record " + std::to_string(r) + " of " + std::to_string(records_per_row);
                    if (fields != expected)
                        bad_shape(file.name, where,
                                  count_of(fields, "value") + ", " +
                                      (records_per_row > 1 ? std::to_string(expected) + " expected (nx = " +
                                                                 std::to_string(p.nx) + ", 500 a record)"
                                                           : "nx = " + std::to_string(p.nx)));
                    // The column is counted across the whole row: a blank third field in record 2
                    // is reported as column 503.
                    if (blank != 0)
                        bad_shape(file.name, where + ", column " + std::to_string(500 * (r - 1) + blank),
                                  "a blank field among " + count_of(fields, "field") + " of 10 columns");
                }
        }
    // Only blank records may follow the last member. `number` counts every record read, so the
    // message gives the record's 1-based position. With ne 2, nz 1, ny 3 and one record per row,
    // the members end at record 2 * 1 * (1 + 3) = 8.
    while (rt::read_record(file.unit, record) == 0) {
        ++number;
        if (record.find_first_not_of(' ') != std::string::npos)
            bad_shape(file.name, "record " + std::to_string(number),
                      "more than ne = " + std::to_string(p.ne) + " members, which end at record " +
                          std::to_string(p.ne * static_cast<long long>(p.nz) * (1 + p.ny * records_per_row)));
    }
    // The file is closed so that open_ensmap opens it again from its start.
    rt::close(file.unit);
}

}  // namespace

// All five files are checked whole before any member is read or the simulator runs.
void check_ensmap_shapes() {
    for (const ensmap_file& f : FILES) check_shape(f);
}

void open_ensmap() {
    for (const ensmap_file& f : FILES)
        if (const int rc = rt::open(f.unit, f.name, rt::Form::Text, rt::Position::Read); rc != 0)
            open_error(f.name, rc);
}

// Takes one member from each of the five files, moving every file on by one member.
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
