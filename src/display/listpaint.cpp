#include "display/listpaint.h"

#include <string>

#include "display/pricelist.h"

namespace zemo {

void PaintPriceList(const PriceList& list, Surface& hdc) {
    const PlWin& win = list.layout();
    const Prm& prm = list.settings().record();
    const WorkConfig& cfg = list.cfg();
    hdc.FillRect(win.rcClient, kWhite);
    hdc.SelectFont(list.settings().hLineFont());
    const int32_t lw = list.metrics().LineWidth;
    for (int i = 0; i < win.VisLines; ++i) {
        const int row = list.TopLine() + i;
        if (row >= kMaxLines)
            break;
        const LineColour colour =
            row >= 0 ? cfg.areas().lLine()[static_cast<size_t>(row)] : kUnmarked;
        hdc.SetBkColor(colour.background);
        hdc.SetTextColor(colour.text);
        const int32_t top = win.rcData.top + i * lw;
        for (int c = 0; c < kListColumns; ++c) {
            if (!ColumnVisible(win, prm, c))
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
}

void DrawHeadLines(const PriceList& list, Surface& hdc) {
    const PlWin& win = list.layout();
    const Prm& prm = list.settings().record();
    hdc.SetBkColor(kWhite);
    hdc.SetTextColor(kBlue);
    for (int c = 0; c < kListColumns; ++c) {
        if (!ColumnVisible(win, prm, c))
            continue;
        const ColLayout& col = win.Col[static_cast<size_t>(c)];
        const int w = prm.ColWidth(c);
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
        if (!ColumnVisible(win, prm, c))
            continue;
        const int32_t x = win.Col[static_cast<size_t>(c)].Right + win.Gap;
        hdc.DrawLine(x, 0, x, win.rcClient.bottom, kBlack);
    }
}

}  // namespace zemo
