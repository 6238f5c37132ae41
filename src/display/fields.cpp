/*
 * Takes font measurements into 16-bit fields and draws fixed texts through them. DispFld
 * multiplies character cells by bxChar and byChar, so InitFonts must have run before it.
 */
#include "display/fields.h"

#include <algorithm>

namespace zemo {

namespace {
// Limits instead of wrapping: 40000 becomes 32767, not a negative size.
int16_t Narrow(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}
}  // namespace

void FontMetrics::InitFonts(TextMeasure& hdc) {
    const TextMetrics tm = hdc.GetTextMetrics();
    bxChar = cxChar = Narrow(tm.aveCharWidth);
    byChar = cyChar = Narrow(tm.height);
    yDesc = Narrow(tm.descent);
}

void FontMetrics::SetFont(TextMeasure& hdc, FontHandle font) {
    hdc.SelectFont(font);
    const TextMetrics tm = hdc.GetTextMetrics();
    yDesc = Narrow(tm.descent + 1);
    Leading = Narrow(tm.externalLeading);
    LineWidth = Narrow(tm.height);
    MaxAscender = Narrow(tm.ascent);
}

void DispFld(Surface& hdc, const FCB& field, const FontMetrics& metrics) {
    if (field.BackColor != kFcbMarker)
        hdc.SetBkColor(field.BackColor);
    // Comes after SetBkColor, since the marker takes whatever background is current by now.
    hdc.SetTextColor(field.TextColor == kFcbMarker ? hdc.BkColor() : field.TextColor);
    const Rect r{field.Cell[0] * metrics.bxChar, field.Cell[1] * metrics.byChar,
                 field.Cell[2] * metrics.bxChar, field.Cell[3] * metrics.byChar};
    // A null text or a negative length draws as an empty string.
    const size_t n = field.Text ? static_cast<size_t>(std::max<int32_t>(field.Lth, 0)) : 0;
    hdc.DrawText(r, std::string_view(field.Text ? field.Text : "", n), HAlign::Left, VAlign::Top);
}

}  // namespace zemo
