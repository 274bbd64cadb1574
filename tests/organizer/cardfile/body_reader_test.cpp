/*
 * Compares CardBodyReader with ReadBody, which serves as the reference. A store is filled, saved
 * and reopened, then one card gets a new body, so the reader meets bodies in both the cardfile and
 * the scratch file. One reader is kept through all the reads, so what it holds from one must not
 * spoil the next.
 */
#include "organizer/cardfile/body_reader.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace qln;

// Records across more than one read window, read forwards, backwards and
// from both files, give what a single body read gives.
TEST(CardBodyReader, ReadsWhatReadBodyReadsAcrossWindows) {
    plat::testing::TempPrefix prefix;
    qln::testing::TempDir dir;
    plat::testing::MessageBoxRecorder boxes;
    CardStore store;
    ASSERT_TRUE(CreateScratchFile(store));
    for (int i = 0; i < 300; ++i) {
        store.current = CardHeader{};
        store.current.SetIndexText("Card" + std::to_string(i));
        int slot = AddCardSlot(store);
        ASSERT_GE(slot, 0);
        // Lengths and letters change from card to card, so a body read from a wrong offset or with
        // a wrong length shows up.
        std::string text =
            "Index:Card" + std::to_string(i) + "\r\n" + std::string(1000 + i, 'a' + i % 26);
        std::string note(4000 + 7 * i, 'A' + i % 26);
        ASSERT_TRUE(AppendBody(store, store.current, text, note));
        // Copied only after AppendBody, so that the slot gets the header as the append left it.
        store.headers[static_cast<std::size_t>(slot)] = store.current;
    }
    CardIndexList index;
    ASSERT_TRUE(SaveCardfile(store, dir.File("T.CRD")));
    ASSERT_TRUE(OpenCardfile(store, index, dir.File("T.CRD")));
    std::string changed = "Index:Card0\r\nchanged";
    ASSERT_TRUE(
        AppendBody(store, store.headers[0], changed, "new note")); // now in the scratch file

    CardBodyReader reader(store);
    auto check = [&](int i) {
        std::string expectText, expectNote, text, note;
        ASSERT_TRUE(
            ReadBody(store, store.headers[static_cast<std::size_t>(i)], expectText, expectNote));
        ASSERT_TRUE(reader.Read(store.headers[static_cast<std::size_t>(i)], &text, &note)) << i;
        EXPECT_EQ(text, expectText) << i;
        EXPECT_EQ(note, expectNote) << i;
    };
    for (int i = 0; i < store.CardCount(); ++i)
        check(i);
    for (int i = store.CardCount() - 1; i >= 0; i -= 7)
        check(i);
    std::string_view text;
    // A null note pointer asks for the text alone.
    ASSERT_TRUE(reader.View(store.headers[0], &text, nullptr));
    EXPECT_EQ(text, changed);
}

} // namespace
