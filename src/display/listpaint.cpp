#include "display/listpaint.h"

#include <algorithm>
#include <string>

#include "display/pricelist.h"

namespace zemo {

void PaintPriceList(const PriceList& list, Surface& hdc, bool focused) {
    const PlWin& win = list.layout();
    const WorkConfig& cfg = list.cfg();
    hdc.FillRect(win.rcClient, kWhite);
    hdc.SelectFont(list.settings().hLineFont());
    const int32_t lw = list.metrics().LineWidth;
    for (int i = 0; i < win.VisLines; ++i) {
        const int row = list.TopLine() + i;
        if (row >= kMaxLines)
            break;
        LineColour colour = row >= 0 ? cfg.areas().lLine()[static_cast<size_t>(row)] : kUnmarked;
        if (!focused && colour == kMarked)
            colour = kMarkedElsewhere;
        hdc.SetBkColor(colour.background);
        hdc.SetTextColor(colour.text);
        const int32_t top = win.rcData.top + i * lw;
        // A marked row is one bar across the list, not a patch behind each text.
        if (colour.background != kUnmarked.background)
            hdc.FillRect(Rect{win.rcData.left, top, win.rcData.right, top + lw},
                         colour.background);
        for (int c = 0; c < kListColumns; ++c) {
            if (!ColumnVisible(win, c))
                continue;
            const ColLayout& col = win.Col[static_cast<size_t>(c)];
            ListCell cell = list.Cell(row, c);
            std::string text;
            if (c < 2) {
                // The characters scrolled out at the left are not drawn.
                if (static_cast<size_t>(col.Hidden) < cell.text.size())
                    text = cell.text.substr(static_cast<size_t>(col.Hidden));
            } else {
                text = std::move(cell.text);
                if (col.Right - cell.width < col.Left + win.Gap)
                    text.assign(text.size(), '*');
            }
            if (text.empty())
                text = " ";
            hdc.DrawText(Rect{col.Left, top, col.Right, top + lw}, text, HAlign::Left, VAlign::Top);
        }
    }
    DrawHeadLines(list, hdc);
    if (focused)
        DrawFocusFrame(list, hdc);
}

void DrawFocusFrame(const PriceList& list, Surface& hdc) {
    const PlWin& win = list.layout();
    const WorkConfig& cfg = list.cfg();
    const int32_t lw = list.metrics().LineWidth;
    const int curline = cfg.areas().curline;
    int first = -1;
    int last = -1;
    for (int i = 0; i < win.VisLines; ++i) {
        const int row = list.TopLine() + i;
        if (row >= 0 && row < curline && row < kMaxLines && cfg.IsMarked(row)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    Rect frame = win.rcData;
    if (first >= 0) {
        frame.top = win.rcData.top + first * lw;
        frame.bottom = win.rcData.top + (last + 1) * lw;
    } else {
        frame.bottom = std::min(frame.bottom, frame.top + win.VisLines * lw);
    }
    if (frame.Width() < 4 || frame.Height() < 4)
        return;
    // Two pixels wide, inside the rows it frames.
    for (int32_t d = 0; d < 2; ++d) {
        const Rect r{frame.left + d, frame.top + d, frame.right - 1 - d, frame.bottom - 1 - d};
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
