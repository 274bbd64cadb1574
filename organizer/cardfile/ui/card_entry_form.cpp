#include "organizer/cardfile/ui/card_entry_form.h"

#include "organizer/cardfile/card_entry.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "organizer/base/messages.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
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
    int top = 0;                  // the field in the first row
    bool lastBoxLeft = false;     // the ninth box was left
    bool leftSinceClear = false;  // a box was left since the form was last cleared
    int added = 0;                // cards added in this run of the form
    bool ended = false;           // the form is closing: nothing more is added
};

EntryForm* g_form = nullptr;

void End(HWnd dlg, int result) {
    g_form->ended = true;
    plat::EndDialog(dlg, result);
}

int FieldCount() { return static_cast<int>(g_form->fields.size()); }

void ShowRows(HWnd dlg) {
    for (int row = 0; row < kEntryRows; ++row) {
        const int field = g_form->top + row;
        const bool used = field < FieldCount();
        const auto& f = used ? g_form->fields[static_cast<std::size_t>(field)] : EntryField{};
        plat::SetDlgItemText(dlg, kEntryFirstLabel + row, f.label);
        plat::SetDlgItemText(dlg, kEntryFirstValue + row, f.value);
        plat::EnableDlgItem(dlg, kEntryFirstLabel + row, used);
        plat::EnableDlgItem(dlg, kEntryFirstValue + row, used);
    }
    if (HWnd bar = plat::GetDlgItem(dlg, kEntryScrollBar)) plat::SetScrollPos(bar, plat::SbCtl, g_form->top);
}

void StoreRow(HWnd dlg, int row) {
    const int field = g_form->top + row;
    if (field >= FieldCount()) return;
    g_form->fields[static_cast<std::size_t>(field)].value =
        CleanEntryValue(plat::GetDlgItemText(dlg, kEntryFirstValue + row));
}

void StoreRows(HWnd dlg) {
    for (int row = 0; row < kEntryRows; ++row) StoreRow(dlg, row);
}

void ScrollTo(HWnd dlg, int top) {
    top = std::clamp(top, 0, std::max(0, FieldCount() - 1));
    if (top == g_form->top) return;
    StoreRows(dlg);
    g_form->top = top;
    ShowRows(dlg);
}

// Adds the card of the fields; false when the form is to close.
bool AddCard() {
    CardWindows& c = Cards();
    std::string text;
    if (!AddEntryCard(*c.store, *c.index, g_form->fields, &text)) return false;
    ++g_form->added;
    if (InCardfileView() && c.cardEdit) {
        plat::SetWindowText(c.cardEdit, text);
        plat::SendMessage(c.cardEdit, Msg::EditSetModify, 0);
    }
    if (c.cardAdded) c.cardAdded(c.store->frontCard);
    if (g_form->added >= kEntryCardsPerRun) {
        ShowMessage(kIdsHundredCardsAdded, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    return true;
}

void ClearForm(HWnd dlg) {
    for (auto& f : g_form->fields) f.value.clear();
    g_form->top = 0;
    g_form->leftSinceClear = false;
    g_form->lastBoxLeft = false;
    ShowRows(dlg);
    plat::SetFocus(plat::GetDlgItem(dlg, kEntryFirstValue));
}

bool AnyValue() {
    for (const auto& f : g_form->fields)
        if (!f.value.empty()) return true;
    return false;
}

bool Start(HWnd dlg) {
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
    g_form->fields = std::move(*fields);
    for (int row = 0; row < kEntryRows; ++row)
        plat::SendDlgItemMessage(dlg, kEntryFirstValue + row, Msg::EditLimitText, kEntryValueTyped);
    HWnd bar = plat::GetDlgItem(dlg, kEntryScrollBar);
    if (FieldCount() > kEntryRows) {
        plat::SetScrollRange(bar, plat::SbCtl, 0, FieldCount() - 1);
        plat::SetScrollPage(bar, plat::SbCtl, 1);
    } else {
        plat::EnableWindow(bar, false);
    }
    ShowRows(dlg);
    plat::SetFocus(plat::GetDlgItem(dlg, kEntryFirstValue));
    return true;
}

}  // namespace

LResult CARDENTRYFORM(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog:
        if (!Start(dlg)) End(dlg, 0);
        return 0;
    case Msg::VScroll: {
        if (!g_form || plat::HWndFrom(static_cast<std::uintptr_t>(lp)) != plat::GetDlgItem(dlg, kEntryScrollBar))
            return 0;
        switch (plat::LowWord(wp)) {
        case plat::SbLineUp: ScrollTo(dlg, g_form->top - 1); break;
        case plat::SbLineDown: ScrollTo(dlg, g_form->top + 1); break;
        case plat::SbPageUp: ScrollTo(dlg, g_form->top - kEntryRows); break;
        case plat::SbPageDown: ScrollTo(dlg, g_form->top + kEntryRows); break;
        case plat::SbThumbTrack:
        case plat::SbThumbPosition: ScrollTo(dlg, static_cast<int>(plat::HighWord(wp))); break;
        case plat::SbTop: ScrollTo(dlg, 0); break;
        case plat::SbBottom: ScrollTo(dlg, FieldCount() - 1); break;
        default: break;
        }
        return 1;
    }
    case Msg::Command: {
        const int id = static_cast<int>(plat::LowWord(wp));
        const unsigned code = plat::HighWord(wp);
        if (!g_form) return 0;
        if (g_form->ended) return 1;
        if (id >= kEntryFirstValue && id < kEntryFirstValue + kEntryRows) {
            const int row = id - kEntryFirstValue;
            if (code == plat::EnKillFocus) {
                StoreRow(dlg, row);
                if (row > 0 || !plat::GetDlgItemText(dlg, id).empty()) g_form->leftSinceClear = true;
                g_form->lastBoxLeft = row == kEntryRows - 1;
            } else if (code == plat::EnSetFocus) {
                const bool wrapped = row == 0 && g_form->lastBoxLeft &&
                                     g_form->top + kEntryRows < FieldCount();
                g_form->lastBoxLeft = false;
                if (wrapped) {
                    // tabbing walks on through the fields below
                    ScrollTo(dlg, g_form->top + 1);
                    plat::SetFocus(plat::GetDlgItem(dlg, kEntryFirstValue + kEntryRows - 1));
                }
            }
            return 1;
        }
        if (id == kEntryContinue && code == plat::BnClicked) {
            StoreRows(dlg);
            if (!AddCard())
                End(dlg, 1);
            else
                ClearForm(dlg);
            return 1;
        }
        if (id == kEntryDone && code == plat::BnClicked) {
            StoreRows(dlg);
            if (g_form->leftSinceClear || AnyValue()) AddCard();
            End(dlg, 1);
            return 1;
        }
        return 0;
    }
    case Msg::Close:
        // the system menu closes the form without adding
        if (g_form) End(dlg, 0);
        return 1;
    default: return 0;
    }
}

bool RunAddCommand() {
    CardWindows& c = Cards();
    if (!c.store || !c.index) return false;
    if (c.store->CardCount() >= kMaxCards) {
        ShowMessage(kIdsTooManyCards, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    if (!CommitFrontCard()) return false;
    EntryForm form;
    g_form = &form;
    const int result = plat::DialogBox(kEntryFormTemplate, Shell().MainWindow, CARDENTRYFORM);
    g_form = nullptr;
    if (c.entryFormClosed) c.entryFormClosed();
    if (InCardfileView()) {
        EnterCardfileView();  // the new front card with the scroll range
        if (c.pin) plat::InvalidateRect(c.pin, nullptr, true);
        if (c.cardEdit) plat::SetFocus(c.cardEdit);
    }
    if (HWnd main = Shell().MainWindow) plat::InvalidateRect(main, nullptr, true);
    return result >= 0;
}

}  // namespace qln
