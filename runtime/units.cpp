// The unit table: numbered files, buffered text and framed records, and the connection of
// units used without being opened.
#include "runtime/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "runtime/detail.hpp"
#include "runtime/stop.hpp"

namespace rt {
namespace {

constexpr std::size_t out_chunk = 1 << 16;  // output buffered before a write to the file
constexpr std::size_t in_chunk = 1 << 16;   // input read at a time
constexpr std::size_t direct = 1 << 20;     // larger pieces bypass the buffers

enum class Mode { Idle, Reading, Writing };

struct Unit {
    int number = 0;
    int fd = -1;
    bool own = true;       // the descriptor is closed with the unit (not a standard stream)
    bool seekable = true;  // read and written by offset; standard streams are sequential
    bool sync = false;     // every record goes out at once (standard error, terminals)
    bool failed = false;   // a write failed: the unit takes nothing more
    bool at_eof = false;   // the last read met the end of the file
    Form form = Form::Text;
    std::string path;
    Mode mode = Mode::Idle;
    std::int64_t pos = 0;         // offset of the next byte read or written
    std::int64_t last_start = -1; // start of the record just before pos, when known
    std::string wbuf;             // pending output, to go at offset wstart
    std::int64_t wstart = 0;
    std::vector<char> rbuf;       // input window: the file's bytes from offset roff on
    std::int64_t roff = 0;
    std::int64_t rec_start = 0;   // begin_text: where the record being written starts
};

std::map<int, std::unique_ptr<Unit>>& table() {
    static auto* t = new std::map<int, std::unique_ptr<Unit>>;  // outlives every exit path
    return *t;
}

Unit* last_used = nullptr;

// Units whose last open failed: the file each was to hold and the errno. Such a unit is not
// connected to its default file until it is opened again.
struct failed_open {
    std::string path;
    int err = 0;
};
std::map<int, failed_open>& failed_opens() {
    static auto* t = new std::map<int, failed_open>;
    return *t;
}

void register_exit() {
    static bool done = false;
    if (!done) {
        done = true;
        std::atexit([] { close_all(); });
    }
}

// The files of discard_on_failure.
std::vector<std::string>& discarded() {
    static auto* t = new std::vector<std::string>;
    return *t;
}

[[noreturn]] void fatal(const Unit& u, const char* what, int err) {
    // A file that stands only for a program whose every write went through. (Only a regular
    // file: a device, or a link and its target, stays.)
    for (const std::string& path : discarded()) {
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    char msg[512];
    std::snprintf(msg, sizeof msg, "KOVRA runtime error: cannot %s unit %d (%s): %s", what, u.number,
                  u.path.empty() ? "standard stream" : u.path.c_str(), open_failure(err).c_str());
    note_stop_reason(0, msg);
    stop(1, msg);
}

// What an output file's name is taken by, when it is no file a program may write: open() returns
// it in place of an errno.
int not_a_file(mode_t mode) {
    if (S_ISDIR(mode)) return EISDIR;
    if (S_ISFIFO(mode)) return IS_A_FIFO;
    if (S_ISSOCK(mode)) return IS_A_SOCKET;
    if (S_ISBLK(mode)) return IS_A_BLOCK_DEVICE;
    return 0;  // a regular file or a character device (/dev/null)
}

// Opens `path` for output with `flags`. A name taken by a FIFO, a socket, a block device or a
// folder is refused before a byte is written: the open never waits for a FIFO's reader
// (O_NONBLOCK), and what was opened is looked at on the descriptor itself, so that nothing can
// take its place in between. Returns the descriptor, or -1 with the reason in `err`.
int open_output(const std::string& path, int flags, int& err) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0) {
        err = errno;
        // A socket (or a FIFO opened for writing alone) cannot be opened at all: say what it is.
        struct stat st;
        if (err == ENXIO && ::stat(path.c_str(), &st) == 0 && not_a_file(st.st_mode) != 0)
            err = not_a_file(st.st_mode);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        err = errno;
        ::close(fd);
        return -1;
    }
    if (const int refused = not_a_file(st.st_mode); refused != 0) {
        ::close(fd);
        err = refused;
        return -1;
    }
    // Writes to a device wait as they would without the flag.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

bool write_all(Unit& u, const char* p, std::size_t n, std::int64_t off) {
    while (n > 0) {
        ssize_t k = u.seekable ? ::pwrite(u.fd, p, n, off) : ::write(u.fd, p, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += k;
        n -= static_cast<std::size_t>(k);
        off += k;
    }
    return true;
}

void flush_unit(Unit& u) {
    if (u.wbuf.empty() || u.failed) {
        u.wbuf.clear();
        return;
    }
    if (!write_all(u, u.wbuf.data(), u.wbuf.size(), u.wstart)) {
        int err = errno;
        u.failed = true;
        u.wbuf.clear();
        fatal(u, "write", err);
    }
    u.wstart += static_cast<std::int64_t>(u.wbuf.size());
    u.wbuf.clear();
}

void close_unit(Unit& u) {
    flush_unit(u);
    const int fd = u.fd;
    u.fd = -1;
    // Some file systems report a failed write only when the file is closed.
    if (u.own && fd >= 0 && ::close(fd) != 0 && errno != EINTR && !u.failed) {
        u.failed = true;
        fatal(u, "write", errno);
    }
}

Unit& add(int unit, int fd, bool own, const std::string& path, Form form) {
    register_exit();
    auto& t = table();
    auto it = t.find(unit);
    if (it != t.end()) {
        close_unit(*it->second);
        t.erase(it);
    }
    auto u = std::make_unique<Unit>();
    u->number = unit;
    u->fd = fd;
    u->own = own;
    u->path = path;
    u->form = form;
    u->seekable = own && ::lseek(fd, 0, SEEK_CUR) >= 0;
    u->sync = !own && (fd == 2 || ::isatty(fd));
    Unit* p = u.get();
    t[unit] = std::move(u);
    last_used = p;
    return *p;
}

Unit* find(int unit) {
    if (last_used && last_used->number == unit) return last_used;
    auto& t = table();
    auto it = t.find(unit);
    if (it == t.end()) return nullptr;
    last_used = it->second.get();
    return last_used;
}

int standard_fd(int unit) {
    switch (unit) {
        case 0: return 2;
        case 5: return 0;
        case 6: return 1;
        default: return -1;
    }
}

// The unit, connected on first use to its default file. For reading, a missing file leaves
// the unit unconnected (nullptr): it reads as an empty file.
Unit* use(int unit, bool for_write, Form form) {
    if (Unit* u = find(unit)) return u;
    if (auto f = failed_opens().find(unit); f != failed_opens().end()) {
        Unit tmp;
        tmp.number = unit;
        tmp.path = f->second.path;
        fatal(tmp, "open", f->second.err);
    }
    std::string name = default_name(unit);
    if (name.empty()) return &add(unit, standard_fd(unit), false, "", form);
    if (for_write) {
        int err = 0;
        const int fd = open_output(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, err);
        if (fd < 0) {
            Unit tmp;
            tmp.number = unit;
            tmp.path = name;
            fatal(tmp, "open", err);
        }
        return &add(unit, fd, true, name, form);
    }
    // Read and write when the file allows both, so that a later write works as well.
    int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return &add(unit, fd, true, name, form);
}

// Output from now on goes to the current position; what followed it is cut off, as a
// sequential write ends the file.
void to_write(Unit& u) {
    if (u.mode == Mode::Writing) return;
    if (u.mode == Mode::Reading && u.seekable) {
        struct stat st;
        if (::fstat(u.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > u.pos)
            if (::ftruncate(u.fd, u.pos) != 0) fatal(u, "write", errno);
    }
    u.rbuf.clear();
    u.roff = u.pos;
    u.wstart = u.pos;
    u.at_eof = false;
    u.mode = Mode::Writing;
}

void to_read(Unit& u) {
    if (u.mode == Mode::Reading) return;
    flush_unit(u);
    u.rbuf.clear();
    u.roff = u.pos;
    u.mode = Mode::Reading;
    // A prompt on standard output shows before standard input is read.
    if (!u.own && u.fd == 0)
        for (auto& [n, v] : table())
            if (!v->own && v->fd == 1) flush_unit(*v);
}

// Reads more bytes onto the end of the window after dropping what lies before `keep`.
// Returns the count read, 0 at the end of the file, -1 on an error.
long more(Unit& u, std::int64_t keep) {
    std::int64_t end = u.roff + static_cast<std::int64_t>(u.rbuf.size());
    if (keep < u.roff || keep > end) {
        u.rbuf.clear();
        u.roff = keep;
        end = keep;
    } else if (keep > u.roff) {
        u.rbuf.erase(u.rbuf.begin(), u.rbuf.begin() + (keep - u.roff));
        u.roff = keep;
    }
    std::size_t old = u.rbuf.size();
    u.rbuf.resize(old + in_chunk);
    ssize_t k;
    do {
        k = u.seekable ? ::pread(u.fd, u.rbuf.data() + old, in_chunk, end)
                       : ::read(u.fd, u.rbuf.data() + old, in_chunk);
    } while (k < 0 && errno == EINTR);
    u.rbuf.resize(old + static_cast<std::size_t>(k > 0 ? k : 0));
    return k;
}

// Where the window may begin: a sequential stream keeps the record before the position so
// that one backspace works.
std::int64_t keep_from(const Unit& u, std::int64_t start) {
    if (!u.seekable && u.last_start >= 0 && u.last_start < start) return u.last_start;
    return start;
}

// Copies n bytes at offset off. Returns the count copied (short at the end of the file), -1
// on an error.
long long get(Unit& u, std::int64_t off, void* dst, std::size_t n, std::int64_t keep) {
    char* out = static_cast<char*>(dst);
    std::size_t got = 0;
    while (got < n) {
        std::int64_t at = off + static_cast<std::int64_t>(got);
        std::int64_t end = u.roff + static_cast<std::int64_t>(u.rbuf.size());
        if (at >= u.roff && at < end) {
            std::size_t k = std::min<std::size_t>(n - got, static_cast<std::size_t>(end - at));
            std::memcpy(out + got, u.rbuf.data() + (at - u.roff), k);
            got += k;
            continue;
        }
        if (u.seekable && n - got >= direct) {
            ssize_t k = ::pread(u.fd, out + got, n - got, at);
            if (k < 0 && errno == EINTR) continue;
            if (k < 0) return -1;
            if (k == 0) break;
            got += static_cast<std::size_t>(k);
            continue;
        }
        long k = more(u, u.seekable ? at : std::min(keep, at));
        if (k < 0) return -1;
        if (k == 0) break;
    }
    return static_cast<long long>(got);
}

void put(Unit& u, const void* p, std::size_t n) {
    if (u.failed) return;
    if (n >= direct) {
        flush_unit(u);
        if (!write_all(u, static_cast<const char*>(p), n, u.wstart)) {
            u.failed = true;
            fatal(u, "write", errno);
        }
        u.wstart += static_cast<std::int64_t>(n);
        return;
    }
    u.wbuf.append(static_cast<const char*>(p), n);
    if (u.wbuf.size() >= out_chunk) flush_unit(u);
}

std::int64_t write_end(const Unit& u) { return u.wstart + static_cast<std::int64_t>(u.wbuf.size()); }

// Reads the bytes [off - n, off) by offset (backspace on a seekable file).
bool peek_back(Unit& u, std::int64_t off, char* dst, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        ssize_t k = ::pread(u.fd, dst + got, n - got, off - static_cast<std::int64_t>(n - got));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        got += static_cast<std::size_t>(k);
    }
    return true;
}

}  // namespace

std::string default_name(int unit) {
    char var[32];
    std::snprintf(var, sizeof var, "FORT%d", unit);
    if (const char* v = std::getenv(var); v && *v) return v;
    if (standard_fd(unit) >= 0) return "";
    char name[32];
    std::snprintf(name, sizeof name, "fort.%d", unit);
    return name;
}

int open(int unit, const std::string& path, Form form, Position pos) {
    int flags = O_CLOEXEC;
    switch (pos) {
        case Position::Start: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
        case Position::Append: flags |= O_RDWR | O_CREAT; break;
        case Position::Read: flags |= O_RDONLY; break;
    }
    if (Unit* old = find(unit)) {
        close_unit(*old);
        table().erase(unit);
        last_used = nullptr;
    }
    int err = 0;
    const int fd =
        pos == Position::Read ? ::open(path.c_str(), flags) : open_output(path, flags, err);
    if (fd < 0) {
        if (pos == Position::Read) err = errno;
        failed_opens()[unit] = {path, err};
        return err;
    }
    failed_opens().erase(unit);
    Unit& u = add(unit, fd, true, path, form);
    if (pos == Position::Append) {
        off_t end = ::lseek(fd, 0, SEEK_END);
        u.pos = u.wstart = u.roff = end > 0 ? end : 0;
    }
    return 0;
}

namespace {

[[noreturn]] void open_stop(std::string_view program, const std::string& path, int code) {
    const std::string reason = "cannot open " + path + ": " + open_failure(code);
    note_stop_reason(0, reason);
    stop(1, std::string(program) + ": " + reason);
}

// The folder part of `path` ("." for a bare name).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void open_or_stop(std::string_view program, int unit, const std::string& path, Form form,
                  Position pos) {
    const int rc = open(unit, path, form, pos);
    if (rc != 0) open_stop(program, path, rc);
}

int output_refusal(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (const int refused = not_a_file(st.st_mode); refused != 0) return refused;
        return ::access(path.c_str(), R_OK | W_OK) == 0 ? 0 : errno;
    }
    if (errno != ENOENT) return errno;
    // Nothing there yet: the file would be made at the end of the chain of links the name
    // starts (a link to nothing makes its target), in that file's folder.
    std::string made = path;
    for (int hop = 0; hop < 40; ++hop) {
        char target[4096];
        const ssize_t n = ::readlink(made.c_str(), target, sizeof target - 1);
        if (n <= 0) break;
        const std::string next(target, static_cast<std::size_t>(n));
        made = next.front() == '/' ? next : folder_of(made) + "/" + next;
    }
    const std::string folder = folder_of(made);
    if (::stat(folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

void check_output_or_stop(std::string_view program, const std::string& path) {
    if (const int rc = output_refusal(path); rc != 0) open_stop(program, path, rc);
}

std::string open_failure(int code) {
    switch (code) {
        case IS_A_FIFO: return "Is a FIFO (named pipe), not a regular file";
        case IS_A_SOCKET: return "Is a socket, not a regular file";
        case IS_A_BLOCK_DEVICE: return "Is a block device, not a regular file";
        default: return std::strerror(code);
    }
}

void discard_on_failure(int unit) {
    if (Unit* u = find(unit); u && !u->path.empty()) discarded().push_back(u->path);
}

bool is_open(int unit) { return find(unit) != nullptr; }

void close(int unit) {
    failed_opens().erase(unit);
    if (Unit* u = find(unit)) {
        close_unit(*u);
        table().erase(unit);
        last_used = nullptr;
    }
}

void flush(int unit) {
    if (Unit* u = find(unit)) flush_unit(*u);
}

void flush_all() {
    for (auto& [n, u] : table()) flush_unit(*u);
}

void close_all() {
    auto& t = table();
    while (!t.empty()) {
        auto it = t.begin();
        std::unique_ptr<Unit> u = std::move(it->second);
        t.erase(it);
        last_used = nullptr;
        close_unit(*u);
    }
}

// ---- Text records ------------------------------------------------------------------------------

std::string& detail::begin_text(int unit) {
    Unit& u = *use(unit, true, Form::Text);
    to_write(u);
    u.rec_start = write_end(u);
    return u.wbuf;
}

void detail::end_text(int unit) {
    Unit& u = *find(unit);
    u.wbuf += "\r\n";
    u.last_start = u.rec_start;
    u.pos = write_end(u);
    if (u.failed) u.wbuf.clear();
    else if (u.sync || u.wbuf.size() >= out_chunk) flush_unit(u);
}

void write_record(int unit, std::string_view text) {
    detail::begin_text(unit).append(text);
    detail::end_text(unit);
}

int read_record(int unit, std::string& text) {
    text.clear();
    Unit* up = use(unit, false, Form::Text);
    if (!up) return 1;
    Unit& u = *up;
    to_read(u);
    if (u.at_eof) return 1;
    const std::int64_t start = u.pos;
    std::int64_t scan = start;  // bytes before scan hold no LF
    std::int64_t stop_at;       // offset of the LF, or of the end of the file
    bool lf = false;
    for (;;) {
        std::int64_t end = u.roff + static_cast<std::int64_t>(u.rbuf.size());
        if (scan >= u.roff && scan < end) {
            const char* b = u.rbuf.data();
            const void* hit = std::memchr(b + (scan - u.roff), '\n', static_cast<std::size_t>(end - scan));
            if (hit) {
                stop_at = u.roff + (static_cast<const char*>(hit) - b);
                lf = true;
                break;
            }
            scan = end;
        }
        long k = more(u, keep_from(u, start));
        if (k < 0) return 2;
        if (k == 0) {
            stop_at = u.roff + static_cast<std::int64_t>(u.rbuf.size());
            if (stop_at < start) stop_at = start;
            break;
        }
    }
    if (!lf && stop_at == start) {
        u.at_eof = true;
        return 1;
    }
    const char* b = u.rbuf.data() + (start - u.roff);
    std::size_t n = static_cast<std::size_t>(stop_at - start);
    if (lf && n > 0 && b[n - 1] == '\r') --n;
    if (n == 1 && b[0] == '\x1a') {
        u.at_eof = true;
        return 1;
    }
    text.assign(b, n);
    u.last_start = start;
    u.pos = stop_at + (lf ? 1 : 0);
    return 0;
}

int read_head(int unit, std::string& text, std::size_t keep, RecordTail& tail) {
    text.clear();
    tail = RecordTail{};
    Unit* up = use(unit, false, Form::Text);
    if (!up) return 1;
    Unit& u = *up;
    to_read(u);
    if (u.at_eof) return 1;
    const std::int64_t start = u.pos;
    std::int64_t at = start;  // the next byte to look at
    char before = 0;          // the byte before `at`
    bool lf = false;
    for (;;) {
        const std::int64_t end = u.roff + static_cast<std::int64_t>(u.rbuf.size());
        if (at >= u.roff && at < end) {
            const char* b = u.rbuf.data() + (at - u.roff);
            const std::size_t avail = static_cast<std::size_t>(end - at);
            const void* hit = std::memchr(b, '\n', avail);
            const std::size_t span = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - b) : avail;
            const std::size_t col0 = static_cast<std::size_t>(at - start);  // 0-based column of b[0]
            const void* nul = std::memchr(b, '\0', span);
            const std::size_t upto = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - b) : span;
            std::size_t k = 0;
            if (text.size() < keep) {
                k = std::min(upto, keep - text.size());
                text.append(b, k);
            }
            for (; tail.text_after == 0 && k < upto; ++k)
                if (b[k] != ' ' && b[k] != '\t' && b[k] != '\r') tail.text_after = col0 + k + 1;
            if (nul) {
                tail.nul_column = tail.length = col0 + upto + 1;
                u.last_start = start;
                u.pos = at + static_cast<std::int64_t>(upto) + 1;
                return 3;
            }
            if (span > 0) before = b[span - 1];
            at += static_cast<std::int64_t>(span);
            if (hit) {
                lf = true;
                break;
            }
        }
        // A file read by offset keeps nothing of the record in the window.
        long k = more(u, u.seekable ? at : keep_from(u, start));
        if (k < 0) return 2;
        if (k == 0) break;
    }
    if (!lf && at == start) {
        u.at_eof = true;
        return 1;
    }
    std::size_t n = static_cast<std::size_t>(at - start);
    if (lf && n > 0 && before == '\r') --n;
    if (text.size() > n) text.resize(n);
    if (tail.text_after > n) tail.text_after = 0;
    if (n == 1 && text[0] == '\x1a') {
        text.clear();
        u.at_eof = true;
        return 1;
    }
    tail.length = n;
    u.last_start = start;
    u.pos = at + (lf ? 1 : 0);
    return 0;
}

void backspace(int unit) {
    Unit* up = find(unit);
    if (!up) return;
    Unit& u = *up;
    if (u.mode == Mode::Writing) {
        flush_unit(u);
        u.mode = Mode::Idle;
    }
    if (u.at_eof) {  // back before the end of the file
        u.at_eof = false;
        return;
    }
    if (u.pos == 0) return;
    if (u.last_start >= 0) {
        u.pos = u.last_start;
        u.last_start = -1;
        return;
    }
    if (!u.seekable) return;
    if (u.mode == Mode::Reading) {  // the window may be stale after moving back
        u.rbuf.clear();
        u.roff = u.pos;
    }
    if (u.form == Form::Record) {
        std::int64_t p = u.pos;
        for (;;) {
            std::int32_t tail;
            if (p < 8 || !peek_back(u, p, reinterpret_cast<char*>(&tail), 4)) return;
            std::int64_t len = tail < 0 ? -static_cast<std::int64_t>(tail) : tail;
            p -= 8 + len;
            if (p < 0) return;
            if (tail >= 0) break;  // the first piece
        }
        u.pos = p;
        return;
    }
    // Text: the record ends with the LF at pos - 1 (or at the end of the file without one).
    std::int64_t e = u.pos;
    char c;
    if (peek_back(u, e, &c, 1) && c == '\n') --e;
    char chunk[4096];
    while (e > 0) {
        std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(e, sizeof chunk));
        if (!peek_back(u, e, chunk, n)) return;
        for (std::size_t i = n; i-- > 0;)
            if (chunk[i] == '\n') {
                u.pos = e - static_cast<std::int64_t>(n - i) + 1;
                return;
            }
        e -= static_cast<std::int64_t>(n);
    }
    u.pos = 0;
}

void rewind(int unit) {
    Unit* up = find(unit);
    if (!up) return;
    Unit& u = *up;
    flush_unit(u);
    u.mode = Mode::Idle;
    u.rbuf.clear();
    u.pos = u.roff = u.wstart = 0;
    u.last_start = -1;
    u.at_eof = false;
}

std::string padded(std::string_view text, std::size_t width) {
    std::string s(text);
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// ---- Framed records ----------------------------------------------------------------------------

void detail::write_frame_pieces(int unit, const void* data, std::size_t len, std::size_t max_piece) {
    Unit& u = *use(unit, true, Form::Record);
    to_write(u);
    const std::int64_t start = write_end(u);
    const char* p = static_cast<const char*>(data);
    std::size_t left = len;
    bool first = true;
    do {
        std::size_t n = std::min(left, max_piece);
        bool more_follow = n < left;
        std::int32_t head = static_cast<std::int32_t>(n), tail = head;
        if (more_follow) head = -head;
        if (!first) tail = -tail;
        put(u, &head, 4);
        put(u, p, n);
        put(u, &tail, 4);
        p += n;
        left -= n;
        first = false;
    } while (left > 0);
    u.last_start = start;
    u.pos = write_end(u);
}

void write_frame(int unit, const void* data, std::size_t len) {
    detail::write_frame_pieces(unit, data, len, detail::max_frame_piece);
}

namespace {

// Bytes of a record read at a time: what a damaged length word claims is never allocated at once.
constexpr std::size_t frame_piece = std::size_t{1} << 26;

// Whether n bytes and the closing length word can still follow offset `at`: a seekable file
// knows its size; a stream is given the benefit of the doubt.
bool may_follow(const Unit& u, std::int64_t at, std::size_t n) {
    if (!u.seekable) return true;
    struct stat st;
    if (::fstat(u.fd, &st) != 0) return true;
    const std::int64_t size = static_cast<std::int64_t>(st.st_size);
    return at <= size && n + 4 <= static_cast<std::uint64_t>(size - at);
}

}  // namespace

int read_frame(int unit, std::vector<unsigned char>& data) {
    data.clear();
    Unit* up = use(unit, false, Form::Record);
    if (!up) return 1;
    Unit& u = *up;
    to_read(u);
    if (u.at_eof) return 1;
    const std::int64_t start = u.pos;
    const std::int64_t keep = keep_from(u, start);
    std::int64_t p = start;
    bool first = true;
    for (;;) {
        std::int32_t head, tail;
        long long k = get(u, p, &head, 4, keep);
        if (k < 0) return 2;
        if (k == 0 && first) {
            u.at_eof = true;
            return 1;
        }
        if (k != 4 || head == INT32_MIN) return 2;
        std::size_t n = static_cast<std::size_t>(head < 0 ? -static_cast<std::int64_t>(head) : head);
        if (!may_follow(u, p + 4, n)) return 2;
        // Grown piece by piece as the bytes arrive: a stream cannot tell what it still holds.
        const std::size_t old = data.size();
        for (std::size_t done = 0; done < n;) {
            const std::size_t piece = std::min(n - done, frame_piece);
            data.resize(old + done + piece);
            if (get(u, p + 4 + static_cast<std::int64_t>(done), data.data() + old + done, piece,
                    keep) != static_cast<long long>(piece))
                return 2;
            done += piece;
        }
        if (get(u, p + 4 + static_cast<std::int64_t>(n), &tail, 4, keep) != 4) return 2;
        std::int32_t want = static_cast<std::int32_t>(n);
        if (tail != (first ? want : -want)) return 2;
        p += 8 + static_cast<std::int64_t>(n);
        first = false;
        if (head >= 0) break;
    }
    u.last_start = start;
    u.pos = p;
    return 0;
}

RecordOut& RecordOut::i4(std::int32_t v) { return bytes(&v, 4); }
RecordOut& RecordOut::r8(double v) { return bytes(&v, 8); }

RecordOut& RecordOut::chars(std::string_view s, std::size_t len) {
    std::size_t n = std::min(s.size(), len);
    buf_.insert(buf_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    buf_.insert(buf_.end(), len - n, ' ');
    return *this;
}

RecordOut& RecordOut::bytes(const void* p, std::size_t len) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    buf_.insert(buf_.end(), b, b + len);
    return *this;
}

std::int32_t RecordIn::i4() {
    std::int32_t v = 0;
    bytes(&v, 4);
    return v;
}

double RecordIn::r8() {
    double v = 0.0;
    bytes(&v, 8);
    if (!std::isfinite(v)) ++nonfinite_;
    return v;
}

std::string RecordIn::chars(std::size_t len) {
    if (remaining() < len) {
        fail_ = true;
        pos_ = buf_.size();
        return std::string(len, ' ');
    }
    std::string s(reinterpret_cast<const char*>(buf_.data()) + pos_, len);
    pos_ += len;
    return s;
}

void RecordIn::bytes(void* p, std::size_t len) {
    if (remaining() < len) {
        fail_ = true;
        pos_ = buf_.size();
        std::memset(p, 0, len);
        return;
    }
    std::memcpy(p, buf_.data() + pos_, len);
    pos_ += len;
}

}  // namespace rt
