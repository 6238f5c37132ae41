#pragma once
// A print device that writes the document as a text file of character cells, for quotations
// sent as text and for line printers: a page is 80 cells by 66 lines, the default font one
// cell wide and one line high with no leading. Each page is written as 66 lines of UTF-8 text
// with LF line ends and trailing blanks removed, a form feed at the start of every page but the
// first. A left-aligned text starts at its x, a right-aligned one ends just before its x; a
// later character replaces an earlier one in its cell; a straight line across a line (x1 to x2
// on line y) puts "-" in the cells x1 to x2 - 1. What falls outside the page is dropped. The
// file is written when the document ends, through a temporary file renamed over the old one.
//
//     TextPrintDevice txt("/tmp/quote.txt");
//     txt.StartDoc("ZEMO Configuration");   // -1 when the file's directory cannot be written
//     txt.StartPage(); txt.TextOut(3, 1, "text"); txt.EndPage();
//     txt.EndDoc();                         // > 0 written; -1 or -4 when it could not be

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/print.h"

namespace zemo {

class TextPrintDevice : public PrintDevice {
  public:
    static constexpr int32_t kColumns = 80;
    static constexpr int32_t kLines = 66;

    explicit TextPrintDevice(std::string path) : path_(std::move(path)) {}

    void SelectFont(FontHandle) override {}
    TextMetrics GetTextMetrics() override { return {1, 1, 0, 0, 1}; }
    int32_t TextWidth(std::string_view text) override { return static_cast<int32_t>(text.size()); }
    void FillRect(const Rect&, Colour) override {}
    void DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign v) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) override;

    int32_t PageWidth() const override { return kColumns; }
    int32_t PageHeight() const override { return kLines; }
    void SetAbortProc(std::function<bool()> proc) override { abort_ = std::move(proc); }
    int StartDoc(std::string_view docName) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    void AbortDoc() override;

    const std::string& path() const { return path_; }
    // The document as it is written (UTF-8), so far.
    std::string Text() const;

  protected:
    void TextAt(int32_t x, int32_t y, std::string_view text, HAlign align) override;

  private:
    void Put(int32_t column, int32_t line, char c);

    std::string path_;
    bool started_ = false;
    std::vector<std::string> pages_;  // kLines x kColumns cells each, window character set
    std::function<bool()> abort_;
};

}  // namespace zemo
