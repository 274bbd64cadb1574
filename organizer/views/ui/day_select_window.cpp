/*
 * Shows a grid of days and turns clicks into picks, for either one day or a list of days. The
 * picks live in the shared DaySelectGlobals(), not in the window: a click changes that state and
 * invalidates the window, and the next paint reads it back. A single-day click is also reported to
 * the parent, while multi-day clicks only alter the shared list. RegisterDaySelectClass has to run
 * before a dialog containing such a control is created.
 */
#include "organizer/views/ui/day_select_window.h"

#include "organizer/base/string_ids.h"
#include "organizer/views/day_select.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <string>

namespace qln {
namespace {

constexpr plat::Rgb kNumberColor{0, 0, 255};
constexpr plat::Rgb kSundayColor{255, 0, 0};

// The control id and the taskView flag choose the state. It comes back by reference, so what
// DaySelectClick changes is there for the next paint.
DaySelectState& StateOf(plat::HWnd w) {
    auto& shared = DaySelectGlobals();
    return shared.StateFor(plat::GetDlgCtrlID(w), shared.taskView);
}

// Columns and rows count from 1: column 3, row 2 with cells of 20 by 15 gives left 40, top 15,
// right 60, bottom 30.
plat::Rect CellRect(int column, int row, int cellWidth, int cellHeight) {
    return {(column - 1) * cellWidth, (row - 1) * cellHeight, column * cellWidth, row * cellHeight};
}

void Paint(plat::HWnd w) {
    plat::PaintStruct ps;
    plat::HDC dc = plat::BeginPaint(w, ps);
    if (!dc) return;
    const auto& shared = DaySelectGlobals();
    const DaySelectState& state = StateOf(w);
    const bool multi = shared.multiDayMode;
    plat::Rect client = plat::GetClientRect(w);
    const int rows = DaySelectRows(state, multi);
    // The division rounds down, so leftover pixels stay empty at the right and bottom edges. The
    // floor of 1 keeps cells from vanishing in a very small window.
    const int cellWidth = std::max(client.Width() / kDaySelectColumns, 1);
    const int cellHeight = std::max(client.Height() / rows, 1);

    // The grid's face: bold "Tms Rmn" a little smaller than the default font.
    plat::TextMetrics base = dc->GetTextMetrics();
    plat::LogFont face;
    face.face = plat::LoadString(kIdsFontTmsRmn, 32);
    if (face.face.empty()) face.face = "Tms Rmn";
    face.weight = 700;
    face.quality = plat::fontquality::kProof;
    // Scaled from the metrics read before this font is selected: a height of 16 becomes 14, an
    // average width of 7 becomes 5.
    face.height = base.height * 9 / 10;
    face.width = base.aveCharWidth * 85 / 100;
    plat::Font previous = dc->SelectObject(plat::Font::Create(face));
    dc->SetBkMode(plat::BkMode::Transparent);

    // One-pixel lines between rows and columns, no outer border.
    for (int c = 1; c < kDaySelectColumns; ++c) {
        dc->MoveTo({c * cellWidth, 0});
        dc->LineTo({c * cellWidth, rows * cellHeight});
    }
    for (int r = 1; r < rows; ++r) {
        dc->MoveTo({0, r * cellHeight});
        dc->LineTo({kDaySelectColumns * cellWidth, r * cellHeight});
    }
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= kDaySelectColumns; ++column) {
            int day = DayOfCell(state, multi, column, row);
            if (day == 0) continue;
            // Column 1 is a Sunday only in the month layout; the multi-day layout has no weekdays,
            // so its numbers share one colour.
            dc->SetTextColor(!multi && column == 1 ? kSundayColor : kNumberColor);
            plat::Rect cell = CellRect(column, row, cellWidth, cellHeight);
            dc->DrawText(std::to_string(day), cell,
                         plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                             plat::DrawTextFormat::SingleLine);
            // In multi-day mode each listed day is marked. Otherwise the cell must match the
            // stored column and row, and a stored day of 0 marks nothing. Inverting follows the
            // text so that the number flips too.
            bool inverted = multi ? shared.multiDays.Contains(day)
                                  : state.day != 0 && column == state.column && row == state.row;
            if (inverted) dc->InvertRect(cell);
        }
    }
    dc->SelectObject(previous);
    plat::EndPaint(w, ps);
}

void Click(plat::HWnd w, int x, int y) {
    auto& shared = DaySelectGlobals();
    plat::Rect client = plat::GetClientRect(w);
    // Tested before the ordinary multi-day case, so a list that is only shown answers with a beep
    // and stays unchanged.
    if (shared.multiDayMode && shared.multiDayShowOnly) {
        plat::Beep();
        return;
    }
    if (shared.multiDayMode) {
        if (MultiDayClick(shared.multiDays, x, y, client.Width(), client.Height()) ==
            MultiDayResult::NoDay)
            plat::Beep();
        plat::InvalidateRect(w, nullptr, true);
        return;
    }
    // The state is updated before the parent hears of it. SendMessage returns only after the
    // parent has handled the command, and handlers such as the event forward dialog's read the new
    // day from the state, not from lParam.
    int day = DaySelectClick(StateOf(w), x, y, client.Width(), client.Height());
    plat::InvalidateRect(w, nullptr, true);
    int id = plat::GetDlgCtrlID(w);
    plat::SendMessage(plat::GetParent(w), plat::Msg::Command,
                      plat::MakeWParam(static_cast<unsigned>(id), 0),
                      static_cast<plat::LParam>(day));
}

} // namespace

plat::LResult DAYSELECTWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp) {
    switch (msg) {
    case plat::Msg::Create:
        // The list is shared, so creating a grid window empties it; days to be shown must be put
        // in after creation.
        DaySelectGlobals().multiDays = MultiDayList{};
        return 0;
    case plat::Msg::Size:
        plat::InvalidateRect(w, nullptr, true);
        return 0;
    case plat::Msg::Paint:
        Paint(w);
        return 0;
    case plat::Msg::LButtonDown:
        // The halves are read as signed because mouse coordinates can be negative, for instance
        // while the mouse is captured.
        Click(w, plat::LowSigned(static_cast<std::uintmax_t>(lp)),
              plat::HighSigned(static_cast<std::uintmax_t>(lp)));
        return 0;
    default:
        return plat::DefWindowProc(w, msg, wp, lp);
    }
}

bool RegisterDaySelectClass() {
    plat::WindowClass cls;
    cls.name = plat::LoadString(kIdsClassDaySelect);
    if (cls.name.empty()) cls.name = "DAYSELECT";
    // Makes repeated calls harmless: a dialog can register the class each time it opens.
    if (plat::FindClass(cls.name)) return true;
    cls.proc = DAYSELECTWNDPROC;
    cls.style = plat::CsHRedraw | plat::CsVRedraw;
    cls.background = QBrush(QColor(192, 192, 192));
    return plat::RegisterClass(cls);
}

} // namespace qln
