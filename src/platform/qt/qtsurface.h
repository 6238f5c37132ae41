#pragma once
// Drawing surfaces of the Qt host: the program's Surface over a QPainter, text measured with the
// QFontMetrics of the fonts QtFonts made. Colours are 0x00BBGGRR values.
//
//     QPainter painter(widget);
//     QtSurface surface(painter, fonts);
//     proc.OnPaint(host, surface, dirty);

#include <QPainter>

#include "platform/qt/qtcolour.h"
#include "platform/qt/qtfonts.h"
#include "platform/surface.h"

namespace zemo {

// Metrics and widths outside any paint (WindowSystem::Measure).
class QtMeasure : public TextMeasure {
  public:
    explicit QtMeasure(const QtFonts& fonts) : fonts_(fonts) {}
    void SelectFont(FontHandle font) override { font_ = font; }
    TextMetrics GetTextMetrics() override;
    int32_t TextWidth(std::string_view text) override;
    // How many text widths were asked for: a layout measures them, a scroll must not.
    int widthsMeasured() const { return widthsMeasured_; }

  private:
    const QtFonts& fonts_;
    FontHandle font_ = 0;
    int widthsMeasured_ = 0;
};

class QtSurface : public Surface {
  public:
    QtSurface(QPainter& painter, const QtFonts& fonts);

    void SelectFont(FontHandle font) override;
    TextMetrics GetTextMetrics() override;
    int32_t TextWidth(std::string_view text) override;

    void FillRect(const Rect& rect, Colour colour) override;
    void DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign v) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) override;

    QPainter& painter() { return painter_; }

  private:
    QPainter& painter_;
    const QtFonts& fonts_;
    FontHandle font_ = 0;
};

}  // namespace zemo
