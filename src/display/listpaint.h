#pragma once
// Painting the price list window from a list settled by PriceList::Refresh: white, the rows on
// view (each in its line's colours; the total row with its label and the total), the column
// headings in blue, the rule under them and the grid, and while the window has the keyboard
// focus the frame round the marked group. The list is taken const: a paint may come at any
// time, also in the middle of a command, and changes nothing.
//
//     PaintPriceList(list, surface, host.HasFocus(), dirty);

#include <limits>

#include "platform/surface.h"

namespace zemo {

class PriceList;

// Only the rows that reach into `dirty` are drawn (the surface clips to what is painted).
inline constexpr Rect kWholeWindow{
    std::numeric_limits<int32_t>::min() / 2, std::numeric_limits<int32_t>::min() / 2,
    std::numeric_limits<int32_t>::max() / 2, std::numeric_limits<int32_t>::max() / 2};
void PaintPriceList(const PriceList& list, Surface& hdc, bool focused,
                    const Rect& dirty = kWholeWindow);
// The column headings, the rule and the vertical grid lines.
void DrawHeadLines(const PriceList& list, Surface& hdc);
// The focus frame: round the marked rows on view, or round every row when none is marked.
void DrawFocusFrame(const PriceList& list, Surface& hdc);

}  // namespace zemo
