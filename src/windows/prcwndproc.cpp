#include "windows/prcwndproc.h"

#include "commands/dispatcher.h"
#include "engine/linetrace.h"
#include "platform/cursor.h"
#include "resources/menu.h"
#include "windows/whytexts.h"

namespace zemo {

void PrcWndProc::OnCreate(WindowHost&) {
    requests_->ListWindowCreated();
}

void PrcWndProc::OnSize(WindowHost& w, int32_t, int32_t) {
    static_cast<void>(requests_->KeepListPlace(w));
    requests_->ListWindowSized();
}

void PrcWndProc::OnPaint(const WindowHost& w, Surface& surface, const Rect& dirty) const {
    // Every pixel asked for is painted (the host does not erase the list's window).
    surface.FillRect(dirty, kWhite);
    model_.List().Paint(surface, w.HasFocus(), dirty);
    model_.ListPainted(w);
}

void PrcWndProc::OnScroll(WindowHost&, int bar, ScrollAction action, int pos) {
    requests_->ScrollList(bar, action, pos);
}

PrcWndProc::PriceCell PrcWndProc::CellAt(int32_t x, int32_t y) const {
    const PriceList& list = model_.List();
    const WorkConfig& cfg = model_.Config();
    const int row = list.FindButtonField(y);
    const int curline = cfg.areas().curline;
    PriceCell cell;
    if (row >= 0 && row < curline && LineIsPriced(cfg, row))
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

std::string PrcWndProc::ToolTip(const WindowHost&, int32_t x, int32_t y) const {
    const PriceCell cell = CellAt(x, y);
    if (cell.column == 0)
        return {};
    if (cell.total)
        return TraceTip(model_.Strings(),
                        TraceTotal(model_.Strings(), model_.Prices(), model_.Config()),
                        TraceCell::Total);
    return TraceTip(model_.Strings(),
                    TraceLine(model_.Strings(), model_.Prices(), model_.Config(), cell.line),
                    cell.column == 2 ? TraceCell::UnitPrice : TraceCell::LineTotal);
}

void PrcWndProc::ShowTrace(const PriceCell& cell) {
    if (cell.total)
        requests_->ShowTotalTrace();
    else if (cell.line >= 0)
        requests_->ShowLineTrace(cell.line);
}

void PrcWndProc::OnContextMenu(WindowHost& w, const ContextMenuRequest& request) {
    PriceCell cell;
    int32_t x = request.x;
    int32_t y = request.y;
    if (request.keyboard) {
        // From the keyboard: the marked group (the total when nothing is marked), the menu
        // at its row.
        const PriceList& list = model_.List();
        const int curline = model_.Config().areas().curline;
        const int line = model_.MarkedLine();
        const int row = line >= 0 ? line : curline + 1;
        if (line < 0 && curline == 0)
            return;
        cell.line = line;
        cell.total = line < 0;
        x = list.layout().Col[2].Left;
        y = list.layout().rcData.top + (row - list.TopLine() + 1) * model_.Metrics().LineWidth;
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
        requests_->ShowMarkedTrace();
    else
        ShowTrace(cell);
}

void PrcWndProc::OnMouse(WindowHost& w, const MouseEvent& event) {
    if (event.action == MouseAction::Move) {
        WindowCursor cursor(w);
        requests_->MouseMovePriceList(event.x, event.y, cursor);
        return;
    }
    // A double click opens the trace of the line (or the total) under it. Its first click has
    // marked the group as any click does; a host that also reports the second press as a
    // click has unmarked it again, and it is marked once more, so that a double click always
    // leaves the group marked.
    if (event.action == MouseAction::DoubleClick && event.button == MouseButton::Left) {
        if (model_.HelpCursorOn())
            return;
        const int row = model_.List().FindButtonField(event.y);
        const WorkConfig& cfg = model_.Config();
        if (row >= 0 && row < cfg.areas().curline && !cfg.IsMarked(row))
            requests_->ClickLine(row);
        ShowTrace(CellAt(event.x, event.y));
        return;
    }
    if (event.action != MouseAction::Down || event.button != MouseButton::Left)
        return;
    // Under the information cursor a click shows the part's help panel; elsewhere it marks.
    if (!model_.HelpCursorOn())
        w.SetFocus();
    requests_->ClickPriceList(event.y);
}

bool PrcWndProc::OnKey(WindowHost&, Key key, unsigned) {
    // Tab and Shift+Tab move the focus on, as everywhere else.
    if (key == Key::Tab)
        return false;
    if (key == Key::Delete)
        requests_->Command(cmd::DeleteMark);
    else if (key == Key::Down || key == Key::Up)
        requests_->MarkNextGroup(key == Key::Down ? 1 : -1);
    else if (key == Key::Enter && model_.Config().areas().curline > 0)
        requests_->ShowMarkedTrace();
    else if (key == Key::F1)
        requests_->KeyHelp();
    else
        static_cast<void>(requests_->ScrollByKey(key));
    return true;
}

}  // namespace zemo
