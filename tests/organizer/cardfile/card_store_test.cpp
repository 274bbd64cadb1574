/*
 * Exercises the card store from opening a cardfile through editing, saving, naming and discarding
 * it, with expected files built byte by byte. The fixture gives each test an empty store with a
 * scratch file, a directory for cardfiles and a recorder that captures and answers message boxes.
 * Edits append records to the scratch file and point headers at them; a save gathers bodies from
 * cardfile and scratch into one compact file and moves the headers over to it. Failure tests take
 * a snapshot before the operation and compare it afterwards, with write errors injected through
 * the store's device.
 */
#include "organizer/cardfile/card_store.h"

#include "cardfile_test_support.h"
#include "organizer/base/shell_state.h"
#include "platform/kernel/message_box.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/read_only_medium.h"
#include "platform/testing/temp_prefix.h"
#include "tests/support/fail_device.h"
#include "tests/support/temp_dir.h"

#include "organizer/base/text.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

using cardtest::Bytes;
using cardtest::Dos;
using cardtest::Host;
using cardtest::ReadAll;
using cardtest::ReadNamed;
using cardtest::WriteAll;
using qln::testing::FailDevice;
using qln::testing::TempDir;
using namespace qln;

// Everything a failed operation must leave as it was.
struct Snapshot {
    // Headers and format say where each body lives, so an operation that failed after already
    // pointing them at a new place shows up in the comparison.
    std::vector<CardHeader> headers;
    CardLocation format;
    // The scratch file is compared by its bytes as well as its path; a failed append that left
    // half a record behind would otherwise go unnoticed.
    std::string path, record, scratch, scratchBytes;
    bool dirty, open;
    int entry, front;
    bool operator==(const Snapshot&) const = default;
};

// Fills the aggregate by position, so the order must follow the member order of Snapshot; two
// neighbours of the same type could be swapped without a compile error. The scratch file is read
// afresh on each call, so an earlier snapshot keeps the old bytes.
Snapshot Take(const CardStore& s) {
    return {s.headers,
            s.format,
            s.cardfilePath,
            s.cardfileRecord.path,
            s.scratchRecord.path,
            ReadAll(Host(s.scratchRecord.path)),
            s.cardfileDirty,
            s.cardfileOpen,
            s.indexEntry,
            s.frontCard};
}

// The file the damaged cases start from: two cards and a format, compact.
std::string TwoCardFile() {
    // The prefix takes 10 bytes (3 magic, 2 count, 4 format offset, 1 flag byte) and each header
    // 64, so the format starts at 10 + 2 * 64 = 138. It takes 2 + 7 bytes, which puts record A at
    // 147. A takes 2 + 8 + 2 = 12 bytes, so B starts at 159 and, with its two-byte note, ends the
    // file at 173. The damage offsets used further down depend on these numbers.
    return Bytes()
        .text("QLN")
        .u16(2)
        .u32(138)
        .u8(0)
        .header(147, "A")
        .header(159, "B")
        .u16(7)
        .text("Name:\r\n")
        .record("Index: A", "")
        .record("Index: B", "nb")
        .s;
}

// Overwrites two bytes in place, low byte first, without changing the length; at + 1 must lie
// inside the string. For example, 5001 is 0x1389 and is stored as 89 13.
void Put16(std::string& f, std::size_t at, unsigned v) {
    f[at] = static_cast<char>(v & 0xFF);
    f[at + 1] = static_cast<char>(v >> 8);
}
// The low half goes first, so the four bytes come out in little-endian order: 173 becomes AD 00 00
// 00.
void Put32(std::string& f, std::size_t at, std::uint32_t v) {
    Put16(f, at, v & 0xFFFF);
    Put16(f, at + 2, v >> 16);
}

// Lets `budget` bytes of the store's writes reach the disk, then fails every write.
class WriteBudget {
public:
    // Swaps the failing device in and keeps the old one in a single step. The budget is one total
    // for the lifetime of the object, not an allowance per write.
    WriteBudget(CardStore& store, std::size_t budget)
        : store_(store),
          previous_(std::exchange(store.device, std::make_shared<FailDevice>(budget))) {}
    // Puts the real device back at the end of the scope, so the same store can retry its save with
    // writes working again.
    ~WriteBudget() { store_.device = std::move(previous_); }

private:
    // Held by reference, so the store must outlive this object.
    CardStore& store_;
    std::shared_ptr<cardio::WriteDevice> previous_;
};

// Members are destroyed in reverse order of declaration: the store goes first, while the message
// box recorder, the directory and the temp prefix still exist. Keep the store last when adding
// members.
class CardStoreTest : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so each test may count on
    // having a scratch file.
    void SetUp() override { ASSERT_TRUE(CreateScratchFile(store)); }

    // A negative result means the card was not added. The assertion leaves this helper and not the
    // calling test, which carries on after a failure.
    void AddCard(std::string_view index, std::string_view text, std::string_view note) {
        ASSERT_GE(cardtest::AddCard(store, index, text, note), 0);
    }

    std::vector<std::string> IndexOrder() const { return cardtest::IndexTexts(store); }

    // Directory iteration has no fixed order, hence the sort. Callers compare the whole list,
    // which reveals any temporary file a save leaves beside the cardfile.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.Dir()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    plat::testing::TempPrefix prefix;
    TempDir dir;
    plat::testing::MessageBoxRecorder boxes;
    CardIndexList index;
    CardStore store;
};

// The cards go in as smith, Jones, **ADAMS and must come out sorted, which shows that records are
// written in header order and not in the order they were appended to the scratch file.
TEST_F(CardStoreTest, SavesThreeCardsInIndexOrderByteForByte) {
    AddCard("smith", "Index: smith\r\nName: smith", "");
    AddCard("Jones", "Index: Jones\r\nName: Jones\r\nPhone: 555", "Called");
    AddCard("**ADAMS", "Index: **ADAMS", "");
    ASSERT_TRUE(AppendFormatBlock(store, store.format, "Name:\r\nPhone:\r\n"));
    // The name is given without an extension; the save completes it to .crd.
    ASSERT_TRUE(SaveCardfile(store, dir.File("three")));

    // Three headers end at 10 + 3 * 64 = 202, where the format starts. Its 2 + 15 bytes lead to
    // 219, the first record's 2 + 14 + 2 to 237, and the second's 2 + 37 + 2 + 6 to 284.
    const std::string want = Bytes()
                                 .text("QLN")
                                 .u16(3)
                                 .u32(202)
                                 .u8(0)
                                 .header(219, "**ADAMS")
                                 .header(237, "Jones")
                                 .header(284, "smith")
                                 .u16(15)
                                 .text("Name:\r\nPhone:\r\n")
                                 .record("Index: **ADAMS", "")
                                 .record("Index: Jones\r\nName: Jones\r\nPhone: 555", "Called")
                                 .record("Index: smith\r\nName: smith", "")
                                 .s;
    EXPECT_EQ(ReadNamed(dir.File("THREE.CRD")), want);
    EXPECT_EQ(store.cardfilePath, Dos(dir.File("three.crd")));
    // After the save the in-memory format and headers hold positions in the new file, equal to
    // those just written to disk. Without this, the next read would look up old scratch offsets.
    EXPECT_EQ(store.format, (CardLocation{202, 0}));
    EXPECT_EQ(store.headers[1].offset, 237u);
    // Zero flags mean that no card refers to the scratch file any more, which is why it can be
    // emptied.
    for (const auto& h : store.headers)
        EXPECT_EQ(h.flags, 0);
    EXPECT_FALSE(store.cardfileDirty);
    EXPECT_EQ(ReadAll(Host(store.scratchRecord.path)), "");
    EXPECT_TRUE(boxes.Shown().empty());
}

// Each case is saved twice: over its own file, then under another name. The second save reads its
// bodies through the headers the first one updated, so a wrong offset after the first save would
// spoil the copy.
TEST_F(CardStoreTest, OpenThenSaveWritesTheSameBytes) {
    struct Case {
        const char* what;
        std::string input, output;
    } cases[] = {
        {"two cards", TwoCardFile(), TwoCardFile()},
        // One card without body and an empty format: the 80-byte file.
        {"one empty card",
         Bytes().text("QLN").u16(1).u32(74).u8(0).header(76, "").u16(0).record("", "").s,
         Bytes().text("QLN").u16(1).u32(74).u8(0).header(76, "").u16(0).record("", "").s},
        // A card with "no body" and "no format" flags is written as that same file.
        {"no body, no format", Bytes().text("QLN").u16(1).u32(0xFFFFFFFF).u8(1).header(0, "X", 1).s,
         Bytes().text("QLN").u16(1).u32(74).u8(0).header(76, "").u16(0).record("", "").s},
    };
    // The same store and the same file name serve all cases; each open replaces what the previous
    // case left in the store.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(dir.File("ONE.CRD"), c.input);
        ASSERT_TRUE(OpenCardfile(store, index, dir.File("one.crd")));
        ASSERT_TRUE(SaveCardfileAndUpdate(store, index, store.cardfilePath));
        EXPECT_EQ(ReadNamed(dir.File("ONE.CRD")), c.output);
        ASSERT_TRUE(SaveCardfileAndUpdate(store, index, dir.File("copy.crd")));
        EXPECT_EQ(ReadNamed(dir.File("COPY.CRD")), c.output);
    }
    // The last case leaves the smallest file of the set: 10 for the prefix, 64 for one header, 2
    // for an empty format and 4 for a record with two zero lengths, 80 in all.
    EXPECT_EQ(ReadNamed(dir.File("ONE.CRD")).size(), 80u);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CardStoreTest, SaveAsCompactsRecordsThatLieOutOfOrderWithGaps) {
    // The headers end at 138 and four filler bytes put record B at 142. Its 14 bytes and two more
    // fillers put A at 158; A's 12 bytes and one filler put the format at 171. The reader has to
    // follow the offsets, since neither the order nor the spacing matches the header table.
    const std::string scattered = Bytes()
                                      .text("QLN")
                                      .u16(2)
                                      .u32(171)
                                      .u8(0)
                                      .header(158, "A")
                                      .header(142, "B")
                                      .text("xxxx")
                                      .record("Index: B", "nb")
                                      .text("yy")
                                      .record("Index: A", "")
                                      .text("z")
                                      .u16(7)
                                      .text("Name:\r\n")
                                      .s;
    WriteAll(dir.File("SCATTER.CRD"), scattered);
    ASSERT_TRUE(OpenCardfile(store, index, dir.File("scatter")));
    ASSERT_TRUE(SaveCardfileAndUpdate(store, index, dir.File("compact")));
    // Saving drops the fillers and restores the order format, A, B, giving exactly the compact
    // two-card file. The source file stays untouched because the save went to another name.
    EXPECT_EQ(ReadNamed(dir.File("COMPACT.CRD")), TwoCardFile());
    EXPECT_EQ(ReadNamed(dir.File("SCATTER.CRD")), scattered);
    EXPECT_EQ(store.cardfilePath, Dos(dir.File("compact.crd")));
}

// Each case changes one thing in the 173-byte file. Limits are tested one step beyond: 5001 cards,
// 5120 characters of text, 10200 of note. A count of 3 needs headers up to 202, a format at 172
// has no room for its two length bytes, and a note length of 5 at 169 would end at 176.
TEST_F(CardStoreTest, DamagedFilesAreRefusedAndTheStoreKeepsWhatItHad) {
    struct Case {
        const char* what;
        void (*damage)(std::string&);
        CardfileFault fault;
    } cases[] = {
        {"magic in lower case", [](std::string& f) { f.replace(0, 3, "qln"); },
         CardfileFault::BadMagic},
        {"shorter than the magic", [](std::string& f) { f = "QL"; }, CardfileFault::BadMagic},
        {"count 0", [](std::string& f) { Put16(f, 3, 0); }, CardfileFault::BadCount},
        {"count 5001", [](std::string& f) { Put16(f, 3, 5001); }, CardfileFault::BadCount},
        {"count too large for the file", [](std::string& f) { Put16(f, 3, 3); },
         CardfileFault::HeadersPastEnd},
        {"header offset past the end", [](std::string& f) { Put32(f, 18, 173); },
         CardfileFault::RecordOutside},
        {"card text longer than 5119", [](std::string& f) { Put16(f, 147, 5120); },
         CardfileFault::TextTooLong},
        {"note longer than 10199", [](std::string& f) { Put16(f, 157, 10200); },
         CardfileFault::NoteTooLong},
        {"note past the end", [](std::string& f) { Put16(f, 169, 5); },
         CardfileFault::RecordOutside},
        {"unterminated index text", [](std::string& f) { f.replace(23, 51, 51, 'X'); },
         CardfileFault::IndexUnterminated},
        {"format offset past the end", [](std::string& f) { Put32(f, 5, 172); },
         CardfileFault::FormatOutside},
        {"format longer than 5119", [](std::string& f) { Put16(f, 138, 5120); },
         CardfileFault::FormatTooLong},
        {"format past the end", [](std::string& f) { Put16(f, 138, 100); },
         CardfileFault::FormatOutside},
    };
    WriteAll(dir.File("GOOD.CRD"), TwoCardFile());
    ASSERT_TRUE(OpenCardfile(store, index, dir.File("good.crd")));
    // Leaves an unsaved edit in the scratch file before any bad file is tried, so the snapshot
    // also covers work that exists nowhere else.
    ASSERT_TRUE(AppendBody(store, store.headers[1], "Index: B\r\nchanged", ""));
    const Snapshot before = Take(store);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = TwoCardFile();
        c.damage(bytes);
        CardfileImage image;
        // The source views the string's bytes, so the string must stay alive and unchanged while
        // the image is read.
        MemorySource source(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        // The parser is checked by itself first because the user sees the same message for every
        // fault; the exact reason is visible only here.
        EXPECT_EQ(ReadCardfileImage(source, image), c.fault);

        WriteAll(dir.File("BAD.CRD"), bytes);
        boxes.Clear();
        EXPECT_FALSE(OpenCardfile(store, index, dir.File("bad.crd")));
        // Exactly one box also shows that opening does not ask about the unsaved edit; that
        // question belongs to AskToSaveChanges, which a caller has to run first.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 96);
        EXPECT_EQ(boxes.Shown()[0].text, "Not a valid card file.");
        EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconStop);
        EXPECT_TRUE(Take(store) == before);
    }
}

// Records are checked in file order, whatever order the headers give them;
// with several faults, the one of the first header in header order is told.
TEST_F(CardStoreTest, RecordsOutOfHeaderOrderAreCheckedAndTheFirstHeadersFaultWins) {
    // Three headers A, B, C whose records lie C, B, A, with a gap between them
    // wider than a read window.
    const std::size_t gap = 700 * 1024;
    // Each record is 5 bytes: two lengths of 2 and one character. The first starts where three
    // headers end, at 202; the next follows 5 + 716800 bytes later at 717007, and the last at
    // 1433812.
    const std::uint32_t c = 202, b = static_cast<std::uint32_t>(c + 5 + gap),
                        a = static_cast<std::uint32_t>(b + 5 + gap);
    // The flag byte 1 says there is no format, so the format offset of 0 is not followed even
    // though it points at the magic.
    const std::string file = Bytes()
                                 .text("QLN")
                                 .u16(3)
                                 .u32(0)
                                 .u8(1)
                                 .header(a, "A")
                                 .header(b, "B")
                                 .header(c, "C")
                                 .record("c", "")
                                 .zeros(gap)
                                 .record("b", "")
                                 .zeros(gap)
                                 .record("a", "")
                                 .s;
    // Skips the prefix, header A and the 13 bytes that precede the index text inside header B,
    // which gives 87. The text field is 51 bytes long and needs a terminator within them.
    const std::size_t bIndex = 10 + 64 + 13;
    struct Case {
        const char* what;
        // For a record at offset r with one character of text, r holds the text length and r + 3
        // the note length.
        std::vector<std::pair<std::size_t, unsigned>> lengths; // 16-bit values put at offsets
        bool unterminatedB;
        CardfileFault fault;
    } cases[] = {
        {"sound", {}, false, CardfileFault::None},
        {"A text too long, C note past the end",
         {{a, 5120}, {c + 3, 100}},
         false,
         CardfileFault::TextTooLong},
        {"B index unterminated, C note past the end",
         {{c + 3, 100}},
         true,
         CardfileFault::IndexUnterminated},
        {"B index unterminated, A note too long",
         {{a + 3, 10200}},
         true,
         CardfileFault::NoteTooLong},
    };
    // A text length of 5120 in record A, which lies at the very end, would also run past the file,
    // yet the length limit is what gets reported: it takes precedence over the range check.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::string bytes = file;
        for (auto [at, value] : k.lengths)
            Put16(bytes, at, value);
        // Fills the whole field, leaving no zero byte to end the text.
        if (k.unterminatedB) bytes.replace(bIndex, 51, 51, 'X');

        CardfileImage image;
        MemorySource memory(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_EQ(ReadCardfileImage(memory, image), k.fault);
        WriteAll(dir.File("ORDER.CRD"), bytes);
        // The same bytes are read again through a real file, so both kinds of source must agree on
        // the fault.
        plat::File opened = plat::File::Open(dir.File("ORDER.CRD"), plat::OpenMode::Read);
        ASSERT_TRUE(opened);
        EXPECT_EQ(ReadCardfileImage(cardio::FileSource(opened), image), k.fault);
    }

    WriteAll(dir.File("ORDER.CRD"), file);
    ASSERT_TRUE(OpenCardfile(store, index, dir.File("order")));
    EXPECT_EQ(IndexOrder(), (std::vector<std::string>{"A", "B", "C"}));
    std::string text, note;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ReadBody(store, store.headers[static_cast<std::size_t>(i)], text, note));
        // The bodies are a, b and c in header order, though they lie in the file the other way
        // round.
        EXPECT_EQ(text, std::string(1, static_cast<char>('a' + i)));
    }
    ASSERT_TRUE(SaveCardfile(store, dir.File("packed")));
    // The save still writes a format block when the store has none: a zero length at 202. The
    // records then follow at 204, 209 and 214, five bytes apart and without the gaps.
    EXPECT_EQ(ReadNamed(dir.File("PACKED.CRD")), Bytes()
                                                     .text("QLN")
                                                     .u16(3)
                                                     .u32(202)
                                                     .u8(0)
                                                     .header(204, "A")
                                                     .header(209, "B")
                                                     .header(214, "C")
                                                     .u16(0)
                                                     .record("a", "")
                                                     .record("b", "")
                                                     .record("c", "")
                                                     .s);
}

TEST_F(CardStoreTest, OpenChecksTheNameAndCompletesIt) {
    // An empty name and a wildcard are turned down with a warning before any file is looked for,
    // while a well-formed name that is not found stays silent by default.
    EXPECT_FALSE(OpenCardfile(store, index, ""));
    EXPECT_FALSE(OpenCardfile(store, index, dir.File("*.crd")));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 51);
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconWarning);

    boxes.Clear();
    EXPECT_FALSE(OpenCardfile(store, index, dir.File("missing"))); // no message
    EXPECT_TRUE(IsUntouchedEmpty(store));
    EXPECT_TRUE(boxes.Shown().empty());

    WriteAll(dir.File("Mixed.crd"), TwoCardFile());
    // The index list gets an entry for the file in advance; opening must find it by path and
    // remember its position in indexEntry.
    index.entries.resize(1);
    index.entries[0].SetPath(Dos(dir.File("mixed.crd")));
    // The name is typed in lower case without an extension while the file on disk has mixed case,
    // so the match must ignore case.
    ASSERT_TRUE(OpenCardfile(store, index, dir.File("mixed")));
    EXPECT_EQ(store.cardfilePath, Dos(dir.File("MIXED.CRD")));
    EXPECT_EQ(store.cardfileRecord.path, store.cardfilePath);
    EXPECT_EQ(store.indexEntry, 0);
    std::string text, note;
    ASSERT_TRUE(ReadBody(store, store.headers[1], text, note));
    EXPECT_EQ(text, "Index: B");
    EXPECT_EQ(note, "nb");
    ASSERT_TRUE(ReadFormatText(store, text));
    EXPECT_EQ(text, "Name:\r\n");
}

TEST_F(CardStoreTest, AFailedSaveLeavesFileHeadersAndScratchForARetry) {
    const std::string original = TwoCardFile();
    WriteAll(dir.File("KEEP.CRD"), original);
    ASSERT_TRUE(OpenCardfile(store, index, dir.File("keep")));
    // This reference points into the header vector and is good only until the vector is resized.
    CardHeader& b = store.headers[1];
    ASSERT_TRUE(AppendBody(store, b, "Index: B\r\nName: new", "note"));
    const Snapshot before = Take(store);
    // Prefix, headers, format and record A are unchanged; record B grows to 2 + 19 + 2 + 4 = 27
    // bytes, so the file comes to 186.
    const std::size_t newSize = 10 + 128 + 9 + 12 + (2 + 19 + 2 + 4);

    // The budgets cut the save at different depths: at the first byte, inside the first 10 bytes,
    // a little later, after 48 bytes (the size of all that follows the headers), and one byte
    // before the end.
    for (std::size_t budget : {std::size_t{0}, std::size_t{2}, std::size_t{9}, std::size_t{30},
                               newSize - 138, newSize - 1}) {
        SCOPED_TRACE(budget);
        boxes.Clear();
        {
            WriteBudget limit(store, budget);
            EXPECT_FALSE(SaveCardfile(store, store.cardfilePath));
        }
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 65);
        EXPECT_EQ(boxes.Shown()[0].text, "Not enough disk space to save file.");
        EXPECT_EQ(ReadNamed(dir.File("KEEP.CRD")), original);
        EXPECT_TRUE(Take(store) == before);
        // The list must hold the cardfile alone, so a failed save also has to remove whatever it
        // had begun to write in this directory.
        EXPECT_EQ(Files(), std::vector<std::string>{"KEEP.CRD"});
    }

    boxes.Clear();
    // The retry uses the real device and the same store. It can succeed only because the failed
    // attempts left the edited record in the scratch file and the header pointing at it.
    ASSERT_TRUE(SaveCardfile(store, store.cardfilePath));
    EXPECT_TRUE(boxes.Shown().empty());
    const std::string saved = ReadNamed(dir.File("KEEP.CRD"));
    EXPECT_EQ(saved.size(), newSize);
    // Record B still starts at 159, since nothing in front of it changed size.
    EXPECT_EQ(saved.substr(159), Bytes().record("Index: B\r\nName: new", "note").s);
}

// Unlike a reported write error, a killed process gets no chance to clean up. The save runs in a
// forked child, so the parent's store in memory is unaffected and only the disk is shared.
TEST_F(CardStoreTest, ASaveKilledPartWayLeavesTheOldFileAndTheStoreCanSaveAgain) {
    const std::string original = TwoCardFile();
    WriteAll(dir.File("KILL.CRD"), original);
    ASSERT_TRUE(OpenCardfile(store, index, dir.File("kill")));
    ASSERT_TRUE(AppendBody(store, store.headers[0], "Index: A\r\nName: changed", ""));

    for (std::size_t budget : {std::size_t{0}, std::size_t{20}, std::size_t{100}}) {
        SCOPED_TRACE(budget);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The process dies inside the write the budget cannot take.
            store.device = std::make_shared<FailDevice>(budget, [] { ::_exit(3); });
            // Reached past this call only if the budget was never exceeded; the exit code 0 then
            // fails the parent's check for 3. Both exits use _exit, so the child runs no fixture
            // destructors that could delete the parent's files.
            SaveCardfile(store, store.cardfilePath);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_EQ(ReadNamed(dir.File("KILL.CRD")), original);
    }

    // The save needs the edited record from the shared scratch file, so this also shows that the
    // dead children did no harm there and that their leftovers do not block a new save.
    ASSERT_TRUE(SaveCardfileAndUpdate(store, index, store.cardfilePath));
    // A second store reads the result from disk, independent of anything the first one holds in
    // memory.
    CardStore reopened;
    ASSERT_TRUE(OpenCardfile(reopened, index, dir.File("kill")));
    std::string text, note;
    ASSERT_TRUE(ReadBody(reopened, reopened.headers[0], text, note));
    EXPECT_EQ(text, "Index: A\r\nName: changed");
}

TEST_F(CardStoreTest, ThousandCommitsGrowTheScratchFileAndTheSaveWritesTheLast) {
    AddCard("X", "Index: X\r\nName: v0000", "");
    // Each text is 21 characters, between a 2-byte text length and a 2-byte note length, so a
    // record takes 25 bytes. The four-digit counter keeps that size constant up to 1000.
    const std::uint64_t recordSize = 2 + 21 + 2;
    const std::uint64_t start = ReadAll(Host(store.scratchRecord.path)).size();
    for (int i = 1; i <= 1000; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Index: X\r\nName: v%04d", i);
        // Edits a copy of the header and stores it back only after the append succeeded, so the
        // list would keep the old record if the append failed.
        store.current = store.headers[0];
        ASSERT_TRUE(AppendBody(store, store.current, text, ""));
        store.headers[0] = store.current;
    }
    // Old versions are not reused or overwritten: 1000 commits add 25000 bytes. The last record
    // begins 999 records after the start, and the header must point there.
    EXPECT_EQ(ReadAll(Host(store.scratchRecord.path)).size(), start + 1000 * recordSize);
    EXPECT_EQ(store.headers[0].offset, start + 999 * recordSize);
    EXPECT_EQ(store.headers[0].flags, kCardInScratch);

    ASSERT_TRUE(SaveCardfile(store, dir.File("many")));
    // Only the record the header refers to is copied, so the 1000 superseded versions vanish and
    // the file has a single record at 76.
    EXPECT_EQ(ReadNamed(dir.File("MANY.CRD")), Bytes()
                                                   .text("QLN")
                                                   .u16(1)
                                                   .u32(74)
                                                   .u8(0)
                                                   .header(76, "X")
                                                   .u16(0)
                                                   .record("Index: X\r\nName: v1000", "")
                                                   .s);
}

// Comparison ignores case, and a card equal to existing ones goes in front of them, so smith,
// SMITH, Smith end up in reverse order of entry. The empty text sorts before everything, and the
// asterisks come before digits and letters.
TEST_F(CardStoreTest, HeadersSortInUpperCaseNewestFirstTaggedInFront) {
    AddCard("smith", "a", "");
    AddCard("ABC", "b", "");
    AddCard("SMITH", "c", "");
    AddCard("**zed", "d", "");
    AddCard("Smith", "e", "");
    AddCard("1st", "f", "");
    AddCard("", "g", "");
    EXPECT_EQ(IndexOrder(),
              (std::vector<std::string>{"", "**zed", "1st", "ABC", "Smith", "SMITH", "smith"}));
    // Position 4 is Smith; removing it leaves the order of the others alone.
    RemoveHeader(store, 4);
    EXPECT_EQ(IndexOrder(),
              (std::vector<std::string>{"", "**zed", "1st", "ABC", "SMITH", "smith"}));
}

TEST_F(CardStoreTest, TheStoreHoldsAtMost5000Cards) {
    AddCard("first", "x", "");
    // Fills the store by repeating one header, all sharing the same scratch record, which spares
    // writing thousands of bodies; the limit goes by the number of headers.
    store.headers.resize(kMaxCards, store.headers[0]);
    store.current = CardHeader{};
    EXPECT_EQ(AddCardSlot(store), -1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 496);
    EXPECT_EQ(store.CardCount(), kMaxCards);
}

TEST_F(CardStoreTest, AppendWithoutAScratchFileIsRefusedAndTheHeaderStays) {
    AddCard("A", "text", "");
    const CardHeader before = store.headers[0];
    // Deletes the scratch file while the store still refers to its path. The append must report
    // this and not make a new file, which would lack the records other headers point to.
    std::filesystem::remove(Host(store.scratchRecord.path));
    EXPECT_FALSE(AppendBody(store, store.headers[0], "new", ""));
    EXPECT_FALSE(AppendFormatBlock(store, store.format, "Name:\r\n"));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 81);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot open temp file.  Card not saved.");
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconWarning);
    EXPECT_EQ(store.headers[0], before);
    EXPECT_EQ(store.format.flags, kFormatNone);

    {
        WriteBudget full(store, 0);
        // Succeeds with a budget of zero bytes, so creating the scratch file writes nothing
        // through the device. The boxes are cleared afterwards so that the two counted below come
        // from the appends.
        ASSERT_TRUE(CreateScratchFile(store));
        boxes.Clear();
        EXPECT_FALSE(AppendBody(store, store.headers[0], "new", ""));
        EXPECT_FALSE(AppendFormatBlock(store, store.format, "Name:\r\n"));
    }
    ASSERT_EQ(boxes.Shown().size(), 2u);
    // With a file that opens but cannot be written, the card and the format each have their own
    // message, unlike the missing file above.
    EXPECT_EQ(boxes.Shown()[0].stringId, 65);
    EXPECT_EQ(boxes.Shown()[1].stringId, 80);
    EXPECT_EQ(store.headers[0], before);
    // An empty file shows that no partial record stays behind to shift later offsets.
    EXPECT_EQ(ReadAll(Host(store.scratchRecord.path)), "");
}

// The length checks made on opening say nothing about a file changed later, so reading and saving
// each have to enforce the text limit themselves.
TEST_F(CardStoreTest, ReadAndSaveClampARecordThatGrewBehindTheStoresBack) {
    WriteAll(dir.File("GREW.CRD"), TwoCardFile());
    ASSERT_TRUE(OpenCardfile(store, index, dir.File("grew")));
    // Another program rewrites the file: card A now claims 6000 characters.
    const std::string longText(6000, 't');
    // Keeps the first 147 bytes, so header A's offset still points at a record, now one with a
    // different length.
    std::string replaced = TwoCardFile().substr(0, 147) + Bytes().record(longText, "tail").s;
    WriteAll(dir.File("GREW.CRD"), replaced);
    std::string text, note;
    ASSERT_TRUE(ReadBody(store, store.headers[0], text, note));
    EXPECT_EQ(text, std::string(kCardTextMax, 't'));
    // The note is found by skipping all 6000 characters the record claims, not just the part that
    // was kept.
    EXPECT_EQ(note, "tail");

    // Card B's offset 159 now falls inside the long text, so its header is dropped before saving.
    store.headers.resize(1);
    ASSERT_TRUE(SaveCardfile(store, dir.File("clamped")));
    // With one card left, the format moves to 74 and the record to 74 + 9 = 83. The written length
    // is the clamped one, so the new file passes the checks on opening.
    EXPECT_EQ(ReadNamed(dir.File("CLAMPED.CRD")),
              Bytes()
                  .text("QLN")
                  .u16(1)
                  .u32(74)
                  .u8(0)
                  .header(83, "A")
                  .u16(7)
                  .text("Name:\r\n")
                  .record(std::string(kCardTextMax, 't'), "tail")
                  .s);
}

// A store with no cards and no changes gets a message of its own and no name is asked for.
TEST_F(CardStoreTest, SaveRefusesTheUntouchedEmptyStore) {
    EXPECT_TRUE(IsUntouchedEmpty(store));
    EXPECT_FALSE(SaveCommand(store, index, false));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 820);
    EXPECT_EQ(boxes.Shown()[0].text, "You cannot have an empty cardfile!");
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconStop);
}

TEST_F(CardStoreTest, SaveAsNameIsCheckedForExtensionAndReplacement) {
    WriteAll(dir.File("TAKEN.CRD"), TwoCardFile());
    std::vector<std::string> typed = {"notes.txt", dir.File("taken.crd")};
    std::size_t next = 0;
    // Acts as the dialog: hands out the typed names in turn, then cancels. It refers to locals of
    // this test, so the hook may run only while the test body does.
    store.hooks.saveAsDialog = [&]() -> std::optional<std::string> {
        if (next == typed.size()) return std::nullopt;
        return typed[next++];
    };
    // The wrong extension is acknowledged and No is given to the replacement question. Each sends
    // the user back to the dialog, so the third call cancels and the result is empty.
    boxes.Answer({plat::IdOk, plat::IdNo});
    EXPECT_EQ(AskForSaveAsName(store), std::nullopt);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 641);
    EXPECT_EQ(boxes.Shown()[0].text, "Wrong file extension");
    EXPECT_EQ(boxes.Shown()[1].stringId, 50);
    EXPECT_EQ(boxes.Shown()[1].text, "Replace existing " + Dos(dir.File("taken.crd")));
    EXPECT_EQ(boxes.Shown()[1].style, plat::MbYesNo | plat::MbIconQuestion | plat::MbDefButton2);

    // Starts the dialog at the existing file again. With Yes the name comes back in its DOS form,
    // and nothing has been written yet; the caller does the saving.
    next = 1;
    boxes.Answer({plat::IdYes});
    EXPECT_EQ(AskForSaveAsName(store), Dos(dir.File("taken.crd")));
}

TEST_F(CardStoreTest, SaveCurrentChangesAsksWithTheFileNameAndFollowsTheAnswer) {
    WriteAll(dir.File("ASK.CRD"), TwoCardFile());
    ASSERT_TRUE(OpenCardfile(store, index, dir.File("ask")));
    EXPECT_TRUE(AskToSaveChanges(store, index)); // nothing changed: no question
    EXPECT_TRUE(boxes.Shown().empty());

    ASSERT_TRUE(AppendBody(store, store.headers[0], "Index: A\r\nName: x", ""));
    // Sets an index definition that is still pending; whether it survives depends on the answer
    // given below.
    SetIndexDefinition(index, store.indexEntry, store.cardfilePath, "Name");
    ASSERT_EQ(store.indexEntry, 0);

    // Cancel returns false, which tells the caller to stop what it was about to do, and leaves the
    // file as it was. Yes and No both return true.
    boxes.Answer({plat::IdCancel});
    EXPECT_FALSE(AskToSaveChanges(store, index));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 1);
    EXPECT_EQ(boxes.Shown()[0].text, "Save current changes: ASK.CRD");
    EXPECT_EQ(boxes.Shown()[0].style,
              plat::MbYesNoCancel | plat::MbIconQuestion | plat::MbSystemModal);
    EXPECT_EQ(ReadNamed(dir.File("ASK.CRD")), TwoCardFile());

    boxes.Answer({plat::IdYes});
    EXPECT_TRUE(AskToSaveChanges(store, index));
    EXPECT_NE(ReadNamed(dir.File("ASK.CRD")), TwoCardFile());
    EXPECT_EQ(index.entries[0].Definition(), "Name"); // kept by the save
    EXPECT_EQ(index.entries[0].flags, 0);

    ASSERT_TRUE(AppendBody(store, store.headers[0], "Index: A\r\nName: y", ""));
    // The pending definition replaces Name in the entry, but the saved one must remain recoverable
    // until the user decides.
    SetIndexDefinition(index, store.indexEntry, store.cardfilePath, "Phone");
    boxes.Answer({plat::IdNo});
    EXPECT_TRUE(AskToSaveChanges(store, index));
    EXPECT_EQ(index.entries[0].Definition(), "Name"); // dropped by No
}

TEST_F(CardStoreTest, SaveCurrentChangesFirstCommitsTheCardBeingEditedInTheCardfileView) {
    WriteAll(dir.File("EDIT.CRD"), TwoCardFile());
    ASSERT_TRUE(OpenCardfile(store, index, dir.File("edit")));
    bool commitSucceeds = false;
    int commits = 0;
    // Stands in for the card being edited on screen. The commit hook appends nothing, so the
    // question asked further down is due to the modified edit alone.
    store.hooks.cardEditModified = [] { return true; };
    store.hooks.commitFrontCard = [&] {
        ++commits;
        return commitSucceeds;
    };
    // Asking after a failed commit could let a Yes save the file without the text still on screen,
    // so the function returns false at once.
    EXPECT_FALSE(AskToSaveChanges(store, index)); // the commit failed: stop without asking
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(boxes.Shown().empty());

    commitSucceeds = true;
    boxes.Answer({plat::IdNo});
    EXPECT_TRUE(AskToSaveChanges(store, index));
    EXPECT_EQ(commits, 2);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 1);
}

TEST_F(CardStoreTest, UntitledStoreIsNamedUntitledOnCardAndNewResetsIt) {
    AddCard("A", "Index: A", "");
    // A store without a file has no name to show, so the question uses this fixed text; the
    // carriage return splits it into two lines.
    EXPECT_EQ(SaveChangesName(store), "(untitled)\r              (On Card)");
    EXPECT_EQ(AboutCardCountText(store), "1 Card");
    AddCard("B", "Index: B", "");
    EXPECT_EQ(AboutCardCountText(store), "2 Cards");
    SetIndexDefinition(index, store.indexEntry, store.cardfilePath, "Name");
    ASSERT_EQ(index.entries.size(), 1u);

    // Taken before the reset, since NewCardfile gives the store another scratch file and the old
    // path would be lost.
    const std::string oldScratch = Host(store.scratchRecord.path);
    boxes.Answer({plat::IdNo});
    ASSERT_TRUE(NewCardfile(store, index));
    EXPECT_TRUE(IsUntouchedEmpty(store));
    // The format offset is all ones together with the flag for no format, the same state a file
    // without a format stores on disk.
    EXPECT_EQ(store.format, (CardLocation{0xFFFFFFFF, kFormatNone}));
    EXPECT_EQ(store.indexEntry, -1);
    EXPECT_TRUE(index.entries.empty()); // the untitled entry is dropped with the store
    EXPECT_FALSE(store.cardfileDirty);
    EXPECT_FALSE(std::filesystem::exists(oldScratch));
    EXPECT_EQ(ReadAll(Host(store.scratchRecord.path)), "");
    EXPECT_EQ(AboutCardCountText(store), "0 Cards");
}

// The entry was made while the store had no name. The save must rename that entry, not add a
// second one, or the definition would be tied to no file.
TEST_F(CardStoreTest, FirstSaveOfAnUntitledStoreKeepsItsIndexEntryUnderTheSavedName) {
    AddCard("A", "Index: A", "");
    SetIndexDefinition(index, store.indexEntry, store.cardfilePath, "Name,First");
    ASSERT_TRUE(SaveCardfileAndUpdate(store, index, dir.File("first")));
    ASSERT_EQ(index.entries.size(), 1u);
    EXPECT_EQ(index.entries[0].Path(), Dos(dir.File("first.crd")));
    EXPECT_EQ(index.entries[0].Definition(), "Name,First");
    EXPECT_EQ(index.entries[0].flags, 0);
    EXPECT_EQ(store.indexEntry, 0);
}

// The caller chooses whether a failed open is reported. In both modes the open returns false and
// the store stays empty.
TEST_F(CardStoreTest, AFileThatCannotBeOpenedIsToldOnlyWhenAsked) {
    std::filesystem::create_directories(dir.File("ro"));
    struct Case {
        std::string name;
        CannotOpen cannotOpen;
        bool told;
    } cases[] = {
        {dir.File("missing"), CannotOpen::Tell, true},
        {dir.File("nowhere/x.crd"), CannotOpen::Tell, true},
        {dir.File("ro"), CannotOpen::Tell, true}, // a directory is no file
        {dir.File("missing"), CannotOpen::Quiet, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        EXPECT_FALSE(OpenCardfile(store, index, c.name, c.cannotOpen));
        EXPECT_TRUE(IsUntouchedEmpty(store));
        if (!c.told) {
            EXPECT_TRUE(boxes.Shown().empty());
            continue;
        }
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 193);
        EXPECT_EQ(boxes.Shown()[0].text, "Cannot open the file or file not found");
        EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconWarning);
    }
}

TEST_F(CardStoreTest, ACardfileOnAReadOnlyMediumOpensAndItsSaveSaysSoLosingNothing) {
    const std::string original = TwoCardFile();
    std::filesystem::create_directories(dir.File("ro"));
    WriteAll(dir.File("ro/CARDS.CRD"), original);
    // Makes writes in this directory fail for as long as the object lives, while reads keep
    // working; it must therefore come after the file has been written.
    plat::testing::ReadOnlyMedium medium(dir.File("ro"));

    ASSERT_TRUE(OpenCardfile(store, index, dir.File("ro/cards"), CannotOpen::Tell));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(IndexOrder(), (std::vector<std::string>{"A", "B"}));
    std::string text, note;
    ASSERT_TRUE(ReadBody(store, store.headers[1], text, note));
    EXPECT_EQ(note, "nb");

    // The edit succeeds because it goes to the scratch file, which lies outside the read-only
    // directory; the problem appears only at the save.
    ASSERT_TRUE(AppendBody(store, store.headers[1], "Index: B\r\nName: new", "typed"));
    const Snapshot before = Take(store);
    EXPECT_FALSE(SaveCommand(store, index, false));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 2100);
    // The message names the file, in contrast to the disk-space message used when a write fails
    // part way.
    EXPECT_EQ(boxes.Shown()[0].text,
              "Could not write " + store.cardfilePath + ". The cardfile was not saved.");
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconStop);
    EXPECT_TRUE(Take(store) == before);
    EXPECT_EQ(ReadAll(dir.File("ro/CARDS.CRD")), original);

    // What was typed is still there to be saved somewhere else.
    boxes.Clear();
    // Saves to the writable parent directory while the medium is still read-only. The new note can
    // come only from the scratch file, so this shows the failed save did not empty it.
    ASSERT_TRUE(SaveCardfile(store, dir.File("COPY.CRD")));
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_TRUE(ReadBody(store, store.headers[1], text, note));
    EXPECT_EQ(note, "typed");
}

TEST_F(CardStoreTest, SavingWhereNoFileCanBeMadeNamesTheFileAndChangesNothing) {
    AddCard("A", "Index: A", "");
    std::filesystem::create_directories(dir.File("ro"));
    plat::testing::ReadOnlyMedium medium(dir.File("ro"));
    const Snapshot before = Take(store);
    // Covers two ways of failing to create a file: a directory that refuses writes and one that
    // does not exist. Both must give the same message with the name in DOS form.
    for (const std::string& name : {dir.File("ro/NEW.CRD"), dir.File("nowhere/NEW.CRD")}) {
        SCOPED_TRACE(name);
        boxes.Clear();
        EXPECT_FALSE(SaveCardfileAndUpdate(store, index, name));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 2100);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Could not write " + Dos(name) + ". The cardfile was not saved.");
        EXPECT_TRUE(Take(store) == before);
    }
    // Neither directory may hold a leftover temporary file, and the missing directory must not
    // have been created along the way.
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("ro")));
    EXPECT_EQ(Files(), std::vector<std::string>{"ro"});
}

} // namespace
