#include "platform/pdf/pdf_device.h"

#include <cairo-pdf.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>

#include "common/atomicfile.h"
#include "common/charset.h"

namespace zemo {

namespace {

constexpr char kFontFace[] = "Liberation Mono";
constexpr double kPointsPerInch = 72.0;
// A4 in points, and the margin in device units.
constexpr double kPageWidthPt = 595.28;
constexpr double kPageHeightPt = 841.89;
constexpr int32_t kMargin = PdfPrintDevice::kDpi / 2;
constexpr double kLineWidth = 2.0;

void SetFont(cairo_t* cr) {
    cairo_select_font_face(cr, kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, PdfPrintDevice::kFontPoints * PdfPrintDevice::kDpi / kPointsPerInch);
}

int32_t Round(double v) {
    return static_cast<int32_t>(std::lround(v));
}

}  // namespace

PdfPrintDevice::PdfPrintDevice(std::string path) : path_(std::move(path)) {
    measureSurface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    measure_ = cairo_create(measureSurface_);
    SetFont(measure_);
    cairo_font_extents_t fe;
    cairo_font_extents(measure_, &fe);
    cairo_text_extents_t te;
    cairo_text_extents(measure_, "x", &te);
    metrics_.ascent = Round(fe.ascent);
    metrics_.descent = Round(fe.descent);
    metrics_.height = metrics_.ascent + metrics_.descent;
    metrics_.externalLeading = std::max(0, Round(fe.height) - metrics_.height);
    metrics_.aveCharWidth = Round(te.x_advance);
}

PdfPrintDevice::~PdfPrintDevice() {
    Close();
    cairo_destroy(measure_);
    cairo_surface_destroy(measureSurface_);
}

void PdfPrintDevice::Close() {
    if (cr_)
        cairo_destroy(cr_);
    if (surface_)
        cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
}

cairo_status_t PdfPrintDevice::Append(void* closure, const unsigned char* data,
                                      unsigned int length) {
    static_cast<PdfPrintDevice*>(closure)->bytes_.append(reinterpret_cast<const char*>(data),
                                                         length);
    return CAIRO_STATUS_SUCCESS;
}

int32_t PdfPrintDevice::PageWidth() const {
    return Round(kPageWidthPt * kDpi / kPointsPerInch) - 2 * kMargin;
}

int32_t PdfPrintDevice::PageHeight() const {
    return Round(kPageHeightPt * kDpi / kPointsPerInch) - 2 * kMargin;
}

int32_t PdfPrintDevice::TextWidth(std::string_view text) {
    const std::string utf8 = Cp1252ToUtf8(text);
    cairo_text_extents_t te;
    cairo_text_extents(measure_, utf8.c_str(), &te);
    return Round(te.x_advance);
}

int PdfPrintDevice::StartDoc(std::string_view docName) {
    Close();
    bytes_.clear();
    // The file is only written at the end: a directory it cannot go to fails the job now.
    std::filesystem::path dir = std::filesystem::path(path_).parent_path();
    if (dir.empty())
        dir = ".";
    std::error_code ec;
    if (path_.empty() || !std::filesystem::is_directory(dir, ec) ||
        ::access(dir.c_str(), W_OK) != 0 || std::filesystem::is_directory(path_, ec))
        return kSpErrorGeneral;
    surface_ = cairo_pdf_surface_create_for_stream(&PdfPrintDevice::Append, this, kPageWidthPt,
                                                   kPageHeightPt);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        Close();
        return kSpErrorOutOfMemory;
    }
    const std::string title = Cp1252ToUtf8(docName);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, kPointsPerInch / kDpi, kPointsPerInch / kDpi);
    cairo_translate(cr_, kMargin, kMargin);
    SetFont(cr_);
    cairo_set_line_width(cr_, kLineWidth);
    return 1;
}

int PdfPrintDevice::StartPage() {
    return cr_ ? 1 : kSpErrorGeneral;
}

int PdfPrintDevice::EndPage() {
    if (!cr_)
        return kSpErrorGeneral;
    cairo_show_page(cr_);
    if (abort_ && !abort_())
        return kSpErrorAppAbort;
    return 1;
}

int PdfPrintDevice::EndDoc() {
    if (!surface_)
        return kSpErrorGeneral;
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    Close();
    if (status == CAIRO_STATUS_NO_MEMORY)
        return kSpErrorOutOfMemory;
    if (status != CAIRO_STATUS_SUCCESS)
        return kSpErrorGeneral;
    errno = 0;
    if (!SaveFileAtomically(
            path_, ByteSpan(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size())))
        return errno == ENOSPC ? kSpErrorOutOfDisk : kSpErrorGeneral;
    return 1;
}

void PdfPrintDevice::AbortDoc() {
    Close();
    bytes_.clear();
}

void PdfPrintDevice::SetColour(Colour colour) {
    cairo_set_source_rgb(cr_, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

void PdfPrintDevice::TextAt(int32_t x, int32_t y, std::string_view text, HAlign align) {
    if (!cr_ || text.empty())
        return;
    const std::string utf8 = Cp1252ToUtf8(text);
    double left = x;
    if (align == HAlign::Right) {
        cairo_text_extents_t te;
        cairo_text_extents(cr_, utf8.c_str(), &te);
        left = x - te.x_advance;
    }
    SetColour(TextColor());
    cairo_move_to(cr_, left, y + metrics_.ascent);
    cairo_show_text(cr_, utf8.c_str());
}

void PdfPrintDevice::FillRect(const Rect& rect, Colour colour) {
    if (!cr_)
        return;
    SetColour(colour);
    cairo_rectangle(cr_, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_fill(cr_);
}

void PdfPrintDevice::DrawText(const Rect& rect, std::string_view text, HAlign h, VAlign) {
    if (!cr_)
        return;
    cairo_save(cr_);
    cairo_rectangle(cr_, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_clip(cr_);
    TextAt(h == HAlign::Right ? rect.right : rect.left, rect.top, text, h);
    cairo_restore(cr_);
}

void PdfPrintDevice::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
    if (!cr_)
        return;
    SetColour(colour);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
}

}  // namespace zemo
