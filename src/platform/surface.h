#pragma once
// A drawing surface: what the display code paints through in place of a device context. One
// font is selected at a time; its metrics and the width of a text in it are what every layout
// measures. Text is drawn as one line in the current text colour on the current background
// colour, clipped to a rectangle. Colours are 0x00BBGGRR (red in the low byte). Texts are
// window character set bytes.

#include <cstdint>
#include <string_view>

#include "platform/font.h"

namespace zemo {

using Colour = uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kBlue = 0xFF0000;

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct TextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
};

enum class HAlign { Left, Right };
enum class VAlign { Top, Center };

// Measuring text: the metrics of a font and the widths of texts in it. Every Surface measures;
// WindowSystem::Measure gives one outside any paint.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;

    // Selects a font (0: the default font) for the metrics, widths and texts that follow.
    virtual void SelectFont(FontHandle font) = 0;
    virtual TextMetrics GetTextMetrics() = 0;
    // Width in pixels of `text` in the selected font.
    virtual int32_t TextWidth(std::string_view text) = 0;
};

class Surface : public TextMeasure {
  public:
    // The colours DrawText (and a printer's TextOut) draws in: kept here for every surface.
    void SetTextColor(Colour colour) { textColour_ = colour; }
    void SetBkColor(Colour colour) { bkColour_ = colour; }
    Colour TextColor() const { return textColour_; }
    Colour BkColor() const { return bkColour_; }

    virtual void FillRect(const Rect& rect, Colour colour) = 0;
    // One line of text, clipped to `rect`, its cells filled with the background colour.
    virtual void DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign v) = 0;
    // A line one pixel wide from (x1, y1) to (x2, y2), the end point not drawn.
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) = 0;

  private:
    Colour textColour_ = kBlack;
    Colour bkColour_ = kWhite;
};

}  // namespace zemo
