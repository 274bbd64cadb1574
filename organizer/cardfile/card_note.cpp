/*
 * Builds history entries, puts them into card notes and works out what the selected text of a note
 * stands for. StampIntoNote takes a finished entry, such as one from MakeNoteEntry or
 * MakeSlotNoteEntry, lets InsertNoteEntry find its place, and hands the result to the open note or
 * to StoreCardNote. For a selection, NoteSelectionDate tries a date, while LaunchNoteDocument
 * picks a program by extension, starts it and has ReportProgramStart show a failure.
 */
#include "organizer/cardfile/card_note.h"

#include "common/years.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/cardfile/card_text.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/process.h"
#include "platform/kernel/string_table.h"

#include <array>

namespace qln {

std::string NoteToStore(std::string_view text) {
    // The cut comes before the test, so text whose visible characters all lie past the limit is
    // stored as empty.
    text = text.substr(0, kCardNoteMax);
    if (!HasVisibleText(text)) return {};
    return std::string(text);
}

bool StoreCardNote(CardStore& store, int card, std::string_view cardText, std::string_view note) {
    if (card < 0 || card >= store.CardCount()) return false;
    // AppendBody works on a copy of the header, so a failure leaves the array entry as it was.
    // store.current repeats the front card's header and has to follow it.
    CardHeader header = store.headers[static_cast<std::size_t>(card)];
    if (!AppendBody(store, header, cardText, note)) return false;
    store.headers[static_cast<std::size_t>(card)] = header;
    if (card == store.frontCard) store.current = header;
    store.cardfileDirty = true;
    return true;
}

namespace {

// Both makers below share this layout. NoteHasEntry compares whole lines exactly, so after a
// change here it no longer recognises entries already in notes.
std::string NoteEntry(std::string_view heading, TimeValue day, std::string_view time,
                      const IntlSettings& intl, std::string_view text) {
    std::string entry = "[";
    entry += heading;
    entry += "]: ";
    entry += FormatDateStamp(day, intl);
    entry += ", ";
    entry += time;
    if (!text.empty()) {
        entry += ", ";
        entry += text;
    }
    entry += "\r\n";
    return entry;
}

} // namespace

std::string MakeNoteEntry(std::string_view heading, TimeValue when, const IntlSettings& intl,
                          std::string_view text) {
    return NoteEntry(heading, when, FormatTimeStamp(when, intl), intl, text);
}

std::string MakeSlotNoteEntry(std::string_view heading, TimeValue day, int slot,
                              const IntlSettings& intl, std::string_view text) {
    return NoteEntry(heading, day, SlotTimeText(slot), intl, text);
}

bool NoteHasEntry(std::string_view note, std::string_view entry) {
    if (entry.size() >= 2 && entry.substr(entry.size() - 2) == "\r\n") entry.remove_suffix(2);
    std::size_t at = 0;
    // The last line ends at the note's size, and adding 2 then steps past it and stops the loop.
    // In "a\r\nb" the lines start at 0 and 3, and the next start, 6, is past the size of 4.
    while (at <= note.size()) {
        const std::size_t end = std::min(note.find("\r\n", at), note.size());
        if (note.substr(at, end - at) == entry) return true;
        at = end + 2;
    }
    return false;
}

std::string DateStampText(const IntlSettings& intl) {
    return FormatDateStamp(intl) + ": \r\n";
}

namespace {

struct Heading {
    std::size_t open = 0; // position of its '['
    std::size_t end = 0;  // just after its ']'
    std::string_view word;
};

// The next bracketed heading at or after `from`.
std::optional<Heading> NextHeading(std::string_view note, std::size_t from) {
    // A '[' whose ']' is more than 80 characters away is passed over and the search goes on right
    // behind it, so a heading inside that stretch is still found. When no ']' follows, no later
    // '[' can have one either, so the search ends.
    while (true) {
        std::size_t open = note.find('[', from);
        if (open == std::string_view::npos) return std::nullopt;
        std::size_t close = note.find(']', open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        if (close - open - 1 <= kNoteHeadingMax)
            return Heading{open, close + 1, note.substr(open + 1, close - open - 1)};
        from = open + 1;
    }
}

bool EndsWithLineBreak(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

bool SameHeading(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCaseN(a, b, a.size()) == 0;
}

} // namespace

// Keeps entries of one heading together: it finds the first heading of that name, walks on to the
// next one with another name and inserts before its '['. Stamping a Call into a note with Call,
// Call, Mail gives Call, Call, Call, Mail. When no other heading follows, or the heading is new to
// the note, the entry goes to the end.
std::optional<std::string> InsertNoteEntry(std::string_view note, std::string_view entry,
                                           std::string_view heading) {
    if (entry.size() + note.size() > kCardNoteMax) return std::nullopt;
    if (note.empty()) return std::string(entry);

    // The line break is left out when its two characters would pass the limit; the entry itself
    // fits by the check above.
    auto append = [&] {
        std::string out(note);
        // an entry always starts a line of its own
        if (!EndsWithLineBreak(out) && out.size() + 2 + entry.size() <= kCardNoteMax) out += "\r\n";
        out += entry;
        return out;
    };

    std::optional<Heading> first;
    for (auto h = NextHeading(note, 0); h; h = NextHeading(note, h->end))
        if (SameHeading(h->word, heading)) {
            first = h;
            break;
        }
    if (!first || first->end >= note.size()) return append();
    for (auto h = NextHeading(note, first->end); h; h = NextHeading(note, h->end)) {
        if (SameHeading(h->word, heading)) continue;
        // The break keeps the following heading on a line of its own. It can lengthen the entry by
        // two characters, so the limit is tested again.
        std::string inserted(entry);
        if (!EndsWithLineBreak(inserted)) inserted += "\r\n";
        if (note.size() + inserted.size() > kCardNoteMax) return std::nullopt;
        std::string out(note.substr(0, h->open));
        out += inserted;
        out += note.substr(h->open);
        return out;
    }
    return append();
}

bool StampIntoNote(CardStore& store, int card, std::string_view entry, std::string_view heading,
                   OpenNoteHolder* open) {
    if (card < 0 || card >= store.CardCount()) return false;
    // An open note may differ from the stored body and is stored when its window closes, so the
    // entry has to go into the window's text; in the stored body it would be overwritten.
    const bool intoOpen = open && open->Card() == card;
    std::string text, note;
    if (intoOpen) {
        note = open->Text();
    } else if (!ReadBody(store, store.headers[static_cast<std::size_t>(card)], text, note)) {
        ShowMessage(kIdsMemoryToRead, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    auto stamped = InsertNoteEntry(note, entry, heading);
    if (!stamped) {
        plat::MessageBoxRequest full;
        full.text = plat::LoadString(kIdsNoteFullText);
        full.caption = plat::LoadString(kIdsNoteFullTitle);
        full.style = plat::MbOk | plat::MbIconStop;
        full.stringId = kIdsNoteFullText;
        plat::MessageBox(full);
        return false;
    }
    if (intoOpen) {
        open->Replace(*stamped);
        store.cardfileDirty = true;
        return true;
    }
    return StoreCardNote(store, card, text, *stamped);
}

// Exactly three parts pass. The third takes the whole rest, so in 1/2/3/4 it is 3/4 and fails the
// digit test, while 12/25 fails for want of a second separator. 12/25/95 gives month index 11 and
// day 25. At most four digits per part keep the numbers small.
std::optional<TimeValue> NoteSelectionDate(std::string_view selection) {
    if (selection.empty() || selection.find_first_not_of("0123456789/-") != std::string_view::npos)
        return std::nullopt;
    std::array<long, 3> part{};
    std::array<std::string_view, 3> text{};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t end = i < 2 ? selection.find_first_of("/-", at) : selection.size();
        if (end == std::string_view::npos) return std::nullopt;
        text[static_cast<std::size_t>(i)] = selection.substr(at, end - at);
        if (text[static_cast<std::size_t>(i)].empty() ||
            text[static_cast<std::size_t>(i)].size() > 4)
            return std::nullopt;
        long v = 0;
        for (char c : text[static_cast<std::size_t>(i)]) {
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        part[static_cast<std::size_t>(i)] = v;
        at = end + 1;
    }
    const long mon = part[0] - 1, day = part[1];
    const int yearCode = YearCodeOfTypedYear(text[2]);
    // Month and year are tested first, so DaysInMonth is called only with values in range.
    if (mon < 0 || mon > 11 || yearCode < 0 || day < 1 ||
        day > DaysInMonth(static_cast<int>(mon), yearCode))
        return std::nullopt;
    return MakeTime(yearCode, static_cast<int>(mon), static_cast<int>(day), kParseDateHour,
                    kParseDateMinute, kParseDateSecond);
}

namespace {
// Extension and program string numbers, tested in this order.
constexpr std::array<std::pair<int, int>, 6> kDocumentPrograms{{
    {kIdsExtDoc, kIdsProgramWord},
    {kIdsExtSam, kIdsProgramAmiPro},
    {kIdsExtWri, kIdsProgramWrite},
    {kIdsExtXls, kIdsProgramExcel},
    {kIdsExtWks, kIdsProgram123},
    {kIdsExtWkb, kIdsProgramWpWin},
}};

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Serves both the extension test and the program argument, so they see the same name. The cut to
// 110 comes before the trimming, so leading blanks count towards it.
std::string DocumentName(std::string_view selection) {
    return std::string(TrimBlanks(selection.substr(0, kNoteDocumentMax)));
}
} // namespace

std::optional<std::string> DocumentProgramFor(std::string_view selection) {
    const std::string name = DocumentName(selection);
    for (auto [ext, program] : kDocumentPrograms)
        if (FindTextNoCase(name, plat::LoadString(ext))) return plat::LoadString(program);
    return std::nullopt;
}

// Codes from 32 up count as a start. Each lower code shows one message, and those without a case
// of their own, such as 5, take the default. The module name is passed on only for code 3.
bool ReportProgramStart(int loaderCode, std::string_view module) {
    if (loaderCode >= 32) return true;
    switch (loaderCode) {
    case 0:
        ShowMessage(kIdsNotEnoughMemory, {}, plat::MbOk | plat::MbIconStop);
        break;
    case 2:
        ShowMessage(kIdsProgramNotFound, {}, plat::MbOk | plat::MbIconWarning);
        break;
    case 3:
        ShowMessage(kIdsCannotFind, module, plat::MbOk | plat::MbIconStop);
        break;
    case 10:
        ShowMessage(kIdsWrongWindowsVersion, {}, plat::MbOk | plat::MbIconStop);
        break;
    case 11:
        ShowMessage(kIdsInvalidExe, {}, plat::MbOk | plat::MbIconStop);
        break;
    case 12:
    case 13:
        ShowMessage(kIdsDosApplication, {}, plat::MbOk | plat::MbIconStop);
        break;
    case 14:
        ShowMessage(kIdsUnknownExeType, {}, plat::MbOk | plat::MbIconStop);
        break;
    default:
        ShowMessage(kIdsMemoryProblem, {}, plat::MbOk | plat::MbIconStop);
        break;
    }
    return false;
}

DocumentLaunch LaunchNoteDocument(std::string_view selection, int* pid) {
    auto program = DocumentProgramFor(selection);
    if (!program) return DocumentLaunch::NoDocument;
    // The document name is one argument as it stands, blanks inside included.
    const plat::ProgramStart start = plat::StartProgram(*program, {DocumentName(selection)});
    // Set even when the start failed; after NoDocument it is left as it was.
    if (pid) *pid = start.pid;
    return ReportProgramStart(start.LoaderCode(), *program) ? DocumentLaunch::Started
                                                            : DocumentLaunch::NotStarted;
}

} // namespace qln
