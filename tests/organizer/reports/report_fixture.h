#pragma once
// Report files built by hand, byte by byte, as the format lays them out: the
// tests read them through the program's own paths.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace qln::testing {

struct FixtureColumn {
    std::string name;
    int width = 1440;
    std::uint8_t state = 255;
    double sum = 0;
};

struct FixtureRow {
    std::string text; // cells, each followed by a TAB
    std::uint8_t state = 255;
    double sum = 0;
};

struct FixtureReport {
    std::uint8_t kind = 1;
    std::string header;
    std::vector<FixtureColumn> columns; // the data columns; the TOTAL record is added
    std::vector<FixtureRow> rows;
};

inline void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

inline void PutDouble(std::vector<std::uint8_t>& b, double v) {
    auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xff));
}

// Font i is a byte 0, then 50 bytes: a character height of 10 + i points
// (-(200 + 20 i) in 1/1440 inch) and the face "Helv".
inline std::vector<std::uint8_t> FixtureFont(int i) {
    std::vector<std::uint8_t> f(50, 0);
    const auto h = static_cast<std::uint16_t>(-(200 + 20 * i));
    f[0] = static_cast<std::uint8_t>(h & 0xff);
    f[1] = static_cast<std::uint8_t>(h >> 8);
    f[8] = 0x90; // weight 400
    f[9] = 0x01;
    const char face[] = "Helv";
    for (int k = 0; k < 4; ++k)
        f[18 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(face[k]);
    return f;
}

inline std::vector<std::uint8_t> ReportBytes(const FixtureReport& r) {
    std::vector<std::uint8_t> b = {'@', 'Q', 'L', 'N'};
    Put16(b, static_cast<unsigned>(r.rows.size()));
    Put16(b, static_cast<unsigned>(r.columns.size()));
    b.push_back(r.kind);
    for (int i = 0; i < 4; ++i) {
        b.push_back(0);
        auto f = FixtureFont(i);
        b.insert(b.end(), f.begin(), f.end());
    }
    Put16(b, static_cast<unsigned>(r.header.size()));
    std::vector<std::uint8_t> area(500, 0);
    std::copy(r.header.begin(), r.header.end(), area.begin());
    b.insert(b.end(), area.begin(), area.end());
    auto column = [&b](const FixtureColumn& c) {
        std::vector<std::uint8_t> name(51, 0);
        std::copy(c.name.begin(), c.name.end(), name.begin());
        b.insert(b.end(), name.begin(), name.end());
        Put16(b, static_cast<unsigned>(c.width));
        b.push_back(c.state);
        PutDouble(b, c.sum);
    };
    for (const auto& c : r.columns)
        column(c);
    column({"TOTAL", 0, 255, 0});
    std::uint32_t offset = static_cast<std::uint32_t>(b.size() + 15 * r.rows.size());
    for (const auto& row : r.rows) {
        Put32(b, offset);
        Put16(b, static_cast<unsigned>(row.text.size()));
        b.push_back(row.state);
        PutDouble(b, row.sum);
        offset += static_cast<std::uint32_t>(row.text.size());
    }
    for (const auto& row : r.rows)
        b.insert(b.end(), row.text.begin(), row.text.end());
    return b;
}

// Kind 6: two numeric columns and a text one, two numeric rows and a text one.
inline FixtureReport NumericFixture() {
    FixtureReport r;
    r.kind = 6;
    r.columns = {{"Q1", 1000, 0, 7}, {"Q2", 900, 0, 4.5}, {"Note", 1440, 255, 0}};
    r.rows = {{"3\t2.5\t\t", 0, 5.5}, {"4\t2\t\t", 0, 6}, {"\t\tlate\t", 255, 0}};
    return r;
}

} // namespace qln::testing
