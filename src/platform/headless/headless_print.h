#pragma once
// Printing in a run without windows. HeadlessPrintDevice is a printer with fixed metrics (a
// cell of 8 by 16 device units, a page of 80 by 66 cells) that records what is printed where,
// so tests can read the pages; ReportingPrintDevice wraps any device and prints the event
// "printed: DEVICE: N pages" when its job has ended.

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/events.h"
#include "platform/print.h"

namespace zemo {

class HeadlessPrintDevice : public PrintDevice {
  public:
    static constexpr int32_t kCharWidth = 8;
    static constexpr int32_t kHeight = 16;
    static constexpr int32_t kPageWidth = 80 * kCharWidth;
    static constexpr int32_t kPageHeight = 66 * kHeight;

    struct Text {
        int page = 0;  // from 1
        int32_t x = 0;
        int32_t y = 0;
        HAlign align = HAlign::Left;
        std::string text;
    };
    struct Line {
        int page = 0;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    // A page `width` by `height` device units (tests: a narrow or a short page).
    explicit HeadlessPrintDevice(int32_t width = kPageWidth, int32_t height = kPageHeight)
        : width_(width), height_(height) {}

    void SelectFont(FontHandle) override {}
    TextMetrics GetTextMetrics() override { return {kHeight, 13, 3, 0, kCharWidth}; }
    int32_t TextWidth(std::string_view text) override {
        return static_cast<int32_t>(text.size()) * kCharWidth;
    }
    void FillRect(const Rect&, Colour) override {}
    void DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour) override;

    int32_t PageWidth() const override { return width_; }
    int32_t PageHeight() const override { return height_; }
    void SetAbortProc(std::function<bool()> proc) override { abort_ = std::move(proc); }
    int StartDoc(std::string_view docName) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    void AbortDoc() override { aborted = true; }

    // The page's text lines as a fixed-pitch printer would show them: line k of page p holds
    // the texts drawn at y = k x 16, each at its column (right-aligned ones ending there).
    std::vector<std::string> PageText(int page) const;

    std::string docName;
    int pages = 0;
    bool ended = false;
    bool aborted = false;
    std::vector<Text> texts;
    std::vector<Line> lines;

  protected:
    void TextAt(int32_t x, int32_t y, std::string_view text, HAlign align) override;

  private:
    int32_t width_;
    int32_t height_;
    std::function<bool()> abort_;
    bool inPage_ = false;
};

class ReportingPrintDevice : public ForwardingPrintDevice {
  public:
    ReportingPrintDevice(std::unique_ptr<PrintDevice> device, std::string name, EventLog& events)
        : ForwardingPrintDevice(std::move(device)), name_(std::move(name)), events_(events) {}

    int StartPage() override {
        ++pages_;
        return ForwardingPrintDevice::StartPage();
    }
    // The event once the document is delivered (the name's text is the window character set's).
    int EndDoc() override;

  private:
    std::string name_;
    EventLog& events_;
    int pages_ = 0;
};

}  // namespace zemo
