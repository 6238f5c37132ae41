#pragma once
// What the price list window shows, row by row, and what a change of it repaints: the rows
// whose texts or colours changed, the edges of the focus frame that moved, and, where the rows
// on view moved up or down together (a scroll, lines deleted or added above the rows kept), the
// pixels of those rows moved instead of painted again. Everything else (the layout, the
// headings, the font, the focus) changed paints the whole window again.
//
//     const ListPicture next = PictureOf(list, focused);
//     const ListRepaint r = RepaintBetween(shown, next);
//     if (r.whole) w.Invalidate();
//     else { if (r.dy != 0) w.ScrollRect(r.band, r.dy); for (const Rect& x : r.rects)
//     w.InvalidateRect(x); }

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/areas.h"
#include "display/listlayout.h"
#include "platform/font.h"
#include "platform/surface.h"

namespace zemo {

class PriceList;

// A row on view as it is drawn: its colours (after the focus) and its cells' texts as drawn
// (clipped at the left, "*" for an amount that does not fit); nothing for a row past the last
// line the areas can hold.
struct ShownRow {
    bool drawn = false;
    LineColour colour;
    std::array<std::string, kListColumns> texts;
    bool operator==(const ShownRow&) const = default;
};

struct ListPicture {
    PlWin layout;
    std::array<std::string, kListColumns> headings;
    FontHandle font = 0;
    int32_t lineWidth = 0;
    int top = 0;                 // the first row on view
    std::vector<ShownRow> rows;  // VisLines rows from `top`
    std::optional<Rect> frame;   // the focus frame, when it is drawn
    bool operator==(const ListPicture&) const = default;
};

// Row `i` on view (0 is the first) as PaintPriceList draws it.
ShownRow ShownRowOf(const PriceList& list, int i, bool focused);
// The whole picture of the window.
ListPicture PictureOf(const PriceList& list, bool focused);
// The focus frame PaintPriceList draws, or nothing (no focus, or a frame too small).
std::optional<Rect> FocusFrameOf(const PriceList& list, bool focused);
// Where row `i` on view lies: the window's width, the row's height.
Rect RowRect(const PlWin& layout, int32_t lineWidth, int i);

struct ListRepaint {
    bool whole = false;       // everything, as after a new layout
    Rect band;                // rows whose pixels move by dy (when dy != 0); what they leave
    int32_t dy = 0;           // free is painted by the window system
    std::vector<Rect> rects;  // then painted again (after the move)
};
// What turns the window from showing `shown` into showing `next`.
ListRepaint RepaintBetween(const ListPicture& shown, const ListPicture& next);

}  // namespace zemo
