#pragma once
// The price list window's layout: its rectangles and rows from the window's client area, the
// scroll bars' sizes and the list font, and the pixel edges of its five columns under
// horizontal scrolling (HPos characters scrolled out at the left) from the column widths of the
// settings. Worked out when the list is settled; painting and hit tests only read it.
//
//     LayOutRows(plWin, measure, geometry, metrics.LineWidth);   // rows, character width, gap
//     SetColumnWidths(plWin, measure, settings.record(), cfg, digitWidth);
//     AdjustColumns(plWin);                                      // after every change of HPos

#include <array>
#include <cstdint>

#include "engine/workcfg.h"
#include "platform/surface.h"
#include "pricing/settings.h"

namespace zemo {

inline constexpr int kListColumns = 5;

struct ColLayout {
    int16_t TextLth = 0;  // characters of the column's text in a line
    int16_t Hidden = 0;   // characters scrolled out at the left
    int16_t TextPos = 0;  // position of the text in a line
    int32_t Left = 0;     // pixel edges of the visible part
    int32_t Right = 0;
    bool operator==(const ColLayout&) const = default;
};

struct PlWin {
    int16_t VisLines = 0;
    int16_t TotChars = 0;
    int16_t HPos = 0;
    int32_t TotWidth = 0;
    int32_t CharWidth = 0;
    int32_t Gap = 0;
    Rect rcClient;
    Rect rcData;
    Rect rcRule;
    std::array<ColLayout, kListColumns> Col{};
    // The width of each column in characters as laid out: the settings' width, or more where
    // the column's texts need more (the part numbers in the list font).
    std::array<int16_t, kListColumns> ColChars{};
    bool operator==(const PlWin&) const = default;
};

// Where the list window is: its client rectangle and the platform's scroll bar sizes.
struct PriceListGeometry {
    Rect client;
    int32_t hScrollHeight = 0;  // height of a horizontal scroll bar
    int32_t vScrollWidth = 0;   // width of a vertical scroll bar
};

// The columns' text places in a configuration line (TextLth, TextPos), nothing laid out yet.
PlWin UnlaidList();
// The rectangles, the rows on view, the character width (of a sample in the font selected into
// `measure`) and the gap for rows `lineWidth` pixels high; HPos 0. The columns follow from
// AdjustColumns.
void LayOutRows(PlWin& win, TextMeasure& measure, const PriceListGeometry& geometry,
                int32_t lineWidth);
// ColChars from the settings' widths and, for the part number column, the widest part number
// of the configuration in the font selected into `measure` (and at least its seven characters
// of `digitWidth`): the settings' width is a minimum.
void SetColumnWidths(PlWin& win, TextMeasure& measure, const Prm& prm, const WorkConfig& cfg,
                     int32_t digitWidth);
// Hidden, Left and Right of every column, TotChars and TotWidth from HPos and ColChars.
void AdjustColumns(PlWin& win);
// Whether any of column c is on view (not wholly scrolled out at the left).
bool ColumnVisible(const PlWin& win, int c);

}  // namespace zemo
