/*
 * Asks for more or less room than a drive can have and checks the answer and the message.
 * HasDiskSpace just answers; HasDiskSpaceForYears multiplies the years by the room that one year
 * of a file kind needs and shows message 950 when that doesn't fit.
 */
#include "organizer/schedule/disk_space.h"

#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DiskSpace, EnoughRoomPassesSilently) {
    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
    const std::string dir = "C:\\";
    EXPECT_TRUE(qln::HasDiskSpace(dir, 0));
    EXPECT_TRUE(qln::HasDiskSpaceForYears(dir, 0, qln::YearFileKind::Calendar));
    EXPECT_TRUE(boxes.Shown().empty());
    // No disk has room for the largest 64-bit count; this refusal stays silent, unlike the one for
    // years.
    EXPECT_FALSE(qln::HasDiskSpace(dir, std::numeric_limits<std::uint64_t>::max()));
    EXPECT_FALSE(qln::HasDiskSpace("B:\\DATA", 0)); // a drive that maps nowhere has no room
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(DiskSpace, TooLittleRoomShowsMessage950) {
    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
    const std::string dir = "C:\\";
    // More years than any disk holds: 2^31 x 560000 bytes is about a petabyte.
    EXPECT_FALSE(qln::HasDiskSpaceForYears(dir, std::numeric_limits<int>::max(),
                                           qln::YearFileKind::Calendar));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 950);
    EXPECT_EQ(boxes.Shown()[0].text, "Not enough hard disk space to finish this function.");
    EXPECT_EQ(boxes.Shown()[0].style & plat::MbSystemModal, plat::MbSystemModal);
}

TEST(DiskSpace, RoomPerYearLiesAboveTheYearFileSizes) {
    EXPECT_EQ(qln::SpacePerYear(qln::YearFileKind::Calendar), 560000u);
    EXPECT_EQ(qln::SpacePerYear(qln::YearFileKind::Calls), 400000u);
    EXPECT_EQ(qln::SpacePerYear(qln::YearFileKind::Tasks), 500000u);
    // 366 days of 1500 bytes are 549000, which leaves 11000 bytes of the allowance in a leap year.
    EXPECT_GT(qln::SpacePerYear(qln::YearFileKind::Calendar), 366u * 1500u);
}

} // namespace
