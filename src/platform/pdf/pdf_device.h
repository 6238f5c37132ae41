#pragma once
// A print device that writes the document as a PDF file (cairo's PDF surface, the text in
// Liberation Mono as fontconfig finds it and embedded, standing in for a printer's fixed-pitch
// default font). Device units are 1/300 inch; the sheet of the paper given (the machine's,
// platform/paper.h, by default) less the edges it names as unprintable (a print queue's) is the
// printable area, so whoever draws keeps the margins. The
// pages hold opaque drawing only and are written without a transparency group, which would make
// a print queue's PostScript step turn every page into an image. The file is written when the
// document ends, through a temporary file renamed over the old one, so an aborted or failed job
// leaves any earlier file as it was.
//
//     PdfPrintDevice pdf("/tmp/quote.pdf", *FindPaper("letter"));
//     pdf.StartDoc("ZEMO Configuration");   // -1 when the file's directory cannot be written
//     pdf.StartPage(); pdf.TextOut(0, 50, "text"); pdf.EndPage();
//     pdf.EndDoc();                         // > 0 written; -1, -4 or -5 when it could not be

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/paper.h"
#include "platform/print.h"

namespace zemo {

class PdfPrintDevice : public PrintDevice {
  public:
    static constexpr int32_t kDpi = 300;
    static constexpr double kFontPoints = 10.0;

    explicit PdfPrintDevice(std::string path, PaperSize paper = SystemPaper());
    ~PdfPrintDevice() override;
    PdfPrintDevice(const PdfPrintDevice&) = delete;
    PdfPrintDevice& operator=(const PdfPrintDevice&) = delete;

    void SelectFont(FontHandle) override {}
    TextMetrics GetTextMetrics() override { return metrics_; }
    int32_t TextWidth(std::string_view text) override;
    void FillRect(const Rect& rect, Colour colour) override;
    void DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign v) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) override;

    int32_t PageWidth() const override;
    int32_t PageHeight() const override;
    PaperPlacement Placement() const override;
    void SetAbortProc(std::function<bool()> proc) override { abort_ = std::move(proc); }
    int StartDoc(std::string_view docName) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    void AbortDoc() override;

    const std::string& path() const { return path_; }
    const PaperSize& paper() const { return paper_; }

  protected:
    void TextAt(int32_t x, int32_t y, std::string_view text, HAlign align) override;

  private:
    static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length);
    void SetColour(Colour colour);
    void Close();

    std::string path_;
    PaperSize paper_;
    std::string bytes_;  // the PDF as cairo writes it
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    cairo_surface_t* measureSurface_ = nullptr;  // for the metrics before and outside a job
    cairo_t* measure_ = nullptr;
    TextMetrics metrics_;
    std::function<bool()> abort_;
};

}  // namespace zemo
