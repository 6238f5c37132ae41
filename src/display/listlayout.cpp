/*
 * Turns the client rectangle, font measurements and column settings into the pixel places of the
 * list's rows and columns. LayOutRows supplies CharWidth and Gap, SetColumnWidths uses CharWidth
 * to fill ColChars, and AdjustColumns derives the edges from all three, so they run in that order.
 * A change of HPos needs only AdjustColumns again.
 */
#include "display/listlayout.h"

#include <algorithm>
#include <string_view>

namespace zemo {

namespace {
constexpr char kSample[] = "AbCdEfGhIjKlMnOpQrStUvW";
constexpr int kSampleChars = 23;
constexpr std::array<int16_t, kListColumns> kTextLth{7, 30, 9, 2, 9};
constexpr std::array<int16_t, kListColumns> kTextPos{0, kColDescr, kColPrice, kColQty, kColPrice};

// Out-of-range values stop at the limit instead of wrapping: 40000 becomes 32767.
int16_t Narrow(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}
}  // namespace

PlWin UnlaidList() {
    PlWin win;
    for (size_t c = 0; c < kListColumns; ++c) {
        win.Col[c].TextLth = kTextLth[c];
        win.Col[c].TextPos = kTextPos[c];
    }
    return win;
}

void LayOutRows(PlWin& win, TextMeasure& measure, const PriceListGeometry& geometry,
                int32_t lineWidth) {
    const int32_t lw = lineWidth;
    win.rcClient = geometry.client;
    win.rcData = win.rcClient;
    // The heading takes one and a half rows: at 20 pixels a row the data starts 30 below the
    // client top and the rule lies 5 above it.
    win.rcData.top += lw + lw / 2;
    win.rcData.bottom -= geometry.hScrollHeight;
    win.rcData.right -= geometry.vScrollWidth;
    const int32_t ruleY = win.rcData.top - lw / 4;
    win.rcRule = Rect{0, ruleY, win.rcClient.right, ruleY};
    // Only whole rows count, and a zero row height gives none instead of a division by zero.
    win.VisLines = lw > 0 ? Narrow(win.rcData.Height() / lw) : 0;
    win.CharWidth = measure.TextWidth(std::string_view(kSample, kSampleChars)) / kSampleChars;
    win.Gap = win.CharWidth / 2;
    win.HPos = 0;
}

void SetColumnWidths(PlWin& win, TextMeasure& measure, const Prm& prm, const WorkConfig& cfg,
                     int32_t digitWidth) {
    for (int c = 0; c < kListColumns; ++c)
        win.ColChars[static_cast<size_t>(c)] = std::max<int16_t>(prm.ColWidth(c), 0);
    // Without a character width the division below is impossible, so the settings' widths stand.
    if (win.CharWidth <= 0)
        return;
    // The part number column holds every part number of the configuration whole, and at
    // least seven digits, in a proportional font too: the settings' width is a minimum.
    const ColLayout& part = win.Col[0];
    int32_t widest = part.TextLth * digitWidth;
    const int lines = std::min(cfg.areas().curline, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        std::string_view text(cfg.Line(i) + part.TextPos, static_cast<size_t>(part.TextLth));
        // For an all-blank text find_last_not_of gives npos, and adding 1 wraps to 0, leaving it
        // empty.
        text = text.substr(0, text.find_last_not_of(' ') + 1);
        if (!text.empty())
            widest = std::max(widest, measure.TextWidth(text));
    }
    // Rounded up so that the text fits: 50 pixels at CharWidth 8 need (50 + 7) / 8 = 7 characters.
    const int32_t need = (widest + win.CharWidth - 1) / win.CharWidth;
    win.ColChars[0] = Narrow(std::max<int32_t>(win.ColChars[0], need));
}

bool ColumnVisible(const PlWin& win, int c) {
    return win.Col[static_cast<size_t>(c)].Hidden < win.ColChars[static_cast<size_t>(c)];
}

void AdjustColumns(PlWin& win) {
    int32_t start = 0;
    int32_t x = 0;
    int32_t totChars = 0;
    for (int c = 0; c < kListColumns; ++c) {
        ColLayout& col = win.Col[static_cast<size_t>(c)];
        const int32_t w = win.ColChars[static_cast<size_t>(c)];
        if (start + w <= win.HPos) {
            // A column scrolled out whole keeps its old Left and Right, so ColumnVisible must be
            // asked before they are used.
            col.Hidden = Narrow(w);
        } else if (win.HPos > start) {
            // With widths 7 and 30 and HPos 10, the second column hides 3 characters and shows 27
            // from x = 0, without a leading gap.
            col.Hidden = Narrow(win.HPos - start);
            col.Left = x;
            x += (w - col.Hidden) * win.CharWidth;
            col.Right = x;
            x += win.Gap;
        } else {
            col.Hidden = 0;
            x += win.Gap;
            col.Left = x;
            x += w * win.CharWidth;
            col.Right = x;
            x += win.Gap;
        }
        start += w;
        // The extra character stands for the half-character gaps on both sides; HPos is compared
        // with start, which leaves them out.
        totChars += w + 1;
    }
    win.TotChars = Narrow(totChars);
    win.TotWidth = win.TotChars * win.CharWidth;
}

}  // namespace zemo
