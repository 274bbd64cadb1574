/*
 * Runs two dialogs that change the card format, one for the fields and the index line, the other
 * for the field order alone, and has the cards rewritten to match. Each command builds a context
 * on its stack, passes its address to the dialog and goes on only when the dialog returns 1 and
 * has set a format. The dialog procedures work on that context; the commands carry the result into
 * the store while a RewriteBox shows the progress.
 */
#include "organizer/cardfile/ui/card_format_dialogs.h"

#include "organizer/base/string_ids.h"
#include "organizer/base/ui/creating_dialog.h"
#include "organizer/cardfile/card_rewrite.h"
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/cardfile/ui/dialog_lists.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/dialog.h"

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

enum DefineControl : int {
    kFieldName = 11,
    kFieldList = 12,
    kIndexEdit = 43,
    kAddButton = 110,
    kChangeButton = 120,
    kDeleteButton = 130,
};

constexpr int kDefineCardfileTemplate = 26;
constexpr int kReorderFieldsTemplate = 1031;
constexpr int kIndexEditLimit = 50; // characters the "Index:" edit takes

enum ReorderControl : int { kFromList = 12, kToList = 15, kResetButton = 38 };

CardFormatDialogContext& DefineContext(HWnd dlg) {
    return dialogs::ContextOf<CardFormatDialogContext>(dlg);
}

// The name edit is left alone, so each caller decides what becomes of the typed name.
void ShowEditorState(HWnd dlg, const CardFormatEditor& editor) {
    dialogs::FillList(dlg, kFieldList, editor.Labels());
    plat::SetDlgItemText(dlg, kIndexEdit, editor.Index());
}

void EnableFieldButtons(HWnd dlg, bool enable) {
    for (int id : {kAddButton, kChangeButton, kDeleteButton})
        plat::EnableDlgItem(dlg, id, enable);
}

void OnDefineCommand(HWnd dlg, int id, unsigned code) {
    CardFormatDialogContext& context = DefineContext(dlg);
    CardFormatEditor& editor = context.editor;
    if (id == kFieldName || id == kIndexEdit) {
        // Add, Change and Delete go off while the index line is being edited. Entering the list
        // leaves them as they were.
        if (code == plat::EnSetFocus) EnableFieldButtons(dlg, id == kFieldName);
        // A click in the list takes the focus from the edit before the list reports its selection,
        // so this tells where the picked label belongs.
        if (code == plat::EnKillFocus) context.lastEdit = id;
        return;
    }
    if (id == kFieldList) {
        if (code != plat::LbnSelChange && code != plat::LbnDblClk) return;
        auto sel = dialogs::ListSelection(dlg, kFieldList);
        if (!sel) return;
        std::string label = dialogs::ListText(dlg, kFieldList, *sel);
        if (context.lastEdit == kIndexEdit) {
            // The edit is read back first, so that text typed by hand is still there when the
            // label is added and the edit rewritten.
            editor.SetIndex(plat::GetDlgItemText(dlg, kIndexEdit));
            editor.AddToIndex(label);
            plat::SetDlgItemText(dlg, kIndexEdit, editor.Index());
        } else {
            plat::SetDlgItemText(dlg, kFieldName, label);
        }
        plat::SetFocus(plat::GetDlgItem(dlg, context.lastEdit));
        return;
    }
    if (code != plat::BnClicked) return;
    // ShowEditorState writes the editor's index into the edit, so a hand-typed index must reach
    // the editor first or the refresh would discard it. On Cancel this has no effect, as the
    // command drops the context.
    editor.SetIndex(plat::GetDlgItemText(dlg, kIndexEdit));
    const std::string typed = plat::GetDlgItemText(dlg, kFieldName);
    const auto selected = dialogs::ListSelection(dlg, kFieldList);
    switch (id) {
    case kAddButton: {
        std::string cleaned;
        bool added = editor.Add(typed, selected, &cleaned);
        // The cleaned name is shown even when Add refuses it. After a success the whole name is
        // selected, so the next typing replaces it.
        if (!cleaned.empty()) plat::SetDlgItemText(dlg, kFieldName, cleaned);
        if (added) {
            ShowEditorState(dlg, editor);
            plat::SendDlgItemMessage(dlg, kFieldName, Msg::EditSetSel, 0, -1);
        }
        break;
    }
    case kChangeButton:
        if (editor.Change(typed, selected)) ShowEditorState(dlg, editor);
        break;
    case kDeleteButton:
        if (editor.Delete(selected)) {
            ShowEditorState(dlg, editor);
            plat::SetDlgItemText(dlg, kFieldName, "");
        }
        break;
    case plat::IdOk:
        // When Accept gives no format, the dialog stays open.
        if (auto format = editor.Accept()) {
            plat::SetDlgItemText(dlg, kIndexEdit, editor.Index());
            context.format = std::move(format);
            plat::EndDialog(dlg, 1);
        }
        break;
    case plat::IdCancel:
        plat::EndDialog(dlg, 0);
        break;
    default:
        break;
    }
}

// Moves the selected item of one list to the end of the other.
void MoveItem(HWnd dlg, int from, int to) {
    auto sel = dialogs::ListSelection(dlg, from);
    if (!sel) return;
    // The text is read before the deletion, after which the same position would mean the next
    // item.
    std::string label = dialogs::ListText(dlg, from, *sel);
    plat::SendDlgItemMessage(dlg, from, Msg::ListDeleteString, static_cast<WParam>(*sel));
    dialogs::AddListItem(dlg, to, label);
}

// The "Creating" box retitled for the rewrite of every card.
class RewriteBox {
public:
    explicit RewriteBox(HWnd owner) : box_(owner) {}
    ~RewriteBox() { box_.Close(); }

    // The callbacks hold a pointer to this object, so it must outlive the rewrite that calls them.
    // The window opens with the first title; later titles only replace the caption.
    RewriteProgress Progress() {
        return {[this](int titleId) {
                    if (!box_.Window()) box_.Open("");
                    plat::SetWindowText(box_.Window(), plat::LoadString(titleId));
                },
                [this](int done, int total) {
                    // Whole percent, rounded down: 3 of 8 gives 300 / 8 = 37. A total of 0 reports
                    // 0 instead of dividing by it.
                    box_.Report(total > 0 ? done * 100 / total : 0, CompletionText(done, total));
                }};
    }

private:
    CreatingDialog box_;
};

} // namespace

LResult FNCARDFORMAT(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        plat::SetWindowData(dlg, lp);
        // Until an edit has lost the focus, a picked field goes to the name edit.
        DefineContext(dlg).lastEdit = kFieldName;
        ShowEditorState(dlg, DefineContext(dlg).editor);
        plat::SendDlgItemMessage(dlg, kFieldName, Msg::EditLimitText, kFieldLabelTypedMax);
        plat::SendDlgItemMessage(dlg, kIndexEdit, Msg::EditLimitText, kIndexEditLimit);
        plat::SetFocus(plat::GetDlgItem(dlg, kFieldName));
        return 0;
    }
    case Msg::Command:
        OnDefineCommand(dlg, static_cast<int>(plat::LowWord(wp)), plat::HighWord(wp));
        return 1;
    default:
        return 0;
    }
}

LResult REORDERFIELDDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog:
        plat::SetWindowData(dlg, lp);
        dialogs::FillList(dlg, kFromList, reinterpret_cast<ReorderContext*>(lp)->labels);
        return 1;
    case Msg::Command: {
        const int id = static_cast<int>(plat::LowWord(wp));
        const unsigned code = plat::HighWord(wp);
        // A single click moves a field across, but moving it back takes a double click. It then
        // lands at the end of the list, not in its old place.
        if (id == kFromList && code == plat::LbnSelChange) MoveItem(dlg, kFromList, kToList);
        if (id == kToList && code == plat::LbnDblClk) MoveItem(dlg, kToList, kFromList);
        if (code != plat::BnClicked) return 1;
        auto& context = *reinterpret_cast<ReorderContext*>(plat::GetWindowData(dlg));
        if (id == kResetButton) {
            plat::SendDlgItemMessage(dlg, kToList, Msg::ListResetContent);
            dialogs::FillList(dlg, kFromList, context.labels);
        } else if (id == plat::IdOk) {
            // Picked fields come first, then the rest in list order, so none is lost: from A, B,
            // C, D, picking C and then A gives C, A, B, D.
            std::vector<std::string> order = dialogs::ListTexts(dlg, kToList);
            for (auto& rest : dialogs::ListTexts(dlg, kFromList))
                order.push_back(std::move(rest));
            std::string format = BuildCardFormat(order);
            if (!format.empty()) context.format = std::move(format);
            plat::EndDialog(dlg, 1);
        } else if (id == plat::IdCancel) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

bool DefineCardfileCommand(HWnd owner) {
    CardfileState& cardfile = Cardfile();
    CardStore& store = cardfile.store;
    std::string formatText;
    if (!(store.format.flags & kFormatNone)) ReadFormatText(store, formatText);
    CardFormatDialogContext context{
        CardFormatEditor(formatText,
                         std::string(IndexDefinitionOf(cardfile.index, store.indexEntry))),
        std::nullopt};
    if (plat::DialogBox(kDefineCardfileTemplate, owner, FNCARDFORMAT,
                        reinterpret_cast<LParam>(&context)) != 1 ||
        !context.format)
        return false;

    SetIndexDefinition(cardfile.index, store.indexEntry, store.cardfilePath,
                       context.editor.Index());
    PendingFieldChanges changes = context.editor.Changes();
    // A change to the index line alone does not mark the format as changed.
    if (!changes.Empty()) store.format.flags |= kFormatChanged;
    RewriteBox box(owner);
    return ApplyCardFormat(store, cardfile.index, *context.format, changes, box.Progress());
}

bool RearrangeFieldsCommand(HWnd owner) {
    CardfileState& cardfile = Cardfile();
    CardStore& store = cardfile.store;
    // A false result ends the command before the dialog opens.
    if (!AskToSaveChanges(store, cardfile.index)) return false;
    std::string formatText;
    if (!(store.format.flags & kFormatNone)) ReadFormatText(store, formatText);
    ReorderContext context{FormatLabels(formatText), std::nullopt};
    // OK returns 1 even when no format was built, so the format is tested as well before it is
    // used.
    if (plat::DialogBox(kReorderFieldsTemplate, owner, REORDERFIELDDLGPROC,
                        reinterpret_cast<LParam>(&context)) != 1 ||
        !context.format)
        return false;
    RewriteBox box(owner);
    return ReorderCards(store, *context.format, box.Progress());
}

} // namespace qln
