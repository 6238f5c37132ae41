#pragma once
// Painting the price list window from a list settled by PriceList::Refresh: white, the rows on
// view (each in its line's colours; the total row with its label and the total), the column
// headings in blue, the rule under them and the grid, and while the window has the keyboard
// focus the frame round the marked group. The list is taken const: a paint may come at any
// time, also in the middle of a command, and changes nothing.
//
//     PaintPriceList(list, surface, host.HasFocus());

#include "platform/surface.h"

namespace zemo {

class PriceList;

void PaintPriceList(const PriceList& list, Surface& hdc, bool focused);
// The column headings, the rule and the vertical grid lines.
void DrawHeadLines(const PriceList& list, Surface& hdc);
// The focus frame: round the marked rows on view, or round every row when none is marked.
void DrawFocusFrame(const PriceList& list, Surface& hdc);

}  // namespace zemo
