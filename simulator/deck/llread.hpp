// The card reader and tokenizer of "KOVRA.deck": every deck-section reader is built on these.
//
// How a section reader works with them:
//   - IGETLN() reads the next line into LINBUF.LINE (columns 1..80, blank-padded; lines with "*"
//     in column 1 are skipped and never echoed) and echoes it to CASE.DBG as one blank plus all
//     80 columns, unless ECHOFL.NOECHI is set or the line was given back before. It returns 0,
//     or 6 at the end of the deck. LINBUF.ICOL is 1 afterwards. Columns past 80 are never
//     stored: on a card line, a value cut at column 80 stops the run with an ERROR box, text
//     that begins after column 80 draws a WARNING box; a NUL byte anywhere stops the run.
//   - A card is recognised by its keyword in columns 1..n, letter for letter (case-sensitive;
//     a longer word that starts with the keyword matches too): card_is("MODELSIZE"). Then the
//     reader sets LINBUF.ICOL = n + 1 (take_card does both) and pops the card's values in order.
//   - The poppers return 0 (done), 2 (a token is there but is not a valid number; the value is
//     unchanged), 4 (no token left on the line; the value is unchanged). LINBUF.TOKEN and
//     LINBUF.LTOKEN hold the last token for the reader's messages: token_text() gives
//     TOKEN(1:LTOKEN). A "#" token reads as -99999 (IPOPIN) or -99999.0 (IPOPFL) with status 0.
//   - A reader that meets a line that is not its own gives it back with give_line_back()
//     (IECHO := 0 and the deck goes back one record) and returns; the next reader's IGETLN reads
//     the same line again without echoing it a second time.
// Separators are blank, tab and NUL (computer type 3; COMTYP chooses them).
#pragma once
#include <span>
#include <string>
#include <string_view>

// The deck's file in the working directory, and the stop text when it is not there.
inline constexpr std::string_view DECK_FILE = "KOVRA.deck";
inline constexpr std::string_view DECK_NOT_FOUND =
    "KOVRA_RUN: \"KOVRA.deck\" was not found in the working directory";
inline constexpr std::string_view DECK_NOT_REGULAR =
    "KOVRA_RUN: \"KOVRA.deck\" is not a regular file (a folder, a device or a pipe): a deck is a text file";

// Opens "KOVRA.deck" on unit IUNIT, sets the reader state, writes the "1" at the top of the deck
// echo on unit IOUT, and returns the computer type in ICOMP. Returns 0. A deck that is missing,
// is not a regular file or cannot be opened stops the run (status 1); the deck is never created.
int ILINIT(int IUNIT, int IOUT, int LINELEN, int& ICOMP);

// Reads the next non-comment line into LINBUF.LINE: 0, or 6 at the end of the deck. A read error
// stops the run through IRSERR.
int IGETLN();

// Pops the next token of the line: STRING receives exactly the token, NCHAR its length; 0 or 4.
// A token longer than LENSTR stops the run with "DATA OVERUN IN IPOPST".
int IPOPST(std::string& STRING, int& NCHAR, int LENSTR = 134);
// Copies the rest of the line, from ICOL to LINLEN, verbatim into STRING; 0, or 4 when ICOL is
// past LINLEN. Only the TITLE card uses it.
int IPOPLN(std::string& STRING, int& NCHAR, int LENSTR = 134);
// Pops the next token as a 32-bit integer (signed digits only); 0, 2 or 4.
int IPOPIN(int& IVAL);
// Pops the next token as a double, read like a formatted F field of the token's width with no
// implied decimals: "2.5-3" is 0.0025, "1.5D3" and "1.5E3" are 1500, "1.5e3" is not a number,
// nor is a number beyond the double range ("1E309"); 0, 2 or 4.
int IPOPFL(double& RVAL);

// Index (1-based) of the first entry of LIST equal to STRING, both compared as if blank-padded
// to the longer length (so "SI" matches "SI     "); 0 when none. Case-sensitive.
int ICHLST(std::string_view STRING, std::span<const std::string_view> LIST);
// Turns a to z into A to Z in place.
void UPCASE(std::string& STRING);
// Sets LINBUF.ICOMPT from the machine's representation of "AAAA" (3 on this machine).
void COMTYP();
// Closes the deck unless LINBUF.DKNAME is all blanks (then returns 1 and does nothing).
int ICLSRD();

// ---- helpers of the section readers ---------------------------------------------------------
// True when c ends a token (by LINBUF.ICOMPT).
bool is_separator(char c);
// True when LINE(1:n) is the keyword (n = its length).
bool card_is(std::string_view keyword);
// card_is, and on a match ICOL := n + 1, ready for the card's values.
bool take_card(std::string_view keyword);
// TOKEN(1:LTOKEN), the last token popped, for the readers' messages.
std::string_view token_text();
// Gives the current line back to the deck: IECHO := 0 and one record back.
void give_line_back();
// The physical line number (comment lines counted) of the deck line last read, 0 before the
// first; ILINIT resets it. Every line read is also noted for the terminal summary.
int deck_line_number();
// A deck line for a message: "LINE 47 OF KOVRA.deck".
std::string deck_line_words(int number);
void reset_deck_line();
// A signed decimal integer filling the whole field, as a formatted I field of the field's width
// reads it: optional sign, at least one digit, nothing else, within 32 bits. False when it does
// not read (value unchanged).
bool read_integer_field(std::string_view field, int& value);
