// ILSKIP: one step of the restart skip, up to the next TIME or DATE card.
#include "simulator/deck/ilskip.hpp"

#include <string>
#include <string_view>

#include "simulator/deck/calendar.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/state/grid_map.hpp"  // UNITCV: the deck's time unit

namespace {

// The tab character of the computer type.
char tab_character() {
    const int type = LINBUF.ICOMPT;
    return (type == 1 || type == 3) ? '\t' : (type == 2 ? '\x05' : '\0');
}

bool time_card() {
    const std::string& L = LINBUF.LINE;
    return L.compare(0, 4, "TIME") == 0 && (L[4] == ' ' || L[4] == tab_character());
}

bool date_card() { return LINBUF.LINE.compare(0, 4, "DATE") == 0; }

// Whether the card found had a missing or faulty value (its box was written).
bool faulty = false;

void box(std::string_view line1) {
    write_reader_box(rdhead::ILSKIP_ERROR, line1);
    faulty = true;
}

void box(std::string_view line1, std::string_view found) {
    write_reader_box(rdhead::ILSKIP_ERROR, line1, std::string(found) + std::string(token_text()));
    faulty = true;
}

void read_time(double& DAYS) {
    LINBUF.ICOL = 6;
    double t = 0.0;
    const int st = IPOPFL(t);
    if (st == 0)
        DAYS = t;
    else if (st == 4)
        box("TIME CARD: NUMBER OF DAYS MISSING");
    else
        box("TIME CARD: NUMBER OF DAYS NOT READABLE.", "   FOUND:");
}

void read_date(double& DAYS) {
    LINBUF.ICOL = 5;
    double x = 0.0;
    const int st = IPOPFL(x);
    if (st == 4) {
        box("DATE CARD: DATE MISSING");
        return;
    }
    std::string date;
    if (st == 0) {
        DAADAT(x * 365.0, date);  // a decimal year
    } else {
        date = std::string(token_text().substr(0, 11));
        date.resize(11, ' ');
        UPCASE(date);
    }
    double days = 0.0;
    if (DATDAY(date, days)) {
        // Days in every unit set: the time in the deck's unit (days before the units are set).
        const double cftime = UNITCV.CFTIME > 0.0 ? UNITCV.CFTIME : SECONDS_PER_DAY;
        DAYS = days * SECONDS_PER_DAY / cftime;
    } else
        box("DATE CARD: DATE NOT READABLE.", "    FOUND:");
}

}  // namespace

int ILSKIP(double& DAYS) {
    ECHOFL.NOECHI = true;
    DAYS = -1.0;
    faulty = false;
    for (;;) {
        if (IGETLN() != 0) return 6;
        if (time_card()) {
            read_time(DAYS);
            break;
        }
        if (date_card()) {
            read_date(DAYS);
            break;
        }
    }
    ECHOFL.NOECHI = ECHOFL.NOECHR;
    return faulty ? 2 : 0;
}
