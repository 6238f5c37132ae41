#pragma once
// Font metrics and display fields of the windows: the metrics that InitFonts and SetFont read
// from the selected font (every painting step measures through them), and the display-field
// record FCB with which fixed texts are drawn in character cells.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/font.h"
#include "platform/surface.h"

namespace zemo {

// The metrics of the fonts last measured.
struct FontMetrics {
    int16_t cxChar = 0;  // slot and bay font: average character width (InitFonts)
    int16_t cyChar = 0;  // and height
    int16_t bxChar = 0;  // the character cell of display fields
    int16_t byChar = 0;
    int16_t yDesc = 0;        // descent (InitFonts), descent + 1 (SetFont)
    int16_t LineWidth = 0;    // height of the font last set: the price list's row height
    int16_t Leading = 0;      // its external leading
    int16_t MaxAscender = 0;  // its ascent

    // The cell metrics from the font selected into `hdc`.
    void InitFonts(TextMeasure& hdc);
    // Selects `font` into `hdc` and takes its metrics.
    void SetFont(TextMeasure& hdc, FontHandle font);
};

// TextColor: draw in the current background colour. BackColor: leave the background alone.
inline constexpr Colour kFcbMarker = 0x0A0A0A;

// A display field: a text placed in character cells.
struct FCB {
    int32_t Lth = 0;                // characters to draw
    std::array<int16_t, 4> Cell{};  // left, top, right, bottom in character cells
    Colour TextColor = kBlack;
    Colour BackColor = kFcbMarker;
    const char* Text = nullptr;  // need not be terminated
};

// Draws one display field, left-aligned at the top of its cells and clipped to them.
void DispFld(Surface& hdc, const FCB& field, const FontMetrics& metrics);

}  // namespace zemo
