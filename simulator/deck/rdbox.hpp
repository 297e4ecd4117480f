// Reader statuses and the message boxes of the deck readers.
//
// RDCODE, the status of a section reader: 0 read without a counted error box, 2 at least one
// counted error box was written (the reader still read to the end of its section), 6 the deck
// ended (returned at once, over an earlier 2). The caller stores it in INPSTA.IRDST and calls
// CLENUP(stage) when it is not 0.
//
// A box goes to LINBUF.IUMSG (CASE.DBG) only: every line after one blank; the head line, one or
// two message lines written in full, and a last line of 52 "=". Heads live in `rdhead` below, the
// one place of the table (the heads differ in length from reader to reader).
#pragma once
#include <string_view>

namespace rdhead {
inline constexpr std::string_view IGETLN_ERROR = "====== ERROR: IN INPUT DECK READER: IGETLN =========";
inline constexpr std::string_view IGETLN_WARNING = "====== WARNING: IN INPUT DECK READER: IGETLN =======";
inline constexpr std::string_view ILSIZE_ERROR = "====== ERROR: IN INPUT DECK READER: ILSIZE =========";
inline constexpr std::string_view ILSIZE_WARNING = "====== WARNING: IN INPUT DECK READER: ILSIZE =======";
inline constexpr std::string_view ILSKIP_ERROR = "====== ERROR: IN INPUT DECK READER: ILSKIP=========";
inline constexpr std::string_view ILPRNT_ERROR = "====== ERROR: IN INPUT DECK READER: ILPRNT =========";
inline constexpr std::string_view ILFLUB_ERROR = "====== ERROR: IN INPUT DECK READER: ILFLUB =========";
inline constexpr std::string_view ILFLUB_WARNING = "====== WARNING: IN INPUT DECK READER: ILFLUB =======";
inline constexpr std::string_view ILKR_ERROR = "====== ERROR: IN INPUT DECK READER: ILKR =========";
inline constexpr std::string_view ILKR_WARNING = "====== WARNING: IN INPUT DECK READER: ILKR =======";
inline constexpr std::string_view ILEQUI_ERROR = "====== ERROR: IN INPUT DECK READER: ILEQUI =========";
inline constexpr std::string_view ILEQUI_WARNING = "====== WARNING: IN INPUT DECK READER: ILEQUI =======";
inline constexpr std::string_view ILWARR_ERROR = "====== ERROR: IN INPUT DECK READER: ILWARR =========";
inline constexpr std::string_view ILWARR_WARNING = "===== WARNING: IN INPUT DECK READER: ILWARR ========";
inline constexpr std::string_view ILGARR_ERROR = "====== ERROR: IN INPUT DECK READER: ILGARR =========";
inline constexpr std::string_view ILGARR_NOTE = "====== NOTE: IN INPUT DECK READER: ILGARR =========";
inline constexpr std::string_view ILGRAD_ERROR = "====== ERROR: IN INPUT DECK READER: ILGRAD =========";
inline constexpr std::string_view ILRCR_WARNING = "====== WARNING: IN INPUT DECK READER: ILRCR =======";    // 51
inline constexpr std::string_view ILRCR_WARNING52 = "====== WARNING: IN INPUT DECK READER: ILRCR ========";  // 52
inline constexpr std::string_view ILRCR_ERROR = "====== ERROR READING RECURRENT DATA ===============";
}  // namespace rdhead

// Writes a deck-reader box with one or two message lines to LINBUF.IUMSG.
void write_reader_box(std::string_view head, std::string_view line1);
void write_reader_box(std::string_view head, std::string_view line1, std::string_view line2);

// Writes one blank and 51 "=", one blank and MSG, one blank and 51 "=" to IOUT, then stops the
// run with "STOP ON ERROR" on standard error (status 1). Its caller is the line reader.
[[noreturn]] void IRSERR(int IOUT, std::string_view MSG);
// The same three lines, then returns.
void IRWARN(int IOUT, std::string_view MSG);
