/*
 * Implements menu bars, popups and system menus on QMenuBar and QMenu. A Menu record wraps one Qt
 * widget and links to its parent and submenus, and a registry of live records lets calls reject
 * handles already destroyed. An item's command and state flags are stored as properties of its
 * QAction. When an item is triggered, the code climbs to the root menu and posts the command to
 * that root's owner window, or leaves it for TrackPopupMenu if that is running. Before a popup
 * appears, the owner gets messages that let it update the items.
 */
#include "platform/user/menu.h"

#include "platform/user/message_loop.h"
#include "platform/user/window_impl.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <unordered_set>

namespace plat {

// One menu handle. NewMenu sets either `bar` or `popup`, and the other stays null for the life of
// the record.
class Menu {
public:
    QMenuBar* bar = nullptr; // a menu bar, or
    QMenu* popup = nullptr;  // a popup
    Menu* parent = nullptr;  // the menu this popup hangs in
    // Submenus hanging in this menu; they are destroyed along with it.
    std::vector<Menu*> subs;
    // Consulted on the root menu, so submenus need no owner of their own.
    HWnd owner = nullptr; // the window it is the bar (or system menu) of
    // On the root, makes chosen commands go out as Msg::SysCommand instead of Msg::Command.
    bool system = false;
    // Set while TrackPopupMenu shows this menu; OnTriggered then stores the action in `chosen`
    // instead of posting a command.
    bool tracking = false;
    QAction* chosen = nullptr;

    QWidget* Qt() const { return bar ? static_cast<QWidget*>(bar) : popup; }
};

namespace {

// Handles of the live menus. A look-up compares the pointer without following it, so a destroyed
// handle can be tested.
std::unordered_set<HMenu>& Menus() {
    static std::unordered_set<HMenu> menus;
    return menus;
}

const char* kCommand = "plat.command";
const char* kState = "plat.state";

Menu* RootOf(Menu* m) {
    while (m && m->parent)
        m = m->parent;
    return m;
}

unsigned StateOf(const QAction* a) {
    return a->property(kState).toUInt();
}

// The flags are kept beside Qt's own state because Qt has one disabled state, while callers expect
// grayed and disabled back as separate bits.
void ApplyState(QAction* a, unsigned state) {
    a->setProperty(kState, state & (MfGrayed | MfDisabled | MfChecked));
    a->setEnabled(!(state & (MfGrayed | MfDisabled)));
    // Comes before setChecked, since a check has no effect on an action that is not checkable.
    a->setCheckable(state & MfChecked);
    a->setChecked(state & MfChecked);
}

void ConnectPopup(Menu* m);

Menu* NewMenu(bool bar) {
    auto* m = new Menu;
    if (bar) {
        m->bar = new QMenuBar;
        // Keeps the bar inside the window on desktops that would otherwise move it to a global
        // menu bar.
        m->bar->setNativeMenuBar(false);
    } else {
        m->popup = new QMenu;
        ConnectPopup(m);
    }
    Menus().insert(m);
    return m;
}

void OnTriggered(Menu* m, QAction* a) {
    if (!Menus().count(m)) return; // destroyed while Qt still held the action
    Menu* root = RootOf(m);
    if (!root || !Menus().count(root)) return;
    // During tracking the choice is just recorded; TrackPopupMenu reads it after the popup closes
    // and decides whether to post.
    if (root->tracking) {
        root->chosen = a;
        return;
    }
    unsigned cmd = a->property(kCommand).toUInt();
    // Posted rather than sent, so the command runs after Qt has finished handling the click.
    if (root->owner && IsWindow(root->owner))
        PostMessage(root->owner, root->system ? Msg::SysCommand : Msg::Command,
                    root->system ? cmd : MakeWParam(cmd, 0), 0);
}

// Index of the child's entry in its parent; 0 also stands for a popup without a parent.
int PositionIn(Menu* parent, Menu* child) {
    if (!parent) return 0;
    auto actions = parent->Qt()->actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->menu() == child->popup) return i;
    return 0;
}

// Tells the owner that a popup is about to open, so it can gray, check or rebuild items just in
// time.
void ConnectPopup(Menu* m) {
    QObject::connect(m->popup, &QMenu::aboutToShow, m->popup, [m] {
        if (!Menus().count(m)) return;
        Menu* root = RootOf(m);
        HWnd owner = root ? root->owner : nullptr;
        if (!owner || !IsWindow(owner)) return;
        // Msg::InitMenu concerns the bar as a whole, so it goes out for popups hanging directly in
        // the bar and not for deeper ones.
        if (m->parent && m->parent == root && root->bar)
            SendMessage(owner, Msg::InitMenu, reinterpret_cast<WParam>(root), 0);
        SendMessage(owner, Msg::InitMenuPopup, reinterpret_cast<WParam>(m),
                    MakeLParam(PositionIn(m->parent, m), root->system ? 1 : 0));
    });
}

// Makes the action for a new item but does not insert it; AppendMenu does that. Returns nullptr
// when a popup was asked for and the given menu cannot be hung here.
QAction* NewAction(Menu* m, unsigned flags, unsigned command, std::string_view text, HMenu popup) {
    QWidget* q = m->Qt();
    QAction* a = nullptr;
    // A popup qualifies if it is live, is no menu bar and has no parent yet, so one popup cannot
    // hang in two menus.
    if (flags & MfSeparator) {
        a = new QAction(q);
        a->setSeparator(true);
    } else if ((flags & MfPopup) && popup && Menus().count(popup) && popup->popup &&
               !popup->parent) {
        // Linked both ways: RootOf climbs through `parent`, while searches and destruction go down
        // through `subs`.
        popup->parent = m;
        m->subs.push_back(popup);
        popup->popup->setTitle(ToQt(text));
        a = popup->popup->menuAction();
    } else if (flags & MfPopup) {
        return nullptr;
    } else {
        a = new QAction(ToQt(text), q);
        a->setProperty(kCommand, command);
        // The menu's widget is the context object, so the connection ends when that widget is
        // deleted.
        QObject::connect(a, &QAction::triggered, q, [m, a] { OnTriggered(m, a); });
    }
    ApplyState(a, flags);
    return a;
}

// Result of a search. `menu` is the menu that directly holds the item, perhaps a submenu of the
// one searched; a null `action` means nothing was found.
struct Found {
    Menu* menu = nullptr;
    QAction* action = nullptr;
    int position = -1;
};

// By position, looks in this menu alone, counting from 0 and including separators. By command,
// searches submenus depth first in item order and returns the first match.
Found FindItem(Menu* m, unsigned item, unsigned flags) {
    if (!m || !Menus().count(m)) return {};
    auto actions = m->Qt()->actions();
    if (flags & MfByPosition) {
        if (item >= static_cast<unsigned>(actions.size())) return {};
        return {m, actions[static_cast<int>(item)], static_cast<int>(item)};
    }
    for (int i = 0; i < actions.size(); ++i) {
        QAction* a = actions[i];
        if (a->menu()) {
            for (Menu* s : m->subs)
                if (s->popup == a->menu()) {
                    Found f = FindItem(s, item, flags);
                    if (f.action) return f;
                }
            // An entry that opens a submenu has no command, so it is not compared itself.
            continue;
        }
        // Separators store no command and would read as 0, so they are left out of a search for
        // command 0.
        if (!a->isSeparator() && a->property(kCommand).toUInt() == item) return {m, a, i};
    }
    return {};
}

void Build(Menu* m, const std::vector<MenuTemplateItem>& items) {
    for (const auto& it : items) {
        unsigned state = 0;
        if (it.grayed) state |= MfGrayed;
        if (it.disabled) state |= MfDisabled;
        if (it.checked) state |= MfChecked;
        switch (it.kind) {
        case MenuTemplateItem::Kind::Separator:
            AppendMenu(m, MfSeparator, 0, {});
            break;
        case MenuTemplateItem::Kind::Item:
            AppendMenu(m, MfString | state, it.command, it.text);
            break;
        case MenuTemplateItem::Kind::Popup: {
            HMenu sub = CreatePopupMenu();
            // Recursion fills the submenu first; AppendMenu then hangs it in m and gives it the
            // title and state.
            Build(sub, it.items);
            AppendMenu(m, MfPopup | state, 0, it.text, sub);
            break;
        }
        }
    }
}

// Deletes the records of a menu and its submenus, not their Qt widgets; DestroyMenu collects those
// beforehand.
void Forget(Menu* m) {
    for (Menu* s : m->subs)
        Forget(s);
    Menus().erase(m);
    delete m;
}

} // namespace

HMenu LoadMenu(const MenuTemplate& tpl) {
    // The top level becomes a menu bar, so the result can be given to SetMenu but not to
    // TrackPopupMenu.
    HMenu m = CreateMenu();
    Build(m, tpl.items);
    return m;
}

HMenu LoadMenu(int id) {
    auto tpl = FindMenuTemplate(id);
    return tpl ? LoadMenu(*tpl) : nullptr;
}

HMenu CreateMenu() {
    return NewMenu(true);
}
HMenu CreatePopupMenu() {
    return NewMenu(false);
}
bool IsMenu(HMenu m) {
    return m && Menus().count(m);
}

// Destroys a menu with its submenus, first loosening it from its window and parent. The handles of
// the submenus become invalid too.
bool DestroyMenu(HMenu m) {
    if (!IsMenu(m)) return false;
    if (m->owner && IsWindow(m->owner) && m->owner->menu == m) {
        // Must happen while m is still registered, because DetachMenuBar ignores unknown handles.
        DetachMenuBar(m->owner, m);
        m->owner->menu = nullptr;
    }
    if (m->parent) {
        auto& subs = m->parent->subs;
        // Taken out of the parent's list, or destroying the parent later would delete this record
        // a second time.
        subs.erase(std::remove(subs.begin(), subs.end(), m), subs.end());
        m->parent->Qt()->removeAction(m->popup->menuAction());
        m->parent = nullptr;
    }
    QWidget* q = m->Qt();
    // popups hanging in this menu go with it
    std::vector<QMenu*> popups;
    // The popups were made without a Qt parent, so deleting q would not delete them. They are
    // gathered now because Forget frees the records that lead to them.
    std::function<void(Menu*)> collect = [&](Menu* x) {
        for (Menu* s : x->subs) {
            popups.push_back(s->popup);
            collect(s);
        }
    };
    collect(m);
    Forget(m);
    // Deletion is deferred, as this may be running inside a signal from one of these widgets.
    for (QMenu* p : popups)
        p->deleteLater();
    q->hide();
    q->deleteLater();
    return true;
}

bool AppendMenu(HMenu m, unsigned flags, unsigned command, std::string_view text, HMenu popup) {
    if (!IsMenu(m)) return false;
    QAction* a = NewAction(m, flags, command, text, popup);
    if (!a) return false;
    m->Qt()->addAction(a);
    return true;
}

// `flags` serves twice: it says how to find the item and gives its new state. The state is
// replaced whole, so leaving out MfChecked removes a check mark.
bool ModifyMenu(HMenu m, unsigned item, unsigned flags, unsigned command, std::string_view text) {
    Found f = FindItem(m, item, flags);
    if (!f.action) return false;
    if (flags & MfSeparator) {
        f.action->setSeparator(true);
        return true;
    }
    f.action->setSeparator(false);
    f.action->setText(ToQt(text));
    // An entry with a submenu keeps that submenu and takes no command.
    if (!f.action->menu()) f.action->setProperty(kCommand, command);
    ApplyState(f.action, flags);
    return true;
}

bool DeleteMenu(HMenu m, unsigned item, unsigned flags) {
    Found f = FindItem(m, item, flags);
    if (!f.action) return false;
    // Deleting an entry with a submenu destroys that submenu and its handle; DestroyMenu also
    // removes the entry from this menu.
    if (QMenu* sub = f.action->menu()) {
        for (Menu* s : f.menu->subs)
            if (s->popup == sub) return DestroyMenu(s);
    }
    f.menu->Qt()->removeAction(f.action);
    f.action->deleteLater();
    return true;
}

unsigned EnableMenuItem(HMenu m, unsigned item, unsigned flags) {
    Found f = FindItem(m, item, flags);
    if (!f.action) return kMenuItemMissing;
    unsigned previous = StateOf(f.action);
    // The check mark survives; the gray and disabled bits are replaced. An item that was checked
    // and grayed, given neither bit, ends up checked and enabled, and the call returns MfGrayed.
    ApplyState(f.action, (previous & MfChecked) | (flags & (MfGrayed | MfDisabled)));
    return previous & (MfGrayed | MfDisabled);
}

unsigned GetMenuState(HMenu m, unsigned item, unsigned flags) {
    Found f = FindItem(m, item, flags);
    if (!f.action) return kMenuItemMissing;
    unsigned s = StateOf(f.action);
    // These two bits are not stored with the state but read from the action.
    if (f.action->isSeparator()) s |= MfSeparator;
    if (f.action->menu()) s |= MfPopup;
    return s;
}

std::string GetMenuString(HMenu m, unsigned item, unsigned flags) {
    Found f = FindItem(m, item, flags);
    return f.action ? FromQt(f.action->text()) : std::string();
}

int GetMenuItemCount(HMenu m) {
    return IsMenu(m) ? static_cast<int>(m->Qt()->actions().size()) : -1;
}

// A separator gives 0, while a submenu entry and a position out of range both give
// kMenuItemMissing.
unsigned GetMenuItemID(HMenu m, int position) {
    if (!IsMenu(m) || position < 0) return kMenuItemMissing;
    auto actions = m->Qt()->actions();
    if (position >= actions.size()) return kMenuItemMissing;
    QAction* a = actions[position];
    if (a->menu()) return kMenuItemMissing;
    if (a->isSeparator()) return 0;
    return a->property(kCommand).toUInt();
}

HMenu GetSubMenu(HMenu m, int position) {
    if (!IsMenu(m) || position < 0) return nullptr;
    auto actions = m->Qt()->actions();
    if (position >= actions.size() || !actions[position]->menu()) return nullptr;
    for (Menu* s : m->subs)
        if (s->popup == actions[position]->menu()) return s;
    return nullptr;
}

namespace {

// The character after the first single '&' of a menu text, in upper case.
QChar MnemonicOf(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1].toUpper();
        // Steps over a doubled '&', which stands for a literal one: "R&&D &Run" yields 'R' from
        // "Run", not 'D'.
        ++i;
    }
    return {};
}

} // namespace

// Returns true once a matching menu is found and its opening is scheduled; the menu is not open
// yet at that point.
bool OpenMenuByMnemonic(HWnd w, unsigned ch) {
    HWnd top = GetTopLevel(w);
    if (!top || !IsMenu(top->menu) || !top->menu->bar || ch == 0 || ch > 0xFF) return false;
    QMenuBar* bar = top->menu->bar;
    if (!bar->isVisible()) return false;
    const QString typed = ToQt(std::string(1, static_cast<char>(ch))).toUpper();
    // Upper-casing can lengthen a text, as it turns ß into SS, so the result must still be a
    // single character.
    if (typed.size() != 1 || typed[0] == ' ') return false;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || !a->menu()) continue;
        if (MnemonicOf(a->text()) != typed[0]) continue;
        // Opened once the key press is through, so that the press does not land
        // in the menu it opened; the first item is highlighted, as for a tap of Alt.
        QTimer::singleShot(0, bar, [bar, action = QPointer<QAction>(a)] {
            // The entry may have been deleted, removed or hidden since the timer was set; QPointer
            // turns null in the first case.
            if (!action || !bar->isVisible() || !bar->actions().contains(action)) return;
            bar->setActiveAction(action);
            QMenu* menu = action->menu();
            if (!menu || !menu->isVisible()) return;
            for (QAction* item : menu->actions())
                if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
                    menu->setActiveAction(item);
                    break;
                }
        });
        return true;
    }
    return false;
}

void AttachMenuBar(HWnd w, HMenu m) {
    if (!IsMenu(m) || !m->bar || !w->frameLayout) return;
    m->owner = w;
    w->frameLayout->setMenuBar(m->bar);
    m->bar->show();
}

// Takes the bar out of the window but keeps the menu alive, so that it can be attached again.
void DetachMenuBar(HWnd w, HMenu m) {
    if (!IsMenu(m) || !m->bar) return;
    if (w && w->frameLayout && w->frameLayout->menuBar() == m->bar)
        w->frameLayout->setMenuBar(nullptr);
    m->bar->hide();
    // Without a parent the bar is not deleted along with the window's widgets.
    m->bar->setParent(nullptr);
    m->owner = nullptr;
}

// Swaps the menu bar; nullptr removes it. The old menu is detached and not destroyed, so the
// caller still has to destroy it or reuse it.
bool SetMenu(HWnd w, HMenu m) {
    if (!IsWindow(w) || (w->style & WsChild)) return false;
    if (m && (!IsMenu(m) || !m->bar)) return false;
    if (w->menu == m) return true;
    if (w->menu) DetachMenuBar(w, w->menu);
    w->menu = m;
    if (m) AttachMenuBar(w, m);
    return true;
}

HMenu GetMenu(HWnd w) {
    return IsWindow(w) ? w->menu : nullptr;
}

void DrawMenuBar(HWnd w) {
    if (IsWindow(w) && IsMenu(w->menu)) w->menu->bar->update();
}

HMenu GetSystemMenu(HWnd w, bool revert) {
    if (!IsWindow(w) || (w->style & WsChild)) return nullptr;
    // The field is cleared before the old menu is destroyed; a fresh standard menu is then built
    // below.
    if (revert && w->systemMenu) DestroyMenu(std::exchange(w->systemMenu, nullptr));
    if (!w->systemMenu) {
        HMenu m = CreatePopupMenu();
        // Owner and system mark on this root send its commands to w as Msg::SysCommand.
        m->owner = w;
        m->system = true;
        AppendMenu(m, MfString, ScRestore, "&Restore");
        AppendMenu(m, MfString, ScMove, "&Move");
        AppendMenu(m, MfString, ScSize, "&Size");
        AppendMenu(m, MfString, ScMinimize, "Mi&nimize");
        AppendMenu(m, MfString, ScMaximize, "Ma&ximize");
        AppendMenu(m, MfSeparator, 0, {});
        AppendMenu(m, MfString, ScClose, "&Close\tAlt+F4");
        w->systemMenu = m;
    }
    return w->systemMenu;
}

// Runs a popup at a screen point until it closes and returns the chosen command, or 0 for none.
// Owner and system mark are lent to the menu meanwhile and restored afterwards.
unsigned TrackPopupMenu(HMenu m, unsigned flags, int x, int y, HWnd owner, bool system) {
    if (!IsMenu(m) || !m->popup) return 0;
    HWnd savedOwner = m->owner;
    bool savedSystem = m->system;
    m->owner = owner;
    m->system = system || m->system;
    m->tracking = true;
    m->chosen = nullptr;
    QAction* chosen = nullptr;
    {
        NestedLoopScope scope;
        m->popup->exec(QPoint(x, y));
    }
    // Handlers ran during exec and may have destroyed the menu; its record must then not be
    // touched, not even to restore it.
    if (!IsMenu(m)) return 0;
    chosen = m->chosen;
    m->tracking = false;
    m->owner = savedOwner;
    // Read before the saved mark goes back, since the message below depends on the value used
    // while tracking.
    bool asSystem = m->system;
    m->system = savedSystem;
    if (!chosen) return 0;
    unsigned cmd = chosen->property(kCommand).toUInt();
    // With TpmReturnCommand the caller acts on the return value; otherwise the command is posted
    // as well as returned.
    if (!(flags & TpmReturnCommand) && IsWindow(owner))
        PostMessage(owner, asSystem ? Msg::SysCommand : Msg::Command,
                    asSystem ? cmd : MakeWParam(cmd, 0), 0);
    return cmd;
}

// For the accelerator look-up: whether the window's menu has the command
// grayed or disabled, after letting the window prepare its menu.
bool AcceleratorCommandAllowed(HWnd w, unsigned command) {
    // A window without a menu, like a command the menu does not contain, leaves the accelerator
    // allowed.
    if (!IsWindow(w) || !IsMenu(w->menu)) return true;
    HMenu bar = w->menu;
    SendMessage(w, Msg::InitMenu, reinterpret_cast<WParam>(bar), 0);
    if (!IsWindow(w) || !IsMenu(bar)) return true;
    Found f = FindItem(bar, command, MfByCommand);
    if (!f.action) return true;
    // The popup holding the command is prepared as if it were opening, so its gray state is
    // current though it is not shown.
    if (f.menu != bar && IsWindow(w))
        SendMessage(w, Msg::InitMenuPopup, reinterpret_cast<WParam>(f.menu),
                    MakeLParam(PositionIn(f.menu->parent, f.menu), 0));
    // Searched again, because the handler may have replaced the items and left the earlier action
    // stale.
    f = FindItem(bar, command, MfByCommand);
    return !f.action || !(StateOf(f.action) & (MfGrayed | MfDisabled));
}

} // namespace plat
