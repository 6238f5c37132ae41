#pragma once
// A printer as the quotation is printed on it: a drawing surface in the printer's device units
// with the printer's default font selected (FontHandle 0), the printable page's size, text
// output at a point with left or right alignment, and the calls of a print job.
//
//     std::unique_ptr<PrintDevice> dc = ui.CreateDC("PDF", name, "FILE:", std::nullopt);
//     if (dc && dc->StartDoc("ZEMO Configuration") > 0) {
//         dc->StartPage();
//         dc->TextOut(x, y, "text");          // left-aligned: the text starts at x
//         dc->SetTextAlign(HAlign::Right);
//         dc->TextOut(x, y, "12.50");         // right-aligned: the text ends at x
//         dc->SetTextAlign(HAlign::Left);
//         dc->EndPage();
//         dc->EndDoc();
//     }
//
// Results of StartDoc and EndDoc: > 0 done; negative the platform's print error codes:
// -1 general failure, -2 and -3 cancelled, -4 no disk space, -5 no memory.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/surface.h"

namespace zemo {

inline constexpr int kSpErrorGeneral = -1;
inline constexpr int kSpErrorAppAbort = -2;
inline constexpr int kSpErrorUserAbort = -3;
inline constexpr int kSpErrorOutOfDisk = -4;
inline constexpr int kSpErrorOutOfMemory = -5;

// Where the printable area lies on the sheet, so that a page can be placed on the paper: the
// paper's size and the printable area's offset from its top left corner, in device units, and
// the device units per inch; 0 for a device of character cells, whose page is its whole form
// and has no margins to keep.
struct PaperPlacement {
    int32_t paperWidth = 0;
    int32_t paperHeight = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t unitsPerInch = 0;
};

class PrintDevice : public Surface {
  public:
    // The printable area in device units (a line at y = PageHeight() is off the page); device
    // coordinates start at its top left corner.
    virtual int32_t PageWidth() const = 0;
    virtual int32_t PageHeight() const = 0;
    // The sheet around the printable area; by default the area is the whole sheet, of cells.
    virtual PaperPlacement Placement() const { return {PageWidth(), PageHeight(), 0, 0, 0}; }

    // Text output at a point: y is the top of the line; x its left end, or with HAlign::Right
    // its right end. Transparent: nothing behind the text is filled.
    void SetTextAlign(HAlign align) { align_ = align; }
    HAlign TextAlign() const { return align_; }
    void TextOut(int32_t x, int32_t y, std::string_view text) { TextAt(x, y, text, align_); }

    // The job's abort procedure: called while the job is printed, it serves the program's
    // waiting messages; false stops the job.
    virtual void SetAbortProc(std::function<bool()> proc) = 0;
    [[nodiscard]] virtual int StartDoc(std::string_view docName) = 0;
    [[nodiscard]] virtual int StartPage() = 0;
    [[nodiscard]] virtual int EndPage() = 0;
    [[nodiscard]] virtual int EndDoc() = 0;
    // Ends the job without printing it.
    virtual void AbortDoc() = 0;

  protected:
    // What TextOut draws, also for DrawText: `text` in TextColor() with its left end (with
    // HAlign::Right its right end) at x.
    virtual void TextAt(int32_t x, int32_t y, std::string_view text, HAlign align) = 0;

  private:
    HAlign align_ = HAlign::Left;
};

// A device that hands every call to another one, which draws in this one's colours and
// alignment; a wrapper overrides what it adds to.
class ForwardingPrintDevice : public PrintDevice {
  public:
    explicit ForwardingPrintDevice(std::unique_ptr<PrintDevice> device) : d_(std::move(device)) {}

    void SelectFont(FontHandle font) override { d_->SelectFont(font); }
    TextMetrics GetTextMetrics() override { return d_->GetTextMetrics(); }
    int32_t TextWidth(std::string_view text) override { return d_->TextWidth(text); }
    void FillRect(const Rect& r, Colour c) override { d_->FillRect(r, c); }
    void DrawText(const Rect& r, std::string_view t, HAlign h, VAlign v) override {
        Device().DrawText(r, t, h, v);
    }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour c) override {
        d_->DrawLine(x1, y1, x2, y2, c);
    }
    int32_t PageWidth() const override { return d_->PageWidth(); }
    int32_t PageHeight() const override { return d_->PageHeight(); }
    PaperPlacement Placement() const override { return d_->Placement(); }
    void SetAbortProc(std::function<bool()> proc) override { d_->SetAbortProc(std::move(proc)); }
    int StartDoc(std::string_view docName) override { return d_->StartDoc(docName); }
    int StartPage() override { return d_->StartPage(); }
    int EndPage() override { return d_->EndPage(); }
    int EndDoc() override { return d_->EndDoc(); }
    void AbortDoc() override { d_->AbortDoc(); }

  protected:
    void TextAt(int32_t x, int32_t y, std::string_view text, HAlign align) override {
        PrintDevice& d = Device();
        d.SetTextAlign(align);
        d.TextOut(x, y, text);
    }

  private:
    // The device, drawing in this one's colours.
    PrintDevice& Device() {
        d_->SetTextColor(TextColor());
        d_->SetBkColor(BkColor());
        return *d_;
    }

    std::unique_ptr<PrintDevice> d_;
};

}  // namespace zemo
