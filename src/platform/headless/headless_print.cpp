/*
 * Records texts and lines under the current page number, from which PageText rebuilds a page as
 * rows of characters. StartPage must come before drawing, since it raises the number that the
 * records take. The reporting wrapper counts pages as they start and logs the count once the
 * wrapped device has ended the job.
 */
#include "platform/headless/headless_print.h"

#include <algorithm>

namespace zemo {

void HeadlessPrintDevice::DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign) {
    texts.push_back(
        Text{pages, h == HAlign::Right ? rect.right : rect.left, rect.top, h, std::string(text)});
}

void HeadlessPrintDevice::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour) {
    lines.push_back(Line{pages, x1, y1, x2, y2});
}

void HeadlessPrintDevice::TextAt(int32_t x, int32_t y, std::string_view text, HAlign align) {
    texts.push_back(Text{pages, x, y, align, std::string(text)});
}

int HeadlessPrintDevice::StartDoc(std::string_view name) {
    docName = std::string(name);
    return 1;
}

int HeadlessPrintDevice::StartPage() {
    ++pages;
    inPage_ = true;
    return 1;
}

int HeadlessPrintDevice::EndPage() {
    inPage_ = false;
    if (abort_)
        abort_();
    return 1;
}

int HeadlessPrintDevice::EndDoc() {
    ended = true;
    return 1;
}

std::vector<std::string> HeadlessPrintDevice::PageText(int page) const {
    std::vector<std::string> out;
    for (const Text& t : texts) {
        if (t.page != page || t.y < 0)
            continue;
        // Integer division picks the row: y = 40 gives row 2, and rows skipped on the way stay
        // empty.
        const size_t line = static_cast<size_t>(t.y / kHeight);
        if (out.size() <= line)
            out.resize(line + 1);
        // Five characters ending at x = 640 start at 640 - 40 = 600, which is column 75.
        const int32_t startX =
            t.align == HAlign::Right ? t.x - static_cast<int32_t>(t.text.size()) * kCharWidth : t.x;
        const size_t column = static_cast<size_t>(std::max(0, startX / kCharWidth));
        std::string& s = out[line];
        if (s.size() < column + t.text.size())
            s.resize(column + t.text.size(), ' ');
        // Where texts overlap, the one drawn later replaces the earlier characters.
        s.replace(column, t.text.size(), t.text);
    }
    return out;
}

int ReportingPrintDevice::EndDoc() {
    const int r = ForwardingPrintDevice::EndDoc();
    if (r > 0)
        events_.Line("printed: ", name_ + ": " + std::to_string(pages_) + " pages");
    return r;
}

}  // namespace zemo
