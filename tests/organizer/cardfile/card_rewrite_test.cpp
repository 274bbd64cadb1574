#include "organizer/cardfile/card_rewrite.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"
#include "tests/support/fail_device.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace qln;

const std::string kFormat = "Name:\r\nFirstName:\r\nPhone:\r\n";

class CardRewriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateScratchFile(store));
        AddCard("Smith,John",
                "Index:Smith,John\r\nName: Smith\r\nFirstName: John\r\nPhone: 555-1234\r\n");
        AddCard("Adams,Ann", "Index:Adams,Ann\r\nName: Adams\r\nFirstName: Ann\r\n");
        ASSERT_TRUE(AppendFormatBlock(store, store.format, kFormat));
        path = dir.File("PEOPLE.CRD");
        ASSERT_TRUE(SaveCardfileAndUpdate(store, index, path));
        ASSERT_TRUE(OpenCardfile(store, index, path));
        SetIndexDefinition(index, store.indexEntry, store.cardfilePath, "Name,FirstName");
    }

    void AddCard(std::string_view indexText, std::string_view text) {
        ASSERT_GE(cardtest::AddCard(store, indexText, text, ""), 0);
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& h : store.headers) {
            std::string text, note;
            EXPECT_TRUE(ReadBody(store, h, text, note));
            out.push_back(text);
        }
        return out;
    }

    // A format block: its 16-bit length and its text.
    static std::string Block(std::string_view text) {
        return std::string{static_cast<char>(text.size()), static_cast<char>(text.size() >> 8)} +
               std::string(text);
    }

    // The format block of the saved file.
    std::string SavedFormatBlock() {
        EXPECT_TRUE(SaveCardfileAndUpdate(store, index, path));
        std::string bytes = cardtest::ReadNamed(path);
        std::size_t at = 10 + 64 * static_cast<std::size_t>(store.CardCount());
        std::size_t length =
            static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
        return bytes.substr(at, 2 + length);
    }

    plat::testing::TempPrefix prefix;
    qln::testing::TempDir dir;
    plat::testing::MessageBoxRecorder boxes;
    CardIndexList index;
    CardStore store;
    std::string path;
};

TEST_F(CardRewriteTest, RenameAddAndDeleteReachEveryCardAndTheSavedFormat) {
    CardFormatEditor editor(kFormat, "Name,FirstName");
    ASSERT_TRUE(editor.Change("Tel", 2));
    ASSERT_TRUE(editor.Add("Fax", 1));
    ASSERT_TRUE(editor.Delete(2)); // FirstName
    auto format = editor.Accept();
    ASSERT_TRUE(format);
    store.format.flags |= kFormatChanged;
    auto changes = editor.Changes();
    boxes.Answer({plat::IdYes});
    std::vector<int> steps, titles;
    RewriteProgress progress{[&](int id) { titles.push_back(id); },
                             [&](int done, int) { steps.push_back(done); }};
    SetIndexDefinition(index, store.indexEntry, store.cardfilePath, editor.Index());
    ASSERT_TRUE(ApplyCardFormat(store, index, *format, changes, progress));

    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 906);
    EXPECT_EQ(boxes.Shown()[0].text,
              "Delete following fields from your cardfile?\n\r   FirstName\n\r");
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Index: Adams\r\nName: Adams\r\nFax:\r\n",
                           "Index: Smith\r\nName: Smith\r\nFax:\r\nTel:  555-1234\r\n"}));
    EXPECT_EQ(store.headers[0].IndexText(), "Adams");
    EXPECT_EQ(steps, std::vector<int>{2});
    EXPECT_EQ(titles, (std::vector<int>{1204, 1381})) << "Updating Cardfile..., then Sorting...";
    EXPECT_TRUE(changes.Empty());
    std::string block = SavedFormatBlock();
    EXPECT_EQ(block, Block("Name:\r\nFax:\r\nTel:\r\n"));
}

TEST_F(CardRewriteTest, KeepingDeletedFieldsLeavesThemInTheCardsAndTheFormat) {
    CardFormatEditor editor(kFormat, "Name");
    ASSERT_TRUE(editor.Delete(2)); // Phone
    auto format = editor.Accept();
    store.format.flags |= kFormatChanged;
    auto changes = editor.Changes();
    boxes.Answer({plat::IdNo});
    ASSERT_TRUE(ApplyCardFormat(store, index, *format, changes));
    EXPECT_NE(Texts()[1].find("Phone: 555-1234"), std::string::npos);
    EXPECT_EQ(SavedFormatBlock(), Block(kFormat));
}

TEST_F(CardRewriteTest, ReorderRebuildsEveryCardInTheNewOrder) {
    ASSERT_TRUE(ReorderCards(store, "Phone:\r\nName:\r\nFirstName:\r\n"));
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{
                  "Index:Adams,Ann\r\n\r\nName: Adams\r\nFirstName: Ann\r\n",
                  "Index:Smith,John\r\nPhone: 555-1234\r\nName: Smith\r\nFirstName: John\r\n"}));
    EXPECT_EQ(SavedFormatBlock(), Block("Phone:\r\nName:\r\nFirstName:\r\n"));
}

TEST_F(CardRewriteTest, AFailedRewriteLeavesEveryHeaderAsItWas) {
    auto before = store.headers;
    store.noScratch = true;
    CardFormatEditor editor(kFormat, "Name");
    ASSERT_TRUE(editor.Change("Tel", 2));
    auto changes = editor.Changes();
    EXPECT_FALSE(ApplyCardFormat(store, index, *editor.Accept(), changes));
    EXPECT_EQ(store.headers, before);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().stringId, 193);
}

TEST_F(CardRewriteTest, AFullDiskDuringTheRewriteLeavesTheStoreAndTheScratchFileAsTheyWere) {
    auto before = store.headers;
    const std::int64_t scratchSize = plat::FileSize(store.scratchRecord.path);
    ASSERT_GE(scratchSize, 0);
    store.device = std::make_shared<qln::testing::FailDevice>(0);
    const bool done = ReorderCards(store, "Phone:\r\nName:\r\nFirstName:\r\n");
    EXPECT_FALSE(done);
    EXPECT_EQ(store.headers, before);
    EXPECT_EQ(plat::FileSize(store.scratchRecord.path), scratchSize);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 65);
}

TEST(SortHeaders, SelectionSortInCollatingOrder) {
    CardStore store;
    store.headers.clear();
    for (auto text : {"smith", "**Zed", "Adams", "SMITH", "baker"}) {
        CardHeader h;
        h.SetIndexText(text);
        h.offset = static_cast<std::uint32_t>(store.headers.size());
        store.headers.push_back(h);
    }
    SortHeadersByIndex(store);
    const std::vector<std::string> order = cardtest::IndexTexts(store);
    // Equal texts end in the order the exchanges leave, not in insertion order.
    EXPECT_EQ(order, (std::vector<std::string>{"**Zed", "Adams", "baker", "SMITH", "smith"}));
}

} // namespace
