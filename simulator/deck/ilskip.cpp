// ILSKIP: one step of the restart skip, up to the next TIME or DATE card.
#include "simulator/deck/ilskip.hpp"

#include <string>
#include <string_view>

#include "simulator/deck/calendar.hpp"
#include "simulator/deck/ilrcr.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"
#include "simulator/state/deck_reader.hpp"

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

// Whether a RADIAL card was passed over.
bool radial = false;

bool radial_card() {
    LINBUF.ICOL = 1;
    std::string word;
    int nword = 0;
    return IPOPST(word, nword) == 0 && word == "RADIAL";
}

void box(std::string_view line1) {
    write_reader_box(rdhead::ILSKIP_ERROR, line1);
    faulty = true;
}

void box(std::string_view line1, std::string_view found) {
    write_reader_box(rdhead::ILSKIP_ERROR, line1, std::string(found) + std::string(token_text()));
    faulty = true;
}

// A card read: in order with the time cards before it (the start before the first), and equal
// to the previous time or far enough after it for a step.
void take(double& DAYS, double t, bool date, std::string_view keyword) {
    const std::string card = std::string(keyword) + " " + std::string(token_text());
    if (time_card_too_close(time_card_seconds(t, date))) {
        write_reader_box(rdhead::ILSKIP_ERROR, close_box_line1(keyword), order_box_line2(token_text()));
        faulty = true;
        return;
    }
    if (time_card_in_order(time_card_seconds(t, date), card)) {
        DAYS = date ? time_card_seconds(t, true) / time_card_seconds(1.0, false) : t;
        return;
    }
    write_reader_box(rdhead::ILSKIP_ERROR, order_box_line1(keyword), order_box_line2(token_text()));
    faulty = true;
}

void read_time(double& DAYS) {
    LINBUF.ICOL = 6;
    double t = 0.0;
    const int st = IPOPFL(t);
    if (st == 0 && default_time(token_text()))
        box("TIME CARD: NUMBER OF DAYS NOT READABLE.", "   FOUND:");
    else if (st == 0 && beyond_calendar(t))
        box(std::string("TIME CARD: NUMBER OF DAYS") + std::string(BEYOND_CALENDAR), "   FOUND:");
    else if (st == 0)
        take(DAYS, t, false, "TIME");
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
        date = std::string(token_text());
        UPCASE(date);
    }
    double days = 0.0;
    // Days in every unit set: the time in the deck's unit (days before the units are set).
    if (DATDAY(date, days)) {
        take(DAYS, days, true, "DATE");
        return;
    }
    const std::string_view fault = date_fault(date);
    if (st == 0 || fault == NOT_A_DATE)
        box("DATE CARD: DATE NOT READABLE.", "    FOUND:");
    else
        box("DATE CARD: " + std::string(fault) + ".", "    FOUND:");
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
        if (!radial) radial = radial_card();
    }
    ECHOFL.NOECHI = ECHOFL.NOECHR;
    return faulty ? 2 : 0;
}

bool radial_card_skipped() { return radial; }
