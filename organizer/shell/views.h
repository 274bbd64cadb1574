#pragma once
// The view machine of the main window: one view shows at a time, named by
// the command that selects it. Switching hides and shows the permanent child
// windows through a ViewHost, which the main window implements; the steps
// that belong to other subsystems are ViewHost calls that do nothing until
// those subsystems fill them.

#include "organizer/base/shell_state.h"

#include <string>
#include <string_view>

namespace qln {

enum class Child { CardEdit, Pin, Calendar, Task, Report, ButtonBar, IconStrip };

bool IsViewCommand(unsigned command);
bool IsGlanceView(int view); // 321, 357, 358, 322

// The menu resource of a view: 2 cardfile, 3 calendar, 4 task, 5 report,
// 6 index list and glance views.
int MenuResourceOf(int view);

// A printer is there when WIN.INI "windows" "device" is set and its port
// (third comma field) does not contain "None".
bool PrinterAvailable(std::string_view deviceValue);

class ViewHost {
public:
    virtual ~ViewHost() = default;
    virtual void ShowChild(Child child, bool show) = 0;
    virtual void FocusChild(Child child) = 0;
    virtual void FocusMainWindow() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetMenuResource(int id) = 0;
    virtual void RepaintAll() = 0;
    virtual std::string CardfilePath() { return {}; }
    virtual std::string ReportPath() { return {}; }

    // Steps of other subsystems.
    virtual void CloseCurrentCardNote() {}
    virtual void DestroyFindNext() {}
    virtual bool CommitFrontCard() { return true; }
    virtual void CloseNoteWindow() {}
    virtual bool NoteSelectionGivesDate() { return false; } // and carries it to the calendar
    virtual void SaveCalendarAndCallDay() {}
    virtual void SaveTaskDay() {}
    virtual void EnterCardfile() {} // front card, scroll range 0 ... CardCount - 1
    virtual void EnterCalendar(bool dateCarried) { (void)dateCarried; }
    virtual void EnterTask(bool dateCarried) { (void)dateCarried; }
    virtual void EnterReport() {}
    virtual void EnterIndexList() {}
    virtual void EnterGlance(int view) { (void)view; }
};

// Switches to `view`; false when nothing changed (the view is showing, or
// the front card could not be committed).
bool SwitchView(ShellState& shell, int view, ViewHost& host);

} // namespace qln
