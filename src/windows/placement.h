#pragma once
// Where the child windows of the main window may lie. The price list window lies wholly inside
// the main window's client area below the information area, so that its scroll bars are on
// screen and every row can be reached; a side window opens inside the client area too, and
// never over most of the table of the other side window.
//
//     Rect area = mainClient; area.top = info.InfoRect().bottom;
//     Rect list = FitInside(listPlace, area);            // moved first, made smaller if it must
//     Rect bays = ClearOf(baysPlace, slotsTable, slotsFrame, mainClient);

#include <cstdint>

#include "platform/surface.h"

namespace zemo {

// `place` moved so that it lies inside `area`, and made smaller only where it is larger than
// the area. An empty area leaves a window of no size at its top-left corner.
Rect FitInside(const Rect& place, const Rect& area);

// How much of `inner` `outer` covers, from 0 (nothing) to 1 (all of it).
double CoveredShare(const Rect& outer, const Rect& inner);

// A side window's place that leaves the other side window's table readable: `place` fitted
// into `area` when it covers at most half of `grid` (the other window's headings and rows);
// else beside the other window (`other`, its frame) at the same height, or else just below
// the grid, whichever of these covers at most half of it; else `place` fitted as it is.
Rect ClearOf(const Rect& place, const Rect& grid, const Rect& other, const Rect& area);

}  // namespace zemo
