// qln: the organizer's files from the command line, and vCard and iCalendar in and out.
// Exit status: 0 done, 1 bad input (told on stderr), 2 a usage error.
#include "cli/content_lines.h"
#include "cli/ical_schedule.h"
#include "cli/vcard_cards.h"
#include "organizer/base/data_directory.h"
#include "organizer/base/string_ids.h"
#include "organizer/cardfile/card_index.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/card_text.h"
#include "organizer/cardfile/conditions.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/views/calendar_slots.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/process.h"
#include "platform/kernel/string_table.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace qln;
using namespace qln::cli;

// Every command function hands one of these back and main returns it unchanged. Usage and Fail
// return their code themselves, so a caller can print and leave in one return statement.
constexpr int kOk = 0, kBadInput = 1, kUsage = 2;
// 64u << 20 is 67,108,864 bytes. ReadInput's message spells out "64 MiB", so a new limit means
// changing both places.
constexpr std::uintmax_t kMaxInputBytes = 64u << 20;

// The keys double as the table of known commands: main refuses a word that has no entry here. The
// entry under the empty key is the general help, which is why main has to reject an empty command
// word separately.
const std::map<std::string, std::string> kHelp = {
    {"", R"(Usage: qln COMMAND [ARGS...]
Reads and writes the files of Quillon, the organizer, without a display.

Commands:
  cards export FILE.CRD [-o OUT.vcf]     every card as vCard 4.0
  cards import IN.vcf --into FILE.CRD    vCards into a new or an existing cardfile
  calendar export [--year Y | --from D --to D] [--events] [--calls] [--tasks]
                  [-o OUT.ics]           the schedule as iCalendar
  calendar import IN.ics                 events, calls and tasks from iCalendar
  query FILE.CRD COND [--or COND] [COND [--or COND]] [--fields]
                                         the cards that meet the conditions
  agenda [--date D] [--days N]           events, calls and tasks day by day

Files are host paths or DOS names (C:\QUILLON\DATA\...), resolved through the
organizer's prefix ($QUILLON_PREFIX, or ~/.local/share/quillon). Dates are
YYYY-MM-DD or M/D/YYYY. 'qln COMMAND --help' tells more of each command.

Exit status: 0 done, 1 bad input (one line on stderr says why), 2 usage error.
)"},
    {"cards", R"(Usage: qln cards export FILE.CRD [-o OUT.vcf]
       qln cards import IN.vcf --into FILE.CRD

export  writes every card as a vCard 4.0 (RFC 6350) to OUT.vcf, or to standard
        output: Name/Last and First as N and FN, Phone/Tel, Fax and Mobile as TEL,
        Address/Street, City, State, Zip and Country as ADR, Company as ORG,
        E-mail/Email as EMAIL, Birthday as BDAY, every other label as
        X-QUILLON-<LABEL>, the note as NOTE and the index text as X-QUILLON-INDEX.
import  adds the vCards to FILE.CRD: an existing cardfile keeps its format (what
        it has no label for goes to the note); a new one gets the labels above and
        the index "Name,First". Pictures are dropped; characters Windows-1252
        lacks become '?'. Refused while the organizer runs.
)"},
    {"calendar", R"(Usage: qln calendar export [--year Y | --from D --to D] [--events] [--calls]
                           [--tasks] [-o OUT.ics]
       qln calendar import IN.ics

export  writes the schedule as iCalendar (RFC 5545): events as VEVENT in this
        machine's time zone with their alarms, calls and daily tasks as VTODO on
        their day, the master task list as VTODO without a day, special days as
        yearly events, conferences as all-day events. Without --events, --calls
        or --tasks all of them; without a range the current year.
import  puts events into free slots of their day (half hours from 5:00 AM), a
        to-do with a date into that day's task list (a call list's own into the
        calls), one without into the master list, all-day yearly events into the
        special days and other all-day events into the conferences; repeat rules
        are expanded within the year files present. Refused while the organizer
        runs.
)"},
    {"query", R"(Usage: qln query FILE.CRD COND [--or COND] [COND [--or COND]] [--fields]

Prints the index text of every card that meets the conditions, or with --fields
the values of its fields, TAB-separated, one card a line. A condition is
LABEL OPERATOR VALUE as in the organizer's search: NAME=smi, CITY<>A,M,
ZIP>=8000, PHONE=QLNULL (empty), ** (always true). Two conditions must both hold;
--or gives a condition an alternative.
)"},
    {"agenda", R"(Usage: qln agenda [--date D] [--days N]

Prints the events, calls and tasks of N days (default 7) from D (default today),
with the special days and conferences.
)"},
};

// An empty command gives the hint "Try 'qln --help'", while "cards" gives "Try 'qln cards
// --help'"; the blank after the command is added just when there is one.
int Usage(const std::string& command, const std::string& why) {
    std::fprintf(stderr, "qln: %s\nTry 'qln %s%s--help'.\n", why.c_str(), command.c_str(),
                 command.empty() ? "" : " ");
    return kUsage;
}

// The status is the return value, so a caller that must return something else, as HasDataDirectory
// does, drops it and its own caller supplies kBadInput.
int Fail(const std::string& why) {
    std::fprintf(stderr, "qln: %s\n", why.c_str());
    return kBadInput;
}

// Leaves the exit status alone, so a caller that warns of lost data has to record the fault
// itself. Success counts come through here too, which keeps standard output free for exported
// text.
void Warn(const std::string& what) {
    std::fprintf(stderr, "qln: %s\n", what.c_str());
}

// The organizer's messages go to stderr; a question is answered with its first button.
int messagesShown = 0;
// Must run before a command opens files, because a message box raised before that would not reach
// this backend. The function given to ReadDataDirectory yields no directory, so none is supplied
// from here; HasDataDirectory tests later whether one is known.
void TellMessagesOnStderr() {
    plat::SetMessageBoxBackend([](const plat::MessageBoxRequest& r) {
        ++messagesShown;
        std::fprintf(stderr, "qln: %s\n", plat::AnsiToUtf8(r.text).c_str());
        return plat::FirstButtonOf(r.style);
    });
    ReadDataDirectory([] { return std::optional<std::string>(); });
}

// The schedule and the card index list live in the data directory the organizer's settings name.
bool HasDataDirectory() {
    // Asked by the commands that need the data directory, after their arguments are checked, so a
    // usage error is reported first. The Schedule constructor relies on this having succeeded.
    if (!DataDirectory().empty()) return true;
    Fail("the settings name no data directory yet: start the organizer once");
    return false;
}

// The running organizer is found by its product caption. The two imports ask this before they read
// their input; exports, query and agenda do not ask and can run beside it.
bool OrganizerRuns() {
    return plat::IsProgramRunning(plat::LoadString(kIdsProductCaption, 13));
}

// Returns the whole file as bytes, or nothing with the reason in `error`, which already starts
// with the path. An empty file is no error here: it gives an empty string, and the parser that
// follows decides about it.
std::optional<std::string> ReadInput(const std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code form reports a missing file through `ec` instead of throwing.
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return std::nullopt;
    }
    // Tested before reading, so an oversized file is never loaded into memory. A file of exactly
    // the limit still passes.
    if (size > kMaxInputBytes) {
        error = path + ": larger than 64 MiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    if (!in && !in.eof()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return s.str();
}

// Output to a file (replaced only once complete) or to standard output.
bool WriteOutput(const std::string& path, const std::string& text) {
    // Both no -o and "-o -" mean standard output. The flush makes a write error, such as a full
    // disk, show in the result instead of going unnoticed at exit.
    if (path.empty() || path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0;
    }
    // The temporary file lies beside the target, so the rename stays within one file system and
    // can replace the old file in one step.
    const std::string temp = path + ".qln-tmp";
    {
        // The inner block closes the stream before the rename. The flush comes before the test
        // because buffered data may not fail until it is really written; on failure the temporary
        // file goes and the target keeps its old content.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            std::filesystem::remove(temp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

// YYYY-MM-DD, or M/D/YYYY as the organizer reads it; 0 when neither.
TimeValue ReadDay(const std::string& text) {
    // Zero stands for "not a date", so callers test the result with a plain `!`.
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // `tail` catches anything after the day: "2026-03-05" fills three values and is accepted,
    // "2026-03-05x" fills four and goes on to ParseDate, as does "3/5/2026", which stops after the
    // first number.
    if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) == 3) {
        if (y < 1971 || y > 2105 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
        // MakeTime takes years since 1900 and months from 0, so 2026-03-05 becomes 126, 2, 5. The
        // last three arguments match those in CalendarExport, so a day means the same time whether
        // it comes from --from, --to or --year.
        return MakeTime(y - 1900, m - 1, d, 0, 1, 30);
    }
    return ParseDate(text);
}

// A plain word is stored twice, in `positional` and in `ordered`. Query needs the second list
// because an --or belongs to the condition just before it, an order the other two members lose.
// For an option given twice the later value stays.
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;               // "--year" -> "2026"; flags -> ""
    std::vector<std::pair<std::string, std::string>> ordered; // for query
};

// Options that take a value; the others are flags.
std::optional<Args> ParseArgs(int argc, char** argv, int from,
                              const std::vector<std::string>& valued,
                              const std::vector<std::string>& flags, std::string& error) {
    Args a;
    for (int i = from; i < argc; ++i) {
        std::string arg = argv[i];
        // A lone "-" is not an option here but a plain word. "--or" is kept out of this branch
        // because it may occur more than once and its place matters, which the options map could
        // not hold.
        if (arg.starts_with("-") && arg != "-" && !arg.starts_with("--or")) {
            if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
                a.options[arg] = "";
            } else if (std::find(valued.begin(), valued.end(), arg) != valued.end()) {
                // The next word is taken as the value whatever it looks like, so "-o -" works. An
                // option at the end of the line is an error, since there is nothing left to take.
                if (i + 1 >= argc) {
                    error = "option " + arg + " needs a value";
                    return std::nullopt;
                }
                a.options[arg] = argv[++i];
            } else {
                error = "unknown option " + arg;
                return std::nullopt;
            }
        } else if (arg == "--or") {
            if (i + 1 >= argc) {
                error = "--or needs a condition";
                return std::nullopt;
            }
            // The pre-increment consumes the condition along with --or, so the loop does not see
            // it again as a condition of its own.
            a.ordered.emplace_back("--or", argv[++i]);
        } else {
            a.positional.push_back(arg);
            a.ordered.emplace_back("", arg);
        }
    }
    return a;
}

// Looks at the raw words before ParseArgs runs, so help is given even when the rest of the line is
// wrong or the verb is missing.
bool WantsHelp(int argc, char** argv, int from) {
    for (int i = from; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") return true;
    return false;
}

// `at` throws for a command without an entry; main passes either the empty key or a word it has
// already found in the table.
int Help(const std::string& command) {
    std::fputs(kHelp.at(command).c_str(), stdout);
    return kOk;
}

// ---- cards -----------------------------------------------------------------

struct Cardfile {
    // The two belong together: a store's `indexEntry` refers to an entry of this index list, so
    // both are passed on from one opening to the saving.
    CardStore store;
    CardIndexList index;
};

// The index list is loaded first because OpenCardfile works with it as well as with the store.
bool OpenCards(Cardfile& cards, const std::string& name) {
    cards.index = LoadCardIndex(DataPath(kCardIndexFileName));
    return OpenCardfile(cards.store, cards.index, name, CannotOpen::Tell);
}

int CardsExport(const Args& a) {
    if (a.positional.size() != 1) return Usage("cards", "cards export takes one cardfile");
    Cardfile cards;
    if (!OpenCards(cards, a.positional[0])) return Fail(a.positional[0] + ": not opened");
    // The records are gathered completely before anything is written, so a card that cannot be
    // read ends the command without touching the output file.
    std::vector<CardRecord> records;
    for (const auto& header : cards.store.headers) {
        CardRecord r;
        r.indexText = std::string(header.IndexText());
        if (!ReadBody(cards.store, header, r.text, r.note))
            return Fail(a.positional[0] + ": a card could not be read");
        // Skipped just when it is the sole card and its text, note and index are all empty. A
        // blank card among others is exported like the rest. An empty cardfile thus gives an
        // export of 0 cards, not an error.
        if (r.text.empty() && r.note.empty() && r.indexText.empty() && cards.store.CardCount() == 1)
            continue; // the blank card of an empty cardfile
        records.push_back(std::move(r));
    }
    auto out = a.options.count("-o") ? a.options.at("-o") : std::string();
    if (!WriteOutput(out, CardsToVCard(records))) return Fail(out + ": cannot be written");
    // The count is told when -o was given; it goes to stderr and so cannot mix with the vCards
    // even for "-o -".
    if (!out.empty()) Warn(std::to_string(records.size()) + " cards written to " + out);
    return kOk;
}

// Whether the name (completed with .CRD as saving completes it) names a file.
bool CardfileExists(const std::string& name) {
    // Host paths are tested as they stand; DOS names go through the prefix first, and a name that
    // does not resolve counts as not there.
    auto there = [](const std::string& n) {
        if (plat::IsHostForm(n)) return std::filesystem::is_regular_file(n);
        auto r = plat::ResolveDosName(n);
        return r.error == plat::FileError::None && std::filesystem::is_regular_file(r.host);
    };
    // The search for a dot starts at the last separator, so one in a directory name is not taken
    // for an extension: for "/home/a.b/CARDS" it starts at position 9 - 1 = 9th character's slash
    // or later and finds none.
    const auto slash = name.find_last_of("/\\:");
    const bool hasExtension =
        name.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
    return there(name) || (!hasExtension && there(name + ".CRD"));
}

int CardsImport(const Args& a) {
    // The import works in stages: check, parse the entire vCard file, add cards to the store in
    // memory and scratch file, then save once at the end. The early returns can therefore say
    // "nothing imported".
    if (a.positional.size() != 1 || !a.options.count("--into"))
        return Usage("cards", "cards import takes one vCard file and --into FILE.CRD");
    if (!HasDataDirectory()) return kBadInput;
    if (OrganizerRuns()) return Fail("the organizer is running: close it before importing");
    std::string error;
    auto text = ReadInput(a.positional[0], error);
    if (!text) return Fail(error);
    auto imported = ReadVCards(*text, error);
    if (!imported) return Fail(a.positional[0] + ": " + error + "; nothing imported");

    const std::string target = a.options.at("--into");
    Cardfile cards;
    cards.index = LoadCardIndex(DataPath(kCardIndexFileName));
    // Decided before anything is opened, as it steers the rest: where the labels and index
    // definition come from, whether a format has to be stored, and the wording of the final
    // message.
    const bool exists = CardfileExists(target);
    std::vector<std::string> labels;
    std::string definition;
    if (exists) {
        if (!OpenCardfile(cards.store, cards.index, target, CannotOpen::Tell))
            return Fail(target + ": not opened; nothing imported");
        // `labels` is UTF-8 in both branches. An existing file's labels are converted on the way
        // in, and a new file's are turned into Windows-1252 further down, when its format is
        // built.
        std::string format;
        ReadFormatText(cards.store, format);
        for (const auto& l : FormatLabels(format))
            labels.push_back(plat::AnsiToUtf8(l));
        definition = std::string(IndexDefinitionOf(cards.index, cards.store.indexEntry));
    } else {
        // For a new file a first pass over the cards collects the labels, its layouts being thrown
        // away. The list has to be complete before the loop below, which lays the cards out with
        // the label set fixed, since one format serves the entire cardfile.
        definition = "Name,First";
        for (const auto& card : *imported)
            LayOutCard(card, labels, true);
    }
    if (!CreateScratchFile(cards.store))
        return Fail("no scratch file can be made; nothing imported");

    int added = 0, replaced = 0;
    bool faults = false;
    for (std::size_t i = 0; i < imported->size(); ++i) {
        const ImportedCard& card = (*imported)[i];
        const std::string named =
            "card \"" + card.name + "\" (line " + std::to_string(card.lineNumber) + ")";
        // A store that holds just its untouched blank card may still take one. When full, the loop
        // stops but the cards already added are saved. With 10 vCards and the limit met at i = 7,
        // the message names that card and the 10 - 7 - 1 = 2 after it.
        if (cards.store.CardCount() >= kMaxCards && !IsUntouchedEmpty(cards.store)) {
            Warn("the cardfile holds " + std::to_string(kMaxCards) +
                 " cards, the most it can: " + named + " and the " +
                 std::to_string(imported->size() - i - 1) + " after it were left out");
            faults = true;
            break;
        }
        // A dropped picture or sound is told but is not a fault: the exit status stays 0 if
        // nothing else goes wrong.
        for (const auto& d : card.dropped)
            Warn(named + ": " + d + " dropped (a cardfile keeps no pictures or sounds)");
        LaidOutCard laid = LayOutCard(card, labels, false);
        // The index text is computed from the laid-out fields, then put before them as a line of
        // its own. That line counts towards the limit below: "Smith,Ann" adds 6 + 9 + 2 = 17
        // characters.
        const std::string indexText = ComputeIndexText(laid.text, definition, false);
        const std::string body = "Index:" + indexText + "\r\n" + laid.text;
        // A card too long in text or note is left out whole rather than shortened, and the import
        // goes on with the next one.
        if (body.size() > kCardTextMax) {
            Warn(named + ": its card text has " + std::to_string(body.size()) +
                 " characters, more than " + std::to_string(kCardTextMax) + "; left out");
            faults = true;
            continue;
        }
        if (laid.note.size() > kCardNoteMax) {
            Warn(named + ": its note has " + std::to_string(laid.note.size()) +
                 " characters, more than " + std::to_string(kCardNoteMax) + "; left out");
            faults = true;
            continue;
        }
        // AddCardSlot receives nothing but the store, so the new index text travels in `current`.
        // The header is reset first so that nothing of the previous card carries over.
        cards.store.current = CardHeader{};
        cards.store.current.SetIndexText(indexText);
        const int slot = AddCardSlot(cards.store);
        if (slot < 0 ||
            !AppendBody(cards.store, cards.store.headers[static_cast<std::size_t>(slot)], body,
                        laid.note)) {
            // The header exists before its body does. If the body cannot be appended the header is
            // removed again, or the save below would include a card without text.
            if (slot >= 0) RemoveHeader(cards.store, slot);
            Warn(named + ": not added; the cards before it are saved");
            faults = true;
            break;
        }
        // Counted after the body is stored, so the final message covers replaced characters of
        // cards that were really added.
        replaced += laid.replaced;
        ++added;
    }
    // A new cardfile still lacks its format and index definition; both must be in place before the
    // save. An existing one keeps its own.
    if (!exists) {
        std::vector<std::string> ansi;
        for (const auto& l : labels) {
            int ignored = 0;
            ansi.push_back(ToAnsi(l, ignored));
        }
        if (!AppendFormatBlock(cards.store, cards.store.format, BuildCardFormat(ansi)))
            return Fail("the card format could not be stored; nothing imported");
        SetIndexDefinition(cards.index, cards.store.indexEntry, "", definition);
    }
    // Leaves before the save, so an import in which no card fitted neither rewrites an existing
    // file nor makes a new one.
    if (added == 0)
        return Fail("no card imported; " + target + (exists ? " is unchanged" : " was not made"));
    // The cardfile is saved before the index list. If the list then fails, the cards are already
    // stored, so that is a warning and not a failure.
    if (!SaveCardfileAndUpdate(cards.store, cards.index, target))
        return Fail(target + ": not saved");
    if (!SaveCardIndex(cards.index, DataPath(kCardIndexFileName)))
        Warn("the card index list could not be written");
    if (replaced)
        Warn(std::to_string(replaced) +
             " characters have no Windows-1252 form and were written as '?'");
    // Names the path held by the store, which can differ from what was typed, for instance by a
    // completed .CRD. The status is 1 if a card was left out, although the others were imported.
    Warn(std::to_string(added) + " cards imported into " + cards.store.cardfilePath);
    return faults ? kBadInput : kOk;
}

// ---- calendar --------------------------------------------------------------

struct Schedule {
    // Loads the lists on construction, so it is made after HasDataDirectory has succeeded.
    // `dataDirectory` is set first because the task list loaders read it.
    ScheduleDays days;
    SpecialDayLists lists;
    RecurrenceLists recurrences;
    Schedule() {
        days.dataDirectory = DataDirectory();
        LoadMasterTasks(days.taskLists, days.dataDirectory);
        LoadCategories(days.taskLists, days.dataDirectory);
        LoadSpecialDays(lists.specialDays);
        LoadConferences(lists.conferences);
        recurrences.events =
            LoadRecurrenceList(DataPath(kIdsRecurringEventsFile), RecurrenceKind::Events);
        recurrences.calls =
            LoadRecurrenceList(DataPath(kIdsRecurringCallsFile), RecurrenceKind::Calls);
        recurrences.tasks =
            LoadRecurrenceList(DataPath(kIdsRecurringTasksFile), RecurrenceKind::Tasks);
    }
    CalendarSources Sources() {
        // The pointers lead into this object, so it must outlive the CalendarSources it returns.
        // The values are matched by position: the two file names have the same type, and swapping
        // them would compile and send each list to the other's file.
        return {&days, &lists, &recurrences, DataPath(kIdsSpecialDayFile),
                DataPath(kIdsConferenceFile)};
    }
};

int CalendarExport(const Args& a) {
    if (!a.positional.empty())
        return Usage("calendar", "calendar export takes no file name (use -o)");
    ExportRange range;
    // tm_year counts from 1900, the same year code that YearCodeOfTypedYear returns and MakeTime
    // takes: 2026 is 126.
    const int thisYear = LocalTimeOf(plat::Now()).tm_year;
    if (a.options.count("--year") && (a.options.count("--from") || a.options.count("--to")))
        return Usage("calendar", "--year and --from/--to exclude each other");
    // Options are map keys, so each count is 0 or 1 and unequal counts mean that one of the pair
    // is missing.
    if (a.options.count("--from") != a.options.count("--to"))
        return Usage("calendar", "--from and --to go together");
    if (a.options.count("--from")) {
        range.from = ReadDay(a.options.at("--from"));
        range.to = ReadDay(a.options.at("--to"));
        if (!range.from || !range.to) return Fail("a date of --from or --to cannot be read");
        if (range.to < range.from) return Fail("--to lies before --from");
    } else {
        int year = thisYear;
        if (a.options.count("--year")) {
            year = YearCodeOfTypedYear(a.options.at("--year"));
            if (year < 0)
                return Fail("--year " + a.options.at("--year") +
                            " is not a year from 1971 to 2105");
        }
        // Months count from 0, so 0 and 11 are January and December; the range includes both end
        // days.
        range.from = MakeTime(year, 0, 1, 0, 1, 30);
        range.to = MakeTime(year, 11, 31, 0, 1, 30);
    }
    if (!HasDataDirectory()) return kBadInput;
    // Without a kind option all three kinds are exported; naming one turns the others off.
    // "--calls" alone gives events = false, calls = true, tasks = false.
    const bool any =
        a.options.count("--events") || a.options.count("--calls") || a.options.count("--tasks");
    range.events = !any || a.options.count("--events");
    range.calls = !any || a.options.count("--calls");
    range.tasks = !any || a.options.count("--tasks");
    Schedule schedule;
    std::vector<std::string> missing;
    const std::string text = ExportCalendar(schedule.Sources(), range, missing);
    // A year without a file is told but does not change the status; the rest of the range is still
    // written.
    for (const auto& m : missing)
        Warn("no " + m + " year file; nothing of it exported");
    auto out = a.options.count("-o") ? a.options.at("-o") : std::string();
    if (!WriteOutput(out, text)) return Fail(out + ": cannot be written");
    return kOk;
}

int CalendarImport(const Args& a) {
    if (a.positional.size() != 1)
        return Usage("calendar", "calendar import takes one iCalendar file");
    if (!HasDataDirectory()) return kBadInput;
    if (OrganizerRuns()) return Fail("the organizer is running: close it before importing");
    std::string error;
    auto text = ReadInput(a.positional[0], error);
    if (!text) return Fail(error);
    // Parsed in full before the schedule is loaded, so a malformed file stops the import before
    // any list or year file is touched.
    auto file = ParseComponents(*text, error);
    if (!file) return Fail(a.positional[0] + ": " + error + "; nothing imported");
    Schedule schedule;
    ImportReport report = ImportCalendar(*file, schedule.Sources());
    for (const auto& m : report.messages)
        Warn(m);
    Warn("imported " + std::to_string(report.events) + " events, " + std::to_string(report.calls) +
         " calls, " + std::to_string(report.tasks) + " tasks, " + std::to_string(report.master) +
         " master tasks, " + std::to_string(report.specialDays) + " special days, " +
         std::to_string(report.conferences) + " conferences");
    // Faults mean that something was left out, not that nothing was done: the counts above still
    // tell what went in.
    return report.faults ? kBadInput : kOk;
}

// ---- query and agenda --------------------------------------------------------

int Query(const Args& a) {
    if (a.positional.size() < 2) return Usage("query", "query takes a cardfile and a condition");
    // Places 0 and 2 hold the two conditions, 1 and 3 their alternatives. The second condition
    // starts as "**", always true, so that a single condition is enough.
    std::array<std::string, 4> edits{"", "", "**", ""};
    int row = -1;
    // Starts at 1 because the first word is the cardfile. "F.CRD NAME=smi --or NAME=jon ZIP>=8000"
    // fills the places with NAME=smi, NAME=jon, ZIP>=8000 and an empty text.
    for (std::size_t i = 1; i < a.ordered.size(); ++i) {
        const auto& [kind, text] = a.ordered[i];
        if (kind.empty()) {
            // `row` goes from -1 to 0 to 1; a third condition would make it 2 and index past the
            // array. Storing a condition also clears its alternative, and the test below takes an
            // empty place as "no --or yet".
            if (++row > 1) return Usage("query", "at most two conditions, each with one --or");
            edits[static_cast<std::size_t>(row * 2)] = text;
            edits[static_cast<std::size_t>(row * 2 + 1)].clear();
        } else {
            if (row < 0 || !edits[static_cast<std::size_t>(row * 2 + 1)].empty())
                return Usage("query", "--or follows a condition, once");
            edits[static_cast<std::size_t>(row * 2 + 1)] = text;
        }
    }
    // The command line is UTF-8 while card texts are in the ANSI code page, so the conditions are
    // converted before they are compared.
    for (auto& e : edits) {
        int ignored = 0;
        e = ToAnsi(e, ignored);
    }
    Cardfile cards;
    if (!OpenCards(cards, a.positional[0])) return Fail(a.positional[0] + ": not opened");
    std::string format;
    ReadFormatText(cards.store, format);
    QuerySet query;
    // A cardfile without format text passes no format at all rather than an empty one.
    if (AcceptConditions(edits,
                         format.empty() ? std::nullopt : std::optional<std::string_view>(format),
                         query) != ConditionsDialogEnd::Ok)
        return Fail("the condition was refused");
    const auto labels = FormatLabels(format);
    for (const auto& header : cards.store.headers) {
        std::string text, note;
        if (!ReadBody(cards.store, header, text, note)) return Fail("a card could not be read");
        if (!CardMatches(query, text)) continue;
        std::string line;
        if (a.options.count("--fields")) {
            // A label the card lacks still gives an empty column, so the columns line up across
            // cards: three labels always make two TABs.
            for (std::size_t i = 0; i < labels.size(); ++i) {
                auto v = FieldValue(text, labels[i]);
                line += (i ? "\t" : "") + std::string(v ? *v : "");
            }
        } else {
            line = std::string(header.IndexText());
        }
        std::printf("%s\n", plat::AnsiToUtf8(line).c_str());
    }
    return kOk;
}

std::string TimeText(int slot) {
    // Slot 0 is 5:00, each slot half an hour: slot 6 gives 300 + 180 = 480 minutes, " 8:00". The
    // remainder by 24 turns the end of the day, slot 38 with 1440 minutes, into " 0:00".
    const int minutes = 5 * 60 + 30 * slot;
    char out[64];
    std::snprintf(out, sizeof out, "%2d:%02d", (minutes / 60) % 24, minutes % 60);
    return out;
}

int Agenda(const Args& a) {
    if (!a.positional.empty()) return Usage("agenda", "agenda takes no file name");
    TimeValue day = plat::Now();
    // The assignment inside the condition runs just when --date is given; otherwise `day` stays at
    // the present moment. ReadDay's 0 marks an unreadable date.
    if (a.options.count("--date") && !(day = ReadDay(a.options.at("--date"))))
        return Fail("--date " + a.options.at("--date") + " cannot be read");
    int count = 7;
    if (a.options.count("--days")) {
        // atoi gives 0 for text that is no number, which the lower bound then refuses.
        count = std::atoi(a.options.at("--days").c_str());
        if (count < 1 || count > 366) return Fail("--days takes 1 to 366");
    }
    if (!HasDataDirectory()) return kBadInput;
    Schedule schedule;
    const auto& days = schedule.days;
    for (int i = 0; i < count; ++i, day = AddDays(day, 1)) {
        char head[64];
        std::tm tm = LocalTimeOf(day);
        std::strftime(head, sizeof head, "%a %Y-%m-%d", &tm);
        std::string line = head;
        if (auto s = SpecialDayName(schedule.lists.specialDays, day); !s.empty()) line += "  " + s;
        if (auto c = ConferenceText(schedule.lists.conferences, day); !c.empty())
            line += "  [" + c + "]";
        std::printf("%s\n", plat::AnsiToUtf8(line).c_str());
        CalendarDay cal;
        // When a day's events, calls or tasks cannot be read, that section is passed over; the
        // heading and the other sections still appear.
        if (ReadCalendarDay(days, day, cal))
            for (int s = 0; s < kSlotCount; ++s) {
                // An event without text is still listed through its start flag. Text in a slot
                // inside an event gets its own line of half an hour: with an event from slot 6 to
                // 9, slot 6 prints " 8:00- 9:30" and text in slot 7 prints " 8:30- 9:00".
                const bool starts =
                    IsFlagSet(SlotFlags(cal, s), SlotFlag::EventStart) && !InsideEvent(cal, s);
                if (!SlotHasText(cal, s) && !starts) continue;
                const int end = InsideEvent(cal, s) ? s + 1 : EventEndOf(cal, s);
                std::string text = "  " + TimeText(s) + "-" + TimeText(end) + "  " +
                                   EntryTitle(cal.text, static_cast<std::size_t>(s), kRowTitleMax);
                if (IsFlagSet(SlotFlags(cal, s), SlotFlag::HasAlarm))
                    text += "  (alarm " +
                            std::to_string(cal.leadtime[static_cast<std::size_t>(s)]) + " min)";
                std::printf("%s\n", plat::AnsiToUtf8(text).c_str());
            }
        CallDay calls;
        if (ReadCallDay(days, day, calls))
            for (int r = 0; r < kCallRows; ++r) {
                const auto row = static_cast<std::size_t>(r);
                std::string title = EntryTitle(calls.text, row, kRowTitleMax);
                // Rows are fixed places in the day's record, so an empty title marks an unused
                // one; its flags are not looked at.
                if (title.empty()) continue;
                const std::uint8_t f = calls.callheader[row];
                std::printf("  call [%c] %s%s\n", IsFlagSet(f, CallFlag::CallDone) ? 'x' : ' ',
                            plat::AnsiToUtf8(title).c_str(),
                            IsFlagSet(f, CallFlag::CallUrgent) ? "  (urgent)" : "");
            }
        TaskDay tasks;
        if (ReadTaskDay(days, day, tasks))
            for (int r = 0; r < kTaskRows; ++r) {
                const auto row = static_cast<std::size_t>(r);
                std::string title = EntryTitle(tasks.text, row, kRowTitleMax);
                if (title.empty()) continue;
                const auto& t = tasks.tasks[row];
                std::string extra;
                // The stored year counts from 1900 and the month from 0, so 126, 2, 5 prints as
                // 2026-03-05.
                if (!t.due.IsNoDate()) {
                    char due[32];
                    std::snprintf(due, sizeof due, "  (due %04d-%02d-%02d)", t.due.year + 1900,
                                  t.due.mon + 1, t.due.day);
                    extra = due;
                }
                // Priority 0 means none and is not shown.
                if (t.priority) extra += "  (priority " + std::to_string(t.priority) + ")";
                std::printf("  task [%c] %s%s\n",
                            IsFlagSet(tasks.dayheader[row], TaskFlag::TaskDone) ? 'x' : ' ',
                            plat::AnsiToUtf8(title).c_str(), extra.c_str());
            }
    }
    return kOk;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("", "a command is missing");
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") return Help("");
    if (command == "--version") {
        std::puts("qln 0.1");
        return kOk;
    }
    // The empty word has to be refused by name, since the general help is stored under it and
    // `count` would find it.
    if (!kHelp.count(command) || command.empty())
        return Usage("", "unknown command '" + command + "'");
    // Comes before the message backend and the data directory are set up, so help works without
    // any settings.
    if (WantsHelp(argc, argv, 2)) return Help(command);
    TellMessagesOnStderr();
    std::string error;
    if (command == "cards" || command == "calendar") {
        // Checked before argv[2] is read; the options proper start at argv[3], after the verb.
        if (argc < 3) return Usage(command, command + " needs export or import");
        const std::string verb = argv[2];
        auto a = ParseArgs(argc, argv, 3, {"-o", "--into", "--year", "--from", "--to"},
                           {"--events", "--calls", "--tasks"}, error);
        if (!a) return Usage(command, error);
        if (command == "cards" && verb == "export") return CardsExport(*a);
        if (command == "cards" && verb == "import") return CardsImport(*a);
        if (command == "calendar" && verb == "export") return CalendarExport(*a);
        if (command == "calendar" && verb == "import") return CalendarImport(*a);
        return Usage(command, "unknown " + command + " command '" + verb + "'");
    }
    if (command == "query") {
        auto a = ParseArgs(argc, argv, 2, {}, {"--fields"}, error);
        return a ? Query(*a) : Usage(command, error);
    }
    // What remains here is agenda, as the table lookup above has turned away unknown words. A new
    // command needs its own branch before this point as well as a help entry.
    auto a = ParseArgs(argc, argv, 2, {"--date", "--days"}, {}, error);
    return a ? Agenda(*a) : Usage(command, error);
}
