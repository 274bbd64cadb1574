/*
 * Pins down the stored form of cardfile data: card headers, card locations and card records, the
 * order of index texts, and the constants that also exist as string resources. Expected bytes are
 * spelled out by hand with Bytes instead of taken from the encoder, so a layout change made in the
 * encoder and the decoder together still fails here. The tests share no state and may run in any
 * order.
 */
#include "organizer/cardfile/cardfile_layout.h"

#include "cardfile_test_support.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/string_table.h"

#include <gtest/gtest.h>

namespace {

using cardtest::Bytes;
using namespace qln;

TEST(CardHeader, EncodesEveryFieldAtItsOffsetLittleEndian) {
    CardHeader header;
    // Eight different values show that the reserved bytes are carried through in order, not
    // zeroed.
    header.reserved = {1, 2, 3, 4, 5, 6, 7, 8};
    header.offset = 0x12345678;
    header.flags = kCardChanged | kCardInScratch;
    header.SetIndexText("**Smith,John");
    std::uint8_t raw[kCardHeaderSize];
    EncodeCardHeader(header, raw);
    // The parts add up to 64 bytes: 8 reserved, 4 offset, 1 flags and 51 index text. The 12
    // characters of the text leave 39 bytes, which must be zero.
    const std::string want = Bytes()
                                 .u8(1)
                                 .u8(2)
                                 .u8(3)
                                 .u8(4)
                                 .u8(5)
                                 .u8(6)
                                 .u8(7)
                                 .u8(8)
                                 .u8(0x78)
                                 .u8(0x56)
                                 .u8(0x34)
                                 .u8(0x12)
                                 .u8(6)
                                 .text("**Smith,John")
                                 .zeros(51 - 12)
                                 .s;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw), sizeof raw), want);
    EXPECT_EQ(DecodeCardHeader(raw), header);
    EXPECT_TRUE(header.IsTagged());

    std::uint8_t location[kCardLocationSize];
    EncodeCardLocation({0xCAFE01, kFormatInScratch}, location);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(location), 5),
              Bytes().u32(0xCAFE01).u8(4).s);
}

TEST(CardHeader, IndexTextIsCutAtFiftyCharacters) {
    CardHeader header;
    // The index field has 51 bytes, so 50 characters leave room for the terminator.
    header.SetIndexText(std::string(60, 'x'));
    EXPECT_EQ(header.IndexText(), std::string(50, 'x'));
    EXPECT_EQ(header.index[50], '\0');
}

TEST(CardRecord, LengthsAndTextsAreCutToTheirLimits) {
    std::string out;
    AppendCardRecord(out, std::string(6000, 'a'), std::string(11000, 'b'));
    ASSERT_EQ(out.size(), kMaxCardRecord);
    // The stored lengths are the cut ones, 5119 and 10199. The second length is looked for at 2 +
    // 5119, so storing the uncut 6000 would send a reader past the note.
    EXPECT_EQ(out.substr(0, 2), Bytes().u16(5119).s);
    EXPECT_EQ(out.substr(2 + 5119, 2), Bytes().u16(10199).s);
}

TEST(IndexOrder, ComparesInUpperCaseWithTagsBeforeLettersAndDigits) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"smith", "SMITH", 0},           {"Smith", "Smithe", -1}, {"**zed", "1st", -1},
        {"**zed", "Adams", -1},          {"", "a", -1},           {"b", "A", 1},
        {"\xe9tienne", "\xc9TIENNE", 0}, // Windows-1252 letters fold too
        {"Zoe", "\xc9mile", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // Only the sign counts; the size of the result is not part of the contract.
        int r = CompareIndexText(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

TEST(CardfileStrings, TheFileConstantsMatchTheStringTable) {
    EXPECT_EQ(plat::LoadString(kIdsCardfileMagic), kCardfileMagic);
    EXPECT_EQ(plat::LoadString(kIdsCardfileExtension), kCardfileExtension);
    EXPECT_EQ(plat::LoadString(kIdsCardIndexFile), "crdindex.qln");
    EXPECT_TRUE(plat::StringTableProblems().empty());
}

} // namespace
