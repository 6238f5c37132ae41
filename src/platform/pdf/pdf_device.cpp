/*
 * Draws a document through cairo into a PDF held in memory and saves it as a file when the job
 * ends. StartDoc opens the surface and the drawing context, EndPage closes each page, and EndDoc
 * finishes the PDF, edits its bytes and writes them; AbortDoc drops them. A null cr_ means that no
 * job is open, and the drawing calls then do nothing. Measuring has a context of its own that
 * lives as long as the device, so metrics and widths need no job.
 */
#include "platform/pdf/pdf_device.h"

#include <cairo-pdf.h>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "common/atomicfile.h"
#include "common/charset.h"
#include "platform/filedevices.h"

namespace zemo {

namespace {

constexpr char kFontFace[] = "Liberation Mono";
constexpr double kPointsPerInch = 72.0;
constexpr double kLineWidth = 2.0;
// The page group cairo gives every page. The drawing is opaque, so the page needs none, and a
// queue whose filters turn PDF into PostScript renders a page with one as an image.
constexpr std::string_view kPageGroup =
    "/Group <<\n      /Type /Group\n      /S /Transparency\n      /I true\n"
    "      /CS /DeviceRGB\n   >>";

// Blanks out every page group of `pdf`: the same number of bytes, so the offsets of the cross
// reference table stay right.
void RemovePageGroups(std::string& pdf) {
    // Only this exact run of bytes is found; a PDF that spells the group differently passes
    // through unchanged.
    for (size_t at = pdf.find(kPageGroup); at != std::string::npos;
         at = pdf.find(kPageGroup, at + kPageGroup.size()))
        pdf.replace(at, kPageGroup.size(), kPageGroup.size(), ' ');
}

void SetFont(cairo_t* cr) {
    cairo_select_font_face(cr, kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // 10 points make 10 * 300 / 72 = 41.67 device units. Both contexts are set up here, so
    // measuring and drawing use the same face and size.
    cairo_set_font_size(cr, PdfPrintDevice::kFontPoints * PdfPrintDevice::kDpi / kPointsPerInch);
}

int32_t Round(double v) {
    return static_cast<int32_t>(std::lround(v));
}

int32_t Units(double points) {
    // A letter sheet 612 points wide gives 2550 units.
    return Round(points * PdfPrintDevice::kDpi / kPointsPerInch);
}

}  // namespace

PdfPrintDevice::PdfPrintDevice(std::string path, PaperSize paper)
    : path_(std::move(path)), paper_(std::move(paper)) {
    measureSurface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    measure_ = cairo_create(measureSurface_);
    SetFont(measure_);
    cairo_font_extents_t fe;
    cairo_font_extents(measure_, &fe);
    cairo_text_extents_t te;
    cairo_text_extents(measure_, "x", &te);
    metrics_.ascent = Round(fe.ascent);
    metrics_.descent = Round(fe.descent);
    // The sum of the rounded parts, so that ascent and descent add up to the height exactly. With
    // 35 and 13 it is 48; a font height of 47 then gives a leading of 0, not -1.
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
    // Destroying an unfinished surface makes cairo finish it, which can still call Append. So
    // bytes_ must be alive here, and whoever wants it empty clears it after Close. The null
    // pointers below make a second call harmless.
    if (cr_)
        cairo_destroy(cr_);
    if (surface_)
        cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
}

cairo_status_t PdfPrintDevice::Append(void* closure, const unsigned char* data,
                                      unsigned int length) {
    // The closure is the device pointer given in StartDoc, so the device must stay where it is
    // while a surface is open.
    static_cast<PdfPrintDevice*>(closure)->bytes_.append(reinterpret_cast<const char*>(data),
                                                         length);
    return CAIRO_STATUS_SUCCESS;
}

int32_t PdfPrintDevice::PageWidth() const {
    return Units(paper_.widthPt - paper_.leftPt - paper_.rightPt);
}

int32_t PdfPrintDevice::PageHeight() const {
    return Units(paper_.heightPt - paper_.topPt - paper_.bottomPt);
}

PaperPlacement PdfPrintDevice::Placement() const {
    return {Units(paper_.widthPt), Units(paper_.heightPt), Units(paper_.leftPt),
            Units(paper_.topPt), kDpi};
}

int32_t PdfPrintDevice::TextWidth(std::string_view text) {
    const std::string utf8 = Cp1252ToUtf8(text);
    cairo_text_extents_t te;
    cairo_text_extents(measure_, utf8.c_str(), &te);
    return Round(te.x_advance);
}

int PdfPrintDevice::StartDoc(std::string_view docName) {
    // An earlier job still open is dropped first; its last bytes would otherwise land in the new
    // document.
    Close();
    bytes_.clear();
    // The file is only written at the end: a directory it cannot go to fails the job now.
    if (!PrintFileCanBeWritten(path_))
        return kSpErrorGeneral;
    surface_ = cairo_pdf_surface_create_for_stream(&PdfPrintDevice::Append, this, paper_.widthPt,
                                                   paper_.heightPt);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // cairo returns a surface object even on failure; it is released, and the null pointer
        // makes EndDoc refuse.
        Close();
        return kSpErrorOutOfMemory;
    }
    const std::string title = Cp1252ToUtf8(docName);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cr_ = cairo_create(surface_);
    // From here on coordinates are device units: 2550 * 0.24 = 612 points. The shift below comes
    // after the scaling because it is given in those units too.
    cairo_scale(cr_, kPointsPerInch / kDpi, kPointsPerInch / kDpi);
    // Device coordinates start at the printable area's corner.
    cairo_translate(cr_, Units(paper_.leftPt), Units(paper_.topPt));
    SetFont(cr_);
    cairo_set_line_width(cr_, kLineWidth);
    return 1;
}

int PdfPrintDevice::StartPage() {
    // There is nothing to begin: cairo has a page ready after StartDoc and after each
    // cairo_show_page.
    return cr_ ? 1 : kSpErrorGeneral;
}

int PdfPrintDevice::EndPage() {
    if (!cr_)
        return kSpErrorGeneral;
    cairo_show_page(cr_);
    // The callback returns false to stop the job. The page is already out and the job stays open
    // until AbortDoc, EndDoc, a new StartDoc or the destructor closes it.
    if (abort_ && !abort_())
        return kSpErrorAppAbort;
    return 1;
}

int PdfPrintDevice::EndDoc() {
    if (!surface_)
        return kSpErrorGeneral;
    // Finishing sends the rest of the PDF to Append, so bytes_ is complete only after this. The
    // status has to be read before Close lets go of the surface.
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    Close();
    if (status == CAIRO_STATUS_NO_MEMORY)
        return kSpErrorOutOfMemory;
    if (status != CAIRO_STATUS_SUCCESS)
        return kSpErrorGeneral;
    RemovePageGroups(bytes_);
    int error = 0;
    if (!SaveFileAtomically(
            path_, ByteSpan(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()),
            &error))
        return error == ENOSPC ? kSpErrorOutOfDisk : kSpErrorGeneral;
    return 1;
}

void PdfPrintDevice::AbortDoc() {
    Close();
    bytes_.clear();
}

void PdfPrintDevice::SetColour(Colour colour) {
    // Red is in the lowest byte, then green, then blue: 0x0000FF is full red.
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
        // x is the right edge here: at 2400, a text 250 wide starts at 2150.
        left = x - te.x_advance;
    }
    SetColour(TextColor());
    // y is the top of the text, but cairo places text by its baseline, one ascent lower.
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
    // Without the save and restore the clip would stay and cut off whatever is drawn later. The
    // vertical alignment is not used: text starts at the top of the rectangle.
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
    // The stroke is centred on the line: 2 units wide, a horizontal one at y 50 covers 49 to 51.
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
}

}  // namespace zemo
