// Driver inputs: the ensemble files, the reference data, the observation vectors and their copy.
#include <gtest/gtest.h>


#include <cstdio>

#include "driver/assimctl.hpp"
#include "driver/forward.hpp"
#include "driver/parametr.hpp"
#include "driver/storage.hpp"
#include "runtime/runtime.hpp"
#include "tests/driver/case_files.hpp"

using namespace tcase;

namespace {

// Sets the sizes in the global parametr that the readers use. With 5 wells there are 2 * 5 - 1 = 9
// production data: the injector's one value and two for each of the 4 producers, as
// build_obsv_data shows below. With nz = 2 the observed facies add 10 more, so obsv_data_num = 19.
void set_sizes(int nx, int ny, int nz, int nwell, int nobs) {
    set_grid(nx, ny, nz);
    PARAMETR& p = parametr;
    p.nwell = nwell;
    p.nobs = nobs;
    p.nextra = 0;
    p.ncol = 3;
    p.prod_data = 2 * nwell - 1;
    p.nfcsobs = nz * nwell;
    p.obsv_data_num = p.prod_data + p.nfcsobs;
}

}  // namespace

TEST(Inputs, EnsembleFieldsWithoutPointHaveSixImpliedDecimals) {
    temp_dir dir;
    in_dir here(dir.path);
    set_sizes(3, 2, 1, 5, 1);
    CONMATY1Y2();
    // perm and porosity are allocated as ny x nx x nz, here (2, 3, 1), and indexed as (row,
    // column, layer) before a member is read into them.
    store.perm.allocate(2, 3, 1);
    store.poro.allocate(2, 3, 1);
    // Two members, no record between them; a field may hold a number without a point.
    const std::string member1 = "heading\r\n    500000  0.500000 -1.250000\r\n  1.000000   2500000   -125000\r\n";
    // Member 2's heading is its empty first record.
    const std::string member2 = "\r\n  7.000000  8.000000  9.000000\r\n 10.000000 11.000000 12.000000\r\n";
    // The same two members go into all five ensemble files, so every array read below must hold
    // the same values.
    for (const char* f : {"Y1_ENSEMBLE.out", "Y2_ENSEMBLE.out", "PERM_ENSEMBLE.out", "POROSITY_ENSEMBLE.out",
                          "FACIES_MAP_ENSEMBLE.out"})
        write_text(f, member1 + member2);
    // Members are read in the order 1, then 2, between open_ensmap and close_ensmap.
    open_ensmap();
    read_ensmap_member(1);
    for (const darray<double>* m : {&forward.Y1, &forward.Y2, &store.perm, &store.poro, &forward.facies}) {
        // A field without a point has six implied decimals: "500000" is 0.5, "2500000" is 2.5 and
        // "-125000" is -0.125.
        EXPECT_EQ((*m)(1, 1, 1), 0.5);
        EXPECT_EQ((*m)(1, 2, 1), 0.5);
        EXPECT_EQ((*m)(1, 3, 1), -1.25);
        EXPECT_EQ((*m)(2, 1, 1), 1.0);
        EXPECT_EQ((*m)(2, 2, 1), 2.5);
        EXPECT_EQ((*m)(2, 3, 1), -0.125);
    }
    read_ensmap_member(2);
    EXPECT_EQ(forward.facies(1, 1, 1), 7.0);
    EXPECT_EQ(store.perm(2, 3, 1), 12.0);
    close_ensmap();
}

// A row of more than 500 values goes on in the next record: the shape check counts 500 values a
// record and the rest in the last one.
TEST(Inputs, EnsembleRowsOfMoreThan500ValuesGoOn) {
    temp_dir dir;
    in_dir here(dir.path);
    // With nx = 501 each row takes one record of 500 values and a second record of 1. ne = 1
    // limits the check to a single member.
    set_sizes(501, 1, 1, 5, 1);
    parametr.ne = 1;
    std::string row500;
    for (int i = 0; i < 500; ++i) row500 += "  0.500000";
    for (const char* f : {"Y1_ENSEMBLE.out", "Y2_ENSEMBLE.out", "PERM_ENSEMBLE.out", "POROSITY_ENSEMBLE.out",
                          "FACIES_MAP_ENSEMBLE.out"})
        write_text(f, "heading\r\n" + row500 + "\r\n  0.500000\r\n");
    // Well-shaped files pass without exiting. The next line then adds a value to the second record
    // of the one row.
    check_ensmap_shapes();
    write_text("PERM_ENSEMBLE.out", "heading\r\n" + row500 + "\r\n  0.500000  0.500000\r\n");
    // The parentheses are escaped because EXPECT_EXIT reads the expected text as a regular
    // expression.
    EXPECT_EXIT(check_ensmap_shapes(), testing::ExitedWithCode(1),
                "wrong shape of \"PERM_ENSEMBLE.out\", member 1, layer 1, row 1, record 2 of 2: 2 values, 1 expected "
                "\\(nx = 501, 500 a record\\)");
}

TEST(Inputs, ObservationVectorsAndTheirCopy) {
    temp_dir dir;
    in_dir here(dir.path);
    set_sizes(45, 45, 2, 5, 2);
    parametr.wellfcs.allocate(2, 5);
    // wellfcs(k, w) = 10k + w, so each observed facies value names its layer and well: 23 is layer
    // 2, well 3.
    for (int k = 1; k <= 2; ++k)
        for (int w = 1; w <= 5; ++w) parametr.wellfcs(k, w) = 10 * k + w;
    store.ref_prod.allocate(5, 2, 4);
    for (int w = 1; w <= 5; ++w)
        for (int t = 1; t <= 2; ++t)
            for (int c = 1; c <= 4; ++c) store.ref_prod(w, t, c) = 1000 * t + 100 * w + c;
    // obsv_data has one column for each observation time, each with obsv_data_num = 19 rows.
    store.obsv_data.allocate(parametr.obsv_data_num, 2);
    build_obsv_data();
    // Injector column 1, then each producer's columns 2 and 4; the observed facies, layers outer.
    const double expected[19] = {1101, 1202, 1204, 1302, 1304, 1402, 1404, 1502, 1504,
                                 11, 12, 13, 14, 15, 21, 22, 23, 24, 25};
    for (int i = 1; i <= 19; ++i) EXPECT_EQ(store.obsv_data(i, 1), expected[i - 1]) << i;
    // Time 2 fills column 2 the same way, ending with well 5's column 4, which is 2504.
    EXPECT_EQ(store.obsv_data(9, 2), 2504);

    write_obsv_data();
    std::vector<std::string> r = records("Obsv_Data.dat");
    ASSERT_EQ(r.size(), 2u);
    // Each value takes 13 characters, so the 19 values of time 1 make one record of 247.
    EXPECT_EQ(r[0].size(), 19u * 13);
    EXPECT_EQ(r[0].substr(0, 26), "   1101.00000   1202.00000");

    // 109 values a time take two records, of 100 and 9.
    parametr.obsv_data_num = 109;
    store.obsv_data.allocate(109, 2);
    for (int i = 1; i <= 109; ++i) store.obsv_data(i, 2) = i;
    write_obsv_data();
    r = records("Obsv_Data.dat");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].size(), 1300u);
    EXPECT_EQ(r[1].size(), 117u);
    EXPECT_EQ(r[2].substr(0, 13), "      1.00000");
    EXPECT_EQ(r[3], "    101.00000    102.00000    103.00000    104.00000    105.00000    106.00000"
                    "    107.00000    108.00000    109.00000");
}

TEST(Inputs, ReferenceRecordsTakeTheirValuesAndLabels) {
    temp_dir dir;
    in_dir here(dir.path);
    set_sizes(45, 45, 1, 5, 2);
    store.ref_prod.allocate(5, 2, 4);
    // After two file headings, each observation time has a TIME heading, a time record, a wells
    // heading and one record of ncol + 1 = 4 values for each well.
    store.obsv_time.allocate(2);
    // Commas separate like blanks, r*value stands for r values, a label may follow the values,
    // and blank records may end the file.
    write_text("REF_PRODUCTION.OUT",
               "heading 1\r\nheading 2\r\n"
               "TIME 1\r\n30.0 days\r\nwells\r\n1 2 3 4\r\n5,6,7,8\r\n9 10 11 12 PROD2\r\n13 14 15 16\r\n17 18 19 20\r\n"
               "TIME 2\r\n60.0\r\n\r\n21 22 23 24\r\n25 26 27 28\r\n29 30 31 32\r\n33 34 35 36\r\n4*0\r\n"
               "\r\n   \r\n");
    // In time 2 the wells heading is the blank record after 60.0, and 4*0 gives well 5 four zeros.
    read_ref_production();
    EXPECT_EQ(store.obsv_time(1), 30.0);
    EXPECT_EQ(store.ref_prod(2, 1, 3), 7.0);
    // The label PROD2 after well 3's values is skipped, and its column 4 still reads 12.
    EXPECT_EQ(store.ref_prod(3, 1, 4), 12.0);
    EXPECT_EQ(store.obsv_time(2), 60.0);
    EXPECT_EQ(store.ref_prod(1, 2, 1), 21.0);
    EXPECT_EQ(store.ref_prod(5, 2, 4), 0.0);
}

// A record of the wrong shape stops the read naming the file, the time and the well, with the
// count found and the count expected; no value is taken from a neighbouring record.
TEST(Inputs, ReferenceOfTheWrongShapeStops) {
    struct bad {
        const char* what;
        std::string text;
        const char* message;
    };
    // A well-formed time 1 with 5 wells. Each time adds 8 records, so two headings and two times
    // end at record 18, and a third TIME is record 19.
    const std::string time1 = "h\r\nh\r\nTIME\r\n30\r\nw\r\n";
    const std::string wells = "1 2 3 4\r\n5 6 7 8\r\n9 10 11 12\r\n13 14 15 16\r\n17 18 19 20\r\n";
    const std::string time2 = "TIME\r\n60\r\nw\r\n";
    const bad cases[] = {
        {"a well record one value short", "h\r\nh\r\nTIME\r\n30\r\nw\r\n1 2 3 4\r\n5 6 7\r\n",
         "observation time 1, well 2: 3 values, ncol\\+1 = 4"},
        {"a value that is no number", "h\r\nh\r\nTIME\r\n30\r\nw\r\n1 2 3 4\r\n5 6 7 8\r\n9 bad 11 12\r\n",
         "observation time 1, well 3: 1 value, ncol\\+1 = 4"},
        {"a well record too long", "h\r\nh\r\nTIME\r\n30\r\nw\r\n1 2 3 4 5\r\n",
         "observation time 1, well 1: 5 values, ncol\\+1 = 4"},
        {"a value left out", "h\r\nh\r\nTIME\r\n30\r\nw\r\n1,,3 4\r\n", "observation time 1, well 1: 1 value"},
        {"a time record of four values", "h\r\nh\r\nTIME\r\n30 31 32 33\r\n",
         "observation time 1: 4 values in the time record, 1 expected"},
        {"the file ends in a time", "h\r\nh\r\nTIME\r\n30\r\nw\r\n1 2 3 4\r\n5 6 7 8\r\n",
         "observation time 1, well 3: the file ends after 0 observation times, nobs = 2"},
        {"fewer times than nobs", time1 + wells,
         "observation time 2, heading: the file ends after 1 observation time, nobs = 2"},
        {"a third time", time1 + wells + time2 + wells + time2 + wells,
         "record 19: more than nobs = 2 observation times, which end at record 18"},
    };
    for (const bad& b : cases) {
        SCOPED_TRACE(b.what);
        temp_dir dir;
        in_dir here(dir.path);
        set_sizes(45, 45, 1, 5, 2);
        store.ref_prod.allocate(5, 2, 4);
        store.obsv_time.allocate(2);
        write_text("REF_PRODUCTION.OUT", b.text);
        // The ^ ties the match to the start of standard error.
        EXPECT_EXIT(read_ref_production(), testing::ExitedWithCode(1),
                    std::string("^ assimctl: wrong shape of \"REF_PRODUCTION.OUT\", ") + b.message);
    }
}

// Time t's time record is record 4 + 8(t - 1) of the file, so time 1 is reported at record 4 and
// time 2 at record 12.
TEST(Inputs, TimeCardLimits) {
    set_sizes(45, 45, 1, 5, 3);
    store.obsv_time.allocate(3);
    const double ok[3] = {999.9, 1500.0, 2499.9};
    for (int t = 1; t <= 3; ++t) store.obsv_time(t) = ok[t - 1];
    check_obsv_times();  // later times may be long: only the first time and intervals are cards
    // 999.95 is refused as the first time while 999.9 passed.
    store.obsv_time(1) = 999.95;
    EXPECT_EXIT(
        {
            check_obsv_times();
        },
        testing::ExitedWithCode(1), "record 4, observation time 1: 999\\.950000000000 \\(999\\.95 days or more");
    store.obsv_time(1) = 30.0;
    // 1029.95 - 30 = 999.95 days between times 1 and 2 is refused as an interval in the same way.
    store.obsv_time(2) = 1029.95;
    EXPECT_EXIT(
        {
            check_obsv_times();
        },
        testing::ExitedWithCode(1), "record 12, observation time 2: 1029\\.95000000000 \\(999\\.95.* days after");
    // An interval of 999.94 days would fit, but is cut to 999.9 on the card.
    store.obsv_time(2) = 1029.94;
    store.obsv_time(3) = 2000.0;
    EXPECT_EXIT(
        {
            check_obsv_times();
        },
        testing::ExitedWithCode(1), "record 12, observation time 2: 1029\\.94000000000 \\(more than one decimal");
}
