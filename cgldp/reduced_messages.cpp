// The stop messages of the reduced-system set-up. They point to the MAXIWK and MAXRWK values of a
// MAXSOLV keyword that the deck language does not have: the set-up plans both workspaces.
#include "cgldp/reduced_messages.hpp"

#include <string>

#include "cgldp/cgldp.hpp"
#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "runtime/units.hpp"

namespace cgldp {

namespace {

// Non-empty text gets a leading blank; empty text is written as an empty record.
void line(const std::string& text) { rt::write_record(IUCGM, text.empty() ? text : " " + text); }

void blank() { line(""); }

// 120 copies of c after the leading blank that line adds.
void rule(char c) { line(std::string(120, c)); }

// The notice that comes first: the integer workspace's (F1, F3, F6) or the real workspace's.
void notice(bool integer) {
    // The kind word is put into four lines of the notice, and the parameter name is chosen to
    // match it.
    const char* kind = integer ? "INTEGER" : "REAL";
    blank();
    rule('*');
    line(std::string("SIZE OF CGL ") + kind + " WORKSPACE IS TOO SMALL.");
    line(integer ? "PLEASE INCREASE THE MAXIWK PARAMETER VALUE"
                 : "PLEASE INCREASE THE MAXRWK PARAMETER VALUE");
    line("ON THE MAXSOLV KEYWORD.");
    blank();
    line(std::string("THE DEFAULT AMOUNT OF ") + kind + " WORKSPACE REQUIRED IS");
    line("ESTIMATED INTERNALLY, WHICH IS SUFFICIENT FOR MOST");
    line(std::string("CASES. FOR RARE CASES, ") + kind + " WORKSPACE REQUIREMENT");
    line("MAY EXCEED THE DEFAULT AMOUNT AND A SUFFICIENT AMOUNT");
    line("MUST BE SPECIFIED ON THE MAXSOLV KEYWORD.");
    blank();
    line("THE DEFAULT WORKSPACE ESTIMATE FOR CGL IS PRINTED OUT");
    line("AFTER THE INITIAIZATION OUTPUT IN PELDAN .PRNT FILE.");
    blank();
    line("THE DEFAULT ESTIMATION FORMULA IS GIVEN BELOW");
    rule('*');
    blank();
    blank();
}

// The two lines that estimate JADIMR: the integer messages' variants (I0, I1) and the real
// messages' (R0, R1) differ in their blanks. `lead` replaces "JADIMR IS ESTIMATED AS ".
void estimate(bool integer, int level, const std::string& lead) {
    // Rows are picked by v (0 for integer, 1 for real) and columns by level. The entries differ
    // only in leading and trailing blanks.
    static const char* const first[2][2] = {
        {"    9*NLOWER*IUNKN,  5 PT;", "    13*NLOWER*IUNKN,  5 PT;"},   // I0, I1
        {"    9*NLOWER*IUNKN,  5 PT;", "   13*NLOWER*IUNKN,  5 PT;"}};   // R0, R1
    static const char* const second[2][2] = {
        {"   17*NLOWER*IUNKN,  9 PT", "    27*NLOWER*IUNKN,  9 PT"},
        {"   17*NLOWER*IUNKN,  9 PT ", "   27*NLOWER*IUNKN,  9 PT "}};
    const int v = integer ? 0 : 1;
    // Integer, level 0, with the standard lead gives "JADIMR IS ESTIMATED AS 19*NLOWER*IUNKN,  7
    // PT;    9*NLOWER*IUNKN,  5 PT;".
    line(lead + (level == 0 ? "19" : "40") + "*NLOWER*IUNKN,  7 PT;" + first[v][level]);
    // 23 blanks is the length of "JADIMR IS ESTIMATED AS ", so the second line lines up under the
    // first figure.
    line(std::string(23, ' ') + (level == 0 ? "25" : "50") + "*NLOWER*IUNKN, 11 PT;" +
         second[v][level]);
}

const char* const ESTIMATED = "JADIMR IS ESTIMATED AS ";

// The notice, then the dollar-framed part up to the workspace's length.
void short_head(bool integer, std::int64_t length) {
    // The integer and real heads differ only in the workspace named.
    static const rt::Format INTEGER("(1X,'SIZE OF CGL INTEGER WORKSPACE,',I10,', IS TOO SMALL.')");
    static const rt::Format REAL("(1X,'SIZE OF CGL REAL WORKSPACE,',I10,', IS TOO SMALL.')");
    notice(integer);
    blank();
    blank();
    rule('$');
    blank();
    rt::write(IUCGM, integer ? INTEGER : REAL, {length});
    // The stop record gets the same format and length that were just printed.
    note_cgl_stop(integer ? INTEGER : REAL, {length});
}

// The head of the level's estimate.
void level_head(int level) {
    blank();
    line(std::string("THE DIMENSION NEEDED FOR REDUCED, LEVEL ") + (level == 0 ? "0" : "1") +
         " IS ESTIMATED BY: ");
    blank();
}

// The reminder that the real workspace must be the larger one.
void real_above_integer() {
    line("ADDITIONALLY, CHECK THAT THE DIMENSION OF CGL REAL");
    line("WORKSPACE IS GREATER THAN THE CGL INTEGER WORKSPACE ");
    blank();
}

// The routine that stopped, the closing rule, and the stop.
[[noreturn]] void stopped_in(const char* routine) {
    // Every path through here ends the run with status 1 after the closing dollar rule.
    line(std::string("RUN STOPPED IN CGL REDUCED SYSTEM ROUTINE ") + routine + " ");
    blank();
    rule('$');
    blank();
    blank();
    rt::stop(1);
}

}  // namespace

// PNTRDU calls this when the integer workspace is below 3*NEQ+NNODE+2*NDATAP, before any ordering
// is built.
void reduced_integer_short(std::int64_t length, int NEQ, int NDATAP, int NWELLS, int IUNKN,
                           int level) {
    static const rt::Format COUNTS("(1X,'NEQ,NDATAP,NWELLS,IUNKN = ',4I6)");
    short_head(true, length);
    level_head(level);
    // The formula is printed as text and not worked out. The counts line below gives the values it
    // depends on.
    line("2*NLOWER + JADIMR + 3*NEQ +NDATAP + NWELLS + 1");
    blank();
    line("NLOWER IS ABOUT .5*NEQ, 5- OR 7-POINT OPTION; .75*NEQ, 9- OR 11-POINT OPTION; ");
    blank();
    rt::write(IUCGM, COUNTS, {NEQ, NDATAP, NWELLS, IUNKN});
    blank();
    // Only the estimate for the requested level is shown.
    estimate(true, level, ESTIMATED);
    blank();
    real_above_integer();
    stopped_in("PNTRDU");
}

// Used both for the level-0 column list (NLOWER words) and for the level-1 arrays that PNTRDU
// places in the real workspace.
void reduced_real_short(std::int64_t length, int NEQ, int NLOWER, int IUNKN, int level) {
    static const rt::Format COUNTS(
        "(1X,'NEQ,NLOWER,IUNKN = ',3I6,'     NORTH IS A USER OPTION.')");
    short_head(false, length);
    level_head(level);
    line("(7 + 2*NORTH)* NLOWER + 2*JADIMR + NEQ + 2*NORTH.");
    blank();
    rt::write(IUCGM, COUNTS, {NEQ, NLOWER, IUNKN});
    blank();
    estimate(false, level, ESTIMATED);
    blank();
    // This closing remark takes the place of the integer message's reminder about the two
    // workspaces' sizes.
    line("AUXILIARY IO REDUCES BY JADIMR THE DIMENSION NEEDED");
    blank();
    stopped_in("PNTRDU");
}

// Unlike the other stops, this one prints the estimates for both levels, because SETJAR builds the
// level-0 pattern in either case.
void reduced_pattern_room(int NLOWER, int NEQ, int row, std::int64_t count, std::int64_t room) {
    static const rt::Format SIZES("(1X,'NLOWER, NEQ = ',2I7)");
    static const rt::Format REACHED(
        "(1X,'ON EQUATION',I6,' OF',I7,' JADIMR HAS REACHED A SIZE OF',I7)");
    static const rt::Format ROOM("(1X,'PORTION OF INTEGER WORKSPACE AVAILABLE = ',I7)");
    notice(true);
    blank();
    rule('$');
    line("SIZE OF CGL INTEGER WORKSPACE IS TOO SMALL.");
    // The stop reason is noted as plain text because this head uses no format.
    rt::note_stop_reason(IUCGM, "SIZE OF CGL INTEGER WORKSPACE IS TOO SMALL.");
    line("THE DIMENSION NEEDED IS ESTIMATED BY: ");
    blank();
    line("2*NLOWER + 3*NEQ + NDATAP + NWELLS + JADIMR");
    blank();
    rt::write(IUCGM, SIZES, {NLOWER, NEQ});
    blank();
    // The values are the reduced row reached, NLOWER and the pattern count at that row. The
    // format's labels name the first two as equation numbers.
    rt::write(IUCGM, REACHED, {row, NLOWER, count});
    blank();
    rt::write(IUCGM, ROOM, {room});
    blank();
    line("REDUCED SYSTEM, LEVEL 0 JADIMR IS ESTIMATED AS:");
    blank();
    // A lead of 23 blanks keeps both estimate lines indented like their second line.
    estimate(true, 0, std::string(23, ' '));
    blank();
    line("REDUCED SYSTEM, LEVEL 1 JADIMR IS ESTIMATED AS:");
    blank();
    estimate(true, 1, std::string(23, ' '));
    blank();
    real_above_integer();
    stopped_in("SETJAR");
}

// Shorter than the others, with no notice or rule: one format line, the stop record and the
// routine name.
void reduced_fill_room(std::int64_t length, int row, int NLOWER) {
    static const rt::Format F(
        "(1X,'##FATAL ERROR##,DIMENSION OF CGL REAL WORKSPACE - ',I8,"
        "'  - WAS EXCEEDED ON EQUATION',I6,' OF',I6)");
    rt::write(IUCGM, F, {length, row, NLOWER});
    note_cgl_stop(F, {length, row, NLOWER});
    blank();
    line("RUN STOPPED IN CGL REDUCED SYSTEM ROUTINE PNTRDU ");
    rt::stop(1);
}

// need is the caller's G+2*NLOWER plus the level-1 column count, so no estimate is printed, only
// the exact size.
void reduced_integer_need(std::int64_t length, std::int64_t need) {
    static const rt::Format NEED("(1X,'INCREASE TO ',I10)");
    short_head(true, length);
    rt::write(IUCGM, NEED, {need});
    blank();
    line("ADDITIONALLY, CHECK THAT THE DIMENSION OF REAL");
    line("WORKSPACE IS GREATER THAN THE INTEGER WORKSPACE");
    blank();
    line("RUN STOPPED IN CGL REDUCED SYSTEM ROUTINE PNTRDU");
    blank();
    blank();
    rt::stop(1);
}

}  // namespace cgldp
