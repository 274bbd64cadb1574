// The rules the importers apply before anything is written: where an event
// goes in its day, and where the values of a vCard go in a card format.
#include "cli/ical_schedule.h"
#include "cli/vcard_cards.h"
#include "organizer/schedule/entry_list.h"

#include <gtest/gtest.h>

namespace qln::cli {
namespace {

// Minutes since midnight. Hour 24 is valid here, for the end of the day: At(24, 0) is 1440.
int At(int hour, int minute) {
    return hour * 60 + minute;
}

TEST(PlaceEvent, RoundsToHalfHoursAndRefusesWhatDoesNotFit) {
    // Slots are half hours counted from 5:00, so 9:00 is (540 - 300) / 30 = slot 8 and 23:30 is
    // slot 37. The start rounds down and the end up: 9:10 to 9:40 takes 9:00 to 10:00, two slots.
    // An event without length still takes one. 4:59 rounds down to 4:30 and is refused; an end at
    // 24:00 fits, one minute later does not.
    struct Case {
        int start, end;
        Placement placement;
        int first, count; // the slots marked when placed
    } cases[] = {
        {At(9, 0), At(11, 0), Placement::Placed, 8, 4},
        {At(9, 10), At(9, 40), Placement::Placed, 8, 2},
        {At(5, 0), At(5, 0), Placement::Placed, 0, 1},
        {At(23, 30), At(24, 0), Placement::Placed, 37, 1},
        {At(3, 10), At(4, 0), Placement::BeforeFirstSlot, 0, 0},
        {At(4, 59), At(6, 0), Placement::BeforeFirstSlot, 0, 0},
        {At(9, 0), At(9, 0) + 30 * 60, Placement::PastMidnight, 0, 0},
        {At(23, 30), At(24, 1), Placement::PastMidnight, 0, 0},
    };
    for (const auto& c : cases) {
        CalendarDay day = EmptyCalendarRecord();
        const CalendarDay before = day;
        bool cut = false;
        EventRequest request{c.start, c.end, "Title", "", -1};
        EXPECT_EQ(PlaceEvent(day, request, cut), c.placement) << c.start << "-" << c.end;
        if (c.placement != Placement::Placed) {
            // A refused event must leave the day as it was, both marks and text.
            EXPECT_EQ(day.dayheader, before.dayheader);
            EXPECT_EQ(day.text, before.text);
            continue;
        }
        EXPECT_EQ(EntryTitle(day.text, static_cast<std::size_t>(c.first)), "Title");
        const auto first = static_cast<std::size_t>(c.first);
        // A one-slot event carries neither a start nor an end mark.
        if (c.count == 1) {
            EXPECT_EQ(day.dayheader[first], SlotFlag::Use);
        } else {
            // A longer event marks its first slot as the start, the others as used, and the slot
            // after its last one as the end. For 9:00 to 11:00 these are slot 8, slots 9 to 11,
            // and slot 12.
            EXPECT_EQ(day.dayheader[first], SlotFlag::Use | SlotFlag::EventStart);
            for (int s = c.first + 1; s < c.first + c.count; ++s)
                EXPECT_EQ(day.dayheader[static_cast<std::size_t>(s)], SlotFlag::Use);
            EXPECT_EQ(day.dayheader[first + static_cast<std::size_t>(c.count)], SlotFlag::EventEnd);
        }
    }
}

TEST(PlaceEvent, LeavesAUsedSlotAndCleansAndCutsTheText) {
    CalendarDay day = EmptyCalendarRecord();
    bool cut = false;
    EventRequest first{At(9, 0), At(10, 0), "First", "", 30};
    ASSERT_EQ(PlaceEvent(day, first, cut), Placement::Placed);
    // The request's last value is the alarm's lead time; -1, as in the other requests, sets no
    // alarm flag.
    EXPECT_EQ(day.dayheader[8], SlotFlag::Use | SlotFlag::EventStart | SlotFlag::HasAlarm);
    EXPECT_EQ(day.leadtime[8], 30);
    const CalendarDay placed = day;
    // The hour from 8:30 starts in a free slot but runs into slot 8, so it is refused as well:
    // each slot of the event has to be free, not just the first.
    for (int start : {At(9, 0), At(9, 30), At(8, 30)}) {
        EventRequest overlapping{start, start + 60, "Second", "", -1};
        EXPECT_EQ(PlaceEvent(day, overlapping, cut), Placement::SlotUsed) << start;
        EXPECT_EQ(day.text, placed.text);
    }
    // The slot where the event's end mark lies is free for a new event.
    EventRequest after{At(10, 0), At(10, 30), std::string(70, 'T') + "\x7F", "tab\there\x7F", -1};
    ASSERT_EQ(PlaceEvent(day, after, cut), Placement::Placed);
    EXPECT_TRUE(cut);
    EXPECT_EQ(EntryTitle(day.text, 10, 200), std::string(60, 'T'));
    // In a note the tab and the \x7F each become a blank.
    EXPECT_EQ(EntryNote(day.text, 10), "tab here ");
    // Slot 10 keeps the end mark of the first event beside the flags of the new one, so placing
    // must add flags rather than overwrite them.
    EXPECT_EQ(day.dayheader[10], SlotFlag::EventEnd | SlotFlag::Use | SlotFlag::HasNote);
}

TEST(LayOutCard, FillsTheFormatsLabelsAndPutsTheRestInTheNote) {
    std::string error;
    auto cards =
        ReadVCards("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;Q.;Dr.;\r\nFN:Jane Doe\r\n"
                   "TEL;TYPE=CELL:1\r\nTEL;TYPE=WORK:2\r\nTEL:3\r\nTEL:4\r\n"
                   "ADR;TYPE=HOME:;;Elm St\\nFlat 2;Town;;;\r\nURL:http://x\r\n"
                   "X-QUILLON-SPOUSE;X-LABEL=Spouse:Jon\r\nNOTE:one\\ntwo\r\nEND:VCARD\r\n",
                   error);
    ASSERT_TRUE(cards) << error;
    ASSERT_EQ(cards->size(), 1u);
    EXPECT_EQ((*cards)[0].name, "Jane Doe");

    std::vector<std::string> format = {"Last", "First", "Phone", "City"};
    // With false the format is fixed, and what finds no label goes to the note. "Phone" takes the
    // work number 2, although the mobile number comes first in the card; 1, 3 and 4 move to the
    // note under labels of their own. The card's own note stays on top.
    LaidOutCard existing = LayOutCard((*cards)[0], format, false);
    EXPECT_EQ(format.size(), 4u);
    EXPECT_EQ(existing.text, "Last: Doe\r\nFirst: Jane\r\nPhone: 2\r\nCity: Town\r\n");
    EXPECT_EQ(existing.note,
              "one\r\ntwo\r\nMobile: 1\r\nPhone: 3\r\nPhone: 4\r\nAddress: Elm St Flat 2\r\n"
              "Spouse: Jon\r\nN: Q. Dr.\r\nURL: http://x");

    std::vector<std::string> grown;
    // With true an empty format gets the labels the card needs. The family name now goes under
    // "Name", and the second plain number under "Tel"; number 4 finds no label left and still ends
    // in the note.
    LaidOutCard fresh = LayOutCard((*cards)[0], grown, true);
    EXPECT_EQ(grown, (std::vector<std::string>{"Name", "First", "Mobile", "Phone", "Tel", "Address",
                                               "City", "Spouse"}));
    // The line break inside the street became a blank, since a field takes one line of the card's
    // text.
    EXPECT_EQ(fresh.text, "Name: Doe\r\nFirst: Jane\r\nMobile: 1\r\nPhone: 2\r\nTel: 3\r\n"
                          "Address: Elm St Flat 2\r\nCity: Town\r\nSpouse: Jon\r\n");
    EXPECT_EQ(fresh.note, "one\r\ntwo\r\nPhone: 4\r\nN: Q. Dr.\r\nURL: http://x");
}

TEST(CardsToVCard, WritesTheTableAndXNamesForTheRest) {
    CardRecord card{
        "Doe,Jane",
        "Index:Doe,Jane\r\nName: Doe\r\nFirst: Jane\r\nLast: Other\r\nBirthday: circa 1960\r\n"
        "Home page: x\r\nfree text line\r\nCity: \r\n",
        "a\r\nb"};
    // "Name" and "First" fill N, so "Last" goes out under an X- name, with X-LABEL keeping its
    // label as written. A birthday that is no date is marked as text, a line without a colon
    // becomes X-QUILLON, and the empty City is left out. The index line comes last, its comma
    // escaped.
    EXPECT_EQ(CardsToVCard(std::span(&card, 1)),
              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Jane Doe\r\nN:Doe;Jane;;;\r\n"
              "X-QUILLON-LAST;X-LABEL=Last:Other\r\nBDAY;VALUE=text:circa 1960\r\n"
              "X-QUILLON-HOME-PAGE;X-LABEL=Home page:x\r\nX-QUILLON:free text line\r\n"
              "NOTE:a\\nb\r\nX-QUILLON-INDEX:Doe\\,Jane\r\nEND:VCARD\r\n");
}

} // namespace
} // namespace qln::cli
