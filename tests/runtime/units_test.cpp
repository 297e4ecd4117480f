// Units and text records: CR LF on output, LF / CR LF / Ctrl-Z on input, backspace, rewind,
// appending, and the files of units used without being opened.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "runtime/runtime.hpp"
#include "tests/runtime/temp_dir.hpp"

using rt_test::slurp;
using rt_test::spit;
using rt_test::TempDir;

namespace {

std::vector<std::string> read_all(int unit) {
    std::vector<std::string> recs;
    std::string r;
    while (rt::read_record(unit, r) == 0) recs.push_back(r);
    return recs;
}

// Runs `body` with the working directory set to `dir`.
template <class F>
void in_dir(const std::filesystem::path& dir, F body) {
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    body();
    std::filesystem::current_path(old);
}

}  // namespace

TEST(TextRecords, WrittenWithCrLfAndEveryCharacterKept) {
    TempDir t;
    ASSERT_EQ(rt::open(31, t.file("a.txt"), rt::Form::Text), 0);
    rt::write_record(31, "1ABC  ");  // column 1 is text, trailing blanks stay
    rt::write_record(31, "");
    rt::write_record(31, " x");
    rt::close(31);
    EXPECT_EQ(slurp(t.file("a.txt")), "1ABC  \r\n\r\n x\r\n");
    EXPECT_FALSE(rt::is_open(31));
}

TEST(TextRecords, ReadFromLfCrLfAndCtrlZFiles) {
    struct Case {
        const char* bytes;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"ab\r\n c \r\n\r\n", {"ab", " c ", ""}},
        {"ab\n c \n\n", {"ab", " c ", ""}},
        {"ab\nlast", {"ab", "last"}},                  // a final record without LF
        {"ab\r\n\x1a\r\nnever\r\n", {"ab"}},           // Ctrl-Z ends the file
        {"ab\n\x1a", {"ab"}},
        {"a\x1a\nb\n", {"a\x1a", "b"}},                // only a record of Ctrl-Z alone ends it
        {"x\r\r\n", {"x\r"}},                          // one CR is dropped
        {"", {}},
    };
    TempDir t;
    for (const Case& c : cases) {
        spit(t.file("in.txt"), c.bytes);
        ASSERT_EQ(rt::open(32, t.file("in.txt"), rt::Form::Text, rt::Position::Read), 0);
        EXPECT_EQ(read_all(32), c.records) << c.bytes;
        std::string r;
        EXPECT_EQ(rt::read_record(32, r), 1);  // stays at the end
        rt::close(32);
    }
}

TEST(TextRecords, BackspaceAndRewindAcrossBufferBoundaries) {
    TempDir t;
    // Records long enough that many straddle the input buffer's edges.
    std::string bytes;
    std::vector<std::string> lines;
    for (int k = 0; k < 3000; ++k) {
        lines.push_back(std::string(static_cast<std::size_t>(k % 97), 'a' + k % 26) + std::to_string(k));
        bytes += lines.back() + (k % 2 ? "\r\n" : "\n");
    }
    spit(t.file("deck.txt"), bytes);
    ASSERT_EQ(rt::open(33, t.file("deck.txt"), rt::Form::Text, rt::Position::Read), 0);
    std::string r;
    for (int k = 0; k < 3000; ++k) {
        ASSERT_EQ(rt::read_record(33, r), 0);
        ASSERT_EQ(r, lines[k]);
        if (k % 7 == 0) {  // give the line back and take it again
            rt::backspace(33);
            ASSERT_EQ(rt::read_record(33, r), 0);
            ASSERT_EQ(r, lines[k]);
        }
        if (k % 11 == 5) {  // two back: the second one searches the file
            rt::backspace(33);
            rt::backspace(33);
            ASSERT_EQ(rt::read_record(33, r), 0);
            ASSERT_EQ(r, lines[k - 1]);
            ASSERT_EQ(rt::read_record(33, r), 0);
            ASSERT_EQ(r, lines[k]);
        }
    }
    EXPECT_EQ(rt::read_record(33, r), 1);
    rt::backspace(33);  // back before the end of the file: the end again
    EXPECT_EQ(rt::read_record(33, r), 1);
    rt::backspace(33);
    rt::backspace(33);
    ASSERT_EQ(rt::read_record(33, r), 0);
    EXPECT_EQ(r, lines[2999]);
    rt::rewind(33);
    ASSERT_EQ(rt::read_record(33, r), 0);
    EXPECT_EQ(r, lines[0]);
    rt::backspace(33);
    rt::backspace(33);  // nothing before the first record
    ASSERT_EQ(rt::read_record(33, r), 0);
    EXPECT_EQ(r, lines[0]);
    rt::close(33);
}

TEST(TextRecords, ReadHeadKeepsTheFirstColumnsAndTellsWhatFollows) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        std::string head;
        int status;
        std::size_t length, text_after, nul_column;
    };
    const Case cases[] = {
        {"abc\n", "abc", 0, 3, 0, 0},
        {"abcdef\r\n", "abcd", 0, 6, 5, 0},       // text in the column after the last kept
        {"abcd   \t x\n", "abcd", 0, 10, 10, 0},  // text after blanks and a tab
        {"abcd  \t \r\n", "abcd", 0, 8, 0, 0},    // only blanks follow
        {"ab\r\n", "ab", 0, 2, 0, 0},             // the CR before the LF is no character
        {"abcd\r\r\n", "abcd", 0, 5, 0, 0},       // a CR past the kept columns reads as a blank
        {"abcdefgh", "abcd", 0, 8, 5, 0},         // a last record without LF
        {"ab\0cdef\n"s, "ab", 3, 3, 0, 3},        // a NUL byte ends the read
        {"abcdef\0\n"s, "abcd", 3, 7, 5, 7},
        {"\x1a\n", "", 1, 0, 0, 0},               // Ctrl-Z alone ends the file
        {"", "", 1, 0, 0, 0},
    };
    TempDir t;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        spit(t.file("in.txt"), c.bytes);
        ASSERT_EQ(rt::open(36, t.file("in.txt"), rt::Form::Text, rt::Position::Read), 0);
        std::string head;
        rt::RecordTail tail;
        EXPECT_EQ(rt::read_head(36, head, 4, tail), c.status);
        EXPECT_EQ(head, c.head);
        EXPECT_EQ(tail.length, c.length);
        EXPECT_EQ(tail.text_after, c.text_after);
        EXPECT_EQ(tail.nul_column, c.nul_column);
        rt::close(36);
    }
}

// A record far longer than the input buffer is passed over, and backspace still gives back
// the records around it.
TEST(TextRecords, ReadHeadPassesOverALongRecordAndBackspaceWorks) {
    TempDir t;
    const std::string lng = "LONG" + std::string(3'000'000, ' ') + "x";
    spit(t.file("in.txt"), "first\n" + lng + "\r\nlast\n");
    ASSERT_EQ(rt::open(37, t.file("in.txt"), rt::Form::Text, rt::Position::Read), 0);
    std::string head;
    rt::RecordTail tail;
    ASSERT_EQ(rt::read_head(37, head, 80, tail), 0);
    EXPECT_EQ(head, "first");
    ASSERT_EQ(rt::read_head(37, head, 80, tail), 0);
    EXPECT_EQ(head, lng.substr(0, 80));
    EXPECT_EQ(tail.length, lng.size());
    EXPECT_EQ(tail.text_after, lng.size());
    rt::backspace(37);
    ASSERT_EQ(rt::read_head(37, head, 80, tail), 0);
    EXPECT_EQ(head, lng.substr(0, 80));
    ASSERT_EQ(rt::read_head(37, head, 80, tail), 0);
    EXPECT_EQ(head, "last");
    rt::backspace(37);
    rt::backspace(37);
    std::string r;
    ASSERT_EQ(rt::read_record(37, r), 0);
    EXPECT_EQ(r, lng);
    EXPECT_EQ(rt::read_head(37, head, 80, tail), 0);
    EXPECT_EQ(rt::read_head(37, head, 80, tail), 1);
    rt::close(37);
}

TEST(TextRecords, WriteRewindReadAndWriteAfterReadCutsTheRest) {
    TempDir t;
    ASSERT_EQ(rt::open(34, t.file("s.txt"), rt::Form::Text), 0);
    for (const char* s : {"one", "two", "three"}) rt::write_record(34, s);
    rt::backspace(34);  // the last record written comes back
    std::string r;
    ASSERT_EQ(rt::read_record(34, r), 0);
    EXPECT_EQ(r, "three");
    rt::rewind(34);
    ASSERT_EQ(rt::read_record(34, r), 0);
    EXPECT_EQ(r, "one");
    rt::write_record(34, "TWO");
    rt::close(34);
    EXPECT_EQ(slurp(t.file("s.txt")), "one\r\nTWO\r\n");
}

TEST(Units, OpenPositions) {
    TempDir t;
    spit(t.file("log.txt"), "old\r\n");
    ASSERT_EQ(rt::open(35, t.file("log.txt"), rt::Form::Text, rt::Position::Append), 0);
    rt::write_record(35, "new");
    rt::close(35);
    EXPECT_EQ(slurp(t.file("log.txt")), "old\r\nnew\r\n");
    ASSERT_EQ(rt::open(35, t.file("log.txt"), rt::Form::Text, rt::Position::Start), 0);  // emptied
    rt::close(35);
    EXPECT_EQ(slurp(t.file("log.txt")), "");
    ASSERT_EQ(rt::open(35, t.file("fresh.txt"), rt::Form::Text, rt::Position::Append), 0);  // created
    rt::write_record(35, "x");
    // Opening again closes (and flushes) what the unit held.
    ASSERT_EQ(rt::open(35, t.file("other.txt"), rt::Form::Text), 0);
    EXPECT_EQ(slurp(t.file("fresh.txt")), "x\r\n");
    EXPECT_EQ(rt::open(35, t.file("missing.txt"), rt::Form::Text, rt::Position::Read), ENOENT);
    EXPECT_FALSE(rt::is_open(35));
}

TEST(Units, UnopenedUnitUsesFortVariableElseFortDotN) {
    TempDir t;
    spit(t.file("flow.tab"), "from FORT21\r\n");
    spit(t.file("fort.21"), "from fort.21\r\n");
    in_dir(t.path, [&] {
        std::string r;
        ::setenv("FORT21", t.file("flow.tab").c_str(), 1);
        EXPECT_EQ(rt::default_name(21), t.file("flow.tab"));
        ASSERT_EQ(rt::read_record(21, r), 0);
        EXPECT_EQ(r, "from FORT21");
        rt::close(21);
        ::unsetenv("FORT21");
        EXPECT_EQ(rt::default_name(21), "fort.21");
        ASSERT_EQ(rt::read_record(21, r), 0);
        EXPECT_EQ(r, "from fort.21");
        rt::write_record(21, "then written");  // a unit connected by reading takes writes too
        rt::close(21);
        EXPECT_EQ(slurp("fort.21"), "from fort.21\r\nthen written\r\n");
        // A missing file reads as an empty one and is not created.
        EXPECT_EQ(rt::read_record(23, r), 1);
        EXPECT_FALSE(std::filesystem::exists("fort.23"));
        // Writing creates the file (emptied when it exists).
        spit("fort.22", "stale stale stale\r\n");
        rt::write_record(22, "w");
        rt::close(22);
        EXPECT_EQ(slurp("fort.22"), "w\r\n");
        ::setenv("FORT24", "named.out", 1);
        rt::write_frame(24, "ab", 2);
        rt::close(24);
        ::unsetenv("FORT24");
        EXPECT_EQ(slurp("named.out").size(), 10u);
    });
    EXPECT_EQ(rt::default_name(0), "");
    EXPECT_EQ(rt::default_name(5), "");
    EXPECT_EQ(rt::default_name(6), "");
}

TEST(Units, StandardStreamsWhenUnset) {
    ::unsetenv("FORT6");
    testing::internal::CaptureStdout();
    rt::write_record(6, " END OF TIMESTEP");
    rt::flush(6);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " END OF TIMESTEP\r\n");
    testing::internal::CaptureStderr();
    rt::write_record(0, "to stderr");  // unit 0 goes out at once
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\r\n");
    rt::close(6);
    rt::close(0);
}

TEST(Units, PaddedForColumnReads) {
    EXPECT_EQ(rt::padded("ab", 5), "ab   ");
    EXPECT_EQ(rt::padded("abcdef", 5), "abcdef");
}

// A unit whose open failed never writes to a default file in its place.
TEST(UnitsDeathTest, AFailedOpenIsNeverReplacedByFortDotN) {
    TempDir t;
    std::filesystem::create_directory(t.file("taken.dat"));
    in_dir(t.path, [&] {
        EXPECT_EXIT(
            {
                rt::open(551, "taken.dat", rt::Form::Text, rt::Position::Start);
                rt::write_record(551, "x");
                rt::close(551);
                rt::stop(0);
            },
            testing::ExitedWithCode(1), "cannot open unit 551 \\(taken.dat\\): Is a directory");
        EXPECT_FALSE(std::filesystem::exists("fort.551"));
        EXPECT_EXIT(rt::open_or_stop("PROG", 552, "taken.dat", rt::Form::Text),
                    testing::ExitedWithCode(1), "PROG: cannot open taken.dat: Is a directory");
        // Opened again, or closed, the unit is as any other.
        EXPECT_NE(rt::open(553, "taken.dat", rt::Form::Text), 0);
        rt::close(553);
        rt::write_record(553, "y");
        rt::close(553);
        EXPECT_EQ(slurp("fort.553"), "y\r\n");
    });
}

// A write that fails stops the program, naming the file.
TEST(UnitsDeathTest, AFailedWriteStops) {
    // Every Linux machine has /dev/full, a device on which every write fails.
    ASSERT_TRUE(std::filesystem::exists("/dev/full"));
    EXPECT_EXIT(
        {
            rt::open(554, "/dev/full", rt::Form::Text, rt::Position::Start);
            rt::write_record(554, "x");
            rt::close(554);
            rt::stop(0);
        },
        testing::ExitedWithCode(1), "cannot write unit 554 \\(/dev/full\\)");
}

// An output file whose name is taken by what is no regular file is refused at once, before a
// byte is written: a FIFO nobody reads (an open that waits, or writes that fill it and wait, or
// that vanish), a socket, a folder. A character device such as /dev/null is taken; reading is
// as before.
TEST(Units, AnOutputFileMustBeARegularFileOrACharacterDevice) {
    TempDir t;
    ASSERT_EQ(::mkfifo(t.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mknod(t.file("socket").c_str(), S_IFSOCK | 0600, 0), 0);
    std::filesystem::create_directory(t.file("folder"));
    const struct {
        const char* name;
        int code;
        const char* reason;
    } cases[] = {
        {"fifo", rt::IS_A_FIFO, "Is a FIFO (named pipe), not a regular file"},
        {"socket", rt::IS_A_SOCKET, "Is a socket, not a regular file"},
        {"folder", EISDIR, "Is a directory"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (rt::Position pos : {rt::Position::Start, rt::Position::Append}) {
            EXPECT_EQ(rt::open(61, t.file(k.name), rt::Form::Text, pos), k.code);
            EXPECT_FALSE(rt::is_open(61));
        }
        EXPECT_EQ(rt::open_failure(k.code), k.reason);
        rt::close(61);
    }
    EXPECT_EQ(rt::open(62, "/dev/null", rt::Form::Text), 0);
    rt::write_record(62, "gone");
    rt::close(62);
    spit(t.file("in.txt"), "kept\r\n");
    ASSERT_EQ(rt::open(63, t.file("in.txt"), rt::Form::Text, rt::Position::Read), 0);
    std::string r;
    EXPECT_EQ(rt::read_record(63, r), 0);
    EXPECT_EQ(r, "kept");
    rt::close(63);
}

// A unit used without being opened takes the same check: its FIFO stops the program, named.
TEST(UnitsDeathTest, AnUnopenedUnitOnAFifoStops) {
    TempDir t;
    ASSERT_EQ(::mkfifo(t.file("pipe").c_str(), 0600), 0);
    in_dir(t.path, [&] {
        EXPECT_EXIT(
            {
                ::setenv("FORT555", "pipe", 1);
                rt::write_record(555, "x");
                rt::close(555);
                rt::stop(0);
            },
            testing::ExitedWithCode(1),
            "cannot open unit 555 \\(pipe\\): Is a FIFO \\(named pipe\\), not a regular file");
        EXPECT_EXIT(rt::open_or_stop("PROG", 556, "pipe", rt::Form::Text), testing::ExitedWithCode(1),
                    "PROG: cannot open pipe: Is a FIFO \\(named pipe\\), not a regular file");
    });
}

// A file marked to be discarded is removed when a write fails, its own or, after it was
// closed, another unit's: a file cut short, or written by a program whose other files are not
// whole, is never left to be read. A file not marked stays. (A file-size limit makes a write
// fail.)
TEST(UnitsDeathTest, AFailedWriteRemovesAFileMarkedToBeDiscarded) {
    TempDir t;
    const struct {
        const char* what;
        bool marked;
        bool later;  // the write that fails is another unit's, after the marked one was closed
    } cases[] = {{"not marked", false, false}, {"marked", true, false}, {"marked, closed", true, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string name = t.file(std::string("out_") + (k.marked ? "m" : "") + (k.later ? "l" : ""));
        EXPECT_EXIT(
            {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit;
                limit.rlim_cur = limit.rlim_max = 1024;
                ::setrlimit(RLIMIT_FSIZE, &limit);
                rt::open(557, name, rt::Form::Text);
                if (k.marked) rt::discard_on_failure(557);
                rt::write_record(557, std::string(k.later ? 10 : 2000, 'x'));
                rt::close(557);
                rt::open(558, name + ".other", rt::Form::Text);
                rt::write_record(558, std::string(2000, 'y'));
                rt::close(558);
                rt::stop(0);
            },
            testing::ExitedWithCode(1), "cannot write unit 55[78] .*: File too large");
        EXPECT_EQ(std::filesystem::exists(name), !k.marked);
    }
}

TEST(StopDeathTest, FlushesAndClosesEveryUnitThenExitsWithTheStatus) {
    TempDir t;
    const std::string a = t.file("a.txt"), b = t.file("b.dat");
    EXPECT_EXIT(
        {
            rt::open(41, a, rt::Form::Text);
            rt::open(42, b, rt::Form::Record);
            rt::write_record(41, "last words");
            rt::write_frame(42, "xy", 2);
            rt::stop(3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(slurp(a), "last words\r\n");
    EXPECT_EQ(slurp(b).size(), 10u);
    EXPECT_EXIT(rt::stop(1, "STOP MESSAGE"), testing::ExitedWithCode(1), "STOP MESSAGE");
}
