/*
 * Measures text from a table of character widths and appends each drawing call to a list, in
 * drawing order, that can be read back afterwards.
 */
#include "platform/headless/headless_surface.h"

namespace zemo {

HeadlessSurface::HeadlessSurface() {
    widths_.fill(kCharWidth);
}

TextMetrics HeadlessSurface::GetTextMetrics() {
    return TextMetrics{kHeight, kAscent, kDescent, 0, kCharWidth};
}

int32_t HeadlessSurface::TextWidth(std::string_view text) {
    int32_t w = 0;
    // Without the cast, a character above 127 would give a negative index where char is signed.
    for (char c : text) w += widths_[static_cast<unsigned char>(c)];
    return w;
}

void HeadlessSurface::FillRect(const Rect& rect, Colour colour) {
    Op op;
    op.kind = OpKind::Fill;
    op.rect = rect;
    op.colour = colour;
    ops_.push_back(std::move(op));
}

void HeadlessSurface::DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign v) {
    Op op;
    op.kind = OpKind::Text;
    op.rect = rect;
    op.text = std::string(text);
    // Colours and font are copied at the time of the call, so changing them later leaves earlier
    // records as they were.
    op.colour = TextColor();
    op.bkColour = BkColor();
    op.h = h;
    op.v = v;
    op.font = font_;
    ops_.push_back(std::move(op));
}

void HeadlessSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
    Op op;
    op.kind = OpKind::Line;
    // The end points are not sorted, so right may be less than left.
    op.rect = Rect{x1, y1, x2, y2};
    op.colour = colour;
    ops_.push_back(std::move(op));
}

std::vector<std::string> HeadlessSurface::DrawnTexts() const {
    std::vector<std::string> out;
    for (const Op& op : ops_)
        if (op.kind == OpKind::Text)
            out.push_back(op.text);
    return out;
}

}  // namespace zemo
