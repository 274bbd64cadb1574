/*
 * Works out from a MenuContext which menu items and submenus are enabled and which items get a new
 * text. PrepareMenu runs the case of the current view and then adds the items that all views
 * share. Builder gathers the results in a MenuPreparation, where a command has at most one item
 * entry and a later setting replaces an earlier one. A command that the view's case does not
 * mention gets no entry, and Find returns nullptr for it.
 */
#include "organizer/shell/menu_state.h"

#include "organizer/base/commands.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/shell/quick_menu.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {

constexpr unsigned kViewCommands[] = {CmdViewCardfile,  CmdViewIndexList, CmdViewCalendar,
                                      CmdViewTask,      CmdViewReport,    CmdViewWeekEvents,
                                      CmdViewWeekCalls, CmdViewWeekTasks, CmdViewMonth};

class Builder {
public:
    explicit Builder(MenuPreparation& p) : p_(p) {}
    // A second call for the same command overwrites the enabled flag but keeps an earlier label
    // unless it brings a new one. ViewItems relies on this when it sets the index list twice.
    void Set(unsigned command, bool enabled, std::optional<std::string> label = std::nullopt) {
        for (auto& item : p_.items)
            if (item.command == command) {
                item.enabled = enabled;
                if (label) item.label = std::move(label);
                return;
            }
        p_.items.push_back({command, enabled, std::move(label)});
    }
    void Submenu(unsigned holding, bool enabled) { p_.submenus.push_back({holding, enabled}); }

private:
    MenuPreparation& p_;
};

// Enables each view command but that of the current view. The index list has a further condition,
// so it is set again afterwards; the test on the view keeps that second call from enabling it
// while it is the view on screen.
void ViewItems(Builder& b, const MenuContext& c, bool indexListAllowed) {
    for (unsigned v : kViewCommands)
        b.Set(v, static_cast<int>(v) != c.view);
    if (c.view != ViewIndexList) b.Set(CmdViewIndexList, indexListAllowed);
}

// An empty std::function throws when called, so without labelOf the text is taken as empty and the
// label is just a blank and the kind.
std::string KindLabel(unsigned command, const std::function<std::string(unsigned)>& labelOf,
                      SlotKind kind) {
    std::string text = labelOf ? labelOf(command) : std::string();
    return LabelForKind(text, kind);
}

} // namespace

// The pointer points into items and is good only until that vector changes.
const MenuItemState* MenuPreparation::Find(unsigned command) const {
    for (const auto& item : items)
        if (item.command == command) return &item;
    return nullptr;
}

std::string LabelForKind(std::string_view text, SlotKind kind) {
    // Without a blank, find gives npos and substr takes the whole text. "Cut" and "Cut Event"
    // therefore both become "Cut " followed by the kind.
    std::string out(text.substr(0, text.find(' ')));
    out += ' ';
    out += plat::LoadString(kind == SlotKind::Call ? kIdsSlotCall : kIdsSlotEvent);
    return out;
}

MenuPreparation PrepareMenu(const MenuContext& c,
                            const std::function<std::string(unsigned)>& labelOf) {
    MenuPreparation p;
    Builder b(p);
    // A card count of 1 does not by itself count as having cards; it takes an open cardfile or a
    // count of 2 or more.
    const bool haveCards = c.cardCount > 1 || c.cardfileOpen;
    const bool indexListAllowed = haveCards || c.fileNamed;

    switch (c.view) {
    case ViewCardfile: {
        for (unsigned cmd :
             {CmdNew, CmdOpen, CmdRun, CmdDefineCardfile, CmdDial, CmdAdd, CmdImportFromClipboard})
            b.Set(cmd, true);
        // Stricter than in the other views: a named file without cards does not enable the index
        // list here.
        ViewItems(b, c, haveCards);
        for (unsigned cmd :
             {CmdMerge, CmdCardfileLabels, CmdCutFrontCard, CmdCopyFrontCard, CmdCopyAddress})
            b.Set(cmd, c.fileNamed);
        b.Set(CmdPrint, c.fileNamed && c.printingAvailable);
        // Save needs both a change and a file name, while Save As is content with either one.
        b.Set(CmdSave, c.storeChanged && c.fileNamed);
        b.Set(CmdSaveAs, c.storeChanged || c.fileNamed);
        b.Set(CmdPaste, c.clipboardHasText);
        b.Set(CmdCut, c.focusEditHasSelection);
        b.Set(CmdCopy, c.focusEditHasSelection);
        b.Set(CmdPasteCard, c.cardBufferHasCard);
        b.Set(CmdClearBuffer, c.cardBufferHasCard);
        const bool searchable = haveCards || c.fileNamed;
        // The ids in these three calls only identify the submenus that hold them; the items
        // themselves are set separately.
        b.Submenu(CmdTagOne, searchable);
        b.Submenu(CmdSearchOnCard, searchable);
        b.Submenu(CmdExtractOnNote, searchable);
        b.Set(CmdStringSearch, searchable);
        // When nothing is searchable, the tag item gets no entry and keeps its text, since its
        // submenu is already disabled.
        if (searchable)
            b.Set(CmdTagOne, true,
                  plat::LoadString(c.frontCardTagged ? kIdsUntagOneItem : kIdsTagOneItem));
        for (unsigned cmd :
             {CmdDelete, CmdDuplicate, CmdStringExtract, CmdExportToClipboard, CmdReorderFields})
            b.Set(cmd, haveCards);
        break;
    }
    case ViewCalendar:
    case ViewTask: {
        b.Set(CmdPrint, c.printingAvailable);
        b.Set(CmdOrganizerPrint, c.printingAvailable);
        b.Set(CmdRun, true);
        b.Set(CmdDial, true);
        ViewItems(b, c, indexListAllowed);
        b.Set(CmdPaste, c.clipboardHasText);
        b.Set(CmdCut, c.focusEditHasSelection);
        b.Set(CmdCopy, c.focusEditHasSelection);
        if (c.view == ViewTask) {
            // The task buffer holds one state for all four items: cut and copy are offered while
            // it is empty, paste and clear while it is filled.
            b.Set(CmdItemCut, !c.taskBufferHasTask);
            b.Set(CmdItemCopy, !c.taskBufferHasTask);
            b.Set(CmdItemPaste, c.taskBufferHasTask);
            b.Set(CmdClearBuffer, c.taskBufferHasTask);
            b.Set(CmdItemDelete, true);
        } else {
            // Two separate tests, not one and its opposite: when the buffer is neither Empty nor
            // SameKind, cut, copy, paste and clear are all disabled.
            const bool empty = c.calendarBuffer == ItemBuffer::Empty;
            const bool same = c.calendarBuffer == ItemBuffer::SameKind;
            auto label = [&](unsigned cmd) { return KindLabel(cmd, labelOf, c.selectedKind); };
            b.Set(CmdItemCut, empty, label(CmdItemCut));
            b.Set(CmdItemCopy, empty, label(CmdItemCopy));
            b.Set(CmdItemPaste, same, label(CmdItemPaste));
            b.Set(CmdClearBuffer, same, label(CmdClearBuffer));
            b.Set(CmdItemDelete, true, label(CmdItemDelete));
        }
        break;
    }
    case ViewReport: {
        const bool report = c.reportNamedOrBuilt;
        b.Set(CmdPrint, report && c.printingAvailable);
        for (unsigned cmd :
             {CmdSaveAs, CmdFont, CmdTotal, CmdHeader, CmdAdjustColumnWidth, CmdFixedColumnWidth})
            b.Set(cmd, report);
        b.Set(CmdCopyToClipboard, report && c.reportLoadedAndDisplayed && c.reportHasSelection);
        const bool cards = c.fileNamed || c.cardfileDirty;
        b.Set(CmdCardReport, cards);
        // The history report needs more than two cards: a count of 2 leaves it disabled, 3 enables
        // it.
        b.Set(CmdHistoryReport, cards && c.cardCount > 2);
        ViewItems(b, c, indexListAllowed);
        break;
    }
    default: // index list and the glance views
        b.Set(CmdPrint, c.printingAvailable);
        ViewItems(b, c, indexListAllowed);
        break;
    }

    // Set after the switch, so these two items and their labels are prepared in every view.
    b.Set(CmdQuickMenu, true,
          plat::LoadString(c.quickMenuInstalled ? kIdsRemoveQuickMenu : kIdsInstallQuickMenu));
    b.Set(CmdHolidayMusic, true,
          plat::LoadString(c.musicOn ? kIdsCopyrightBoxOn : kIdsCopyrightBoxOff));
    return p;
}

} // namespace qln
