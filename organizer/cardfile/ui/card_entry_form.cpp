/*
 * Adds cards one after another from a form whose nine rows show part of a longer list of fields.
 * RunAddCommand owns the EntryForm and passes its address to the modal dialog, whose procedure
 * reads it back from the window data. Typed text goes from the boxes into the fields when a box is
 * left, before a scroll and before a card is added. AddCard then makes a card of the fields and
 * shows it in the card edit.
 */
#include "organizer/cardfile/ui/card_entry_form.h"

#include "organizer/base/messages.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/cardfile/card_entry.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "platform/kernel/message_box.h"

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

struct EntryForm {
    std::vector<EntryField> fields;
    int top = 0;                 // the field in the first row
    bool lastBoxLeft = false;    // the ninth box was left
    bool leftSinceClear = false; // a box was left since the form was last cleared
    int added = 0;               // cards added in this run of the form
    bool ended = false;          // the form is closing: nothing more is added
};

// The form a dialog runs, from its window data (set at WM_INITDIALOG).
EntryForm* FormOf(HWnd dlg) {
    return reinterpret_cast<EntryForm*>(plat::GetWindowData(dlg));
}

// The mark is set before EndDialog, so a focus notice sent while the dialog closes finds it and
// stores nothing.
void End(HWnd dlg, EntryForm& form, int result) {
    form.ended = true;
    plat::EndDialog(dlg, result);
}

int FieldCount(const EntryForm& form) {
    return static_cast<int>(form.fields.size());
}

// Row r shows field top + r, and rows past the last field are blank and disabled. With 12 fields
// and top 5 the rows stand for fields 5 to 13, so the last two are off.
void ShowRows(HWnd dlg, const EntryForm& form) {
    for (int row = 0; row < kEntryRows; ++row) {
        const int field = form.top + row;
        const bool used = field < FieldCount(form);
        const auto& f = used ? form.fields[static_cast<std::size_t>(field)] : EntryField{};
        plat::SetDlgItemText(dlg, kEntryFirstLabel + row, f.label);
        plat::SetDlgItemText(dlg, kEntryFirstValue + row, f.value);
        plat::EnableDlgItem(dlg, kEntryFirstLabel + row, used);
        plat::EnableDlgItem(dlg, kEntryFirstValue + row, used);
    }
    if (HWnd bar = plat::GetDlgItem(dlg, kEntryScrollBar))
        plat::SetScrollPos(bar, plat::SbCtl, form.top);
}

void StoreRow(HWnd dlg, EntryForm& form, int row) {
    const int field = form.top + row;
    if (field >= FieldCount(form)) return;
    form.fields[static_cast<std::size_t>(field)].value =
        CleanEntryValue(plat::GetDlgItemText(dlg, kEntryFirstValue + row));
}

void StoreRows(HWnd dlg, EntryForm& form) {
    for (int row = 0; row < kEntryRows; ++row)
        StoreRow(dlg, form, row);
}

// The limit is the last field, not the last full page: 12 fields allow a top of 0 to 11. The rows
// are stored before top changes, because StoreRow works out the field from it; the other order
// would write the boxes into the wrong fields.
void ScrollTo(HWnd dlg, EntryForm& form, int top) {
    top = std::clamp(top, 0, std::max(0, FieldCount(form) - 1));
    if (top == form.top) return;
    StoreRows(dlg, form);
    form.top = top;
    ShowRows(dlg, form);
}

// Adds the card of the fields; false when the form is to close.
bool AddCard(EntryForm& form) {
    CardWindows& c = Cards();
    std::string text;
    if (!AddEntryCard(*c.store, *c.index, form.fields, &text)) return false;
    ++form.added;
    if (InCardfileView() && c.cardEdit) {
        plat::SetWindowText(c.cardEdit, text);
        plat::SendMessage(c.cardEdit, Msg::EditSetModify, 0);
    }
    if (c.cardAdded) c.cardAdded(c.store->frontCard);
    // The card that reaches the limit is already added; false only closes the form. ClearForm does
    // not reset the count.
    if (form.added >= kEntryCardsPerRun) {
        ShowMessage(kIdsHundredCardsAdded, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    return true;
}

void ClearForm(HWnd dlg, EntryForm& form) {
    for (auto& f : form.fields)
        f.value.clear();
    form.top = 0;
    form.leftSinceClear = false;
    form.lastBoxLeft = false;
    ShowRows(dlg, form);
    plat::SetFocus(plat::GetDlgItem(dlg, kEntryFirstValue));
}

bool AnyValue(const EntryForm& form) {
    for (const auto& f : form.fields)
        if (!f.value.empty()) return true;
    return false;
}

bool Start(HWnd dlg, EntryForm& form) {
    CardWindows& c = Cards();
    std::string format;
    if (!c.store || (c.store->format.flags & kFormatNone) || !ReadFormatText(*c.store, format)) {
        ShowMessage(kIdsNoCardFormat, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    auto fields = EntryFieldsOf(format);
    if (!fields) {
        ShowWarning(kIdsNotEnoughMemory);
        return false;
    }
    form.fields = std::move(*fields);
    for (int row = 0; row < kEntryRows; ++row)
        plat::SendDlgItemMessage(dlg, kEntryFirstValue + row, Msg::EditLimitText, kEntryValueTyped);
    HWnd bar = plat::GetDlgItem(dlg, kEntryScrollBar);
    if (FieldCount(form) > kEntryRows) {
        // With a page of 1 the thumb can reach the end of the range, so the bar covers the same
        // positions that ScrollTo allows.
        plat::SetScrollRange(bar, plat::SbCtl, 0, FieldCount(form) - 1);
        plat::SetScrollPage(bar, plat::SbCtl, 1);
    } else {
        plat::EnableWindow(bar, false);
    }
    ShowRows(dlg, form);
    plat::SetFocus(plat::GetDlgItem(dlg, kEntryFirstValue));
    return true;
}

// A notification of value box `row`: what was typed is kept, and tabbing out
// of the last box walks on through the fields below.
void ValueBoxNotice(HWnd dlg, EntryForm& form, int row, unsigned code) {
    if (code == plat::EnKillFocus) {
        StoreRow(dlg, form, row);
        // The first box gets the focus when the form opens or is cleared, so leaving it blank does
        // not count as using the form.
        if (row > 0 || !plat::GetDlgItemText(dlg, kEntryFirstValue + row).empty())
            form.leftSinceClear = true;
        form.lastBoxLeft = row == kEntryRows - 1;
    } else if (code == plat::EnSetFocus) {
        // With 12 fields and top 0, 0 + 9 < 12, so entering the first box after the ninth scrolls
        // to top 1 and returns to the ninth box, now showing field 9 (counted from 0). At top 3, 3
        // + 9 is not below 12 and the focus stays in the first box.
        const bool wrapped =
            row == 0 && form.lastBoxLeft && form.top + kEntryRows < FieldCount(form);
        form.lastBoxLeft = false;
        if (wrapped) {
            ScrollTo(dlg, form, form.top + 1);
            plat::SetFocus(plat::GetDlgItem(dlg, kEntryFirstValue + kEntryRows - 1));
        }
    }
}

} // namespace

LResult CARDENTRYFORM(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::InitDialog) {
        plat::SetWindowData(dlg, lp);
        EntryForm& form = *FormOf(dlg);
        if (!Start(dlg, form)) End(dlg, form, 0);
        // Zero tells the dialog manager that the focus has already been set.
        return 0;
    }
    EntryForm* form = FormOf(dlg);
    // Messages that arrive before WM_INITDIALOG find no form yet.
    if (!form) return 0;
    switch (msg) {
    case Msg::VScroll: {
        if (plat::HWndFrom(static_cast<std::uintptr_t>(lp)) !=
            plat::GetDlgItem(dlg, kEntryScrollBar))
            return 0;
        switch (plat::LowWord(wp)) {
        case plat::SbLineUp:
            ScrollTo(dlg, *form, form->top - 1);
            break;
        case plat::SbLineDown:
            ScrollTo(dlg, *form, form->top + 1);
            break;
        case plat::SbPageUp:
            ScrollTo(dlg, *form, form->top - kEntryRows);
            break;
        case plat::SbPageDown:
            ScrollTo(dlg, *form, form->top + kEntryRows);
            break;
        case plat::SbThumbTrack:
        case plat::SbThumbPosition:
            ScrollTo(dlg, *form, static_cast<int>(plat::HighWord(wp)));
            break;
        case plat::SbTop:
            ScrollTo(dlg, *form, 0);
            break;
        case plat::SbBottom:
            ScrollTo(dlg, *form, FieldCount(*form) - 1);
            break;
        default:
            break;
        }
        return 1;
    }
    case Msg::Command: {
        const int id = static_cast<int>(plat::LowWord(wp));
        const unsigned code = plat::HighWord(wp);
        if (form->ended) return 1;
        if (id >= kEntryFirstValue && id < kEntryFirstValue + kEntryRows) {
            ValueBoxNotice(dlg, *form, id - kEntryFirstValue, code);
            return 1;
        }
        if (id == kEntryContinue && code == plat::BnClicked) {
            // Enter can press the default button without moving the focus, so the box being typed
            // in may not have been stored yet.
            StoreRows(dlg, *form);
            if (!AddCard(*form))
                End(dlg, *form, 1);
            else
                ClearForm(dlg, *form);
            return 1;
        }
        if (id == kEntryDone && code == plat::BnClicked) {
            StoreRows(dlg, *form);
            // A form that was used adds a card even if its boxes are blank again. The result is
            // ignored because the form closes either way.
            if (form->leftSinceClear || AnyValue(*form)) AddCard(*form);
            End(dlg, *form, 1);
            return 1;
        }
        return 0;
    }
    // The default handling of WM_CLOSE would send the cancel command, whose id 2 is also
    // kEntryDone, and so could add a card.
    case Msg::Close:
        // the system menu closes the form without adding
        End(dlg, *form, 0);
        return 1;
    default:
        return 0;
    }
}

bool RunAddCommand() {
    CardWindows& c = Cards();
    if (!c.store || !c.index) return false;
    if (c.store->CardCount() >= kMaxCards) {
        ShowMessage(kIdsTooManyCards, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    // AddCard overwrites the card edit with the new card, so unsaved text of the front card has to
    // be committed first.
    if (!CommitFrontCard()) return false;
    EntryForm form;
    const int result = plat::DialogBox(kEntryFormTemplate, Shell().MainWindow, CARDENTRYFORM,
                                       reinterpret_cast<LParam>(&form));
    if (c.entryFormClosed) c.entryFormClosed();
    if (InCardfileView()) {
        EnterCardfileView(); // the new front card with the scroll range
        if (c.pin) plat::InvalidateRect(c.pin, nullptr, true);
        if (c.cardEdit) plat::SetFocus(c.cardEdit);
    }
    if (HWnd main = Shell().MainWindow) plat::InvalidateRect(main, nullptr, true);
    // Only a dialog that could not be run gives a negative result; closing without adding gives 0
    // and still counts as run.
    return result >= 0;
}

} // namespace qln
