/*
 * Measures and draws the program's text, rectangles and lines through Qt, with fonts looked up by
 * handle in a shared QtFonts. QtMeasure answers text sizes without a painter, while QtSurface
 * draws on a painter it borrows. Both measure through the same QtFonts metrics, so a layout made
 * with one fits what the other draws.
 */
#include "platform/qt/qtsurface.h"

#include <algorithm>

#include "platform/qt/qttext.h"

namespace zemo {

namespace {
TextMetrics MetricsOf(const QFontMetrics& fm) {
    TextMetrics m;
    m.height = fm.height();
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.externalLeading = std::max(0, fm.leading());
    m.aveCharWidth = fm.averageCharWidth();
    return m;
}
}  // namespace

TextMetrics QtMeasure::GetTextMetrics() {
    return MetricsOf(fonts_.Metrics(font_));
}

int32_t QtMeasure::TextWidth(std::string_view text) {
    ++widthsMeasured_;
    return fonts_.Metrics(font_).horizontalAdvance(ToQt(text));
}

// The painter starts with the default font, to agree with font_ being 0 until SelectFont is
// called.
QtSurface::QtSurface(QPainter& painter, const QtFonts& fonts) : painter_(painter), fonts_(fonts) {
    painter_.setFont(fonts_.Font(0));
}

void QtSurface::SelectFont(FontHandle font) {
    font_ = font;
    painter_.setFont(fonts_.Font(font));
}

TextMetrics QtSurface::GetTextMetrics() {
    return MetricsOf(fonts_.Metrics(font_));
}

int32_t QtSurface::TextWidth(std::string_view text) {
    return fonts_.Metrics(font_).horizontalAdvance(ToQt(text));
}

void QtSurface::FillRect(const Rect& rect, Colour colour) {
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(colour));
}

void QtSurface::DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign v) {
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const QFontMetrics& fm = fonts_.Metrics(font_);
    const QString shown = ToQt(text);
    const int width = fm.horizontalAdvance(shown);
    // Right-aligned text wider than the rectangle starts left of it and loses its beginning to the
    // clip.
    const int x = h == HAlign::Left ? rect.left : rect.right - width;
    const int y = v == VAlign::Top ? rect.top : rect.top + (rect.Height() - fm.height()) / 2;
    const QRect clip(rect.left, rect.top, rect.Width(), rect.Height());
    // Save and restore keep the clip and pen set here from reaching later drawing; the clip only
    // narrows one already in force.
    painter_.save();
    painter_.setClipRect(clip, Qt::IntersectClip);
    // The text's cells take the background colour, as an opaque text output does.
    painter_.fillRect(QRect(x, y, width, fm.height()).intersected(clip), ToQColor(BkColor()));
    painter_.setPen(ToQColor(TextColor()));
    painter_.drawText(QPoint(x, y + fm.ascent()), shown);
    painter_.restore();
}

void QtSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
    // The end point is not drawn: axis-parallel lines are filled spans up to it.
    if (y1 == y2) {
        // From 2 to 5 this fills 2, 3 and 4; from 5 to 2 it starts at min(5, 3) and fills 3, 4 and
        // 5, so the start point is kept either way.
        if (x1 != x2)
            painter_.fillRect(QRect(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1),
                              ToQColor(colour));
        return;
    }
    if (x1 == x2) {
        painter_.fillRect(QRect(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1)), ToQColor(colour));
        return;
    }
    // A pen of width 0 is cosmetic: one pixel wide whatever the painter's scale.
    painter_.setPen(QPen(ToQColor(colour), 0));
    painter_.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

}  // namespace zemo
