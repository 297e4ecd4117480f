// The scratch units: empty records, short reads, rewinding, sequential writes and the map's one
// record layout.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "cgldp/cgldp.hpp"

using namespace cgldp;

TEST(Scratch, RecordsOfOneUnit) {
    const int u = 41;
    rewind_scratch(u);
    const int ten[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    FRITE(u, ten, 0);
    FRITE(u, ten, -5);
    FRITE(u, ten, 10);
    const double d[] = {1.5, -2.5};
    DFRITE(u, d, 2);
    EXPECT_EQ(scratch_records(u), 4);
    EXPECT_EQ(scratch_record_ints(u, 1), 0);
    EXPECT_EQ(scratch_record_ints(u, 2), 0);
    EXPECT_EQ(scratch_record_ints(u, 3), 10);
    EXPECT_EQ(UNIT(u), -1.0f);
    EXPECT_EQ(UNIT(99), -1.0f);

    rewind_scratch(u);
    int got[3] = {0, 0, 0};
    UREAD(u, got, 0);
    UREAD(u, got, 0);
    UREAD(u, got, 3);  // the first 3 of 10; the rest of the record is skipped
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[2], 3);
    double back[2] = {};
    DUREAD(u, back, 2);
    EXPECT_EQ(back[1], -2.5);

    // A write after a rewind ends the unit after it.
    rewind_scratch(u);
    FRITE(u, ten + 5, 2);
    EXPECT_EQ(scratch_records(u), 1);
    EXPECT_EXIT(UREAD(u, got, 1), testing::ExitedWithCode(1), "scratch unit 41");
    rewind_scratch(u);
    EXPECT_EXIT(UREAD(u, got, 3), testing::ExitedWithCode(1), "shorter");
}

TEST(Scratch, MapRecordsAndReaders) {
    // LREC = 4, NZJ = 10: records of 4, 4 and 2; any reader's buffer takes the entries in order.
    const int u = 42;
    std::vector<int> map(10);
    std::iota(map.begin(), map.end(), 101);
    rewind_scratch(u);
    map_write(u, map.data(), 10, 4);
    ASSERT_EQ(scratch_records(u), 3);
    EXPECT_EQ(scratch_record_ints(u, 1), 4);
    EXPECT_EQ(scratch_record_ints(u, 2), 4);
    EXPECT_EQ(scratch_record_ints(u, 3), 2);
    for (int cap : {3, 10, 16}) {
        rewind_scratch(u);
        std::vector<int> all, buf(cap);
        for (int got; (got = map_read(u, buf.data(), cap)) > 0;) all.insert(all.end(), buf.begin(), buf.begin() + got);
        EXPECT_EQ(all, map) << cap;
    }
}
