// Global blocks of the deck reader: the card reader's state LINBUF, the echo switches ECHOFL, the
// calendar reference DATREF and the grid section's shared keys GRDKEY. Block convention as in
// simulator/state/run_control.hpp. None of them is saved on restart.
#pragma once
#include <string>

namespace block {

// The card reader's state. The section readers read LINE, ICOL, TOKEN and LTOKEN directly
// (always with 1-based columns: column c of LINE is LINE[c - 1]).
struct LINBUF {
    int IFDCPY;          // fluid distribution of the FORMULATION card (0 when not given)
    int ICOMPT;          // computer type from COMTYP: 1 CRAY, 2 IBM, 3 VAX, 4 other
    std::string SIMTYP;  // text*6: simulator word of the SIMULATOR card, blank-padded
    int IECHO;           // one-shot echo switch: the next line is echoed only when 1
    int IUIN;            // deck unit (5)
    int ICOL;            // current column of LINE; after a token, the separator that ended it
    int LINLEN;          // columns read per line (80, never more than 134)
    int LTOKEN;          // length of the last token popped
    int IUMSG;           // echo and message unit (99, CASE.DBG)
    int IDKOPN;          // 1 while the deck is open
    std::string DKNAME;  // text*80: deck-name buffer (nothing fills it)
    std::string LINE;    // text*134: the current line, blank beyond LINLEN
    std::string TOKEN;   // text*134: the last token popped (or rest of line), blank-padded
    std::string BLANKS;  // text*134 of blanks
};

// The two echo switches. TRUE = the deck lines are not echoed to CASE.DBG now.
struct ECHOFL {
    bool NOECHI;  // static sections (NOECHO INPUT); the recurrent reader sets it to NOECHR
    bool NOECHR;  // NOECHO RECURRENT was given
};

// The calendar reference, set only by SETSTR.
struct DATREF {
    int IYSTRT;  // calendar year of the start
    int IDSTRT;  // day of the year of the start (1 = 1 January; 0 = 31 December of the year before)
};

}  // namespace block

extern block::LINBUF LINBUF;
extern block::ECHOFL ECHOFL;
extern block::DATREF DATREF;

namespace block {

// Shared by ILWARR and ILGARR; zero at load.
struct GRDKEY {
    int LASTKY;   // key of the name card accepted by the last ILWARR call, before DX/DY/DZ become
                  // 1, 2, 4 (so 24..26 for a list card); 0 at the start of every call
    int CURKEY;   // key last returned in KEY (after that replacement), 0 when the section ended;
                  // not changed by a call that ends at end of file
    bool NEGTRN;  // true once a NEGTRANS card was met; never reset
};

}  // namespace block

extern block::GRDKEY GRDKEY;
