// ILEQUI: the equilibration-section reader.
//
// The cards stand in a fixed order: any number of UNDERSATEQ1, then UNDERSATEQ2, SATEQ1 and
// SATEQ2 cards (one per region; a later card for a region overwrites it), at most one RESTEMP,
// and at most one STOCKTANK, which is the section's last line. A card of an earlier kind after a
// later one, or any other line, ends the section.
#include "simulator/deck/ilequi.hpp"

#include <array>
#include <string>
#include <string_view>

#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/deck/rdtext.hpp"

namespace {

using std::string_view;

// The values an equilibration card can carry, in the order of the receiving arguments.
enum Value { DEP, PRESS, WOC, GOC, IBP, IRS };
constexpr std::array<string_view, 6> VALUE_NAME{"DEP", "PRESS", "WOC", "GOC", "IBP", "IRS"};

struct EquilCard {
    string_view keyword;
    int type;                     // the equilibration type stored
    int nvalue;
    std::array<Value, 4> values;  // in the order of the card
};

constexpr std::array<EquilCard, 4> CARDS{{
    {"UNDERSATEQ1", 1, 4, {DEP, PRESS, WOC, IBP}},
    {"UNDERSATEQ2", 2, 4, {DEP, PRESS, WOC, IRS}},
    {"SATEQ1", 3, 3, {GOC, WOC, IBP, IBP}},
    {"SATEQ2", 4, 3, {GOC, WOC, IRS, IRS}},
}};

// The region of the last card, kept from one call to the next.
int region = 1;

void error_box(string_view line1) { write_reader_box(rdhead::ILEQUI_ERROR, line1); }
void warning_box(string_view line1, string_view line2) {
    write_reader_box(rdhead::ILEQUI_WARNING, line1, line2);
}

// Reads one equilibration card from the column after its keyword.
void read_card(const EquilCard& card, int NEQUIL, const std::array<rt::View1<double>, 6>& out,
               rt::View1<int> EQTYPE, int& status) {
    const std::string quoted = cat({"\"", card.keyword, "\""});
    std::array<double, 4> value{};
    std::array<bool, 4> read{};
    for (int i = 0; i < card.nvalue; ++i) {
        read[i] = IPOPFL(value[i]) == 0;
        if (!read[i]) {
            warning_box(cat({quoted, " PARAMETER ", VALUE_NAME[card.values[i]], " CANNOT BE "}),
                        cat({"GOTTEN FROM ", token_text()}));
            status = 2;
        }
    }

    int r = 1;
    if (IPOPIN(r) == 2) {
        if (card.type == 2) {
            warning_box(cat({quoted, " PARAMETER REGNUM CANNOT BE"}), cat({" GOTTEN FROM ", token_text()}));
        } else {
            warning_box(cat({quoted, " PARAMETER REGNUM CANNOT BE "}), cat({"GOTTEN FROM ", token_text()}));
        }
        r = 1;
    }
    region = r;
    if (r < 1 || r > NEQUIL) {
        error_box("REGION NUMBER EXCEEDS SPECIFIED MAXIMUM");
        status = 2;
        return;
    }
    // A value that did not read leaves its element as it was.
    for (int i = 0; i < card.nvalue; ++i) {
        if (read[i]) out[card.values[i]](r) = value[i];
    }
    EQTYPE(r) = card.type;
}

}  // namespace

int ILEQUI(int NEQUIL, rt::View1<double> EQDEP, rt::View1<double> EQPRES, rt::View1<double> EQWOC,
           rt::View1<double> EQGOC, rt::View1<double> EQIBP, rt::View1<double> EQIRS,
           rt::View1<int> EQTYPE, double& RESTMP, rt::View1<double> STKVAL) {
    const std::array<rt::View1<double>, 6> out{EQDEP, EQPRES, EQWOC, EQGOC, EQIBP, EQIRS};
    int status = 0;

    if (IGETLN() == 6) return 6;
    for (const EquilCard& card : CARDS) {
        while (take_card(card.keyword)) {
            read_card(card, NEQUIL, out, EQTYPE, status);
            if (IGETLN() == 6) return 6;
        }
    }

    if (take_card("RESTEMP")) {
        if (IPOPFL(RESTMP) != 0) {
            error_box("REQUIRED \"RESTEMP\" PARAMETER TEMPERATURE IS MISSING");
            status = 2;
        }
        if (IGETLN() == 6) return 6;
    }

    for (int i = 1; i <= 4; ++i) STKVAL(i) = 0.0;
    if (!take_card("STOCKTANK")) {
        give_line_back();
        return status;
    }
    // The STOCKTANK line ends the section and is not given back.
    if (IPOPFL(STKVAL(1)) != 0) {
        error_box("REQUIRED \"STOCKTANK\" PARAMETER OILPRES IS MISSING");
        status = 2;
    }
    if (IPOPFL(STKVAL(2)) != 0) {
        error_box("REQUIRED \"STOCKTANK\" PARAMETER OILTEMP IS MISSING");
        status = 2;
    }
    // Two optional values; a word that is not a number is passed over.
    for (int i = 3; i <= 4; ++i) {
        if (IPOPFL(STKVAL(i)) == 4) break;
    }
    return status;
}
