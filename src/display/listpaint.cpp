/*
 * Draws the window in layers onto a Surface: white ground, rows, headings with rule and grid, then
 * the focus frame. Each row comes from ShownRowOf and the frame from FocusFrameOf, the same
 * functions that fill a ListPicture, so what is drawn and what RepaintBetween compares stay in
 * step. Later layers lie over earlier ones, so the order of the calls matters.
 */
#include "display/listpaint.h"

#include <algorithm>
#include <string>

#include "display/listpicture.h"
#include "display/pricelist.h"

namespace zemo {

void PaintPriceList(const PriceList& list, Surface& hdc, bool focused, const Rect& dirty) {
    const PlWin& win = list.layout();
    hdc.FillRect(win.rcClient, kWhite);
    hdc.SelectFont(list.settings().hLineFont());
    const int32_t lw = list.metrics().LineWidth;
    for (int i = 0; i < win.VisLines; ++i) {
        const Rect rowRect = RowRect(win, lw, i);
        // A row outside what is painted again is not drawn (nor its cells worked out).
        if (rowRect.bottom <= dirty.top || rowRect.top >= dirty.bottom)
            continue;
        const ShownRow row = ShownRowOf(list, i, focused);
        // Row numbers grow downwards, so once one lies past the last line the areas hold, the rest
        // do too.
        if (!row.drawn)
            break;
        hdc.SetBkColor(row.colour.background);
        hdc.SetTextColor(row.colour.text);
        const int32_t top = rowRect.top;
        // A marked row is one bar across the list, not a patch behind each text.
        if (row.colour.background != kUnmarked.background)
            hdc.FillRect(Rect{win.rcData.left, top, win.rcData.right, top + lw},
                         row.colour.background);
        for (int c = 0; c < kListColumns; ++c) {
            if (!ColumnVisible(win, c))
                continue;
            const ColLayout& col = win.Col[static_cast<size_t>(c)];
            hdc.DrawText(Rect{col.Left, top, col.Right, top + lw},
                         row.texts[static_cast<size_t>(c)], HAlign::Left, VAlign::Top);
        }
    }
    // Drawn after the rows, whose bars could otherwise cover the grid lines.
    DrawHeadLines(list, hdc);
    if (focused)
        DrawFocusFrame(list, hdc);
}

void DrawFocusFrame(const PriceList& list, Surface& hdc) {
    const std::optional<Rect> frame = FocusFrameOf(list, true);
    if (!frame)
        return;
    // Two pixels wide, inside the rows it frames.
    for (int32_t d = 0; d < 2; ++d) {
        // The frame's right and bottom lie just outside it, hence the 1 taken off: a frame from 0
        // to 100 gets lines at 0 and 99, then at 1 and 98.
        const Rect r{frame->left + d, frame->top + d, frame->right - 1 - d, frame->bottom - 1 - d};
        hdc.DrawLine(r.left, r.top, r.right, r.top, kFocusFrame);
        hdc.DrawLine(r.right, r.top, r.right, r.bottom, kFocusFrame);
        hdc.DrawLine(r.right, r.bottom, r.left, r.bottom, kFocusFrame);
        hdc.DrawLine(r.left, r.bottom, r.left, r.top, kFocusFrame);
    }
}

void DrawHeadLines(const PriceList& list, Surface& hdc) {
    const PlWin& win = list.layout();
    hdc.SetBkColor(kWhite);
    hdc.SetTextColor(kBlue);
    for (int c = 0; c < kListColumns; ++c) {
        if (!ColumnVisible(win, c))
            continue;
        const ColLayout& col = win.Col[static_cast<size_t>(c)];
        const int w = win.ColChars[static_cast<size_t>(c)];
        const std::string_view text = list.ColumnHeading(c);
        const int l = static_cast<int>(text.size());
        // The heading is centred over the column's full width in characters, then loses what is
        // scrolled out. With w 20 and l 10, centre is 5: Hidden 2 gives pad 3, Hidden 8 gives skip
        // 3, Hidden 15 leaves nothing to draw. A heading at least two characters longer than its
        // column has a negative centre and is cut at the left.
        const int centre = (w - l) / 2;
        int pad = 0;
        int skip = 0;
        if (col.Hidden <= centre) {
            pad = centre - col.Hidden;
        } else if (centre + l > col.Hidden) {
            skip = col.Hidden - centre;
        } else {
            continue;
        }
        // The test above keeps skip below the heading's length, so substr stays in range.
        const std::string_view heading = text.substr(static_cast<size_t>(skip));
        const int32_t top = win.rcClient.top;
        hdc.DrawText(
            Rect{col.Left + pad * win.CharWidth, top, col.Right, top + list.metrics().LineWidth},
            heading, HAlign::Left, VAlign::Top);
    }
    hdc.SetTextColor(kBlack);
    hdc.DrawLine(win.rcRule.left, win.rcRule.top, win.rcRule.right, win.rcRule.bottom, kBlack);
    for (int c = 0; c < kListColumns; ++c) {
        if (!ColumnVisible(win, c))
            continue;
        const int32_t x = win.Col[static_cast<size_t>(c)].Right + win.Gap;
        hdc.DrawLine(x, 0, x, win.rcClient.bottom, kBlack);
    }
}

}  // namespace zemo
