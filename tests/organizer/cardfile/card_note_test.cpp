#include "organizer/cardfile/card_note.h"

#include "platform/kernel/process.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace qln;

TEST(CardNoteText, OnlyBlanksAndLineBreaksStoreAsAnEmptyNote) {
    EXPECT_EQ(NoteToStore(" \r\n\r\n  \r\n"), "");
    EXPECT_EQ(NoteToStore(""), "");
    EXPECT_EQ(NoteToStore("\r\n x\r\n"), "\r\n x\r\n");
    EXPECT_EQ(NoteToStore(std::string(10300, 'n')).size(), kCardNoteMax);
}

TEST(CardNoteText, EntriesOfOneHeadingStayTogetherAfterTheFirstOfThem) {
    const std::string e = "[CALLED]: 3/5/92, 10:30 AM\r\n";
    struct Case {
        const char* what;
        std::string note, stamped;
    } cases[] = {
        {"empty note", "", e},
        {"before the next other heading", "[CALLED]: a\r\n[LETTER]: b\r\n",
         "[CALLED]: a\r\n" + e + "[LETTER]: b\r\n"},
        {"past a run of the same heading", "[CALLED]: a\r\n[CALLED]: b\r\n[LETTER]: c\r\n",
         "[CALLED]: a\r\n[CALLED]: b\r\n" + e + "[LETTER]: c\r\n"},
        {"heading in other case", "[called]: a\r\n[LETTER]: b\r\n",
         "[called]: a\r\n" + e + "[LETTER]: b\r\n"},
        {"no such heading", "[LETTER]: b\r\n", "[LETTER]: b\r\n" + e},
        {"only that heading", "[CALLED]: a\r\n", "[CALLED]: a\r\n" + e},
        {"nothing follows the heading", "see [CALLED]", "see [CALLED]\r\n" + e},
        {"free text without a line break", "free text", "free text\r\n" + e},
        {"a bracket too long is no heading", "[CALLED]: a\r\n[" + std::string(81, 'x') + "]\r\n",
         "[CALLED]: a\r\n[" + std::string(81, 'x') + "]\r\n" + e},
    };
    for (const auto& c : cases) {
        auto out = InsertNoteEntry(c.note, e, "CALLED");
        ASSERT_TRUE(out.has_value()) << c.what;
        EXPECT_EQ(*out, c.stamped) << c.what;
    }
    EXPECT_FALSE(
        InsertNoteEntry(std::string(kCardNoteMax - e.size() + 1, 'n'), e, "CALLED").has_value());
    EXPECT_TRUE(InsertNoteEntry(std::string(kCardNoteMax - e.size() - 2, 'n') + "\r\n", e, "CALLED")
                    .has_value());
}

class StampTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateScratchFile(store));
        Add("ADAMS", "Index: ADAMS\r\nName: Adams\r\n",
            "[CALLED]: 1/2/26, 9:00 AM\r\n[LETTER]: 1/3/26, 9:00 AM\r\n");
        Add("BAKER", "Index: BAKER\r\nName: Baker\r\n", "");
        store.frontCard = 1;
        store.current = store.headers[1];
        store.cardfileDirty = false;
    }
    void Add(std::string_view index, std::string_view text, std::string_view note) {
        ASSERT_GE(cardtest::AddCard(store, index, text, note), 0);
    }
    std::string NoteOf(int card) {
        std::string text, note;
        EXPECT_TRUE(ReadBody(store, store.headers[static_cast<std::size_t>(card)], text, note));
        return note;
    }

    qln::testing::TimeZone zone{"UTC"};
    plat::testing::FakeClock clock{MakeTime(126, 2, 5, 10, 30)}; // 5 March 2026, 10:30
    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
    CardStore store;
    IntlSettings intl;
};

TEST_F(StampTest, AnEntryCarriesItsHeadingTheDateTheTimeAndItsText) {
    EXPECT_EQ(MakeNoteEntry("CALLED", plat::Now(), intl, "about the offer"),
              "[CALLED]: 3/5/26, 10:30 AM, about the offer\r\n");
    EXPECT_EQ(MakeNoteEntry("LETTER", plat::Now(), intl), "[LETTER]: 3/5/26, 10:30 AM\r\n");
    IntlSettings european;
    european.iDate = 1;
    european.sDate = '.';
    european.iTime = 1;
    EXPECT_EQ(MakeNoteEntry("CALENDAR", plat::Now(), european, "x"),
              "[CALENDAR]: 5.3.26, 10:30, x\r\n");
    EXPECT_EQ(DateStampText(intl), "3/5/26: \r\n");
}

TEST_F(StampTest, AnEventStampTakesTheSlotsTimeAndIsFoundInTheNoteOnce) {
    const std::string entry =
        MakeSlotNoteEntry("CALENDAR", MakeTime(126, 5, 15), 10, intl, "Dentist");
    EXPECT_EQ(entry, "[CALENDAR]: 6/15/26, 10:00a, Dentist\r\n");
    EXPECT_FALSE(NoteHasEntry("Met at the fair\r\n", entry));
    EXPECT_TRUE(NoteHasEntry("Met at the fair\r\n" + entry + "Later", entry));
    EXPECT_TRUE(NoteHasEntry(entry.substr(0, entry.size() - 2), entry)); // the last line
    EXPECT_FALSE(NoteHasEntry("x" + entry, entry));
}

TEST_F(StampTest, AStampIntoAStoredNoteGoesBeforeTheNextOtherHeading) {
    const std::string entry = MakeNoteEntry("CALLED", plat::Now(), intl, "offer");
    ASSERT_TRUE(StampIntoNote(store, 0, entry, "CALLED"));
    EXPECT_EQ(NoteOf(0), "[CALLED]: 1/2/26, 9:00 AM\r\n[CALLED]: 3/5/26, 10:30 AM, offer\r\n"
                         "[LETTER]: 1/3/26, 9:00 AM\r\n");
    EXPECT_TRUE(store.cardfileDirty);
    EXPECT_EQ(store.headers[0].flags, kCardInScratch);
    // card 0 is not the front card: the current header stays that of card 1
    EXPECT_EQ(store.current.IndexText(), "BAKER");
    std::string text, note;
    ASSERT_TRUE(ReadBody(store, store.headers[0], text, note));
    EXPECT_EQ(text, "Index: ADAMS\r\nName: Adams\r\n");

    ASSERT_TRUE(StampIntoNote(store, 1, entry, "CALLED"));
    EXPECT_EQ(NoteOf(1), entry);
    EXPECT_EQ(store.current, store.headers[1]);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(StampTest, AFullNoteRefusesTheStampAndKeepsWhatItHad) {
    const std::string big(kCardNoteMax - 5, 'n');
    std::string text = "Index: BAKER\r\n";
    ASSERT_TRUE(StoreCardNote(store, 1, text, big));
    const auto header = store.headers[1];
    EXPECT_FALSE(StampIntoNote(store, 1, MakeNoteEntry("CALLED", plat::Now(), intl), "CALLED"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 642);
    EXPECT_EQ(boxes.Shown()[0].text, "To add more information you must delete some items");
    EXPECT_EQ(boxes.Shown()[0].caption, "Your Note Is Full");
    EXPECT_EQ(boxes.Shown()[0].style & plat::MbIconMask, plat::MbIconStop);
    EXPECT_EQ(store.headers[1], header);
    EXPECT_EQ(NoteOf(1), big);
}

TEST_F(StampTest, AStampForTheOpenNoteGoesIntoItsWindow) {
    struct Holder : OpenNoteHolder {
        int card = 0;
        std::string text = "[LETTER]: 1/3/26, 9:00 AM\r\n";
        bool modified = false;
        int Card() const override { return card; }
        std::string Text() const override { return text; }
        void Replace(const std::string& note) override {
            text = note;
            modified = true;
        }
    } holder;
    const auto headers = store.headers;
    ASSERT_TRUE(StampIntoNote(store, 0, "[CALLED]: x\r\n", "CALLED", &holder));
    EXPECT_TRUE(holder.modified);
    EXPECT_EQ(holder.text, "[LETTER]: 1/3/26, 9:00 AM\r\n[CALLED]: x\r\n");
    EXPECT_EQ(store.headers, headers); // stored when the window closes
    // another card's stamp goes to its stored body
    holder.modified = false;
    ASSERT_TRUE(StampIntoNote(store, 1, "[CALLED]: y\r\n", "CALLED", &holder));
    EXPECT_FALSE(holder.modified);
    EXPECT_EQ(NoteOf(1), "[CALLED]: y\r\n");
}

TEST(CardNoteSelection, OnlyDigitsSlashesAndDashesAreReadAsADate) {
    qln::testing::TimeZone zone{"UTC"};
    plat::testing::MessageBoxRecorder boxes;
    struct Case {
        const char* selection;
        TimeValue date;
    } cases[] = {
        {"3/5/92", MakeTime(92, 2, 5, 0, 1, 30)},
        {"12-31-2026", MakeTime(126, 11, 31, 0, 1, 30)},
        {"2/29/2028", MakeTime(128, 1, 29, 0, 1, 30)},
        {"2/29/2027", 0},
        {"13/1/92", 0},
        {"0/1/92", 0},
        {"3/5", 0},
        {"3/5/92/1", 0},
        {"3/5/1970", 0},
        {" 3/5/92", 0},
        {"March 5", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        auto date = NoteSelectionDate(c.selection);
        EXPECT_EQ(date.value_or(0), c.date) << c.selection;
    }
    EXPECT_TRUE(boxes.Shown().empty()); // a selection that is no date is no error
}

TEST(CardNoteSelection, TheFirstExtensionOfTheTablePicksTheProgram) {
    struct Case {
        const char* selection;
        const char* program;
    } cases[] = {
        {"letter.doc", "WINWORD.EXE"},  {"  BUDGET.XLS  ", "EXCEL.EXE"}, {"plan.sam", "AMIPRO.EXE"},
        {"memo.wri", "WRITE.EXE"},      {"sheet.wks", "123W.EXE"},       {"book.wkb", "WPWIN.EXE"},
        {"old.xls.doc", "WINWORD.EXE"}, {"notes.txt", nullptr},          {"rm -rf /", nullptr},
    };
    for (const auto& c : cases) {
        auto program = DocumentProgramFor(c.selection);
        if (c.program) {
            ASSERT_TRUE(program.has_value()) << c.selection;
            EXPECT_EQ(*program, c.program);
        } else {
            EXPECT_FALSE(program.has_value()) << c.selection;
        }
    }
}

class LaunchTest : public ::testing::Test {
protected:
    // A stand-in for the word processor in C:\ that records its arguments.
    void InstallProgram(const char* name) {
        auto path = prefix.OnC(name);
        std::ofstream out(path);
        out << "#!/bin/sh\nout=\"$(dirname \"$0\")/args.txt\"\nprintf '%s\\n' \"$#\" > \"$out\"\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n";
        out.close();
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::string Arguments() { return cardtest::ReadAll(prefix.OnC("args.txt").string()); }

    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(LaunchTest, TheDocumentNameIsOneArgumentAndNeverAShellLine) {
    InstallProgram("WINWORD.EXE");
    int pid = -1;
    const char* selection = "  my letter;touch PWNED $(id).doc ";
    ASSERT_EQ(LaunchNoteDocument(selection, &pid), DocumentLaunch::Started);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(plat::WaitForProgram(pid), 0);
    EXPECT_EQ(Arguments(), "1\nmy letter;touch PWNED $(id).doc\n");
    EXPECT_FALSE(std::filesystem::exists(prefix.OnC("PWNED")));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(LaunchTest, NoteTextWithoutADocumentExtensionStartsNothing) {
    InstallProgram("notepad");
    EXPECT_EQ(LaunchNoteDocument("notepad"), DocumentLaunch::NoDocument);
    EXPECT_EQ(LaunchNoteDocument("notepad memo.txt"), DocumentLaunch::NoDocument);
    EXPECT_FALSE(std::filesystem::exists(prefix.OnC("args.txt")));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(LaunchTest, AMissingProgramIsReported) {
    EXPECT_EQ(LaunchNoteDocument("budget.wkb"), DocumentLaunch::NotStarted);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 710);
    EXPECT_EQ(boxes.Shown()[0].text, "Program not found or not in PATH");
}

} // namespace
