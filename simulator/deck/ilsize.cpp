// ILSIZE: the header section. The cards stand in a fixed order, one per line; an optional card
// that is absent leaves its defaults and the same line is tested against the next card.
#include "simulator/deck/ilsize.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "runtime/format.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/calendar.hpp"
#include "simulator/deck/llread.hpp"
#include "simulator/deck/rdbox.hpp"

namespace {

constexpr std::string_view SIMULATOR_TYPES[] = {"KOVRA", "MORLT", "PELDAN"};
constexpr std::string_view SIMULATOR_OPTIONS[] = {"BLACKOIL",  "COMPOSITIONAL", "CHEMICAL",
                                                  "THERMAL",   "ISOTHERMAL",    "FRACTURE",
                                                  "NOFRACTURE", "THERMALWATEOS"};
constexpr std::string_view UNIT_SETS[] = {"ENGLISH", "METRIC", "SI", "LAB"};
constexpr std::string_view SOLVERS[] = {"DIRECT", "BAND", "CGL", "QUIKR"};
constexpr int CGL = 3;  // the iterative solver's row in SOLVERS
// The iterative solver's iteration limit (P1): the solver stops a solve after that many
// iterations, each a pass over the whole matrix; far above what any model converges in, and low
// enough that a solve which does not converge still ends.
constexpr int CGL_MAX_ITERATIONS = 10000;
constexpr std::string_view PHASE_SETS[] = {"OWG", "OW", "OG", "WG", "OMG", "OM", "MG"};
constexpr std::string_view SCHEMES[] = {"IMPES", "IMPLICIT", "QAD"};
constexpr std::string_view FLUID_DISTRIBUTIONS[] = {"DISPERSED", "MIXED", "SEGREGATED",
                                                    "OLDMETHOD"};

constexpr std::string_view MAXIMUMS_TEXT[] = {
    "\"MAXIMUMS\" PARAMETER MAXWELLS CANNOT BE GOTTEN FROM ",
    "\"MAXIMUMS\" PARAMETER MAXMODELCOMPL CANNOT BE GOTTEN FROM",
    "\"MAXIMUMS\" PARAMETER MAXWELLCOMPL CANNOT BE GOTTEN FROM",
    "\"MAXIMUMS\" PARAMETER MAXSEP CANNOT BE GOTTEN FROM",
    "\"MAXIMUMS\" PARAMETER MAXSTAGE CANNOT BE GOTTEN FROM"};
constexpr std::string_view NREGIONS_TEXT[] = {
    "\"NREGIONS\" PARAMETER NKR CANNOT BE GOTTEN FROM ",
    "\"NREGIONS\" PARAMETER NMBR CANNOT BE GOTTEN FROM ",
    "\"NREGIONS\" PARAMETER NEQUIL CANNOT BE GOTTEN FROM ",
    "\"NREGIONS\" PARAMETER NPVT CANNOT BE GOTTEN FROM "};

constexpr std::string_view START_OUTSIDE = " OUTSIDE THE CALENDAR, 1-JAN-1900 TO 31-DEC-9999";

// The reader's status: a counted box makes it 2.
struct Status {
    int code = 0;
    void error(std::string_view line) {
        write_reader_box(rdhead::ILSIZE_ERROR, line);
        code = 2;
    }
    void error(std::string_view line1, std::string_view line2) {
        write_reader_box(rdhead::ILSIZE_ERROR, line1, line2);
        code = 2;
    }
    void warning(std::string_view line1, std::string_view line2) {
        write_reader_box(rdhead::ILSIZE_WARNING, line1, line2);
        code = 2;
    }
};

std::string cat(std::string_view a, std::string_view b, std::string_view c) {
    std::string s(a);
    s += b;
    s += c;
    return s;
}

// Up to n integers of a card into the receivers, in order; the first missing value ends the
// card, an unreadable one gets its warning and ends the card.
void pop_integers(int* const* receivers, const std::string_view* texts, int n, Status& st) {
    for (int i = 0; i < n; ++i) {
        int v = 0;
        const int rc = IPOPIN(v);
        if (rc == 4) return;
        if (rc == 2) {
            st.warning(texts[i], token_text());
            return;
        }
        *receivers[i] = v;
    }
}

}  // namespace

int ILSIZE(HeaderValues& H) {
    Status st;
    std::string word;
    int nchar = 0;
    int k = 0;

    // 1. SIMULATOR, the deck's first line. Another line is dropped.
    if (IGETLN() == 6) return 6;
    if (!take_card("SIMULATOR")) {
        st.error("REQUIRED CARD \"SIMULATOR\" NOT FOUND");
    } else if (IPOPST(word, nchar) != 0) {
        st.error("REQUIRED \"SIMULATOR\" PARAMETER SIMTYPE NOT FOUND");
    } else if (ICHLST(word, SIMULATOR_TYPES) == 0) {
        st.error(cat("REQUIRED \"SIMULATOR\" PARAMETER: ", word, " NOT KNOWN"));
    } else {
        word.resize(6, ' ');
        H.SIMTYP = word;
        LINBUF.SIMTYP = word;
        while (IPOPST(word, nchar) == 0) {
            if (ICHLST(word, SIMULATOR_OPTIONS) == 0)
                st.error(cat("SIMULATION OPTION: ", word, " NOT KNOWN"));
        }
    }
    if (IGETLN() == 6) return 6;

    // 2. NOECHO: INPUT [RECURRENT] or RECURRENT.
    if (take_card("NOECHO")) {
        ECHOFL.NOECHI = false;
        ECHOFL.NOECHR = false;
        const int rc = IPOPST(word, nchar);
        if (rc == 0 && word == "INPUT") {
            ECHOFL.NOECHI = true;
            if (IPOPST(word, nchar) == 0) {
                if (word == "RECURRENT")
                    ECHOFL.NOECHR = true;
                else
                    st.error(cat("\"NOECHO\" PARAMETER ", word, " NOT KNOWN"));
            }
        } else if (rc == 0 && word == "RECURRENT") {
            ECHOFL.NOECHR = true;
        } else {
            st.error(cat("\"NOECHO\" PARAMETER ", word, " NOT KNOWN"));
        }
        if (IGETLN() == 6) return 6;
    }

    // 3. TITLE cards: the rest of the line from column 7; the first two are kept.
    H.NTITLE = 0;
    H.TITLE(1).assign(60, ' ');
    H.TITLE(2).assign(60, ' ');
    for (int count = 1; card_is("TITLE"); ++count) {
        LINBUF.ICOL = 7;
        std::string rest;
        IPOPLN(rest, nchar);
        if (count <= 2) {
            H.TITLE(count).assign(60, ' ');
            H.TITLE(count).replace(0, std::min<std::size_t>(rest.size(), 60), rest, 0, 60);
            H.NTITLE = count;
        } else {
            // A title beyond the second is left out of the report; the run goes on.
            static const rt::Format F("(I2,'TH TITLE CARD IGNORED')");
            write_reader_box(rdhead::ILSIZE_WARNING, rt::format1(F, {count}));
        }
        if (IGETLN() == 6) return 6;
    }

    // 4. START, required: a decimal year or a date. Another line is dropped.
    if (!take_card("START")) {
        st.error("REQUIRED CARD \"START\" NOT FOUND");
    } else {
        double x = 0.0;
        const int rc = IPOPFL(x);
        if (rc == 0) {
            // A decimal year: 19yy below 100, else the year as written.
            H.START = x;
            std::string date;
            const bool in_calendar = (x >= 0.0 && x < 100.0) || (x >= 1900.0 && x < 10000.0);
            if (in_calendar) DAYDAT(x * 365.0, date);
            if (in_calendar && date_fault(date).empty())
                SETSTR(date);
            else
                st.error(cat("\"START\" PARAMETER DATE ", token_text(), START_OUTSIDE));
        } else if (rc == 4) {
            st.error("\"START\" PARAMETER DATE NOT FOUND");
        } else {
            const std::string token(token_text());
            int ierr = 0;
            double decyr = 0.0;
            CVDATE(ierr, token, decyr);
            const std::string_view fault = date_fault(token);
            if (ierr == 0) {
                H.START = decyr;
                SETSTR(token);
            } else if (fault != NOT_A_DATE) {
                st.error(cat("\"START\" PARAMETER DATE ", token, cat(": ", fault, "")));
            } else {
                st.warning(cat("\"START\" PARAMETER DATE ", token, ""), " NOT RECOGNIZED");
            }
        }
    }
    if (IGETLN() == 6) return 6;

    // 5. UNITS.
    H.UTYPE = 1;
    if (take_card("UNITS")) {
        if (IPOPST(word, nchar) != 0)
            st.error("\"UNITS\" PARAMETER UTYPE NOT FOUND");
        else if ((k = ICHLST(word, UNIT_SETS)) == 0)
            st.error(cat("\"UNITS\" PARAMETER: ", word, " NOT KNOWN"));
        else
            H.UTYPE = k;
        if (IGETLN() == 6) return 6;
    }

    // 6. EQNSOLVER: the solver word, then P1, P2, ... into EQSPAR. Values after P5 are read
    // for their form and dropped.
    H.EQSTYPE = 0;
    if (take_card("EQNSOLVER")) {
        if (IPOPST(word, nchar) != 0) {
            st.error("\"EQNSOLVER\" PARAMETER EQSTYPE NOT FOUND");
        } else if ((k = ICHLST(word, SOLVERS)) == 0) {
            st.error(cat("\"EQNSOLVER\" PARAMETER: ", word, " NOT KNOWN"));
        } else {
            H.EQSTYPE = k;
            for (int p = 1;; ++p) {
                double v = 0.0;
                const int rc = IPOPFL(v);
                if (rc == 4) break;
                if (rc == 2) {
                    static const rt::Format F("('\"EQNSOLVER\" PARAMETER P',I1,' CANNOT BE GOTTEN FROM ')");
                    st.warning(rt::format1(F, {p}), token_text());
                    break;
                }
                if (p <= 5) H.EQSPAR(p) = v;
                if (p == 1 && k == CGL && v > CGL_MAX_ITERATIONS) {
                    // A solve that may not end within any time a run can take.
                    static const rt::Format F1("('\"EQNSOLVER\" PARAMETER P1, THE ITERATION LIMIT,',E13.5)");
                    static const rt::Format F2("('IS ABOVE THE LARGEST ACCEPTED,',I7)");
                    st.error(rt::format1(F1, {v}), rt::format1(F2, {CGL_MAX_ITERATIONS}));
                }
            }
        }
        if (IGETLN() == 6) return 6;
    }

    // 7. RESTART RECNUM [IFLAG].
    H.ITIME = -1;
    if (take_card("RESTART")) {
        int v = 0;
        const int rc = IPOPIN(v);
        if (rc == 4) {
            st.error("\"RESTART\" PARAMETER RECNUM NOT FOUND");
        } else if (rc == 2) {
            st.warning("\"RESTART\" PARAMETER RECNUM CANNOT BE GOTTEN FROM ", token_text());
        } else {
            H.ITIME = v;
            H.IFLAG = 1;
            const int rc2 = IPOPIN(v);
            if (rc2 == 2)
                st.warning("\"RESTART\" PARAMETER IFLAG CANNOT BE GOTTEN FROM ", token_text());
            else if (rc2 == 0)
                H.IFLAG = v;
        }
        if (IGETLN() == 6) return 6;
    }

    // 8. FORMULATION: up to three words, each a phase set, a scheme or a fluid distribution.
    H.ISCHEM = 2;
    H.ICOMPS = 1;
    H.IFDIST = -99999;
    LINBUF.IFDCPY = 0;
    H.NPOINT = 7;
    if (take_card("FORMULATION")) {
        for (int n = 1; n <= 3 && IPOPST(word, nchar) == 0; ++n) {
            if ((k = ICHLST(word, PHASE_SETS)) != 0) {
                H.ICOMPS = k;
            } else if ((k = ICHLST(word, SCHEMES)) != 0) {
                H.ISCHEM = k;
            } else if ((k = ICHLST(word, FLUID_DISTRIBUTIONS)) != 0) {
                if (k <= 3) {  // OLDMETHOD changes nothing
                    H.IFDIST = k - 1;
                    LINBUF.IFDCPY = k - 1;
                }
            } else {
                st.error(cat("\"FORMULATION\" PARAMETER: ", word, " NOT KNOWN"));
            }
        }
        if (IGETLN() == 6) return 6;
    }

    // 9. MAXIMUMS (read for their form only).
    H.MAXWELLS = 20;
    H.MAXMODELCOMPL = 100;
    H.MAXWELLCOMPL = 5;
    H.MAXSEP = 10;
    H.MAXSTAGE = 5;
    if (take_card("MAXIMUMS")) {
        int* const receivers[] = {&H.MAXWELLS, &H.MAXMODELCOMPL, &H.MAXWELLCOMPL, &H.MAXSEP,
                                  &H.MAXSTAGE};
        pop_integers(receivers, MAXIMUMS_TEXT, 5, st);
        if (IGETLN() == 6) return 6;
    }

    // 10. NREGIONS NKR NMBR NEQUIL NPVT.
    H.NKR = 1;
    H.NMBR = 0;
    H.NEQUIL = 1;
    H.NPVT = 1;
    if (take_card("NREGIONS")) {
        int* const receivers[] = {&H.NKR, &H.NMBR, &H.NEQUIL, &H.NPVT};
        pop_integers(receivers, NREGIONS_TEXT, 4, st);
        if (IGETLN() == 6) return 6;
    }

    // 11. WELLPSEUDO: accepted, nothing read.
    H.IWPSEU = 0;
    if (card_is("WELLPSEUDO")) {
        H.IWPSEU = 1;
        if (IGETLN() == 6) return 6;
    }

    // 12. PSEUDOKR, followed by two blanks in columns 9 and 10.
    H.IPSEUD = 0;
    if (card_is("PSEUDOKR  ")) {
        H.IPSEUD = 1;
        if (IGETLN() == 6) return 6;
    }

    // 13. NCOMPONENTS (read for its form only).
    H.NCOMP = 1;
    if (take_card("NCOMPONENTS")) {
        int v = 0;
        const int rc = IPOPIN(v);
        if (rc == 4)
            st.error("\"NCOMPONENTS\" PARAMETER NCOMP NOT FOUND");
        else if (rc == 2)
            st.warning("\"NCOMPONENTS\" PARAMETER NCOMP CANNOT BE GOTTEN FROM ", token_text());
        else
            H.NCOMP = v;
        if (IGETLN() == 6) return 6;
    }

    // 14. MODELSIZE NX NY NZ, required; a fault here ends the reader.
    if (!take_card("MODELSIZE")) {
        st.error("REQUIRED CARD \"MODELSIZE\" NOT FOUND");
        return 2;
    }
    int* const sizes[] = {&H.NX, &H.NY, &H.NZ};
    for (int i = 1; i <= 3; ++i) {
        int v = 0;
        const int rc = IPOPIN(v);
        if (rc == 4) return 2;
        if (rc == 2) {
            static const rt::Format F("('\"MODELSIZE\" PARAMETER N',I1,' CANNOT BE GOTTEN FROM ')");
            st.warning(rt::format1(F, {i}), token_text());
            return 2;
        }
        *sizes[i - 1] = v;
    }
    if (IGETLN() == 6) return 6;

    // 15. PROGPARMS: its integers have no effect. Without it, the line goes back to the deck.
    if (take_card("PROGPARMS")) {
        int v = 0;
        while (IPOPIN(v) != 4) {
        }
        return st.code;
    }
    rt::write_free(LINBUF.IUMSG, {" PROGPARMS DOES NOT EXITS"});
    give_line_back();
    rt::write_free(LINBUF.IUMSG, {" XXXXX"});
    return st.code;
}

std::string_view unit_set_name(int UTYPE) {
    return UTYPE >= 1 && UTYPE <= 4 ? UNIT_SETS[UTYPE - 1] : std::string_view();
}
