/*
 * Computes scroll positions and ranges from the layout without changing it; PriceList stores the
 * results.
 */
#include "display/listscroll.h"

#include <algorithm>

namespace zemo {

ScrollBars ScrollBarsOf(const PlWin& win, int topLine, int dataLines) {
    ScrollBars bars;
    bars.vPos = topLine;
    // Zero when all rows fit; 30 rows with 20 on view give 10.
    bars.vMax = dataLines - std::min<int>(dataLines, win.VisLines);
    bars.hPos = win.HPos * win.CharWidth;
    bars.hMax = win.TotWidth - std::min(win.rcRule.right, win.TotWidth);
    return bars;
}

int VScrolled(int topLine, ScrollAction action, int pos, int visLines, int dataLines) {
    int top = ScrollStep(topLine, action, pos, visLines);
    if (top > dataLines)
        top = 0;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    return std::clamp(top, 0, std::max(0, dataLines - visLines));
}

int HScrolled(const PlWin& win, ScrollAction action, int pos) {
    const int32_t fit = win.CharWidth > 0 ? win.rcRule.right / win.CharWidth : 0;
    // The scroll bar counts pixels, HPos characters.
    const int thumb = win.CharWidth > 0 ? pos / win.CharWidth : 0;
    int32_t h = std::max(ScrollStep(win.HPos, action, thumb, fit), 0);
    // With 70 characters and room for 50, HPos stops at 20.
    if (h + fit > win.TotChars)
        h = std::max<int32_t>(win.TotChars - fit, 0);
    return h;
}

}  // namespace zemo
