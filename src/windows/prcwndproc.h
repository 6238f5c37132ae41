#pragma once
// The price list window (PRCWNDPROC): paints the list, scrolls it, keeps its place and size in
// the settings (KeepListPlace), marks the group of the line clicked, and turns the Delete key into
// Delete Mark (225); Up and Down mark the previous or next group, the other scroll keys scroll
// as in the main window, and Tab moves the focus on. The prices can be traced: a
// tooltip over a unit price or line total (or the total) gives a short trace, a double click
// or the context menu the whole trace of that line, and Enter (or the context menu from the
// keyboard) the traces of the marked group, or the total's when nothing is marked. Every other
// key is swallowed. While the window has the keyboard focus, its marked group shows it: in the
// marked colours within a focus frame (without the focus, in the colours of a marked group
// elsewhere), or the frame alone round the rows when nothing is marked.
//
//     PrcWndProc proc(model, requests);    // Program is both
//     proc.OnMouse(host, {MouseAction::Down, MouseButton::Left, 10, 40, kHeldLeftButton});

#include <experimental/propagate_const>

#include "platform/window.h"
#include "windows/windowviews.h"

namespace zemo {

class PrcWndProc : public WindowProc {
  public:
    PrcWndProc(const PriceListModel& model, PriceListRequests& requests)
        : model_(model), requests_(&requests) {}

    void OnCreate(WindowHost& w) override;
    void OnSize(WindowHost& w, int32_t width, int32_t height) override;
    void OnPaint(const WindowHost& w, Surface& surface, const Rect& dirty) const override;
    void OnScroll(WindowHost& w, int bar, ScrollAction action, int pos) override;
    void OnMouse(WindowHost& w, const MouseEvent& event) override;
    bool OnKey(WindowHost& w, Key key, unsigned held) override;
    std::string ToolTip(const WindowHost& w, int32_t x, int32_t y) const override;
    void OnContextMenu(WindowHost& w, const ContextMenuRequest& request) override;

  private:
    // A price cell: configuration line `line` or the total row, `column` 2 (unit price), 4
    // (line total) or 0 (neither).
    struct PriceCell {
        int line = -1;
        bool total = false;
        int column = 0;
    };
    PriceCell CellAt(int32_t x, int32_t y) const;
    void ShowTrace(const PriceCell& cell);

    const PriceListModel& model_;
    std::experimental::propagate_const<PriceListRequests*> requests_;
};

}  // namespace zemo
