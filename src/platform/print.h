#pragma once
// A printer as the quotation is printed on it: a drawing surface in the printer's device units
// with the printer's default font selected (FontHandle 0), the printable page's size, text
// output at a point with left or right alignment, and the calls of a print job.
//
//     std::unique_ptr<PrintDevice> dc = ui.CreateDC("PDF", name, "FILE:");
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
#include <string_view>

#include "platform/surface.h"

namespace zemo {

inline constexpr int kSpErrorGeneral = -1;
inline constexpr int kSpErrorAppAbort = -2;
inline constexpr int kSpErrorUserAbort = -3;
inline constexpr int kSpErrorOutOfDisk = -4;
inline constexpr int kSpErrorOutOfMemory = -5;

class PrintDevice : public Surface {
  public:
    // The printable area in device units (a line at y = PageHeight() is off the page).
    virtual int32_t PageWidth() const = 0;
    virtual int32_t PageHeight() const = 0;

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

}  // namespace zemo
