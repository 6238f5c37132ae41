/*
 * Draws a print job into in-memory pages of character cells and saves them as one file when the
 * job ends. Text and lines both go through Put, which changes only the newest page, so nothing
 * drawn before StartDoc and StartPage have succeeded leaves a mark. EndDoc joins the pages with
 * Text and writes the result.
 */
#include "platform/textfile/text_device.h"

#include <cerrno>
#include <filesystem>

#include "common/atomicfile.h"
#include "common/charset.h"
#include "platform/filedevices.h"

namespace zemo {

void TextPrintDevice::Put(int32_t column, int32_t line, char c) {
    if (pages_.empty() || column < 0 || column >= kColumns || line < 0 || line >= kLines)
        return;
    pages_.back()[static_cast<size_t>(line * kColumns + column)] = c;
}

void TextPrintDevice::TextAt(int32_t x, int32_t y, std::string_view text, HAlign align) {
    const auto n = static_cast<int32_t>(text.size());
    // Right-aligned "12.50" at x = 80 starts at 75 and fills cells 75 to 79.
    const int32_t first = align == HAlign::Right ? x - n : x;
    for (int32_t i = 0; i < n; ++i) Put(first + i, y, text[static_cast<size_t>(i)]);
}

void TextPrintDevice::DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign) {
    TextAt(h == HAlign::Right ? rect.right : rect.left, rect.top, text, h);
}

void TextPrintDevice::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour) {
    // Only a line along a text line has cells to show it.
    if (y1 != y2)
        return;
    for (int32_t x = std::min(x1, x2); x < std::max(x1, x2); ++x) Put(x, y1, '-');
}

int TextPrintDevice::StartDoc(std::string_view) {
    pages_.clear();
    started_ = false;
    // The file is only written at the end: a directory it cannot go to fails the job now.
    if (!PrintFileCanBeWritten(path_))
        return kSpErrorGeneral;
    started_ = true;
    return 1;
}

int TextPrintDevice::StartPage() {
    if (!started_)
        return kSpErrorGeneral;
    pages_.emplace_back(static_cast<size_t>(kColumns * kLines), ' ');
    return 1;
}

int TextPrintDevice::EndPage() {
    if (!started_)
        return kSpErrorGeneral;
    // The callback returns false to cancel; the pages stay until AbortDoc or the next StartDoc
    // clears them.
    if (abort_ && !abort_())
        return kSpErrorAppAbort;
    return 1;
}

std::string TextPrintDevice::Text() const {
    std::string out;
    for (size_t p = 0; p < pages_.size(); ++p) {
        if (p > 0)
            out += '\f';
        for (int32_t line = 0; line < kLines; ++line) {
            std::string_view cells(pages_[p].data() + line * kColumns, kColumns);
            // On a blank line find_last_not_of gives npos, and adding 1 wraps to 0, leaving an
            // empty line.
            cells = cells.substr(0, cells.find_last_not_of(' ') + 1);
            out += Cp1252ToUtf8(cells);
            out += '\n';
        }
    }
    return out;
}

int TextPrintDevice::EndDoc() {
    if (!started_)
        return kSpErrorGeneral;
    // Cleared before saving, so even after a failed save a new StartDoc is needed.
    started_ = false;
    const std::string text = Text();
    int error = 0;
    if (!SaveFileAtomically(
            path_, ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &error))
        return error == ENOSPC ? kSpErrorOutOfDisk : kSpErrorGeneral;
    return 1;
}

void TextPrintDevice::AbortDoc() {
    started_ = false;
    pages_.clear();
}

}  // namespace zemo
