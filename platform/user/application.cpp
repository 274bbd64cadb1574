// Setting the window layer up, and the Qt backend of message boxes.
#include "platform/kernel/message_box.h"
#include "platform/sound/sound.h"
#include "platform/user/message_loop.h"
#include "platform/user/window_impl.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>

namespace plat {
namespace {

// Runs a modal Qt box for the request and returns the id of the button that ended it. The id is
// looked up in the list of buttons built here, not in Qt's own result code.
int QtMessageBox(const MessageBoxRequest& r) {
    // A missing or dead owner falls back to the focus window; with neither, the box has no parent.
    HWnd owner = r.owner && IsWindow(r.owner) ? r.owner : GetFocus();
    QWidget* parent = owner ? OuterWidget(GetTopLevel(owner)) : nullptr;
    QMessageBox box(parent);
    box.setWindowTitle(ToQt(r.caption));
    box.setText(ToQtLines(r.text));
    switch (r.style & MbIconMask) {
    case MbIconStop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MbIconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case MbIconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MbIconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    std::vector<std::pair<QPushButton*, int>> buttons;
    auto add = [&](QMessageBox::StandardButton b, int id) {
        buttons.emplace_back(box.addButton(b), id);
    };
    switch (r.style & MbButtonMask) {
    case MbOkCancel:
        add(QMessageBox::Ok, IdOk);
        add(QMessageBox::Cancel, IdCancel);
        break;
    case MbYesNoCancel:
        add(QMessageBox::Yes, IdYes);
        add(QMessageBox::No, IdNo);
        add(QMessageBox::Cancel, IdCancel);
        break;
    case MbYesNo:
        add(QMessageBox::Yes, IdYes);
        add(QMessageBox::No, IdNo);
        break;
    default:
        add(QMessageBox::Ok, IdOk);
        break;
    }
    // The second button is preselected only when there is one: MbDefButton2 on a plain OK box
    // still gives index 0.
    std::size_t preselected = (r.style & MbDefButton2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[preselected].first);
    box.setWindowModality(Qt::ApplicationModal);
    {
        NestedLoopScope scope;
        box.exec();
    }
    for (auto& [b, id] : buttons)
        if (box.clickedButton() == b) return id;
    // closed without a button: Cancel where there is one, else the first
    for (auto& [b, id] : buttons)
        if (id == IdCancel) return id;
    return buttons.front().second;
}

} // namespace

// May be called again: registered classes are skipped, the session signal is connected once, and
// backends found in place are kept.
void InitWindowing() {
    RegisterControlClasses();
    static bool sessionConnected = false;
    // The flag is set only when an application object exists, so a call made before that leaves
    // the connection to a later one.
    if (!sessionConnected && qApp) {
        sessionConnected = true;
        // the desktop asks whether the session may end: every top-level window answers
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                         [](QSessionManager& manager) {
                             // The first window to refuse stops the round, and the rest are not
                             // asked. IsWindow is tested each time because an earlier answer may
                             // have destroyed a window in the list.
                             for (HWnd w : LiveTopLevels())
                                 if (IsWindow(w) && !SendMessage(w, Msg::QueryEndSession)) {
                                     manager.cancel();
                                     return;
                                 }
                         });
    }
    // A backend already there (a test's recorder or counter) stays.
    MessageBoxBackend previous = SetMessageBoxBackend(QtMessageBox);
    // Setting a backend is also how the old one is learned, so the Qt box goes in first and is
    // replaced again if something was there.
    if (previous) SetMessageBoxBackend(std::move(previous));
    std::function<void()> beep = SetBeepBackend(SoundBeep);
    if (beep) SetBeepBackend(std::move(beep));
}

} // namespace plat
