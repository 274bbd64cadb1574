/*
 * Checks that a first start stores a data directory and makes the three year files in it, and that
 * a stored directory is respected. Year 126 counts from 1900, and each expected size divides
 * evenly by 366, for example 549000 = 366 x 1500.
 */
#include "organizer/base/settings.h"
#include "organizer/shell/first_start.h"
#include "platform/kernel/file.h"
#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstStart, NamesAndMakesTheDefaultDataDirectoryWithThisYearsFiles) {
    plat::testing::TempPrefix prefix;
    ASSERT_TRUE(qln::PrepareDefaultPrefix(126));
    EXPECT_EQ(qln::ReadSetting("DATA", 129), "C:\\QUILLON\\DATA\\");
    EXPECT_EQ(plat::FileSize("C:\\QUILLON\\DATA\\QLNCAL126.QLN"), 549000);
    EXPECT_EQ(plat::FileSize("C:\\QUILLON\\DATA\\CALL126.QLN"), 366000);
    EXPECT_EQ(plat::FileSize("C:\\QUILLON\\DATA\\QLTASK126.QLN"), 475800);
    ASSERT_TRUE(qln::PrepareDefaultPrefix(126)); // a second time changes nothing
}

TEST(FirstStart, AnInstalledDataDirectoryIsKept) {
    plat::testing::TempPrefix prefix;
    qln::WriteSetting("DATA", "C:\\ORG");
    ASSERT_TRUE(qln::PrepareDefaultPrefix(126));
    // The stored value comes back as written, without a trailing backslash being added.
    EXPECT_EQ(qln::ReadSetting("DATA", 129), "C:\\ORG");
    EXPECT_FALSE(plat::DirectoryExists("C:\\QUILLON"));
}

} // namespace
