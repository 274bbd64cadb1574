// The standard controls: Qt widgets behind the control messages.
#include "platform/kernel/char_case.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/prefix.h"
#include "platform/user/keys.h"
#include "platform/user/window_impl.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <type_traits>

namespace plat {
namespace {

// The largest text an edit can hold; more is "out of space".
constexpr int kEditCapacity = 65535;

// The id travels in the low word and the code in the high word, with the control itself in lParam.
// The parent's handler runs before this returns; a control without a parent tells nobody.
void Notify(HWnd w, unsigned code) {
    HWnd parent = GetParent(w);
    if (parent)
        SendMessage(parent, Msg::Command, MakeWParam(static_cast<unsigned>(w->id), code),
                    ToLParam(w));
}

// A focus change goes on to Qt and the parent hears of it as `code`.
LResult NotifyFocus(HWnd w, Msg msg, unsigned code) {
    MarkPassed(w, msg);
    Notify(w, code);
    return 0;
}

// A null lParam reads as empty text, so a SetText with 0 clears the control instead of reading
// through a null pointer.
const char* TextParam(LParam lp) {
    return lp ? reinterpret_cast<const char*>(lp) : "";
}

// Has to run after the base class has painted, or the control's own drawing would cover the
// overlay.
void DrawOverlay(HWnd w, QWidget* on) {
    if (!IsWindow(w) || w->overlay.isNull()) return;
    QPainter p(on);
    p.drawImage(0, 0, w->overlay);
}

// ---- edit ---------------------------------------------------------------------

class LineEdit : public QLineEdit {
public:
    LineEdit(HWnd w, QWidget* parent) : QLineEdit(parent), window_(w) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        QLineEdit::paintEvent(e);
        DrawOverlay(window_, this);
    }
    // Qt would use Tab to move the focus by itself; returning false lets the key arrive as an
    // ordinary key event.
    bool focusNextPrevChild(bool) override { return false; }

private:
    HWnd window_;
};

class TextEdit : public QPlainTextEdit {
public:
    TextEdit(HWnd w, QWidget* parent) : QPlainTextEdit(parent), window_(w) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        QPlainTextEdit::paintEvent(e);
        // A scroll area shows its contents on the viewport, so the painter must be opened there
        // and not on the widget itself.
        DrawOverlay(window_, viewport());
    }
    // Keeps Tab from moving the focus, so that it can reach EditChar, which takes character 9 as
    // text in a multi-line edit.
    bool focusNextPrevChild(bool) override { return false; }

private:
    HWnd window_;
};

// What an edit needs beyond its Qt widget. It exists for the edit part of a combo box as well as
// for edits made by MakeEdit.
struct EditState {
    // Counted as the program counts, a line end being two characters. It binds typed and pasted
    // text; text the program sets or inserts is held to kEditCapacity instead.
    int limit = 30000;
    // True while InsertText or EditSetText changes the text for the program. QPlainTextEdit raises
    // textChanged for any change, and the handler in MakeEdit reads this flag to keep quiet.
    bool programmatic = false;
};

// Indexing makes a default entry for an unknown window. A std::map keeps references valid while
// other entries come and go, so a procedure may hold its EditState while other edits are made.
std::map<HWnd, EditState>& Edits() {
    static std::map<HWnd, EditState> edits;
    return edits;
}

// At most one of LineOf and TextOf is non-null, and that is how the edit code tells a single-line
// edit from a multi-line one. Both are null once the widget is gone.
QLineEdit* LineOf(HWnd w) {
    return qobject_cast<QLineEdit*>(w->widget.data());
}
QPlainTextEdit* TextOf(HWnd w) {
    return qobject_cast<QPlainTextEdit*>(w->widget.data());
}

QString QtText(HWnd w) {
    if (auto* l = LineOf(w)) return l->text();
    if (auto* t = TextOf(w)) return t->toPlainText();
    return {};
}

// The text as the program sees it: Windows-1252, with line ends as CR LF in a multi-line edit. Its
// size is what the limits are compared with.
std::string AnsiText(HWnd w) {
    if (auto* l = LineOf(w)) return FromQt(l->text());
    if (auto* t = TextOf(w)) return FromQtLines(t->toPlainText());
    return {};
}

// Offsets: the program counts CR LF as two characters, Qt '\n' as one.
int ToAnsiOffset(const QString& text, int q) {
    // In "a\nb" the Qt offset 2, just before the b, becomes 3, because the newline ahead of it
    // counts twice. Offsets outside the text are first brought to its nearest end.
    q = std::clamp(q, 0, static_cast<int>(text.size()));
    return q + static_cast<int>(std::count(text.begin(), text.begin() + q, QChar('\n')));
}

// The inverse of ToAnsiOffset. In "a\nb" offset 3 gives 2; offset 2 would fall between CR and LF
// and gives 1, in front of the line end. An offset past the end gives the text's size, a negative
// one 0.
int ToQtOffset(const QString& text, int a) {
    int q = 0;
    while (q < text.size() && a > 0) {
        a -= text[q] == QChar('\n') ? 2 : 1;
        if (a < 0) break;
        ++q;
    }
    return q;
}

// Start is never greater than end, whichever way the user dragged. With nothing selected both are
// the caret position, which is how callers recognise an empty selection.
std::pair<int, int> QtSelection(HWnd w) {
    if (auto* l = LineOf(w)) {
        if (!l->hasSelectedText()) return {l->cursorPosition(), l->cursorPosition()};
        int s = l->selectionStart();
        return {s, s + static_cast<int>(l->selectedText().size())};
    }
    if (auto* t = TextOf(w)) {
        QTextCursor c = t->textCursor();
        return {c.selectionStart(), c.selectionEnd()};
    }
    return {0, 0};
}

void SetQtSelection(HWnd w, int start, int end) {
    if (auto* l = LineOf(w)) {
        int n = static_cast<int>(l->text().size());
        start = std::clamp(start, 0, n);
        end = std::clamp(end, 0, n);
        // QLineEdit takes a length here. An end below the start makes it negative, which selects
        // backwards and leaves the caret at the lower end.
        l->setSelection(start, end - start);
        return;
    }
    if (auto* t = TextOf(w)) {
        int n = static_cast<int>(t->toPlainText().size());
        QTextCursor c = t->textCursor();
        // The first call drops the old selection and sets the anchor, the second moves the caret
        // away from it. In the other order the anchor would end up at the wrong end.
        c.setPosition(std::clamp(start, 0, n));
        c.setPosition(std::clamp(end, 0, n), QTextCursor::KeepAnchor);
        t->setTextCursor(c);
    }
}

// The length of the text that stays when the selection is replaced, counted
// as the program counts it.
int AnsiLengthOutsideSelection(HWnd w) {
    auto [s, e] = QtSelection(w);
    QString all = QtText(w);
    int currentAnsi = static_cast<int>(AnsiText(w).size());
    // "ab\ncd" counts 6. With "b\n" selected the Qt offsets 1 and 3 become 1 and 4, so 3
    // characters go and 3 stay.
    return currentAnsi - (ToAnsiOffset(all, e) - ToAnsiOffset(all, s));
}

// Replaces the selection by text (Qt form), within the limit; false when
// nothing fitted.
bool InsertText(HWnd w, QString text, bool user) {
    auto& st = Edits()[w];
    auto ansiLen = [&](const QString& t) {
        return static_cast<int>(LineOf(w) ? FromQt(t).size() : FromQtLines(t).size());
    };
    // With a limit of 10 and a text of 8, of which 3 are selected, 5 stay and there is room for 5.
    // Room is negative when the text that stays is already over the limit.
    int room = (user ? st.limit : kEditCapacity) - AnsiLengthOutsideSelection(w);
    if (ansiLen(text) > room) {
        // Text from the program goes in whole or not at all, and the parent hears EnErrSpace. Text
        // from the user is shortened instead.
        if (!user) {
            Notify(w, EnErrSpace);
            return false;
        }
        // Characters are dropped from the end and the rest measured again, since a newline is
        // worth two. With room for 3, "ab\nc" counts 5, then "ab\n" 4, and "ab" goes in.
        while (!text.isEmpty() && ansiLen(text) > room)
            text.chop(1);
        Notify(w, EnMaxText);
        if (text.isEmpty()) return false;
    }
    // Set before the widget is touched, because textChanged is raised during the insertion and not
    // after it.
    st.programmatic = !user;
    if (auto* l = LineOf(w)) {
        l->insert(text); // replaces the selection
    } else if (auto* t = TextOf(w)) {
        // textCursor returns a copy that still carries the selection, so inserting through it
        // replaces the selected text in the document.
        t->textCursor().insertText(text);
        t->ensureCursorVisible();
    }
    st.programmatic = false;
    return true;
}

bool IsModified(HWnd w) {
    if (auto* l = LineOf(w)) return l->isModified();
    if (auto* t = TextOf(w)) return t->document()->isModified();
    return false;
}

void SetModified(HWnd w, bool on) {
    if (auto* l = LineOf(w)) l->setModified(on);
    if (auto* t = TextOf(w)) t->document()->setModified(on);
}

LResult EditSetText(HWnd w, EditState& st, const char* param) {
    std::string text = param;
    // A text over the capacity is refused before anything changes, so the old text and its modify
    // flag stay as they were.
    if (static_cast<int>(text.size()) > kEditCapacity) {
        Notify(w, EnErrSpace);
        return 0;
    }
    st.programmatic = true;
    if (auto* l = LineOf(w)) l->setText(ToQt(text));
    if (auto* t = TextOf(w)) t->setPlainText(ToQtLines(text));
    st.programmatic = false;
    // Text set by the program counts as the unmodified starting point. This comes after the text
    // change, which may itself mark the contents as modified.
    SetModified(w, false);
    // QLineEdit::setText raises no textEdited, so a single-line edit tells its parent here. A
    // multi-line edit sends nothing, its textChanged having been silenced by the flag.
    if (!TextOf(w)) Notify(w, EnChange);
    return 1;
}

// The selection in the program's offsets, into the unsigned values at wp and
// lp when given and as the low and high word of the result.
LResult EditGetSel(HWnd w, WParam wp, LParam lp) {
    QString all = QtText(w);
    auto [s, e] = QtSelection(w);
    unsigned as = static_cast<unsigned>(ToAnsiOffset(all, s)),
             ae = static_cast<unsigned>(ToAnsiOffset(all, e));
    // The pointers receive full offsets. The packed result has 16 bits for each, enough for
    // offsets up to the capacity of 65535.
    if (wp) *reinterpret_cast<unsigned*>(wp) = as;
    if (lp) *reinterpret_cast<unsigned*>(lp) = ae;
    return MakeLParam(static_cast<int>(as), static_cast<int>(ae));
}

// Selects from wp to lp (an end of -1 is the end of the text); a start of -1
// only takes the selection away, leaving the caret at its end.
LResult EditSetSel(HWnd w, WParam wp, LParam lp) {
    QString all = QtText(w);
    // WParam is unsigned, so it is read back as a signed value; otherwise a start of -1 would look
    // like a huge offset.
    auto start = static_cast<std::intptr_t>(wp);
    auto end = static_cast<std::intptr_t>(lp);
    if (start < 0) {
        const int e = QtSelection(w).second;
        SetQtSelection(w, e, e);
        return 1;
    }
    int qs = ToQtOffset(all, static_cast<int>(start));
    // Both ends go through ToQtOffset, so a start of 0 with an end of -1 selects the whole text
    // whatever its line ends.
    int qe = end < 0 ? static_cast<int>(all.size()) : ToQtOffset(all, static_cast<int>(end));
    SetQtSelection(w, qs, qe);
    return 1;
}

// The line messages: counts, offsets and texts of the lines of a multi-line
// edit (a single-line edit is one line).
LResult EditLineMessage(HWnd w, Msg msg, WParam wp, LParam lp) {
    auto* t = TextOf(w);
    switch (msg) {
    case Msg::EditGetLineCount:
        // A line here is a text block, the text between two newlines. A long line that wraps on
        // screen still counts as one, and the other line messages number lines the same way.
        return t ? t->document()->blockCount() : 1;
    case Msg::EditLineIndex: {
        if (!t) return 0;
        int line = static_cast<int>(static_cast<std::intptr_t>(wp));
        // A negative line asks for the one with the caret.
        QTextBlock b = line < 0 ? t->textCursor().block() : t->document()->findBlockByNumber(line);
        if (!b.isValid()) return -1;
        return ToAnsiOffset(t->toPlainText(), b.position());
    }
    case Msg::EditLineFromChar: {
        if (!t) return 0;
        auto a = static_cast<std::intptr_t>(wp);
        // A negative offset asks for the line where the selection starts. Other offsets are the
        // program's and are converted before the block is looked up.
        int q = a < 0 ? t->textCursor().selectionStart()
                      : ToQtOffset(t->toPlainText(), static_cast<int>(a));
        return t->document()->findBlock(q).blockNumber();
    }
    case Msg::EditLineLength: {
        if (auto* l = LineOf(w)) return static_cast<LResult>(FromQt(l->text()).size());
        // wp is a character offset and not a line number: the length is that of the line
        // containing the offset, without its line end.
        int q = ToQtOffset(t->toPlainText(), static_cast<int>(static_cast<std::intptr_t>(wp)));
        return static_cast<LResult>(FromQt(t->document()->findBlock(q).text()).size());
    }
    case Msg::EditGetLine: {
        // lParam is the address of a std::string, not of a character buffer, so there is no buffer
        // size to pass or to respect.
        auto* out = reinterpret_cast<std::string*>(lp);
        if (!out) return 0;
        if (auto* l = LineOf(w)) *out = FromQt(l->text());
        // A line number that does not exist finds an invalid block, whose text is empty, so the
        // result is then an empty string and 0.
        if (t) *out = FromQt(t->document()->findBlockByNumber(static_cast<int>(wp)).text());
        return static_cast<LResult>(out->size());
    }
    case Msg::EditGetFirstVisibleLine:
        // Takes the line under a point just inside the top left corner of the viewport.
        return t ? t->cursorForPosition(QPoint(1, 1)).blockNumber() : 0;
    default:
        return 0;
    }
}

// Cut, Copy, Clear and Paste, through the limit and the modify flag.
LResult EditClipboard(HWnd w, Msg msg) {
    switch (msg) {
    case Msg::Cut:
    case Msg::Copy: {
        QString all = QtText(w);
        auto [s, e] = QtSelection(w);
        if (s == e) return 0;
        QString sel = all.mid(s, e - s);
        if (auto* c = QGuiApplication::clipboard()) c->setText(sel);
        if (msg == Msg::Cut) {
            // Cutting is an insertion of nothing. It is measured against kEditCapacity, so it
            // still works where the program's text has outgrown the typing limit.
            InsertText(w, QString(), false);
            SetModified(w, true);
        }
        return 1;
    }
    case Msg::Clear: {
        auto [s, e] = QtSelection(w);
        if (s == e) return 0;
        InsertText(w, QString(), false);
        SetModified(w, true);
        return 1;
    }
    case Msg::Paste: {
        QClipboard* c = QGuiApplication::clipboard();
        QString text = c ? c->text() : QString();
        // A single-line edit takes the first line alone: "one\r\ntwo" pastes "one". A multi-line
        // edit keeps the newlines and loses the CRs, which Qt's form of the text does not have.
        if (!TextOf(w))
            text = text.section(QChar('\n'), 0, 0).remove(QChar('\r'));
        else
            text.remove(QChar('\r'));
        if (text.isEmpty()) return 0;
        // Kept so the result can tell whether the text really changed: pasting "ab" over a
        // selected "ab" sets the modify flag but returns 0.
        std::string before = AnsiText(w);
        if (!InsertText(w, text, true)) return 0;
        SetModified(w, true);
        return AnsiText(w) != before ? 1 : 0;
    }
    default:
        return 0;
    }
}

// A character typed (or sent): inserted within the limit, upper-cased for
// EsUpperCase; Backspace deletes; Ctrl+C, V and X are the clipboard commands.
// Qt inserts what it can itself, so that its undo and caret stay its own.
LResult EditChar(HWnd w, EditState& st, WParam wp) {
    // the clipboard keys go through the same limit and modify flag as the messages
    if (wp == 3 || wp == 22 || wp == 24) {
        // Control characters carry the letter's place in the alphabet: C is 3, V is 22 and X is
        // 24.
        EditClipboard(w, wp == 3 ? Msg::Copy : wp == 22 ? Msg::Paste : Msg::Cut);
        return 0;
    }
    const bool multi = TextOf(w) != nullptr;
    bool fromQt = w->inFlight && w->inFlight->msg == Msg::Char;
    // A procedure ahead of this one may have passed on another character than the one in Qt's
    // event. Qt would then insert the wrong one, so the new character is inserted by hand further
    // down.
    bool sameChar = fromQt && w->inFlight->wParam == wp;
    unsigned ch = static_cast<unsigned>(wp);
    // Enter and Tab are text only in a multi-line edit. Other characters below 0x20 insert
    // nothing, and neither does any character in a read-only edit.
    bool inserts = ch >= 0x20 || (ch == 13 && multi) || (ch == 9 && multi);
    if (auto* l = LineOf(w); l && l->isReadOnly()) inserts = false;
    if (auto* t = TextOf(w); t && t->isReadOnly()) inserts = false;
    if (inserts) {
        int adds = ch == 13 ? 2 : 1;
        // Checked before Qt sees the key. With a limit of 10 and 9 characters staying, a letter
        // makes 10 and fits, while Enter adds two, makes 11 and is refused with EnMaxText.
        if (AnsiLengthOutsideSelection(w) + adds > st.limit) {
            Notify(w, EnMaxText);
            return 0;
        }
    }
    // Only a to z are raised; accented letters stay as typed.
    bool upper = (w->style & EsUpperCase) && ch >= 'a' && ch <= 'z';
    // Qt's own event already holds the right character, so it is let through. One that has to be
    // upper-cased cannot go this way, as Qt would insert the small letter.
    if (sameChar && !upper) {
        MarkPassed(w, Msg::Char);
        return 0;
    }
    if (!inserts) {
        if (ch == 8) {
            // Without a selection the character before the caret is selected and then replaced by
            // nothing: a caret at 5 selects 4 to 5. s and e keep their earlier values, so at the
            // very start of the text nothing is removed.
            auto [s, e] = QtSelection(w);
            if (s == e && s > 0) SetQtSelection(w, s - 1, s);
            if (s != e || s > 0) InsertText(w, QString(), true);
            SetModified(w, true);
        }
        return 0;
    }
    std::string one(1, static_cast<char>(upper ? ch - 'a' + 'A' : ch));
    // Enter arrives as 13 but is stored as Qt's '\n'. Any other character is one Windows-1252 byte
    // and goes through ToQt to become the right Unicode letter.
    QString text = ch == 13 ? QString("\n") : ToQt(one);
    if (InsertText(w, text, true)) SetModified(w, true);
    return 0;
}

// Shift+Insert, Ctrl+Insert and Shift+Delete are the clipboard commands; keys
// from Qt go on to it; keys the program sends move the caret or delete.
LResult EditKeyDown(HWnd w, WParam wp) {
    bool shift = IsKeyHeld(KeyShift), ctrl = IsKeyHeld(KeyControl);
    if ((wp == KeyInsert && (shift || ctrl)) || (wp == KeyDelete && shift && !ctrl)) {
        // With Shift and Ctrl both held Insert pastes, because Shift is tested first. Delete with
        // both held is not a cut and carries on below as a plain Delete.
        EditClipboard(w, wp == KeyDelete ? Msg::Cut : shift ? Msg::Paste : Msg::Copy);
        return 0;
    }
    // A key that came from Qt is left to the widget. The switch below serves messages the program
    // sends; running it for both would move the caret twice.
    if (w->inFlight && w->inFlight->msg == Msg::KeyDown) {
        MarkPassed(w, Msg::KeyDown);
        return 0;
    }
    auto [s, e] = QtSelection(w);
    int n = static_cast<int>(QtText(w).size());
    switch (wp) {
    case KeyDelete:
        // The mirror of Backspace in EditChar: with no selection the character after the caret is
        // selected and replaced by nothing. At the end of the text there is none, and nothing
        // happens.
        if (s == e && s < n) SetQtSelection(w, s, s + 1);
        if (s != e || s < n) {
            InsertText(w, QString(), true);
            SetModified(w, true);
        }
        break;
    case KeyLeft:
        // From a selection Left goes to one before its start and Right to one past its end: with 2
        // to 5 selected they give 1 and 6. Both stop at the ends of the text.
        SetQtSelection(w, std::max(0, s - 1), std::max(0, s - 1));
        break;
    case KeyRight:
        SetQtSelection(w, std::min(n, e + 1), std::min(n, e + 1));
        break;
    case KeyHome:
        // Home and End go to the ends of the whole text here, also in a multi-line edit, and not
        // to those of the current line.
        SetQtSelection(w, 0, 0);
        break;
    case KeyEnd:
        SetQtSelection(w, n, n);
        break;
    default:
        break;
    }
    return 0;
}

// Serves single-line and multi-line edits alike; the helpers ask LineOf and TextOf which one they
// have. st refers into the map, so it must not be used once Msg::Destroy has erased the entry.
LResult EditProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    auto& st = Edits()[w];
    switch (msg) {
    case Msg::SetText:
        return EditSetText(w, st, TextParam(lp));
    case Msg::GetText:
        return ReplyText(AnsiText(w), wp, lp);
    case Msg::GetTextLength:
        return static_cast<LResult>(AnsiText(w).size());
    case Msg::EditGetSel:
        return EditGetSel(w, wp, lp);
    case Msg::EditSetSel:
        return EditSetSel(w, wp, lp);
    case Msg::EditReplaceSel: {
        std::string text = TextParam(lp);
        // Line ends are converted only for a multi-line edit. Passing false makes this the
        // program's own insertion, so it goes in whole or is refused.
        return InsertText(w, TextOf(w) ? ToQtLines(text) : ToQt(text), false) ? 1 : 0;
    }
    case Msg::EditGetModify:
        return IsModified(w) ? 1 : 0;
    case Msg::EditSetModify:
        SetModified(w, wp != 0);
        return 0;
    case Msg::EditLimitText:
        // A limit of 0 asks for the largest one, and a larger value is cut down to 65535.
        st.limit = wp ? static_cast<int>(std::min<WParam>(wp, kEditCapacity)) : kEditCapacity;
        // QLineEdit applies a maximum of its own to what it inserts, so it has to be told.
        // QPlainTextEdit has none, and a multi-line edit relies on EditChar and InsertText.
        if (auto* l = LineOf(w)) l->setMaxLength(st.limit);
        return 0;
    case Msg::EditGetLimitText:
        return st.limit;
    case Msg::EditSetReadOnly:
        if (auto* l = LineOf(w)) l->setReadOnly(wp);
        if (auto* t = TextOf(w)) t->setReadOnly(wp);
        return 1;
    case Msg::EditGetLineCount:
    case Msg::EditLineIndex:
    case Msg::EditLineFromChar:
    case Msg::EditLineLength:
    case Msg::EditGetLine:
    case Msg::EditGetFirstVisibleLine:
        return EditLineMessage(w, msg, wp, lp);
    case Msg::EditCanUndo:
        if (auto* l = LineOf(w)) return l->isUndoAvailable();
        if (auto* t = TextOf(w)) return t->document()->isUndoAvailable();
        return 0;
    case Msg::Undo:
        if (auto* l = LineOf(w)) l->undo();
        if (auto* t = TextOf(w)) t->undo();
        return 1;
    case Msg::Cut:
    case Msg::Copy:
    case Msg::Clear:
    case Msg::Paste:
        return EditClipboard(w, msg);
    case Msg::Char:
        return EditChar(w, st, wp);
    case Msg::KeyDown:
        return EditKeyDown(w, wp);
    case Msg::SetFocus:
        return NotifyFocus(w, msg, EnSetFocus);
    case Msg::KillFocus:
        return NotifyFocus(w, msg, EnKillFocus);
    case Msg::GetDialogCode: {
        unsigned code = DlgcWantChars | DlgcHasSetSel | DlgcWantArrows;
        // wp names the key being asked about. Enter is claimed only by a multi-line edit with
        // EsWantReturn, so that elsewhere a dialog can use it for its default button.
        if (TextOf(w) && wp == KeyReturn && (w->style & EsWantReturn)) code |= DlgcWantAllKeys;
        return code;
    }
    case Msg::Destroy:
        // Without this the map would go on holding entries for windows that no longer exist.
        Edits().erase(w);
        return ControlDefault(w, msg, wp, lp);
    default:
        return ControlDefault(w, msg, wp, lp);
    }
}

QWidget* MakeEdit(HWnd w, QWidget* parent) {
    w->control = ControlType::Edit;
    QWidget* widget;
    bool framed = w->style & (WsBorder | WsThickFrame);
    if (w->style & EsMultiline) {
        auto* t = new TextEdit(w, parent);
        // Lines wrap at the widget's width unless the style lets the edit scroll sideways, by a
        // scroll bar or by the caret alone.
        t->setLineWrapMode((w->style & (EsAutoHScroll | WsHScroll)) ? QPlainTextEdit::NoWrap
                                                                    : QPlainTextEdit::WidgetWidth);
        t->setVerticalScrollBarPolicy((w->style & WsVScroll) ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy((w->style & WsHScroll) ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
        t->setTabChangesFocus(false);
        t->setContextMenuPolicy(Qt::NoContextMenu); // the right button is the program's
        t->setReadOnly(w->style & EsReadOnly);
        if (!framed) t->setFrameShape(QFrame::NoFrame);
        // The text goes in and the modify flag is cleared before the signal is connected, so
        // making an edit sends the parent no EnChange.
        t->setPlainText(ToQtLines(w->text));
        t->document()->setModified(false);
        QObject::connect(t, &QPlainTextEdit::textChanged, t, [w] {
            // IsWindow guards against a signal raised while the widget outlives its window.
            if (IsWindow(w) && !Edits()[w].programmatic) Notify(w, EnChange);
        });
        // Mouse and paint events of a scroll area arrive at its viewport, so that is attached
        // here; CreateControlWidget attaches the edit itself afterwards.
        AttachWidget(w, t->viewport());
        widget = t;
    } else {
        auto* l = new LineEdit(w, parent);
        l->setFrame(framed);
        l->setContextMenuPolicy(Qt::NoContextMenu);
        l->setReadOnly(w->style & EsReadOnly);
        if (w->style & EsPassword) l->setEchoMode(QLineEdit::Password);
        // The same number as the default limit in EditState. The two must agree, or Qt would cut
        // the text at another length than EditChar reports.
        l->setMaxLength(30000);
        l->setText(ToQt(w->text));
        // textEdited is not raised by setText, so unlike the multi-line case no flag has to be
        // checked here.
        QObject::connect(l, &QLineEdit::textEdited, l, [w] {
            if (IsWindow(w)) Notify(w, EnChange);
        });
        widget = l;
    }
    Edits()[w] = EditState{};
    return widget;
}

// ---- buttons ------------------------------------------------------------------

unsigned KindOf(HWnd w) {
    return w->style & BsKindMask;
}

bool IsAutoKind(unsigned kind) {
    return kind == BsAutoCheckBox || kind == BsAuto3State || kind == BsAutoRadio;
}

void CheckAutoRadio(HWnd w);

template <typename Base> class StateButton : public Base {
public:
    StateButton(HWnd w, QWidget* parent) : Base(parent), window_(w) {}

protected:
    // Qt calls this on a click before it raises clicked, so an automatic button already has its
    // new state when the parent receives BnClicked. The other kinds keep their state until the
    // program sets it.
    void nextCheckState() override {
        if (!IsWindow(window_)) return;
        unsigned kind = KindOf(window_);
        if (!IsAutoKind(kind)) return; // the program sets the state itself
        if (kind == BsAutoRadio) {
            CheckAutoRadio(window_);
            return;
        }
        // Settled at compile time because checkState and setCheckState exist on QCheckBox but not
        // on QRadioButton, for which this template is also built.
        if constexpr (std::is_same_v<Base, QCheckBox>) {
            if (kind == BsAuto3State) {
                // unchecked -> checked -> indeterminate -> unchecked
                Qt::CheckState s = this->checkState();
                this->setCheckState(s == Qt::Unchecked ? Qt::Checked
                                    : s == Qt::Checked ? Qt::PartiallyChecked
                                                       : Qt::Unchecked);
                return;
            }
        }
        Base::nextCheckState();
    }

private:
    HWnd window_;
};

using CheckButton = StateButton<QCheckBox>;
using RadioButton = StateButton<QRadioButton>;

// Auto radio buttons of one group: from a control with WsGroup up to the next one.
void CheckAutoRadio(HWnd w) {
    HWnd parent = GetParent(w);
    if (!parent) return;
    auto& kids = parent->children;
    auto at = std::find(kids.begin(), kids.end(), w);
    auto first = at;
    // With the siblings A, B, C and D, where A and D have WsGroup, a click on C walks back to A.
    // The loop below then clears A and B, checks C and stops at D. Without a WsGroup before it the
    // group starts at the first child.
    while (first != kids.begin() && !((*first)->style & WsGroup))
        --first;
    for (auto it = first; it != kids.end(); ++it) {
        if (it != first && ((*it)->style & WsGroup)) break;
        // Controls of other kinds inside the group are passed over. setChecked raises no clicked
        // signal, so the buttons that are switched off send no BnClicked.
        if ((*it)->control == ControlType::Button && KindOf(*it) == BsAutoRadio)
            if (auto* b = qobject_cast<QAbstractButton*>((*it)->widget.data()))
                b->setChecked(*it == w);
    }
}

LResult ButtonProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    // A group box belongs to the button class too, but QGroupBox is no QAbstractButton: b is null
    // for it, and the text messages treat it separately.
    auto* b = qobject_cast<QAbstractButton*>(w->widget.data());
    auto* cb = qobject_cast<QCheckBox*>(w->widget.data());
    switch (msg) {
    case Msg::ButtonGetCheck:
        if (cb)
            return cb->checkState() == Qt::PartiallyChecked ? Indeterminate
                   : cb->isChecked()                        ? Checked
                                                            : Unchecked;
        if (b && b->isCheckable()) return b->isChecked() ? Checked : Unchecked;
        return 0;
    case Msg::ButtonSetCheck:
        // The third state is accepted only by a box made with three. On an ordinary check box
        // Indeterminate is simply non-zero and gives Checked.
        if (cb)
            cb->setCheckState(wp == Indeterminate && cb->isTristate() ? Qt::PartiallyChecked
                              : wp                                    ? Qt::Checked
                                                                      : Qt::Unchecked);
        else if (b && b->isCheckable())
            b->setChecked(wp != 0);
        return 0;
    case Msg::ButtonClick:
        // Takes the same path as the user's click, through nextCheckState and the clicked signal,
        // so the parent gets BnClicked. Qt does nothing here for a disabled button.
        if (b) b->click();
        return 0;
    case Msg::ButtonSetStyle:
        if (auto* p = qobject_cast<QPushButton*>(w->widget.data())) {
            // Replaces the kind bits and leaves the rest of the style alone. This applies to push
            // buttons only, so a check box cannot be turned into something its widget is not.
            w->style = (w->style & ~BsKindMask) | (static_cast<std::uint32_t>(wp) & BsKindMask);
            p->setDefault(KindOf(w) == BsDefault);
        }
        return 0;
    case Msg::SetText: {
        std::string t = TextParam(lp);
        if (b) b->setText(ToQt(t));
        if (auto* g = qobject_cast<QGroupBox*>(w->widget.data())) g->setTitle(ToQt(t));
        return 1;
    }
    case Msg::GetText: {
        std::string text;
        if (b) text = FromQt(b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w->widget.data())) text = FromQt(g->title());
        return ReplyText(std::move(text), wp, lp);
    }
    case Msg::GetTextLength: {
        std::string t;
        // Asks its own GetText, so that the length and the text cannot disagree.
        ButtonProc(w, Msg::GetText, 0, reinterpret_cast<LParam>(&t));
        return static_cast<LResult>(t.size());
    }
    case Msg::GetDialogCode:
        // Reads the kind from the style, which ButtonSetStyle rewrites, so the answer follows when
        // another button becomes the default.
        if (KindOf(w) == BsDefault) return DlgcButton | DlgcDefPushButton;
        return DlgcButton;
    default:
        return ControlDefault(w, msg, wp, lp);
    }
}

QWidget* MakeButton(HWnd w, QWidget* parent) {
    w->control = ControlType::Button;
    unsigned kind = KindOf(w);
    QString text = ToQt(w->text);
    QAbstractButton* b = nullptr;
    switch (kind) {
    case BsGroupBox: {
        auto* g = new QGroupBox(text, parent);
        // Only a frame: it takes no focus, and it returns before the clicked signal is connected,
        // so it never sends BnClicked.
        g->setFocusPolicy(Qt::NoFocus);
        return g;
    }
    case BsCheckBox:
    case BsAutoCheckBox:
    case Bs3State:
    case BsAuto3State: {
        auto* c = new CheckButton(w, parent);
        c->setText(text);
        c->setTristate(kind == Bs3State || kind == BsAuto3State);
        b = c;
        break;
    }
    case BsRadio:
    case BsAutoRadio: {
        auto* r = new RadioButton(w, parent);
        r->setText(text);
        // Qt's own exclusion would join all radio buttons of one parent and knows nothing of
        // WsGroup. It is off, and CheckAutoRadio does the work.
        r->setAutoExclusive(false);
        b = r;
        break;
    }
    default: {
        auto* p = new QPushButton(text, parent);
        // Otherwise Qt could make a button the default merely because it has the focus, behind the
        // back of the style bits.
        p->setAutoDefault(false);
        p->setDefault(kind == BsDefault);
        b = p;
        break;
    }
    }
    QObject::connect(b, &QAbstractButton::clicked, b, [w] {
        if (IsWindow(w)) Notify(w, BnClicked);
    });
    return b;
}

// ---- static -------------------------------------------------------------------

// A static's text as it is read out: "&&" stands for '&', a single '&' marks
// the mnemonic and is not spoken.
QString WithoutMnemonics(std::string_view ansi) {
    QString text = ToQt(ansi), out;
    // In "A&&B" the first '&' is stepped over and the second one copied, giving "A&B"; "&Save"
    // gives "Save". A '&' at the very end has nothing to mark and is kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        out.append(text[i]);
    }
    return out;
}

void NameLabelledControl(HWnd label) {
    HWnd control = label->labelFor;
    // The label holds a plain handle, and the control it names may have been destroyed since.
    if (!IsLive(control)) return;
    QString name = WithoutMnemonics(label->text);
    // the edit part of a combo box takes the focus, so it is named too
    for (HWnd named : {control, KeyWindow(control)})
        if (named->widget && named->widget->accessibleName() != name)
            named->widget->setAccessibleName(name);
}

LResult StaticProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    auto* l = qobject_cast<QLabel*>(w->widget.data());
    switch (msg) {
    case Msg::SetText:
        w->text = TextParam(lp);
        if (l) l->setText(ToQt(w->text));
        // The accessible name was taken from the old caption, so it has to be renewed, or a screen
        // reader would go on reading that one.
        if (w->labelFor) NameLabelledControl(w);
        return 1;
    case Msg::GetText:
    case Msg::GetTextLength:
        return DefWindowProc(w, msg, wp, lp);
    default:
        return ControlDefault(w, msg, wp, lp);
    }
}

QWidget* MakeStatic(HWnd w, QWidget* parent) {
    w->control = ControlType::Static;
    unsigned kind = w->style & SsKindMask;
    if (kind == SsFrame) {
        auto* f = new QLabel(parent);
        f->setFrameShape(QFrame::Box);
        return f;
    }
    auto* l = new QLabel(ToQt(w->text), parent);
    // Left to itself QLabel guesses the format, and a text that looks like HTML would be shown as
    // markup instead of as written.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment((kind == SsCenter  ? Qt::AlignHCenter
                     : kind == SsRight ? Qt::AlignRight
                                       : Qt::AlignLeft) |
                    Qt::AlignTop);
    if (w->style & WsBorder) l->setFrameShape(QFrame::Box);
    return l;
}

// ---- list boxes and the list of combo boxes -----------------------------------------

struct ItemList {
    // The operations the list and combo messages share.
    virtual ~ItemList() = default;
    virtual int Count() const = 0;
    // The implementations do not check indexes. ListMessage tests them before calling Text,
    // Remove, Data or SetData, and a new caller has to do the same.
    virtual QString Text(int i) const = 0;
    virtual void Insert(int i, const QString& t) = 0;
    virtual void Remove(int i) = 0;
    virtual void Clear() = 0;
    // -1 means that nothing is selected, and SetCurrent(-1) takes the selection away.
    virtual int Current() const = 0;
    virtual void SetCurrent(int i) = 0;
    virtual std::intptr_t Data(int i) const = 0;
    virtual void SetData(int i, std::intptr_t v) = 0;
};

// Orders by the bytes of the Windows-1252 text after lower-casing, not by a language's rules, so
// an é comes after z.
int CompareNoCase(const std::string& a, const std::string& b) {
    std::string x = AnsiLower(a), y = AnsiLower(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

int AddSorted(ItemList& list, const std::string& ansi, bool sorted) {
    int at = list.Count();
    if (sorted) {
        at = 0;
        // Steps past equal entries, so a new one lands behind them: adding "apple" to "Apple",
        // "pear" gives 1. It relies on the list being in order already, which Insert at a given
        // place can upset.
        while (at < list.Count() && CompareNoCase(FromQt(list.Text(at)), ansi) <= 0)
            ++at;
    }
    list.Insert(at, ToQt(ansi));
    return at;
}

int FindPrefix(const ItemList& list, std::intptr_t after, const std::string& ansi, bool exact) {
    int n = list.Count();
    if (n == 0) return -1;
    std::string want = AnsiLower(ansi);
    // The search starts behind `after` and wraps round, so that entry is tried last. With 3
    // entries and after = 1 the order is 2, 0, 1; with after = 2 the start of 3 wraps to 0. A
    // value out of range starts at the top.
    int start = after < 0 || after >= n ? 0 : static_cast<int>(after) + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        std::string t = AnsiLower(FromQt(list.Text(i)));
        if (exact ? t == want : t.compare(0, want.size(), want) == 0) return i;
    }
    return -1;
}

// Directory listing of a DOS pattern ("C:\QUILLON\*.CRD", or relative to the
// current directory): matching files, "[NAME]" for directories and "[-x-]"
// for the mapped drives, all upper case but the drive letters.
int ListDirectory(ItemList& list, unsigned attributes, const std::string& pattern, bool sorted) {
    std::string dir = pattern, mask = "*.*";
    auto cut = pattern.find_last_of("\\/:");
    if (cut == std::string::npos) {
        dir = ".";
        mask = pattern;
    } else {
        // "C:\QUILLON\*.CRD" splits into "C:\QUILLON" and "*.CRD". "C:*.TXT" becomes "C:.", the
        // drive's current directory. "C:\" keeps its backslash, since without it the name would no
        // longer mean the root.
        dir = pattern.substr(0, cut + 1);
        mask = pattern.substr(cut + 1);
        if (dir.back() == ':')
            dir += '.';
        else if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/') &&
                 !(dir.size() == 3 && dir[1] == ':'))
            dir.pop_back();
    }
    // A pattern that ends in a separator has no mask and lists everything.
    if (mask.empty()) mask = "*.*";
    ResolvedPath where = ResolveDosName(dir);
    if (where.error != FileError::None) return ListError;
    std::vector<std::string> files, dirs;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(where.host, ec)) {
        auto dos = HostToDosName(e.path());
        // A host file without a DOS name could not be opened by the program, so it is left out.
        if (!dos) continue;
        std::string name = dos->substr(dos->find_last_of('\\') + 1);
        std::error_code ec2;
        if (e.is_directory(ec2)) {
            // The mask applies to files only; directories are listed whatever their names.
            // DirExclusive drops the plain files.
            if (attributes & DirDirectory) dirs.push_back("[" + name + "]");
        } else if (!(attributes & DirExclusive) && MatchesWildcard(mask, name)) {
            files.push_back(name);
        }
    }
    // Set when the directory could not be opened. Nothing has been added to the list yet, so it
    // stays as it was.
    if (ec) return ListError;
    // ".." everywhere but at the root of a drive
    if ((attributes & DirDirectory) && where.dosName.size() > 3) dirs.push_back("[..]");
    // Each group is sorted for itself, so an unsorted list shows files, then directories, then
    // drives. In a sorted list AddSorted mixes them, and `last` is the place where the final item
    // landed. It stays -1 if nothing was added.
    std::sort(files.begin(), files.end());
    std::sort(dirs.begin(), dirs.end());
    int last = -1;
    for (const auto& f : files)
        last = AddSorted(list, f, sorted);
    for (const auto& d : dirs)
        last = AddSorted(list, d, sorted);
    if (attributes & DirDrives)
        for (char d : MappedDrives()) {
            std::string item = std::string("[-") +
                               static_cast<char>(std::tolower(static_cast<unsigned char>(d))) +
                               "-]";
            last = AddSorted(list, item, sorted);
        }
    return last;
}

LResult ListMessage(ItemList& list, Msg msg, WParam wp, LParam lp, bool sorted, bool combo) {
    auto index = static_cast<std::intptr_t>(wp);
    auto valid = [&](std::intptr_t i) { return i >= 0 && i < list.Count(); };
    // the combo messages mirror the list messages
    unsigned base = combo ? static_cast<unsigned>(Msg::ComboAddString)
                          : static_cast<unsigned>(Msg::ListAddString);
    // Both message families are numbered in the same order from their AddString, so the distance
    // from it names the operation: 0 adds, 2 deletes. The enum below must follow that order, and a
    // message added to one family would have to go into both.
    unsigned m = static_cast<unsigned>(msg) - base;
    enum : unsigned {
        Add,
        Insert,
        Delete,
        Reset,
        GetText,
        GetTextLen,
        Count,
        GetSel,
        SetSel,
        Find,
        FindExact,
        Select,
        GetData,
        SetData
    };
    if (msg == (combo ? Msg::ComboDir : Msg::ListDir))
        return ListDirectory(list, static_cast<unsigned>(wp), TextParam(lp), sorted);
    switch (m) {
    case Add:
        return AddSorted(list, TextParam(lp), sorted);
    case Insert: {
        // An index of -1 or beyond the end appends. The sort style is ignored, as the caller has
        // named the place.
        int at = index < 0 || index > list.Count() ? list.Count() : static_cast<int>(index);
        list.Insert(at, ToQt(TextParam(lp)));
        return at;
    }
    case Delete:
        if (!valid(index)) return ListError;
        list.Remove(static_cast<int>(index));
        return list.Count();
    case Reset:
        list.Clear();
        return 0;
    case GetText: {
        if (!valid(index)) return ListError;
        std::string t = FromQt(list.Text(static_cast<int>(index)));
        // With a null lParam only the length is returned.
        if (auto* out = reinterpret_cast<std::string*>(lp)) *out = t;
        return static_cast<LResult>(t.size());
    }
    case GetTextLen:
        if (!valid(index)) return ListError;
        return static_cast<LResult>(FromQt(list.Text(static_cast<int>(index))).size());
    case Count:
        return list.Count();
    case GetSel:
        return list.Current();
    case SetSel:
        // An index past the end clears the selection and reports an error. -1 also clears it, but
        // is a valid request and is returned as such.
        if (index >= 0 && !valid(index)) {
            list.SetCurrent(-1);
            return ListError;
        }
        list.SetCurrent(static_cast<int>(index));
        return index;
    case Find:
        return FindPrefix(list, index, TextParam(lp), false);
    case FindExact:
        return FindPrefix(list, index, TextParam(lp), true);
    case Select: {
        int i = FindPrefix(list, index, TextParam(lp), false);
        // When nothing matches, the selection stays as it was and -1 is returned.
        if (i >= 0) list.SetCurrent(i);
        return i;
    }
    case GetData:
        if (!valid(index)) return ListError;
        return list.Data(static_cast<int>(index));
    case SetData:
        if (!valid(index)) return ListError;
        list.SetData(static_cast<int>(index), lp);
        return 0;
    default:
        break;
    }
    return ListError;
}

// Lets ListMessage work on a QListWidget. It is made on the stack for one message and holds
// nothing but the pointer, so no state is lost between messages.
struct ListWidgetItems : ItemList {
    explicit ListWidgetItems(QListWidget* l) : list(l) {}
    QListWidget* list;
    int Count() const override { return list->count(); }
    QString Text(int i) const override { return list->item(i)->text(); }
    // Changes the program makes send no selection notification, as on the
    // original platform (a handler that deletes the selected item would
    // otherwise be called again from inside its own delete).
    void Insert(int i, const QString& t) override {
        QSignalBlocker b(list);
        list->insertItem(i, t);
    }
    void Remove(int i) override {
        QSignalBlocker b(list);
        // takeItem only detaches the item and leaves its ownership to the caller, so it has to be
        // deleted here.
        delete list->takeItem(i);
    }
    void Clear() override {
        QSignalBlocker b(list);
        list->clear();
    }
    int Current() const override {
        // Asks for the selected item and not for Qt's current row, because a row can be current
        // without being selected.
        auto sel = list->selectedItems();
        return sel.isEmpty() ? -1 : list->row(sel.front());
    }
    void SetCurrent(int i) override {
        QSignalBlocker b(list);
        list->clearSelection();
        if (i >= 0) {
            list->setCurrentRow(i);
            list->item(i)->setSelected(true);
            list->scrollToItem(list->item(i));
        }
    }
    std::intptr_t Data(int i) const override {
        // An item whose data was never set holds an empty variant and reads as 0.
        return list->item(i)->data(Qt::UserRole).value<qlonglong>();
    }
    void SetData(int i, std::intptr_t v) override {
        list->item(i)->setData(Qt::UserRole, qlonglong(v));
    }
};

LResult ListBoxProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    auto* l = qobject_cast<QListWidget*>(w->widget.data());
    auto m = static_cast<unsigned>(msg);
    // Relies on the list messages being numbered without foreign ones from ListAddString to
    // ListSetTopIndex. Messages outside that range go to the second switch.
    if (l && m >= static_cast<unsigned>(Msg::ListAddString) &&
        m <= static_cast<unsigned>(Msg::ListSetTopIndex)) {
        if (msg == Msg::ListGetTopIndex) {
            // The item just inside the top left corner is the first visible one; an empty list has
            // none and answers 0.
            QListWidgetItem* top = l->itemAt(2, 2);
            return top ? l->row(top) : 0;
        }
        if (msg == Msg::ListSetTopIndex) {
            if (QListWidgetItem* it = l->item(static_cast<int>(wp)))
                l->scrollToItem(it, QAbstractItemView::PositionAtTop);
            return 0;
        }
        ListWidgetItems items(l);
        return ListMessage(items, msg, wp, lp, w->style & LbsSort, false);
    }
    switch (msg) {
    case Msg::SetFocus:
        return NotifyFocus(w, msg, LbnSetFocus);
    case Msg::KillFocus:
        return NotifyFocus(w, msg, LbnKillFocus);
    case Msg::GetDialogCode:
        return DlgcWantArrows | DlgcWantChars;
    default:
        return ControlDefault(w, msg, wp, lp);
    }
}

// A click on the line that is already selected tells the owner as any click
// does, though Qt changes no selection for it.
class ListBox : public QListWidget {
public:
    ListBox(HWnd w, QWidget* parent) : QListWidget(parent), window_(w) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        QListWidgetItem* hit =
            e->button() == Qt::LeftButton ? itemAt(e->position().toPoint()) : nullptr;
        // The row is kept and not the item pointer, because the base class may run the parent's
        // handler, and that may delete the item.
        const int reselected =
            hit && hit->isSelected() && selectionMode() == SingleSelection ? row(hit) : -1;
        QListWidget::mousePressEvent(e);
        // Looks the row up again after the press. Had the item not been selected before,
        // itemSelectionChanged would have told the parent already, so a click is not reported
        // twice.
        QListWidgetItem* still = reselected >= 0 ? item(reselected) : nullptr;
        if (still && still->isSelected() && IsWindow(window_)) Notify(window_, LbnSelChange);
    }

private:
    HWnd window_;
};

QWidget* MakeListBox(HWnd w, QWidget* parent) {
    w->control = ControlType::ListBox;
    auto* l = new ListBox(w, parent);
    l->setSelectionMode((w->style & LbsMultiple) ? QAbstractItemView::MultiSelection
                                                 : QAbstractItemView::SingleSelection);
    l->setVerticalScrollBarPolicy((w->style & WsVScroll) ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAsNeeded);
    if (!(w->style & (WsBorder | WsThickFrame))) l->setFrameShape(QFrame::NoFrame);
    // Changes made through ListWidgetItems run with signals blocked, so the parent hears of
    // selections made by the user and not of its own.
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [w] {
        if (IsWindow(w)) Notify(w, LbnSelChange);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [w] {
        if (IsWindow(w)) Notify(w, LbnDblClk);
    });
    AttachWidget(w, l->viewport());
    return l;
}

// ---- combo boxes ----------------------------------------------------------------------

class ComboBox : public QComboBox {
public:
    ComboBox(HWnd w, QWidget* parent) : QComboBox(parent), window_(w) {}
    bool dropped = false;

    void showPopup() override {
        // Sent before the list opens, so that the parent's handler can still fill it.
        if (IsWindow(window_)) Notify(window_, CbnDropDown);
        dropped = true;
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (dropped) {
            // Qt may hide a popup that is already closed; the flag allows one CbnCloseUp for each
            // opening. It is cleared before the parent is told, so a handler that asks for the
            // dropped state gets 0.
            dropped = false;
            if (IsWindow(window_)) Notify(window_, CbnCloseUp);
        }
    }

private:
    HWnd window_;
};

struct ComboItems : ItemList {
    explicit ComboItems(ComboBox* c) : combo(c) {}
    ComboBox* combo;
    int Count() const override { return combo->count(); }
    QString Text(int i) const override { return combo->itemText(i); }
    void Insert(int i, const QString& t) override {
        QSignalBlocker b(combo);
        // Qt selects the first item put into an empty combo box and copies it into the edit line.
        // What the user typed is saved here and put back after the insertion.
        QString edit = combo->isEditable() ? combo->currentText() : QString();
        combo->insertItem(i, t);
        if (combo->isEditable()) {
            combo->setCurrentIndex(-1);
            combo->setEditText(edit);
        } else if (combo->count() == 1) {
            // A drop-down list starts without a selection too; Qt would have chosen its first
            // item.
            combo->setCurrentIndex(-1);
        }
    }
    void Remove(int i) override {
        QSignalBlocker b(combo);
        combo->removeItem(i);
    }
    void Clear() override {
        QSignalBlocker b(combo);
        combo->clear();
        if (combo->isEditable()) combo->setEditText(QString());
    }
    int Current() const override { return combo->currentIndex(); }
    void SetCurrent(int i) override {
        QSignalBlocker b(combo);
        combo->setCurrentIndex(i);
        // Clearing the selection also empties the edit line, which would otherwise go on showing
        // the old choice.
        if (i < 0 && combo->isEditable()) combo->setEditText(QString());
    }
    std::intptr_t Data(int i) const override { return combo->itemData(i).value<qlonglong>(); }
    void SetData(int i, std::intptr_t v) override { combo->setItemData(i, qlonglong(v)); }
};

// Null for a drop-down list, which has no edit part; callers use that to tell the two kinds apart.
HWnd ComboEdit(HWnd w) {
    return GetDlgItem(w, kComboEditId);
}

LResult ComboProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    // ComboBox declares no Q_OBJECT, so qobject_cast cannot be used for it.
    auto* c = dynamic_cast<ComboBox*>(w->widget.data());
    auto m = static_cast<unsigned>(msg);
    if (c && m >= static_cast<unsigned>(Msg::ComboAddString) &&
        m <= static_cast<unsigned>(Msg::ComboDir)) {
        switch (msg) {
        case Msg::ComboShowDropDown:
            if (wp)
                c->showPopup();
            else
                c->hidePopup();
            return 1;
        case Msg::ComboGetDroppedState:
            return c->dropped ? 1 : 0;
        case Msg::ComboLimitText:
            if (HWnd e = ComboEdit(w)) SendMessage(e, Msg::EditLimitText, wp, 0);
            return 1;
        case Msg::ComboGetEditSel:
            if (HWnd e = ComboEdit(w)) return SendMessage(e, Msg::EditGetSel, wp, lp);
            return ListError;
        case Msg::ComboSetEditSel:
            // Start and end share one lParam here, low and high word. They are widened as signed
            // values, so that -1 keeps its special meaning in EditSetSel.
            if (HWnd e = ComboEdit(w))
                return SendMessage(e, Msg::EditSetSel, static_cast<WParam>(LowSigned(lp)),
                                   HighSigned(lp));
            return ListError;
        default: {
            ComboItems items(c);
            return ListMessage(items, msg, wp, lp, w->style & CbsSort, true);
        }
        }
    }
    switch (msg) {
    case Msg::SetText:
        if (HWnd e = ComboEdit(w)) return SendMessage(e, Msg::SetText, wp, lp);
        if (c) {
            // MatchFixedString compares the whole text without regard to case. A text that is not
            // in the list gives -1, which leaves nothing selected.
            int i = c->findText(ToQt(TextParam(lp)), Qt::MatchFixedString);
            QSignalBlocker b(c);
            c->setCurrentIndex(i);
        }
        return 1;
    case Msg::GetText: {
        if (HWnd e = ComboEdit(w)) return SendMessage(e, Msg::GetText, wp, lp);
        if (!c) return 0;
        return ReplyText(FromQt(c->currentText()), wp, lp);
    }
    case Msg::GetTextLength: {
        std::string t;
        ComboProc(w, Msg::GetText, 0, reinterpret_cast<LParam>(&t));
        return static_cast<LResult>(t.size());
    }
    case Msg::SetFocus:
        return NotifyFocus(w, msg, CbnSetFocus);
    case Msg::KillFocus:
        return NotifyFocus(w, msg, CbnKillFocus);
    case Msg::GetDialogCode:
        return DlgcWantArrows | DlgcWantChars;
    case Msg::Command:
        // the edit part's focus changes are the combo box's
        if (HWndFrom(static_cast<std::uintptr_t>(lp)) == ComboEdit(w)) {
            if (HighWord(wp) == EnSetFocus) Notify(w, CbnSetFocus);
            if (HighWord(wp) == EnKillFocus) Notify(w, CbnKillFocus);
        }
        // Other notifications of the edit part end here. Typing reaches the parent as
        // CbnEditChange through the textEdited connection in MakeComboBox.
        return 0;
    default:
        return ControlDefault(w, msg, wp, lp);
    }
}

QWidget* MakeComboBox(HWnd w, QWidget* parent) {
    w->control = ControlType::ComboBox;
    auto* c = new ComboBox(w, parent);
    // By default Qt adds the typed text to the list when Enter is pressed; here the list belongs
    // to the program.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(10);
    unsigned kind = w->style & CbsKindMask;
    bool editable = kind != CbsDropDownList;
    c->setEditable(editable);
    // activated is raised by the user's choice and not by setCurrentIndex, so selections the
    // program makes stay silent.
    QObject::connect(c, qOverload<int>(&QComboBox::activated), c, [w](int) {
        if (IsWindow(w)) Notify(w, CbnSelChange);
    });
    if (editable) {
        // Qt's completer would finish the user's typing from the list and change the text unasked.
        c->setCompleter(nullptr);
        QLineEdit* e = c->lineEdit();
        // The line edit was made by Qt, so it is adopted as a child window of class "edit".
        // ComboProc can then pass text and selection messages on to it by its id.
        HWnd edit = AdoptWidget(e, "edit", w, kComboEditId, EsAutoHScroll, ControlType::Edit);
        if (edit) {
            // MakeEdit does not run for an adopted widget, so its state and its maximum length are
            // set here, to the same 30000.
            Edits()[edit] = EditState{};
            e->setMaxLength(30000);
        }
        QObject::connect(e, &QLineEdit::textEdited, c, [w] {
            if (IsWindow(w)) Notify(w, CbnEditChange);
        });
    }
    return c;
}

// ---- scroll-bar controls ------------------------------------------------------------------

LResult ScrollBarProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    // Asks for no keys, so a dialog keeps them all for itself.
    if (msg == Msg::GetDialogCode) return 0;
    return ControlDefault(w, msg, wp, lp);
}

QWidget* MakeScrollBar(HWnd w, QWidget* parent) {
    w->control = ControlType::ScrollBar;
    auto* b = new QScrollBar((w->style & SbsVert) ? Qt::Vertical : Qt::Horizontal, parent);
    // An empty range until the program sets one; Qt's default would let the thumb move from the
    // start.
    b->setRange(0, 0);
    b->setFocusPolicy(Qt::NoFocus);
    ConnectScrollBar(b, w->parent, (w->style & SbsVert) ? Msg::VScroll : Msg::HScroll, w);
    return b;
}

} // namespace

// The common end of the control procedures, for messages a control does not treat itself.
LResult ControlDefault(HWnd w, Msg msg, WParam wp, LParam lp) {
    // Tested before MarkPassed, so that an Alt+letter goes to the window layer and is not handed
    // on to the Qt widget.
    if (msg == Msg::SysChar) return DefWindowProc(w, msg, wp, lp);
    // A message made from a Qt event is passed on to the widget and needs nothing more. What
    // remains was sent by the program.
    if (MarkPassed(w, msg)) return 0;
    switch (msg) {
    case Msg::SetRedraw:
    case Msg::SetCursor:
    case Msg::Enable:
    case Msg::SetFont:
    case Msg::GetFont:
        return DefWindowProc(w, msg, wp, lp);
    default:
        return 0;
    }
}

// Asks the parent for colours with Msg::ControlColor and puts its answer into the widget's
// palette.
void ApplyControlColors(HWnd w) {
    HWnd parent = GetParent(w);
    if (!parent || !w->widget) return;
    ControlColors colors;
    colors.control = w;
    switch (w->control) {
    case ControlType::Edit:
        colors.kind = ControlKind::Edit;
        break;
    case ControlType::ListBox:
    // A combo box asks for its colours as a list box does.
    case ControlType::ComboBox:
        colors.kind = ControlKind::ListBox;
        break;
    case ControlType::Button:
        colors.kind = ControlKind::Button;
        break;
    case ControlType::Static:
        colors.kind = ControlKind::Static;
        break;
    case ControlType::ScrollBar:
        colors.kind = ControlKind::ScrollBar;
        break;
    default:
        return;
    }
    // The parent fills the structure in place. An answer of 0 means it has no wish, and the
    // palette stays untouched.
    if (!SendMessage(parent, Msg::ControlColor, 0, reinterpret_cast<LParam>(&colors))) return;
    QPalette p = w->widget->palette();
    // Red is in the high byte: 0xFF8000 gives 255, 128, 0.
    auto rgb = [](std::uint32_t v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); };
    // Entry fields draw Text on Base, labels WindowText on Window. Setting both pairs spares a
    // distinction by control type.
    p.setColor(QPalette::Text, rgb(colors.text));
    p.setColor(QPalette::WindowText, rgb(colors.text));
    p.setColor(QPalette::Base, rgb(colors.background));
    p.setColor(QPalette::Window, rgb(colors.background));
    w->widget->setPalette(p);
}

void SetLabelOf(HWnd control, HWnd label) {
    if (!IsLive(control) || !IsLive(label)) return;
    // The link is stored on the label, because StaticProc needs it when the caption changes. A
    // label names one control, so a second call replaces the first.
    label->labelFor = control;
    NameLabelledControl(label);
}

namespace {

// The built-in control classes: the procedure each is registered with and
// the Qt widget each window of it is made of.
struct ControlClass {
    // Must be lower case: CreateControlWidget lowers the window's class name and compares it with
    // this exactly.
    const char* name;
    WndProc proc;
    QWidget* (*make)(HWnd w, QWidget* parent);
};
constexpr ControlClass kControlClasses[] = {
    {"edit", EditProc, MakeEdit},          {"button", ButtonProc, MakeButton},
    {"static", StaticProc, MakeStatic},    {"listbox", ListBoxProc, MakeListBox},
    {"combobox", ComboProc, MakeComboBox}, {"scrollbar", ScrollBarProc, MakeScrollBar},
};

} // namespace

// Returns null for a class that is not built in.
QWidget* CreateControlWidget(HWnd w, QWidget* parent) {
    const std::string cls = AnsiLower(w->className);
    for (const ControlClass& c : kControlClasses) {
        if (cls != c.name) continue;
        QWidget* widget = c.make(w, parent);
        // For edits with several lines and list boxes the viewport is attached already; this adds
        // the outer widget.
        AttachWidget(w, widget);
        return widget;
    }
    return nullptr;
}

void RegisterControlClasses() {
    for (const ControlClass& c : kControlClasses) {
        // Skips names already registered, so a repeated call changes nothing.
        if (FindClass(c.name)) continue;
        WindowClass wc;
        wc.name = c.name;
        wc.proc = c.proc;
        RegisterClass(wc);
    }
}

} // namespace plat
