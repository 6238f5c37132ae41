#pragma once
// Where the child windows of the main window may lie. The price list window lies wholly inside
// the main window's client area below the information area, so that its scroll bars are on
// screen and every row can be reached; a side window opens inside the client area too, and
// never wholly over the table of the other side window.
//
//     Rect area = mainClient; area.top = info.InfoRect().bottom;
//     Rect list = FitInside(listPlace, area);            // moved first, made smaller if it must
//     Rect bays = ClearOf(baysPlace, slotsGrid, mainClient, cellX * 2, cellY * 2);

#include <cstdint>

#include "platform/surface.h"

namespace zemo {

// `place` moved so that it lies inside `area`, and made smaller only where it is larger than
// the area. An empty area leaves a window of no size at its top-left corner.
Rect FitInside(const Rect& place, const Rect& area);

// Whether `outer` covers every point of `inner`.
bool Covers(const Rect& outer, const Rect& inner);

// A side window's place that leaves some of `grid` (the other side window's table) in sight:
// `place` itself when it does not cover the whole grid, else moved down to `stepY` below the
// grid's top (or, where that leaves the area, right to `stepX` beyond its left edge), the
// headings and the number column then showing; always fitted into `area`.
Rect ClearOf(const Rect& place, const Rect& grid, const Rect& area, int32_t stepX, int32_t stepY);

}  // namespace zemo
