#pragma once
// The scripted host's drawing surface: fixed metrics for every font (a cell of 8 by 16 pixels
// unless a test changes a character's width) and a record of everything drawn, so that tests
// can look at painted cells.

#include <array>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace zemo {

class HeadlessSurface : public Surface {
  public:
    static constexpr int32_t kCharWidth = 8;
    static constexpr int32_t kHeight = 16;
    static constexpr int32_t kAscent = 13;
    static constexpr int32_t kDescent = 3;
    // What the host's windows use for the platform's scroll bar sizes.
    static constexpr int32_t kScrollBarSize = 16;

    enum class OpKind { Fill, Text, Line };
    struct Op {
        OpKind kind = OpKind::Fill;
        Rect rect;            // Fill, Text; Line: (x1, y1) - (x2, y2) as left, top, right, bottom
        std::string text;     // Text
        Colour colour = 0;    // Fill, Line; Text: the text colour
        Colour bkColour = 0;  // Text
        HAlign h = HAlign::Left;
        VAlign v = VAlign::Top;
        FontHandle font = 0;
    };

    HeadlessSurface();

    void SelectFont(FontHandle font) override { font_ = font; }
    TextMetrics GetTextMetrics() override;
    int32_t TextWidth(std::string_view text) override;
    void FillRect(const Rect& rect, Colour colour) override;
    void DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign v) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) override;

    // Tests: a proportional font in miniature.
    void SetCharWidth(char c, int32_t width) { widths_[static_cast<unsigned char>(c)] = width; }

    const std::vector<Op>& ops() const { return ops_; }
    // The texts drawn, in order.
    std::vector<std::string> DrawnTexts() const;
    void ClearRecord() { ops_.clear(); }
    FontHandle font() const { return font_; }

  private:
    std::array<int32_t, 256> widths_{};
    std::vector<Op> ops_;
    FontHandle font_ = 0;
};

}  // namespace zemo
