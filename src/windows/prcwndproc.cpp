#include "windows/prcwndproc.h"

#include "commands/dispatcher.h"
#include "platform/cursor.h"
#include "windows/program.h"

namespace zemo {

void PrcWndProc::OnCreate(WindowHost&) {
    PriceList& list = program_.session().list();
    list.plWin.Relayout = 1;
    list.bWinDraw = true;
}

void PrcWndProc::OnSize(WindowHost& w, int32_t, int32_t) {
    CheckWin(w);
    if (WindowHost* main = program_.windows().Find(WindowKind::Main))
        main->Invalidate();
    program_.InvalidatePriceList();
    program_.Settle();
}

int PrcWndProc::CheckWin(WindowHost& w) {
    const WindowHost* main = program_.windows().Find(WindowKind::Main);
    if (!main)
        return 0;
    Session& s = program_.session();
    const FontMetrics& m = s.metrics();
    const Rect place = w.Place();
    const Rect client = w.ClientRect();
    bool resize = false;
    int32_t top = place.top;
    int32_t height = place.Height();
    if (client.Height() < 5 * m.cyChar) {
        height = 10 * m.cyChar;
        resize = true;
    }
    // Kept inside the main window: the corrected top is recorded, and applied with a resize.
    const int32_t mainBottom = main->ClientRect().bottom;
    if (top + height > mainBottom)
        top = mainBottom - height;
    int32_t width = place.Width();
    if (client.Width() < 5 * m.cxChar) {
        width = 6 * m.cxChar;
        resize = true;
    }
    Prm& prm = s.settings().record();
    prm.SetPriceWin(0, static_cast<int16_t>(place.left));
    prm.SetPriceWin(1, static_cast<int16_t>(top));
    prm.SetPriceWin(2, static_cast<int16_t>(width));
    prm.SetPriceWin(3, static_cast<int16_t>(height));
    if (resize)
        w.Move(Rect{place.left, top, place.left + width, top + height});
    return 1;
}

void PrcWndProc::OnPaint(WindowHost&, Surface& surface, const Rect&) {
    program_.session().list().Paint(surface);
}

void PrcWndProc::OnScroll(WindowHost&, int bar, ScrollAction action, int pos) {
    program_.ScrollList(bar, action, pos);
}

void PrcWndProc::OnMouse(WindowHost& w, const MouseEvent& event) {
    Session& s = program_.session();
    if (event.action == MouseAction::Move) {
        WindowCursor cursor(w);
        s.MouseMovePriceList(event.x, event.y, cursor);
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
    return true;
}

}  // namespace zemo
