// Units: numbered files as the programs know them.
//
// A unit is opened by name for text records (CR LF after each record) or for record-framed
// binary records. A unit used without being opened is connected on first use to the file named
// by the environment variable "FORT<n>", or, when it is unset, to standard error (unit 0),
// standard input (5), standard output (6) or the file "fort.<n>" in the working directory.
// Writing to such a unit creates (or empties) its file; reading from it when the file is missing
// reads as an empty file (the end at once) and creates nothing.
//
// Output is buffered and goes to the file when a unit is flushed or closed, at rt::stop and at
// exit; unit 0 (standard error) and terminals get every record at once. Writing after reading
// cuts the file off at the position (a sequential write ends the file). A failed write stops
// the program with a message naming the file and status 1, and so does one found when the file
// is closed. A unit whose open failed is never connected to a default file in its place: using
// it before it is opened again stops the program the same way.
//
// An output file (every open but Position::Read, and a unit used for writing without being
// opened) must be a regular file or a character device such as /dev/null: a name taken by a
// folder, a FIFO, a socket or a block device fails to open, at once and without a byte written
// (a FIFO nobody reads would hold the program for ever once full, or swallow what it was given).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Form { Text, Record };
enum class Position {
    Start,   // the file is emptied (created when missing); reading and writing from its start
    Append,  // created when missing, positioned at its end
    Read     // an existing file, positioned at its start (open fails when it is missing)
};

// Opens `path` on `unit`, closing what the unit held. Returns 0, or the C errno of the failure,
// or one of the codes below for an output file's name taken by what is no regular file (a
// folder gives EISDIR).
int open(int unit, const std::string& path, Form form, Position pos = Position::Start);
inline constexpr int IS_A_FIFO = 0x10001;
inline constexpr int IS_A_SOCKET = 0x10002;
inline constexpr int IS_A_BLOCK_DEVICE = 0x10003;
// The reason of a failed open() in words: the system's for an errno ("Is a directory"),
// "Is a FIFO (named pipe), not a regular file" and the like for the codes above.
std::string open_failure(int code);
// open(), and on a failure a stop with status 1 and "<program>: cannot open <path>: <reason>"
// on standard error (the reason is noted for the stop hook as well).
void open_or_stop(std::string_view program, int unit, const std::string& path, Form form,
                  Position pos = Position::Start);
// Whether an output file could be opened at `path` now, as open() with Position::Start would
// open it, judged without creating, emptying or changing anything: 0, or the code open() would
// return (a missing name, or a link to nothing, by the folder its file would be made in). For a
// file written only at the end of a run, whose name is checked with the others at the start.
int output_refusal(const std::string& path);
// output_refusal(), and on a refusal the stop of open_or_stop.
void check_output_or_stop(std::string_view program, const std::string& path);
// The file of the open `unit` (a regular file only) is removed when a write fails from now on,
// to this unit or any other, open or closed, before the program stops: a file that a reader
// would take for whole, such as an export, is left only by a program whose every write went
// through (it may be written before the last files are closed).
void discard_on_failure(int unit);
bool is_open(int unit);
// The file an unopened unit is connected to: $FORT<n> if set, else "fort.<n>"
// (units 0, 5, 6 fall back to the standard streams; this returns "" for them).
std::string default_name(int unit);
void close(int unit);
void flush(int unit);
void flush_all();
void close_all();

// ---- Text records --------------------------------------------------------------------------
// Writes `text` exactly, followed by CR LF.
void write_record(int unit, std::string_view text);
// Reads one record: up to LF, a CR before it dropped. A record holding only Ctrl-Z is the end
// of the file. Returns 0 for a record, 1 at the end of the file, 2 on a read error.
int read_record(int unit, std::string& text);
// What read_head passed over of a record, and where it stopped.
struct RecordTail {
    std::size_t length = 0;      // characters in the record (a CR before its LF not counted)
    std::size_t text_after = 0;  // column (1-based) of the first character past the kept ones
                                 // that is not a blank, tab or CR; 0 when there is none
    std::size_t nul_column = 0;  // column of a NUL byte (status 3), else 0
};
// Reads one record as read_record does but keeps only its first `keep` characters (keep >= 1)
// in `text`: the rest is passed over without being stored, so a record of any length reads in
// bounded memory (on a file read by offset; a stream keeps the record for backspace). Returns
// 0, 1 at the end of the file, 2 on a read error, or 3 at the first NUL byte of the record: the
// unit then stands past that byte, inside the record.
int read_head(int unit, std::string& text, std::size_t keep, RecordTail& tail);
// Goes back one record (the next read returns the record last read, or written, again). Cheap
// right after a read or write; further steps back search the file (text or framed records).
// After the end of the file was met, it goes back before the end only.
void backspace(int unit);
void rewind(int unit);

// Pads (or leaves) `text` to at least `width` characters with blanks: short records read
// as if padded for column reads.
std::string padded(std::string_view text, std::size_t width);
// `text` without its leading and trailing blanks (a unit label, a right-aligned field).
std::string trimmed(std::string_view text);

// ---- Record-framed files --------------------------------------------------------------------
// Writes one record: 4-byte little-endian length, the bytes, the length again. A record of more
// than 2,147,483,647 bytes is written as pieces whose leading length is negated when another
// piece follows and whose trailing length is negated on every piece after the first.
void write_frame(int unit, const void* data, std::size_t len);
// Reads one whole record (joining pieces). Returns 0, 1 at the end of the file, 2 when the
// framing is broken.
int read_frame(int unit, std::vector<unsigned char>& data);

// Builds one record item by item, in memory form, without padding.
class RecordOut {
public:
    RecordOut& i4(std::int32_t v);
    RecordOut& r8(double v);
    RecordOut& chars(std::string_view s, std::size_t len);  // blank-padded or cut to len
    RecordOut& bytes(const void* p, std::size_t len);
    template <class T>
    RecordOut& array(const T* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) item(p[i]);
        return *this;
    }
    void write(int unit) const { write_frame(unit, buf_.data(), buf_.size()); }
    const std::vector<unsigned char>& data() const { return buf_; }
    void clear() { buf_.clear(); }

private:
    RecordOut& item(std::int32_t v) { return i4(v); }
    RecordOut& item(double v) { return r8(v); }
    std::vector<unsigned char> buf_;
};

// Takes the items of one record back in order. A read past the end sets fail().
class RecordIn {
public:
    RecordIn() = default;
    explicit RecordIn(std::vector<unsigned char> data) : buf_(std::move(data)) {}
    int read(int unit) { pos_ = 0; fail_ = false; nonfinite_ = 0; return read_frame(unit, buf_); }
    std::int32_t i4();
    double r8();
    std::string chars(std::size_t len);
    void bytes(void* p, std::size_t len);
    template <class T>
    void array(T* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) item(p[i]);
    }
    bool fail() const { return fail_; }
    std::size_t remaining() const { return buf_.size() - pos_; }
    // Reals read so far that were infinite or not a number.
    std::size_t nonfinite() const { return nonfinite_; }

private:
    void item(std::int32_t& v) { v = i4(); }
    void item(double& v) { v = r8(); }
    std::vector<unsigned char> buf_;
    std::size_t pos_ = 0;
    bool fail_ = false;
    std::size_t nonfinite_ = 0;
};

}  // namespace rt
