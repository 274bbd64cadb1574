#include "organizer/cardfile/card_index.h"

#include "cardfile_test_support.h"
#include "organizer/cardfile/cardfile_layout.h"
#include "platform/testing/temp_prefix.h"
#include "tests/support/temp_dir.h"

#include "organizer/base/text.h"

#include <gtest/gtest.h>

namespace {

using cardtest::Bytes;
using cardtest::ReadAll;
using cardtest::WriteAll;
using qln::testing::TempDir;
using namespace qln;

std::string Entry(std::string_view path, std::string_view def, std::string_view prev,
                  unsigned flags) {
    return Bytes()
        .text(path)
        .zeros(129 - path.size())
        .text(def)
        .zeros(61 - def.size())
        .text(prev)
        .zeros(61 - prev.size())
        .u8(flags)
        .s;
}

std::vector<CardIndexEntry> Parse(const std::string& bytes) {
    return ParseCardIndexFile(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

TEST(CardIndexFile, EntriesAreWrittenAndReadFieldByField) {
    CardIndexEntry e;
    e.SetPath("C:\\CARDS\\FRIENDS.CRD");
    e.SetDefinition("Name,First");
    e.SetPrevious("Name");
    e.flags = kIndexDefinitionPending;
    const std::string want =
        Bytes().u16(1).s + Entry("C:\\CARDS\\FRIENDS.CRD", "Name,First", "Name", 2);
    EXPECT_EQ(EncodeCardIndexFile(std::vector{e}), want);
    auto back = Parse(want);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], e);
}

TEST(CardIndexFile, DamagedCountsLoadNothingAndFieldsAreTerminated) {
    const std::string one = Entry("A.CRD", "Name", "", 0);
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t entries;
    } cases[] = {
        {"empty file", "", 0},
        {"count 0", Bytes().u16(0).s + one, 0},
        {"count 201", Bytes().u16(201).s + one, 0},
        {"count larger than the file", Bytes().u16(2).s + one, 0},
        {"count 1", Bytes().u16(1).s + one, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parse(c.bytes).size(), c.entries);
    }
    auto full = Parse(Bytes().u16(1).text(std::string(252, 'x')).s);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].Path(), std::string(128, 'x'));
    EXPECT_EQ(full[0].Definition(), std::string(60, 'x'));
}

TEST(CardIndexFile, EntriesOfVanishedCardfilesAreDroppedOnLoadAndSave) {
    plat::testing::TempPrefix prefix;
    TempDir dir;
    WriteAll(dir.File("HERE.CRD"), "QLN");
    const std::string here = cardtest::Dos(dir.File("here.crd"));
    const std::string gone = cardtest::Dos(dir.File("gone.crd"));
    WriteAll(dir.File("crdindex.qln"),
             Bytes().u16(2).s + Entry(gone, "Name", "", 0) + Entry(here, "Company", "", 0));
    CardIndexList list = LoadCardIndex(dir.File("crdindex.qln"));
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].Path(), here);
    EXPECT_EQ(LookUpCardIndex(list, cardtest::Dos(dir.File("here.crd"))), 0);
    EXPECT_EQ(LookUpCardIndex(list, "z:" + here.substr(2)), 0); // in any case
    EXPECT_EQ(LookUpCardIndex(list, gone), -1);

    CardIndexEntry extra;
    extra.SetPath(gone);
    list.entries.push_back(extra);
    ASSERT_TRUE(SaveCardIndex(list, dir.File("crdindex.qln")));
    EXPECT_EQ(ReadAll(dir.File("crdindex.qln")), Bytes().u16(1).s + Entry(here, "Company", "", 0));
}

TEST(CardIndexList, PendingDefinitionIsRestoredByDiscardAndKeptByConfirm) {
    CardIndexList list;
    int entry = -1;
    SetIndexDefinition(list, entry, "C:\\A.CRD", "Name");
    ASSERT_EQ(entry, 0);
    EXPECT_TRUE(list.recomputeAll);
    EXPECT_EQ(list.entries[0].flags, kIndexDefinitionPending);
    ConfirmIndexChange(list, entry, "C:\\A.CRD");
    EXPECT_EQ(list.entries[0].flags, 0);

    SetIndexDefinition(list, entry, "C:\\A.CRD", "Company");
    SetIndexDefinition(list, entry, "C:\\A.CRD", "Phone"); // the first previous stays
    EXPECT_EQ(list.entries[0].Previous(), "Name");
    DiscardIndexChange(list, entry);
    EXPECT_EQ(list.entries[0].Definition(), "Name");
    EXPECT_EQ(list.entries[0].Previous(), "");
    EXPECT_EQ(list.entries[0].flags, 0);
    EXPECT_EQ(entry, 0);

    SetIndexDefinition(list, entry, "C:\\A.CRD", "NAME"); // same but for case: no change
    EXPECT_EQ(list.entries[0].flags, 0);
}

TEST(CardIndexList, SaveUnderANewNameCopiesTheEntryAndDropsTheOldChange) {
    CardIndexList list;
    int other = -1, entry = -1;
    SetIndexDefinition(list, other, "", "Name"); // an untitled store's entry
    SetIndexDefinition(list, entry, "", "Company");
    ASSERT_EQ(entry, 1);
    EXPECT_EQ(list.entries[1].flags, kIndexEntryUnsaved);
    CopyIndexForNewName(list, entry, "C:\\NEW.CRD");
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(list.entries[1].Path(), "C:\\NEW.CRD");
    EXPECT_EQ(list.entries[1].Definition(), "Company");
    EXPECT_EQ(list.entries[1].flags, 0);

    // Named and pending: the old entry gets its previous definition back.
    int named = -1;
    SetIndexDefinition(list, named, "C:\\OLD.CRD", "Name");
    ConfirmIndexChange(list, named, "C:\\OLD.CRD");
    SetIndexDefinition(list, named, "C:\\OLD.CRD", "Phone");
    CopyIndexForNewName(list, named, "C:\\COPY.CRD");
    EXPECT_EQ(list.entries[2].Definition(), "Name");
    EXPECT_EQ(list.entries[static_cast<std::size_t>(named)].Path(), "C:\\COPY.CRD");
    EXPECT_EQ(list.entries[static_cast<std::size_t>(named)].Definition(), "Phone");
}

TEST(IndexText, IsMadeFromTheDefinitionsFields) {
    const std::string card =
        "Index: old\r\nName:   Smith\r\nFirst: John\r\nCompany: Acme\r\nFirst Name: X";
    struct Case {
        const char* definition;
        bool tagged;
        std::string want;
    } cases[] = {
        {"Name,First", false, "Smith,John"},
        {"name,FIRST", false, "Smith,John"}, // labels match in any case
        {"Dept,Name", false, "Smith"},       // a missing first field leaves no comma
        {"Name,Dept", false, "Smith,"},
        {"Name,First", true, "**Smith,John"},
        {"Dept,Fax", true, "**"},
        {"Dept", false, ""},
        {"Company,Name,First", false, "Acme,Smith,John"},
        {"Name:", false, ""}, // the name must be followed by its colon
        {"irst", false, ""},  // only at the start of a line
        {"Index", false, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        EXPECT_EQ(ComputeIndexText(card, c.definition, c.tagged), c.want);
    }
    const std::string longCard = "A: " + std::string(45, 'a') + "\nB: bbbbbbbbbb";
    EXPECT_EQ(ComputeIndexText(longCard, "A,B", false), std::string(45, 'a') + ",bbbb");
    EXPECT_EQ(ComputeIndexText(longCard, "A,B", true), "**" + std::string(45, 'a') + ",bb");
}

TEST(IndexText, TheIndexLineIsRewritten) {
    EXPECT_EQ(RewriteIndexLine("Name: A\r\nindex:old text\r\nPhone: 1", "A,B"),
              "Name: A\r\nindex: A,B\r\nPhone: 1");
    EXPECT_EQ(RewriteIndexLine("Index:", "X"), "Index: X");
    EXPECT_EQ(RewriteIndexLine("Name: A", "X"), "Name: A");
    EXPECT_EQ(RewriteIndexLine("Subindex: 7\r\nIndex:old", "X"), "Subindex: 7\r\nIndex: X")
        << "another field's label that ends in Index keeps its value";
    EXPECT_EQ(RewriteIndexLine("Subindex: 7", "X"), "Subindex: 7");
    const std::string full = "Index:a\r\n" + std::string(kCardTextMax - 9, 'x');
    EXPECT_EQ(RewriteIndexLine(full, "longer than before"), full);
}

} // namespace
