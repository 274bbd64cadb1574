/*
 * Decodes hand-built report bytes and checks the tables, the refusal of damaged input and the
 * repair of odd values. Tests start from NumericFixture, change the fixture or its bytes, and
 * decode the result; the first also encodes the tables again and compares them with the original
 * bytes.
 */
#include "organizer/reports/report_file.h"

#include "tests/organizer/reports/report_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using qln::testing::FixtureReport;
using qln::testing::NumericFixture;
using qln::testing::ReportBytes;

// Passes the buffer's own length as the file size, so cutting or extending the bytes also moves
// the limit that row offsets are checked against.
qln::ReportCheck Decode(const std::vector<std::uint8_t>& b, qln::ReportTables& t) {
    return qln::DecodeReportTables(b, b.size(), t);
}

TEST(ReportFile, DecodesFieldByFieldAndEncodesTheSameBytes) {
    FixtureReport r = NumericFixture();
    r.header = "Calls\tby quarter\r\n";
    const auto bytes = ReportBytes(r);
    qln::ReportTables t;
    ASSERT_EQ(Decode(bytes, t), qln::ReportCheck::Ok);
    EXPECT_EQ(t.kind, 6);
    EXPECT_EQ(t.StoredColumns(), 3u);
    EXPECT_EQ(t.StoredRows(), 3u);
    EXPECT_EQ(t.header, r.header);
    EXPECT_EQ(t.columns[1], (qln::ReportColumn{"Q2", 900, 0, 4.5}));
    EXPECT_EQ(t.columns[3], (qln::ReportColumn{"TOTAL", 0, 255, 0}));
    // The height -240 is stored as an unsigned 16-bit value, low byte first. The zero byte in
    // front of each stored font is not part of the decoded one.
    EXPECT_EQ(t.fonts[2][0] | (t.fonts[2][1] << 8), 0x10000 - 240);
    // The fixed head takes 715 bytes, then come four columns of 62, TOTAL included, and three rows
    // of 15, so the first text starts at 1008. It is 7 bytes long, which puts the second at 1015.
    EXPECT_EQ(t.rows[0].offset, 715u + 62u * 4 + 15u * 3);
    EXPECT_EQ(t.rows[1], (qln::ReportRow{t.rows[0].offset + 7, 5, 0, 6}));
    const std::string head = qln::EncodeReportTables(t);
    ASSERT_EQ(head.size(), qln::ReportTablesEnd(3, 3));
    EXPECT_EQ(0, std::memcmp(head.data(), bytes.data(), head.size()));
}

TEST(ReportFile, DamagedAndForeignFilesAreTold) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        qln::ReportCheck result;
    };
    // The row records start at 963. Counts are stored low byte first, so setting byte 7 to 1 asks
    // for 259 columns.
    const std::size_t rows = 715 + 62 * 4;
    const Case cases[] = {
        {"lower-case magic", [](auto& b) { b[1] = 'q'; }, qln::ReportCheck::Ok},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, qln::ReportCheck::NotReport},
        {"too short for the magic", [](auto& b) { b.resize(3); }, qln::ReportCheck::NotReport},
        {"head cut", [](auto& b) { b.resize(700); }, qln::ReportCheck::Damaged},
        {"more rows than the file", [](auto& b) { b[4] = 200; }, qln::ReportCheck::Damaged},
        {"more columns than the file", [](auto& b) { b[7] = 1; }, qln::ReportCheck::Damaged},
        {"kind 0", [](auto& b) { b[8] = 0; }, qln::ReportCheck::Damaged},
        {"kind 10", [](auto& b) { b[8] = 10; }, qln::ReportCheck::Damaged},
        {"header 500", [](auto& b) { b[213] = 0xF4, b[214] = 1; }, qln::ReportCheck::Damaged},
        {"row text past the end", [rows](auto& b) { b[rows + 15 * 2 + 4] = 0x40; },
         qln::ReportCheck::Damaged},
        {"row offset past the end", [rows](auto& b) { b[rows + 3] = 0x7F; },
         qln::ReportCheck::Damaged},
        {"row text 3825 bytes",
         [rows](auto& b) {
             // 0x0EF1 is 3825. The added 4000 bytes keep that text inside the file, so the length
             // limit alone must refuse it.
             b[rows + 4] = 0xF1, b[rows + 5] = 0x0E;
             b.resize(b.size() + 4000, 'x');
         },
         qln::ReportCheck::Damaged},
    };
    for (const Case& c : cases) {
        auto bytes = ReportBytes(NumericFixture());
        c.damage(bytes);
        qln::ReportTables t;
        EXPECT_EQ(Decode(bytes, t), c.result) << c.what;
    }
}

// Odd values do not make the file damaged. An unknown state becomes non-numeric, a sum that is not
// finite becomes 0 and takes the numeric state with it, and a name that fills its 51 bytes ends at
// the field's edge.
TEST(ReportFile, OddStatesSumsAndNamesAreReadSafely) {
    FixtureReport r = NumericFixture();
    r.columns[0].state = 7;
    r.columns[1].sum = std::nan("");
    r.columns[1].state = 1;
    r.columns[2].name = std::string(51, 'N'); // no room for the NUL
    r.rows[0].sum = INFINITY;
    r.rows[1].state = 2;
    qln::ReportTables t;
    ASSERT_EQ(Decode(ReportBytes(r), t), qln::ReportCheck::Ok);
    EXPECT_EQ(t.columns[0].state, qln::kNotNumeric);
    EXPECT_EQ(t.columns[1].state, qln::kNotNumeric);
    EXPECT_EQ(t.columns[1].sum, 0);
    EXPECT_EQ(t.columns[2].name, std::string(51, 'N'));
    EXPECT_EQ(t.rows[0].state, qln::kNotNumeric);
    EXPECT_EQ(t.rows[0].sum, 0);
    EXPECT_EQ(t.rows[1].state, qln::kNotNumeric);
}

} // namespace
