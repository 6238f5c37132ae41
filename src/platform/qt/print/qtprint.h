#pragma once
// Printing on the desktop: the printers CUPS knows (through Qt PrintSupport) as the platform's
// printer list, then a "PDF file" device, and a print device over QPrinter for either. The
// desktop host's Ui answers Printers() and CreateDC() with these.
//
//     std::vector<PrinterEntry> list = QtPrinters();           // {"Office", "CUPS,Office:"}, ...
//     auto dc = CreateQtPrintDevice("CUPS", "Office", "Office:", askFile);
//     auto pdf = CreateQtPrintDevice("PDF", "PDF file", "FILE:", askFile);  // asks for the file
//
// A printer's "driver,port" value is "CUPS," and its queue name with a colon; the queue is
// found again by the printer's name. The text is drawn in Liberation Mono 10 points, the
// fixed-pitch face a printer's default font stands for, at the printer's resolution.

#include <QPainter>
#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print.h"
#include "platform/ui.h"

namespace zemo {

inline constexpr char kCupsDriver[] = "CUPS";
inline constexpr char kQtPdfDriver[] = "PDF";
inline constexpr char kQtPdfDeviceName[] = "PDF file";

// The printers CUPS knows, in the order it lists them, then the PDF file device.
std::vector<PrinterEntry> QtPrinters();

// The file dialog of the PDF file device: the chosen path (window character set), or nullopt.
using PdfFileAsk = std::function<std::optional<std::string>()>;
// What the file dialog of the PDF file device asks with.
FileDialogParams PdfFileDialog();

// The device for printer `device`: a CUPS queue of that name, or (driver "PDF") a PDF file whose
// name `askFile` gives; nullptr when the queue is unknown or the file dialog was cancelled.
std::unique_ptr<PrintDevice> CreateQtPrintDevice(std::string_view driver, std::string_view device,
                                                 std::string_view port, const PdfFileAsk& askFile);

class QtPrintDevice : public PrintDevice {
  public:
    // A device over `printer`; `pdfPath` (UTF-8) when it writes a PDF file, which is then
    // written under a temporary name and renamed over `pdfPath` when the document ends.
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer, std::string pdfPath = {});
    ~QtPrintDevice() override;

    void SelectFont(FontHandle) override {}
    TextMetrics GetTextMetrics() override { return metrics_; }
    int32_t TextWidth(std::string_view text) override;
    void FillRect(const Rect& rect, Colour colour) override;
    void DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign v) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) override;

    int32_t PageWidth() const override;
    int32_t PageHeight() const override;
    void SetAbortProc(std::function<bool()> proc) override { abort_ = std::move(proc); }
    int StartDoc(std::string_view docName) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    void AbortDoc() override;

    QPrinter& printer() { return *printer_; }

  protected:
    void TextAt(int32_t x, int32_t y, std::string_view text, HAlign align) override;

  private:
    std::unique_ptr<QPrinter> printer_;
    std::string pdfPath_;
    std::string tempPath_;
    QFont font_;
    QPainter painter_;
    TextMetrics metrics_;
    std::function<bool()> abort_;
    int pages_ = 0;
};

}  // namespace zemo
