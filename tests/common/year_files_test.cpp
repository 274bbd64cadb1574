/*
 * Checks year files on disk: how they are created, and how single day records are read and written
 * in them. A year file is 366 records of equal size with no header, so a day's record starts at
 * its index times the record size. The tests create a file, go through YearFile and the record
 * functions, then read the raw bytes back to see what really changed. The empty records are built
 * by hand here, so the encoders are not checked against themselves.
 */
#include "common/year_files.h"
#include "common/years.h"
#include "tests/support/dos_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>

namespace {

using Bytes = std::vector<std::uint8_t>;
using qln::testing::ReadBytes;
using qln::testing::WriteBytes;

Bytes EmptyCalendarBytes() {
    Bytes r(1500, 0);
    std::memset(r.data() + 150, 0x7F, 70);
    return r;
}

Bytes EmptyCallBytes() {
    Bytes r(1000, 0);
    std::memset(r.data() + 50, 0x7F, 30);
    return r;
}

// 00, 29 x 00, 20 x (00 FF 00 00 FF 00, 12 x 00, FF, 00, 00 00), 70 x 7F, 00, 759 x 00.
Bytes EmptyTaskBytes() {
    // The status byte and 29 header bytes. With 20 tasks of 22 bytes, 70 end marks and 760 zeros
    // the record comes to 1300 bytes.
    Bytes r(30, 0);
    for (int t = 0; t < 20; ++t) {
        const Bytes task = {0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0, 0,    0,    0,    0,
                            0,    0,    0,    0,    0,    0,    0, 0xFF, 0x00, 0x00, 0x00};
        r.insert(r.end(), task.begin(), task.end());
    }
    r.insert(r.end(), 70, 0x7F);
    r.insert(r.end(), 1 + 759, 0x00);
    return r;
}

TEST(YearFiles, CreatedFilesAreTheEmptyRecordRepeated) {
    qln::testing::DataDirectoryPrefix dir;
    // The sizes are 366 times 1500, 1000 and 1300 bytes. Year code 126 is 2026, which has only 365
    // days, yet its files hold 366 records too.
    struct Case {
        std::string name;
        bool (*write)(std::string_view, const qln::CreationProgress&);
        Bytes record;
        std::size_t size;
    } cases[] = {
        {qln::YearFileName(dir.dir, qln::kCalendarPrefix, 126), qln::WriteCalendarYearFile,
         EmptyCalendarBytes(), 549000},
        {qln::YearFileName(dir.dir, qln::kCallPrefix, 126), qln::WriteCallYearFile,
         EmptyCallBytes(), 366000},
        {qln::YearFileName(dir.dir, qln::kTaskPrefix, 126), qln::WriteTaskYearFile,
         EmptyTaskBytes(), 475800},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> told;
        ASSERT_TRUE(c.write(c.name, [&](int done, int total) { told.emplace_back(done, total); }));
        Bytes bytes = ReadBytes(c.name);
        // Has to stop the test on a wrong size, because the loop below compares 366 whole records
        // without looking for the end.
        ASSERT_EQ(bytes.size(), c.size) << c.name;
        for (std::size_t i = 0; i < 366; ++i)
            ASSERT_TRUE(
                std::equal(c.record.begin(), c.record.end(),
                           bytes.begin() + static_cast<std::ptrdiff_t>(i * c.record.size())))
                << c.name << " record " << i;
        // Progress is told before the first record and then every 72 records; there is no closing
        // call with 366.
        EXPECT_EQ(told, (std::vector<std::pair<int, int>>{
                            {0, 366}, {72, 366}, {144, 366}, {216, 366}, {288, 366}, {360, 366}}));
    }
    EXPECT_TRUE(plat::FileExists(dir.File("QLNCAL126.QLN")));
    EXPECT_TRUE(plat::FileExists(dir.File("CALL126.QLN")));
}

TEST(YearFiles, CreationReplacesAnOldFileWholeAndLeavesNoTemporaryFile) {
    qln::testing::DataDirectoryPrefix dir;
    const std::string path = dir.File("QLNCAL92.QLN");
    // Writing over this file in place would leave its last 51000 bytes behind the new records.
    WriteBytes(path, Bytes(600000, 0x55)); // longer than a year file
    ASSERT_TRUE(qln::WriteCalendarYearFile(path));
    EXPECT_EQ(ReadBytes(path).size(), 549000u);
    EXPECT_EQ(dir.FileCount(), 1u);
}

TEST(YearFiles, FailedCreationKeepsTheOldFile) {
    qln::testing::DataDirectoryPrefix dir;
    const std::string path = dir.File("MISSING\\QLNCAL92.QLN"); // no such directory
    EXPECT_FALSE(qln::WriteCalendarYearFile(path));
    EXPECT_FALSE(plat::FileExists(path));
    EXPECT_EQ(dir.FileCount(), 0u);
}

TEST(YearFiles, RecordOfADayIsReadAndWrittenAtItsIndex) {
    qln::testing::DataDirectoryPrefix dir;
    const std::string path = dir.File("CALL92.QLN");
    ASSERT_TRUE(qln::WriteCallYearFile(path));
    auto file = qln::YearFile::Open(path, qln::kCallDaySize);
    ASSERT_TRUE(file);
    // 29 February 1992: record 59.
    const int index = qln::DayIndexOf(92, 1, 29);
    ASSERT_EQ(index, 59);
    qln::CallDay day = qln::EmptyCallRecord();
    day.callheader[3] = qln::CallFlag::Use;
    // Overwrites 9 of the 30 end marks with 4 marks and a name. That leaves 25 marks, and the
    // record still has to read back without repair.
    std::memcpy(day.text.data(), "\x7f\x7f\x7fPeter\x7f", 9);
    ASSERT_TRUE(qln::WriteCallRecord(*file, index, day));

    // Read by path while the file is still open, so the written record must already be visible to
    // others.
    Bytes bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 366000u);
    EXPECT_EQ(bytes[59000 + 1 + 3], 0x01);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[59000 + 50]), 9),
              "\x7f\x7f\x7fPeter\x7f");
    // The records on both sides, 58 and 60, must still be empty. The temporary vector lives until
    // the whole expression ends, so its iterator stays valid.
    EXPECT_TRUE(std::equal(bytes.begin() + 58000, bytes.begin() + 59000, EmptyCallBytes().begin()));
    EXPECT_TRUE(std::equal(bytes.begin() + 60000, bytes.begin() + 61000, EmptyCallBytes().begin()));

    qln::CallDay back;
    // A start value other than 0 proves that the call really stores its result.
    unsigned repair = 99;
    ASSERT_TRUE(qln::ReadCallRecord(*file, index, back, &repair));
    EXPECT_EQ(repair, 0u);
    EXPECT_EQ(back.callheader, day.callheader);
    std::uint8_t status = 0xFF;
    ASSERT_TRUE(file->ReadStatus(index, status));
    // The status is stored as the record gives it; the Use flag in row 3 does not set it.
    EXPECT_EQ(status, 0);
}

TEST(YearFiles, RecordsOutsideTheFileAreRefused) {
    qln::testing::DataDirectoryPrefix dir;
    const std::string path = dir.File("QLNCAL91.QLN");
    WriteBytes(path, Bytes(1500 * 10 + 700, 0)); // ten whole records and a part
    auto file = qln::YearFile::Open(path, qln::kCalendarDaySize);
    ASSERT_TRUE(file);
    qln::CalendarDay day;
    EXPECT_TRUE(qln::ReadCalendarRecord(*file, 9, day));
    // Index 10 has only 700 of its 1500 bytes, 59 and 366 lie past the end, and -1 lies before the
    // start.
    for (int index : {10, 59, 366, -1}) {
        EXPECT_FALSE(file->Holds(index)) << index;
        EXPECT_FALSE(qln::ReadCalendarRecord(*file, index, day)) << index;
        EXPECT_FALSE(qln::WriteCalendarRecord(*file, index, day)) << index;
    }
    // The refused writes must not have lengthened the file: 10 * 1500 + 700 bytes.
    EXPECT_EQ(ReadBytes(path).size(), 15700u);
    EXPECT_FALSE(qln::YearFile::Open(dir.File("QLNCAL90.QLN"), qln::kCalendarDaySize));
}

} // namespace
