#include "platform/qt/print/qtprint.h"

#include <QFontMetrics>
#include <QPrinterInfo>
#include <cstdio>
#include <filesystem>

#include "common/charset.h"
#include "platform/qt/qtcolour.h"

namespace zemo {

namespace {

constexpr char kFontFace[] = "Liberation Mono";
constexpr int kFontPoints = 10;

// Window character set bytes as Unicode, and back (nullopt for a character the code page lacks).
QString ToQt(std::string_view text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}
std::optional<std::string> FromQt(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

}  // namespace

std::vector<PrinterEntry> QtPrinters() {
    std::vector<PrinterEntry> list;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        // A queue whose name the window character set cannot hold cannot be chosen by name.
        const std::optional<std::string> name = FromQt(info.printerName());
        if (!name)
            continue;
        list.push_back({*name, std::string(kCupsDriver) + "," + *name + ":"});
    }
    list.push_back({kQtPdfDeviceName, std::string(kQtPdfDriver) + ",FILE:"});
    return list;
}

FileDialogParams PdfFileDialog() {
    FileDialogParams p;
    p.title = "Print to File";
    p.filterName = "PDF files (*.pdf)";
    p.filterPattern = "*.pdf";
    p.defaultExtension = "pdf";
    p.pathMustExist = true;
    return p;
}

std::unique_ptr<PrintDevice> CreateQtPrintDevice(std::string_view driver, std::string_view device,
                                                 std::string_view, const PdfFileAsk& askFile) {
    if (driver == kQtPdfDriver) {
        const std::optional<std::string> path = askFile ? askFile() : std::nullopt;
        if (!path || path->empty())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        return std::make_unique<QtPrintDevice>(std::move(printer), Cp1252ToUtf8(*path));
    }
    if (driver != kCupsDriver)
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQt(device));
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::NativeFormat);
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer, std::string pdfPath)
    : printer_(std::move(printer)), pdfPath_(std::move(pdfPath)), font_(kFontFace, kFontPoints) {
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    const QFontMetrics fm(font_, printer_.get());
    metrics_.ascent = fm.ascent();
    metrics_.descent = fm.descent();
    metrics_.height = fm.height();
    metrics_.externalLeading = std::max(0, fm.leading());
    metrics_.aveCharWidth = fm.averageCharWidth();
}

QtPrintDevice::~QtPrintDevice() {
    if (painter_.isActive())
        AbortDoc();
}

int32_t QtPrintDevice::PageWidth() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}

int32_t QtPrintDevice::PageHeight() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
}

int32_t QtPrintDevice::TextWidth(std::string_view text) {
    return QFontMetrics(font_, printer_.get()).horizontalAdvance(ToQt(text));
}

int QtPrintDevice::StartDoc(std::string_view docName) {
    printer_->setDocName(ToQt(docName));
    if (!pdfPath_.empty()) {
        // The PDF goes to a file beside its target and replaces it only once it is complete.
        const std::filesystem::path target(pdfPath_);
        std::filesystem::path dir = target.parent_path();
        if (dir.empty())
            dir = ".";
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec) || std::filesystem::is_directory(target, ec))
            return kSpErrorGeneral;
        tempPath_ = (dir / ("." + target.filename().string() + ".printing")).string();
        printer_->setOutputFileName(QString::fromStdString(tempPath_));
    }
    if (!painter_.begin(printer_.get()))
        return kSpErrorGeneral;
    painter_.setFont(font_);
    pages_ = 0;
    return 1;
}

int QtPrintDevice::StartPage() {
    if (!painter_.isActive())
        return kSpErrorGeneral;
    // The first page comes with the document.
    if (pages_++ > 0 && !printer_->newPage())
        return kSpErrorGeneral;
    return 1;
}

int QtPrintDevice::EndPage() {
    if (abort_ && !abort_())
        return kSpErrorAppAbort;
    return 1;
}

int QtPrintDevice::EndDoc() {
    if (!painter_.isActive())
        return kSpErrorGeneral;
    const bool ended = painter_.end();
    if (pdfPath_.empty())
        return ended ? 1 : kSpErrorGeneral;
    std::error_code ec;
    if (!ended || !std::filesystem::exists(tempPath_, ec)) {
        std::filesystem::remove(tempPath_, ec);
        return kSpErrorGeneral;
    }
    std::filesystem::rename(tempPath_, pdfPath_, ec);
    if (ec) {
        std::filesystem::remove(tempPath_, ec);
        return kSpErrorGeneral;
    }
    return 1;
}

void QtPrintDevice::AbortDoc() {
    printer_->abort();
    if (painter_.isActive())
        painter_.end();
    if (!tempPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(tempPath_, ec);
    }
}

void QtPrintDevice::TextAt(int32_t x, int32_t y, std::string_view text, HAlign align) {
    if (!painter_.isActive() || text.empty())
        return;
    const QString s = ToQt(text);
    int left = x;
    if (align == HAlign::Right)
        left = x - QFontMetrics(font_, printer_.get()).horizontalAdvance(s);
    painter_.setPen(ToQColor(TextColor()));
    painter_.drawText(QPoint(left, y + metrics_.ascent), s);
}

void QtPrintDevice::FillRect(const Rect& rect, Colour colour) {
    if (painter_.isActive())
        painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                          ToQColor(colour));
}

void QtPrintDevice::DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign) {
    if (!painter_.isActive())
        return;
    painter_.save();
    painter_.setClipRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
    TextAt(h == HAlign::Right ? rect.right : rect.left, rect.top, text, h);
    painter_.restore();
}

void QtPrintDevice::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
    if (!painter_.isActive())
        return;
    painter_.setPen(QPen(ToQColor(colour), std::max(1, printer_->resolution() / 150)));
    painter_.drawLine(x1, y1, x2, y2);
}

}  // namespace zemo
