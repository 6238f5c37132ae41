#include "windows/prcwndproc.h"

#include "commands/dispatcher.h"
#include "engine/linetrace.h"
#include "platform/cursor.h"
#include "resources/menu.h"
#include "windows/placement.h"
#include "windows/program.h"
#include "windows/whytexts.h"

namespace zemo {

void PrcWndProc::OnCreate(WindowHost&) {
    program_.session().cfg().changes.Mark(kChangeListLayout);
}

void PrcWndProc::OnSize(WindowHost& w, int32_t, int32_t) {
    CheckWin(w);
    if (WindowHost* main = program_.windows().Find(WindowKind::Main))
        main->Invalidate();
    program_.session().cfg().changes.Mark(kChangeListPlace);
    program_.InvalidatePriceList();
    program_.Settle();
}

int PrcWndProc::CheckWin(WindowHost& w) {
    if (!program_.windows().Find(WindowKind::Main))
        return 0;
    Session& s = program_.session();
    const FontMetrics& m = s.metrics();
    const Rect place = w.Place();
    const Rect client = w.ClientRect();
    Rect wanted = place;
    // A window made too small to show anything gets ten rows (six characters) back.
    if (client.Height() < 5 * m.cyChar)
        wanted.bottom = wanted.top + 10 * m.cyChar;
    if (client.Width() < 5 * m.cxChar)
        wanted.right = wanted.left + 6 * m.cxChar;
    // Wholly inside the main window below the information area, its scroll bars on screen.
    const Rect fitted = FitInside(wanted, program_.ListArea());
    Prm& prm = s.settings().record();
    prm.SetPriceWin(0, static_cast<int16_t>(fitted.left));
    prm.SetPriceWin(1, static_cast<int16_t>(fitted.top));
    prm.SetPriceWin(2, static_cast<int16_t>(fitted.Width()));
    prm.SetPriceWin(3, static_cast<int16_t>(fitted.Height()));
    // The move sizes the window again, which comes back here; a window system that keeps a
    // size of its own is not asked twice.
    if (fitted != place && !moving_) {
        moving_ = true;
        w.Move(fitted);
        moving_ = false;
    }
    return 1;
}

void PrcWndProc::OnPaint(WindowHost&, Surface& surface, const Rect&) {
    program_.session().list().Paint(surface);
}

void PrcWndProc::OnScroll(WindowHost&, int bar, ScrollAction action, int pos) {
    program_.ScrollList(bar, action, pos);
}

PrcWndProc::PriceCell PrcWndProc::CellAt(int32_t x, int32_t y) const {
    Session& s = program_.session();
    const PriceList& list = s.list();
    const int row = list.FindButtonField(y);
    const int curline = s.areas().curline;
    PriceCell cell;
    if (row >= 0 && row < curline && LineIsPriced(s.cfg(), row))
        cell.line = row;
    else if (curline > 0 && row == curline + 1)
        cell.total = true;
    else
        return {};
    for (int c : {2, 4}) {
        const ColLayout& col = list.layout().Col[static_cast<size_t>(c)];
        if (col.Left < col.Right && x >= col.Left && x < col.Right)
            cell.column = c;
    }
    // The total row has its amount in the line total's column only.
    if (cell.total && cell.column != 4)
        cell.column = 0;
    return cell;
}

std::string PrcWndProc::ToolTip(WindowHost&, int32_t x, int32_t y) {
    const PriceCell cell = CellAt(x, y);
    if (cell.column == 0)
        return {};
    Session& s = program_.session();
    if (cell.total)
        return TraceTip(TraceTotal(s.pricing(), s.cfg()), TraceCell::Total);
    return TraceTip(TraceLine(s.pricing(), s.cfg(), cell.line),
                    cell.column == 2 ? TraceCell::UnitPrice : TraceCell::LineTotal);
}

void PrcWndProc::ShowTrace(const PriceCell& cell) {
    if (cell.total)
        program_.ShowTotalTrace();
    else if (cell.line >= 0)
        program_.ShowLineTrace(cell.line);
}

void PrcWndProc::OnContextMenu(WindowHost& w, const ContextMenuRequest& request) {
    PriceCell cell;
    int32_t x = request.x;
    int32_t y = request.y;
    if (request.keyboard) {
        // From the keyboard: the marked group (the total when nothing is marked), the menu
        // at its row.
        Session& s = program_.session();
        const PriceList& list = s.list();
        const int line = program_.MarkedLine();
        const int row = line >= 0 ? line : s.areas().curline + 1;
        if (line < 0 && s.areas().curline == 0)
            return;
        cell.line = line;
        cell.total = line < 0;
        x = list.layout().Col[2].Left;
        y = list.layout().rcData.top + (row - list.TopLine() + 1) * s.metrics().LineWidth;
        const Rect client = w.ClientRect();
        if (y < client.top || y >= client.bottom)
            y = list.layout().rcData.top;
    } else {
        cell = CellAt(request.x, request.y);
    }
    const bool any = cell.total || cell.line >= 0;
    const std::string text = cell.total ? "&Trace Total..." : "&Trace Price...";
    if (w.PopupMenu({{kTracePriceCommand, text, any}}, x, y) != kTracePriceCommand)
        return;
    if (request.keyboard)
        program_.ShowMarkedTrace();
    else
        ShowTrace(cell);
}

void PrcWndProc::OnMouse(WindowHost& w, const MouseEvent& event) {
    Session& s = program_.session();
    if (event.action == MouseAction::Move) {
        WindowCursor cursor(w);
        s.MouseMovePriceList(event.x, event.y, cursor);
        return;
    }
    // A double click opens the trace of the line (or the total) under it. Its first click has
    // marked the group as any click does; a host that also reports the second press as a
    // click has unmarked it again, and it is marked once more, so that a double click always
    // leaves the group marked.
    if (event.action == MouseAction::DoubleClick && event.button == MouseButton::Left) {
        if (s.help().bHelpOn)
            return;
        const int row = s.list().FindButtonField(event.y);
        if (row >= 0 && row < s.areas().curline && !s.cfg().IsMarked(row))
            program_.ClickLine(row);
        ShowTrace(CellAt(event.x, event.y));
        return;
    }
    if (event.action != MouseAction::Down || event.button != MouseButton::Left)
        return;
    // Under the information cursor a click shows the part's help panel; elsewhere it marks.
    if (!s.help().bHelpOn)
        w.SetFocus();
    program_.ClickPriceList(event.y);
}

bool PrcWndProc::OnKey(WindowHost&, Key key, unsigned) {
    if (key == Key::Delete)
        program_.Command(cmd::DeleteMark);
    else if (key == Key::Down || key == Key::Up)
        program_.MarkNextGroup(key == Key::Down ? 1 : -1);
    else if (key == Key::Enter && program_.session().areas().curline > 0)
        program_.ShowMarkedTrace();
    return true;
}

}  // namespace zemo
