#pragma once
// Scrolling the price list: the first row after a vertical scroll request, the characters
// scrolled out at the left after a horizontal one, and the scroll bars' positions and ranges,
// from the layout and the number of rows (the configuration's lines, a blank row and the
// total row).
//
//     top = VScrolled(top, ScrollAction::PageDown, 0, win.VisLines, dataLines);

#include "display/listlayout.h"
#include "platform/dialog.h"

namespace zemo {

// Position and range of the window's scroll bars; max 0: the bar is hidden.
struct ScrollBars {
    int vPos = 0;
    int vMax = 0;
    int hPos = 0;
    int hMax = 0;
};
ScrollBars ScrollBarsOf(const PlWin& win, int topLine, int dataLines);

// The first row after `action` (a thumb at row `pos`), kept where every row can be scrolled
// into view; a thumb past the rows goes back to the first.
int VScrolled(int topLine, ScrollAction action, int pos, int visLines, int dataLines);
// HPos after `action` (a thumb at pixel `pos`; LineUp and PageUp count as left), never beyond
// the last window's worth of characters.
int HScrolled(const PlWin& win, ScrollAction action, int pos);

}  // namespace zemo
