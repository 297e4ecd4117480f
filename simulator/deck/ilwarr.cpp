// ILWARR: the grid array-name reader, and the block GRDKEY it shares with ILGARR.
#include "simulator/deck/ilwarr.hpp"

#include <string>
#include <vector>

#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"

namespace {

// Each non-warning box of this reader goes out under the ILWARR ERROR head; the two-line form adds
// a second line such as "CARD IGNORED".
void error_box(std::string_view line1) { write_reader_box(rdhead::ILWARR_ERROR, line1); }

void error_box(std::string_view line1, std::string_view line2) {
    write_reader_box(rdhead::ILWARR_ERROR, line1, line2);
}

std::string concat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s(a);
    s += b;
    s += c;
    return s;
}

}  // namespace

int ILWARR(int& KEY, std::span<const std::string> CMPNAM, int NCMPNM) {
    // The 1 or 2 chosen here is the GRDVAL column: 1 only when SIMTYP is exactly "KOVRA " with its
    // trailing blank, 2 for every other type.
    const int simtype = LINBUF.SIMTYP == "KOVRA " ? 1 : 2;
    // 8 means "section ended with no box". A name turns 8 into 0 and 2 into 10 before returning,
    // so the caller can tell a clean name from one that came after a box.
    int result = 8;
    // Cleared first so that LASTKY reads 0 when the section ends or the file ends without a name.
    GRDKEY.LASTKY = 0;

    std::string word;
    int nword = 0;
    for (;;) {
        // End of file returns at once with KEY untouched, even over an earlier 2 or 12.
        if (IGETLN() == 6) {
            error_box("END OF FILE REACHED UNEXPECTEDLY");
            return 6;
        }
        const int st = IPOPST(word, nword);
        // A blank line (IPOPST status 4) gives an empty w, skipped just below.
        const std::string_view w(word.data(), st == 0 ? static_cast<std::size_t>(nword) : 0);

        // Only the first 8 characters are compared, so any word starting with NEGTRANS sets the
        // flag.
        if (w.substr(0, 8) == "NEGTRANS") {
            GRDKEY.NEGTRN = true;
            continue;
        }
        if (w.empty()) continue;

        // Per-component arrays of the other simulator types.
        if (w.size() > 4 && (w.substr(0, 4) == "LMF_" || w.substr(0, 4) == "VMF_")) {
            if (simtype == 1) {
                error_box(concat("ARRAY DATA NAME: ", w, " NOT VALID FOR THIS SIMULATOR"));
                result = 12;
                continue;
            }
            std::vector<std::string> padded;
            std::vector<std::string_view> list;
            // Takes no more names than both NCMPNM and the span hold, padded or cut to 10
            // characters ("C1" becomes "C1" and 8 blanks), so "LMF_C1" matches it through ICHLST's
            // padded compare.
            for (int n = 0; n < NCMPNM && n < static_cast<int>(CMPNAM.size()); ++n) {
                padded.push_back((CMPNAM[n] + std::string(10, ' ')).substr(0, 10));
            }
            for (const std::string& p : padded) list.push_back(p);
            const int n = ICHLST(w.substr(4), list);
            if (n > 0) {
                // Example: VMF_ with the third component gives 200 + 3 = 203.
                KEY = (w.substr(0, 4) == "LMF_" ? 100 : 200) + n;
                GRDKEY.LASTKY = KEY;
                if (result == 8) result = 0;
                if (result == 2) result = 10;
                return result;
            }
            error_box(concat("UNRECOGNIZED COMPONENT: ", w), "CARD IGNORED");
            result = 2;
            continue;
        }

        const int key = ICHLST(w, GRDNAM);
        if (key >= 1) {
            // Example: THETAPERM is row 11 and has {1, 0}, so it is refused for every type but
            // KOVRA.
            if (GRDVAL[key - 1][simtype - 1] == 0) {
                error_box(concat("ARRAY DATA NAME: ", w, " NOT VALID FOR THIS SIMULATOR"));
                result = 12;
                continue;
            }
            std::string extra;
            int nextra = 0;
            // Any second token on the name card draws a warning, and the name then returns 10.
            if (IPOPST(extra, nextra) == 0) {
                write_reader_box(rdhead::ILWARR_WARNING,
                                 concat("ADDITIONAL DATA ON ", GRDNAM[key - 1], " CARD IGNORED"),
                                 "GRID AND ARRAY DATA MUST START ON THE NEXT LINE");
                result = 2;
            }
            GRDKEY.LASTKY = key;
            // The list forms DX, DY and DZ (rows 24 to 26) take the keys 1, 2 and 4, while LASTKY
            // keeps the row itself. The two therefore differ only for the list forms.
            KEY = key == 24 ? 1 : key == 25 ? 2 : key == 26 ? 4 : key;
            if (result == 8) result = 0;
            if (result == 2) result = 10;
            GRDKEY.CURKEY = KEY;
            return result;
        }

        // The ending line goes back to the deck unechoed for the next reader; result stays 8, 2 or
        // 12.
        if (ICHLST(w, GRDEND) > 0 || w.substr(0, 4) == "TIME") {
            give_line_back();
            KEY = 0;
            GRDKEY.CURKEY = 0;
            return result;
        }
        error_box(concat("UNRECOGNIZED KEYWORD: ", w), "CARD IGNORED");
        // A 12 already met is kept over the 2 of this box.
        if (result != 12) result = 2;
    }
}
