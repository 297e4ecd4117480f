// PRINTS, the printer map. Records, all to CASE.PRN: "0"; per section, when there is more than
// one, an empty record, the section heading and an empty record; per band of ten columns the
// column header, the row-letter record and one record per row (row index, then one twelve-column
// field per column, blank for an inactive cell), and "0" between two bands of a section; a last
// "0" after the last section.
#include "simulator/report/prints.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "simulator/state/run_control.hpp"

namespace {

// The layouts of the map are put together from pieces at run time (the number field, the plane
// letters, the pattern of active cells of a row); each distinct layout is parsed once.
const rt::Format& layout(const std::string& text) {
    static std::map<std::string, rt::Format> parsed;
    auto it = parsed.find(text);
    if (it == parsed.end()) it = parsed.emplace(text, rt::Format(text)).first;
    return it->second;
}

// The number field of the row layouts; it keeps its value from call to call.
std::string number_field = ",E12.5";

// The I12 field takes an integer: the value rounded to the nearest one (a value beyond the
// 64-bit range stands at its end, which I12 writes as asterisks).
std::int64_t to_integer(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN + 1;
    return std::llround(v);
}

}  // namespace

void PRINTS(const double* A, const int* MASK, int NX, int NY, int NZ, int NXY, int ORIENT,
            int IFMT) {
    static const char* const FIELDS[4] = {",I12  ", ",F12.1", ",F12.4", ",E12.4"};
    static const char* const INACTIVE = ",12X  ";
    static const rt::Format ZERO("('0')");

    // 1. The number field.
    if (IFMT >= 0 && IFMT <= 3) number_field = FIELDS[IFMT];
    const bool integer = number_field == FIELDS[0];

    // 2.
    const int iu = IOUNIT.IUPRN;
    rt::write(iu, ZERO, {});

    // 3. The plane: section, row and column letters and counts.
    const int nx = NX < 0 ? -NX : NX;
    const int plane = (ORIENT == 2 || ORIENT == -2) ? 2 : (ORIENT == 3 || ORIENT == -3) ? 3 : 1;
    const bool reverse = ORIENT == -1;
    char sec_letter, row_letter, col_letter;
    int nsec, nrow, ncol;
    if (plane == 1) {
        sec_letter = 'K', row_letter = 'J', col_letter = 'I';
        nsec = NZ, nrow = NY, ncol = nx;
    } else if (plane == 2) {
        sec_letter = 'J', row_letter = 'K', col_letter = 'I';
        nsec = NY, nrow = NZ, ncol = nx;
    } else {
        sec_letter = 'I', row_letter = 'K', col_letter = 'J';
        nsec = nx, nrow = NZ, ncol = NY;
    }
    // Grid number of (section, row, column).
    auto cell = [&](int s, int r, int c) -> long {
        int i, j, k;
        if (plane == 1) i = c, j = r, k = s;
        else if (plane == 2) i = c, j = s, k = r;
        else i = s, j = c, k = r;
        return static_cast<long>(k - 1) * NXY + static_cast<long>(j - 1) * nx + i;
    };

    const rt::Format& heading = layout(std::string("(/ 6X,'") + sec_letter + " =',I3/)");
    const rt::Format& header = layout(std::string("( 7X,'") + col_letter + " = ',I7,9I12)");
    const rt::Format& letter = layout(std::string("( 5X,'") + row_letter + "')");

    std::vector<rt::Arg> args;
    args.reserve(11);
    for (int s = 1; s <= nsec; ++s) {
        // 4.
        if (nsec != 1) rt::write(iu, heading, {s});
        // 5. Bands of ten columns.
        for (int first = 1; first <= ncol; first += 10) {
            const int last = std::min(first + 9, ncol);
            args.clear();
            for (int c = first; c <= last; ++c) args.emplace_back(c);
            rt::write(iu, header, args);
            rt::write(iu, letter, {});
            for (int rr = 1; rr <= nrow; ++rr) {
                const int r = reverse ? nrow + 1 - rr : rr;
                std::string row = "( 2X,I4,2X";
                args.clear();
                args.emplace_back(r);
                bool any = false;
                for (int c = first; c <= last; ++c) {
                    const long n = cell(s, r, c);
                    if (MASK[n - 1] != 0) any = true;
                }
                if (any) {
                    for (int c = first; c <= last; ++c) {
                        const long n = cell(s, r, c);
                        const int a = MASK[n - 1];
                        if (a == 0) {
                            row += INACTIVE;
                            continue;
                        }
                        row += number_field;
                        const double v = NX < 0 ? A[n - 1] : A[a - 1];
                        if (integer) args.emplace_back(static_cast<long long>(to_integer(v)));
                        else args.emplace_back(v);
                    }
                }
                row += ")";
                rt::write(iu, layout(row), args);
            }
            if (last < ncol) rt::write(iu, ZERO, {});
        }
    }
    // 6.
    rt::write(iu, ZERO, {});
}
