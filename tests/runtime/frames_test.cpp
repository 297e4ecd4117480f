// Record-framed files: the framing bytes, pieces of long records, items in memory form.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/detail.hpp"
#include "runtime/runtime.hpp"
#include "tests/runtime/temp_dir.hpp"

using rt_test::slurp;
using rt_test::spit;
using rt_test::TempDir;

namespace {

// Copies the four bytes of v in memory order; the expected files below use these as the runtime's
// length words, so on a little-endian host le(10) is the same 0A 00 00 00 spelled out in the first
// test.
std::string le(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

}  // namespace

TEST(Frames, TenByteRecordFraming) {
    TempDir t;
    ASSERT_EQ(rt::open(51, t.file("r.dat"), rt::Form::Record), 0);
    rt::write_frame(51, "0123456789", 10);
    rt::write_frame(51, "", 0);
    rt::close(51);
    // Each record is a length word, its bytes, and the same length word again; the empty record
    // gives two zero words and no data, hence the eight zero bytes.
    const std::string want = std::string("\x0a\0\0\0", 4) + "0123456789" + std::string("\x0a\0\0\0", 4) +
                             std::string(8, '\0');
    EXPECT_EQ(slurp(t.file("r.dat")), want);
}

TEST(Frames, PiecesWithNegatedLengthsReadBackWhole) {
    // heads and tails are the leading and trailing length words of each piece in order; a negative
    // head marks a piece with more to follow, a negative tail a piece with one before it.
    struct Case {
        std::size_t len, piece;
        std::vector<std::int32_t> heads, tails;
    };
    // Tracing the first case, 10 bytes in pieces of 4 gives 4, 4, 2: the heads are -4, -4, 2 and
    // the tails 4, -4, -2. Three bytes fit one piece, so they are framed as a plain record.
    const Case cases[] = {
        {10, 4, {-4, -4, 2}, {4, -4, -2}},
        {8, 4, {-4, 4}, {4, -4}},
        {3, 4, {3}, {3}},
    };
    TempDir t;
    for (const Case& c : cases) {
        std::string data;
        // Successive letters make every slice distinct, so a piece put in the wrong place shows in
        // the comparison.
        for (std::size_t k = 0; k < c.len; ++k) data += static_cast<char>('a' + k);
        ASSERT_EQ(rt::open(52, t.file("p.dat"), rt::Form::Record), 0);
        rt::detail::write_frame_pieces(52, data.data(), data.size(), c.piece);
        // A one-byte record after the pieces gives the later backspaces a record to step back
        // over.
        rt::write_frame(52, "Z", 1);
        rt::close(52);
        std::string want;
        // The expected bytes are rebuilt by slicing data at each head's absolute length; for 8
        // bytes in pieces of 4 they are -4 abcd 4, then 4 efgh -4.
        std::size_t at = 0;
        for (std::size_t k = 0; k < c.heads.size(); ++k) {
            std::size_t n = static_cast<std::size_t>(std::abs(c.heads[k]));
            want += le(c.heads[k]) + data.substr(at, n) + le(c.tails[k]);
            at += n;
        }
        want += le(1) + "Z" + le(1);
        EXPECT_EQ(slurp(t.file("p.dat")), want) << c.len;

        ASSERT_EQ(rt::open(52, t.file("p.dat"), rt::Form::Record, rt::Position::Read), 0);
        std::vector<unsigned char> got;
        // read_frame joins all the pieces into got, giving back the whole record.
        ASSERT_EQ(rt::read_frame(52, got), 0);
        EXPECT_EQ(std::string(got.begin(), got.end()), data);
        ASSERT_EQ(rt::read_frame(52, got), 0);
        EXPECT_EQ(std::string(got.begin(), got.end()), "Z");
        rt::backspace(52);  // known start
        rt::backspace(52);  // found from the trailing lengths, over the pieces
        ASSERT_EQ(rt::read_frame(52, got), 0);
        EXPECT_EQ(std::string(got.begin(), got.end()), data);
        ASSERT_EQ(rt::read_frame(52, got), 0);
        // Past the last record read_frame returns 1, while broken framing in the next test gives
        // 2.
        EXPECT_EQ(rt::read_frame(52, got), 1);
        rt::close(52);
    }
}

TEST(Frames, BrokenFramingAndEnd) {
    // Each byte string is a file that read_frame must reject with 2; the last is two bytes, too
    // short to hold a four-byte length word.
    const std::string cases[] = {
        le(4) + "abc",                 // cut short
        le(4) + "abcd" + le(5),        // lengths disagree
        le(-2) + "ab" + le(2),         // a piece promised and missing
        le(2) + "ab" + le(-2),         // a first piece marked as a later one
        std::string("\x01\x00", 2),    // not even a length
    };
    TempDir t;
    for (const std::string& bytes : cases) {
        spit(t.file("b.dat"), bytes);
        ASSERT_EQ(rt::open(53, t.file("b.dat"), rt::Form::Record, rt::Position::Read), 0);
        std::vector<unsigned char> got;
        EXPECT_EQ(rt::read_frame(53, got), 2) << bytes.size();
        rt::close(53);
    }
}

// A damaged length word: what the file cannot hold is refused before anything is allocated.
TEST(Frames, LengthsBeyondTheFileAreRefusedUnallocated) {
    // In the third case a first piece of 2 is followed by a later piece that claims 2147483647
    // bytes, but only two remain.
    const std::string cases[] = {
        le(2000000000) + "abc",                                   // a whole record
        le(-2000000000) + "abc",                                  // a first piece
        le(-2) + "ab" + le(2) + le(2147483647) + "cd" + le(-2),  // a later piece
    };
    TempDir t;
    for (const std::string& bytes : cases) {
        spit(t.file("h.dat"), bytes);
        ASSERT_EQ(rt::open(55, t.file("h.dat"), rt::Form::Record, rt::Position::Read), 0);
        std::vector<unsigned char> got;
        EXPECT_EQ(rt::read_frame(55, got), 2) << bytes.size();
        // A small capacity shows the claimed length was checked against the file before got was
        // grown to it.
        EXPECT_LT(got.capacity(), 1000u) << bytes.size();
        rt::close(55);
    }
}

// Reals read back are counted when they are infinite or not a number (-0.0 and the smallest
// subnormal are finite).
TEST(Frames, NonFiniteRealsAreCounted) {
    TempDir t;
    // Only the NaN and -HUGE_VAL are not finite, so two are counted.
    const double reals[] = {1.0, std::nan(""), -0.0, 5E-324, -HUGE_VAL, 1e308};
    rt::RecordOut out;
    out.array(reals, 6).i4(-1);
    ASSERT_EQ(rt::open(56, t.file("n.dat"), rt::Form::Record), 0);
    out.write(56);
    rt::close(56);
    ASSERT_EQ(rt::open(56, t.file("n.dat"), rt::Form::Record, rt::Position::Read), 0);
    rt::RecordIn in;
    ASSERT_EQ(in.read(56), 0);
    double back[6];
    in.array(back, 6);
    EXPECT_EQ(in.i4(), -1);  // an integer is not looked at
    EXPECT_EQ(in.nonfinite(), 2u);
    rt::close(56);
}

TEST(Frames, ItemsInMemoryFormAndLongRecords) {
    TempDir t;
    const std::int32_t ints[3] = {1, -2, 300000};
    const double reals[2] = {0.1, -1e300};
    rt::RecordOut out;
    out.i4(7).r8(2.5).chars("WELL1", 8).chars("TOOLONGNAME", 4).array(ints, 3).array(reals, 2);
    // Tracing the items: 4 for i4, 8 for r8, 8 for chars padded to 8, 4 for chars cut to 4, 12 for
    // three ints, 16 for two doubles, 52 bytes in all.
    EXPECT_EQ(out.data().size(), 4u + 8 + 8 + 4 + 12 + 16);  // no padding between items
    // Bigger than the output buffer: goes to the file directly.
    std::vector<double> big(300000);
    for (std::size_t k = 0; k < big.size(); ++k) big[k] = static_cast<double>(k) * 0.5;
    ASSERT_EQ(rt::open(54, t.file("i.dat"), rt::Form::Record), 0);
    out.write(54);
    rt::RecordOut bigout;
    // The big record is written between two copies of out, so reading checks that it is framed
    // correctly between small records.
    bigout.array(big.data(), big.size()).write(54);
    out.write(54);
    rt::close(54);

    ASSERT_EQ(rt::open(54, t.file("i.dat"), rt::Form::Record, rt::Position::Read), 0);
    rt::RecordIn in;
    // Pass 0 reads the first small record and then the big one; pass 1 reads the second copy of
    // out.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(in.read(54), 0);
        EXPECT_EQ(in.i4(), 7);
        EXPECT_EQ(in.r8(), 2.5);
        EXPECT_EQ(in.chars(8), "WELL1   ");
        EXPECT_EQ(in.chars(4), "TOOL");
        std::int32_t i3[3];
        double r2[2];
        in.array(i3, 3);
        in.array(r2, 2);
        EXPECT_EQ(i3[2], 300000);
        EXPECT_EQ(r2[1], -1e300);
        EXPECT_FALSE(in.fail());
        EXPECT_EQ(in.remaining(), 0u);
        // A read past the end returns 0 and sets fail.
        EXPECT_EQ(in.i4(), 0);  // past the end
        EXPECT_TRUE(in.fail());
        if (pass == 0) {
            ASSERT_EQ(in.read(54), 0);
            std::vector<double> back(big.size());
            in.array(back.data(), back.size());
            EXPECT_EQ(back, big);
        }
    }
    // After the three records, read returns 1.
    EXPECT_EQ(in.read(54), 1);
    rt::close(54);
}
