/*
 * Turns the working configuration into a printed document: the printer value is split, a device
 * created and its document started, then the page is measured and laid out. The same layout code
 * runs once to count pages and once to draw, and both runs share their page breaks because only
 * device output depends on the counting flag. Job carries the state between the steps: each block
 * starts from the line counter y, which holds the last line used, and moves it on. Blocks must
 * therefore run in page order, and any change to y has to happen in both runs.
 */
#include "output/print.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "output/report.h"

namespace zemo {

namespace {

constexpr int kTitleHeading = 1;
constexpr int kFirstCustomerHeading = 31;
constexpr int kFirstClosingHeading = 13;
constexpr int kClosingLines = 9;
// Leaves out a field's last byte, so a field filled without a terminator cannot run into the next
// one.
constexpr size_t kCustomerTextChars = kCustomerFieldBytes - 1;
constexpr size_t kDateChars = 11;
constexpr int kPageColumns = 80;
// A continuation page starts when the line counter reaches these many lines before the last.
constexpr int kLinesMargin = 6;
constexpr int kClosingMargin = 10;
// The least room between the text and the paper's top and bottom edges, in millimetres.
constexpr double kEdgeMarginMm = 12.0;
constexpr double kMmPerInch = 25.4;
constexpr int kFooterRight = 79;

// Stops at the first NUL, or takes all n characters when there is none.
std::string_view Terminated(const char* p, size_t n) {
    return {p, static_cast<size_t>(std::find(p, p + n, '\0') - p)};
}

// The first two parts of a "driver,port" value; false when either is missing.
bool SplitPrinterInfo(std::string_view info, std::string& driver, std::string& port) {
    // "a,b,c" gives driver "a" and port "b", and the rest is ignored. "a," fails because its port
    // is empty.
    const size_t comma = info.find(',');
    if (comma == std::string_view::npos)
        return false;
    driver = std::string(info.substr(0, comma));
    const std::string_view rest = info.substr(comma + 1);
    port = std::string(rest.substr(0, std::min(rest.find(','), rest.size())));
    return !driver.empty() && !port.empty();
}

}  // namespace

// Both abort codes share one text, and a code not listed here gets the general error.
ProgramText PrintErrorText(int code) {
    switch (code) {
        case kSpErrorGeneral:
            return ProgramText::PrintFailed;
        case kSpErrorAppAbort:
        case kSpErrorUserAbort:
            return ProgramText::PrintCancelled;
        case kSpErrorOutOfDisk:
            return ProgramText::PrintNoDisk;
        case kSpErrorOutOfMemory:
            return ProgramText::PrintNoMemory;
        default:
            return ProgramText::PrintGeneralError;
    }
}

void QuotationPrint::PrintError(int code) {
    ui_.MessageBox("", texts_.Program(PrintErrorText(code)), BoxButtons::Ok, BoxIcon::Exclamation);
}

void QuotationPrint::ZEMOPrint() {
    std::string driver;
    std::string port;
    if (!SplitPrinterInfo(szSelPtrInfo_, driver, port)) {
        ui_.MessageBox(texts_.Program(ProgramText::PrintErrorCaption),
                       texts_.Program(ProgramText::PrinterInitFailed), BoxButtons::Ok,
                       BoxIcon::None);
        return;
    }
    std::unique_ptr<PrintDevice> dc = ui_.CreateDC(
        driver, szSelPtrName_, port, paper_.empty() ? std::nullopt : FindPaper(paper_));
    if (!dc)
        return;
    // PRINTERABORTPROC: the windows keep being served while the job prints; it never stops it.
    dc->SetAbortProc([this] {
        ui_.ServeMessages();
        return true;
    });
    const int started = dc->StartDoc(kPrintDocName);
    if (started < 0) {
        PrintError(started);
        return;
    }
    // A result of 0 means no page was started, so the open document is dropped here. After 1 it
    // has already been ended and must not be aborted too.
    if (PrintConfiguration(*dc) == 0)
        dc->AbortDoc();
}

void QuotationPrint::Put(Job& job, int line, int column, std::string_view text) {
    if (!text.empty() && !job.counting)
        job.dc.TextOut(job.left + column * job.cw, job.top + line * job.lh, text);
}

void QuotationPrint::PutRight(Job& job, int line, int column, std::string_view text) {
    if (text.empty() || job.counting)
        return;
    // The column is where the text ends. Left alignment is restored afterwards because Put relies
    // on it.
    job.dc.SetTextAlign(HAlign::Right);
    job.dc.TextOut(job.left + column * job.cw, job.top + line * job.lh, text);
    job.dc.SetTextAlign(HAlign::Left);
}

bool QuotationPrint::Measure(Job& job) const {
    const TextMetrics tm = job.dc.GetTextMetrics();
    job.lh = tm.height + tm.externalLeading;
    job.cw = tm.aveCharWidth;
    const int32_t width = job.dc.PageWidth();
    const int32_t height = job.dc.PageHeight();
    const int32_t block = kPageColumns * job.cw;
    // A device without a measurable font has no line to print on.
    if (job.lh <= 0 || job.cw <= 0 || block > width)
        return false;
    // The width check above also keeps the clamp's upper bound from going below zero. For paper
    // 2550 wide, a block of 1600 and an unprintable left strip of 75, left is 475 - 75 = 400.
    const PaperPlacement paper = job.dc.Placement();
    // Centred across the sheet, as far as the printable area allows.
    job.left = std::clamp((paper.paperWidth - block) / 2 - paper.left, 0, width - block);
    const auto edge =
        static_cast<int32_t>(std::ceil(kEdgeMarginMm * paper.unitsPerInch / kMmPerInch));
    // The unprintable strips count towards the margins. At 300 units per inch the edge is 142, so
    // with paper 3300 high, a top strip of 75 and a page height of 3150, the bottom gap is 75, top
    // is 67 and room is 3016.
    const int32_t bottomGap = std::max(0, paper.paperHeight - paper.top - height);
    job.top = std::max(0, edge - paper.top);
    const int32_t room = height - job.top - std::max(0, edge - bottomGap);
    job.lastLine = static_cast<int16_t>(std::max(0, room) / job.lh - 1);
    return true;
}

int QuotationPrint::PrintConfiguration(PrintDevice& dc) {
    Job count{dc};
    if (!Measure(count))
        return 0;
    count.counting = true;
    Layout(count);
    // The copy keeps the measurements. Only the page number needs resetting, since StartPage sets
    // y again.
    Job job = count;
    job.counting = false;
    job.pages = count.page;
    job.page = 0;
    Layout(job);
    // A document that could not be delivered is not printed: say so rather than keep quiet.
    const int ended = dc.EndDoc();
    if (ended < 0)
        PrintError(ended);
    return 1;
}

void QuotationPrint::Layout(Job& job) {
    StartPage(job);
    PrintHeading(job);
    PrintCustInfo(job);
    PrintSundries(job);
    PrintColumnHeads(job);
    for (int line = 0; line < cfg_.areas().curline; ++line) {
        if (job.y >= job.lastLine - kLinesMargin)
            NewPage(job);
        PrintLine(job, line);
    }
    // Runs even without configuration lines, and keeps the total, two lines further down, clear of
    // the footer.
    if (job.y >= job.lastLine - kLinesMargin)
        NewPage(job);
    PrintTotal(job);
    if (job.y >= job.lastLine - kClosingMargin)
        NewPage(job);
    PrintDisclaimer(job);
    EndPage(job);
}

void QuotationPrint::StartPage(Job& job) {
    ++job.page;
    job.y = 1;
    // A page the device cannot take fails the document, which EndDoc's result reports.
    if (!job.counting)
        static_cast<void>(job.dc.StartPage());
}

void QuotationPrint::EndPage(Job& job) {
    // Skipping the footer while counting is harmless, as it sits at lastLine and never moves y.
    if (job.counting)
        return;
    PrintFooter(job);
    static_cast<void>(job.dc.EndPage());  // as StartPage: EndDoc reports a failed page
}

void QuotationPrint::NewPage(Job& job) {
    EndPage(job);
    StartPage(job);
    PrintHeading(job);
    PrintColumnHeads(job);
}

void QuotationPrint::PrintFooter(Job& job) {
    const std::string number = FillIn(texts_.Program(ProgramText::PageFooter),
                                      {std::to_string(job.page), std::to_string(job.pages)});
    PutRight(job, job.lastLine, kFooterRight, number);
    const char* configId = reinterpret_cast<const char*>(cfg_.areas().ptrCus());
    std::string_view id = Terminated(configId, kCustomerTextChars);
    // For an id of blanks only, npos + 1 wraps to 0, which leaves an empty text that Put ignores.
    id = id.substr(0, id.find_last_not_of(' ') + 1);
    Put(job, job.lastLine, 0, id);
}

void QuotationPrint::PrintHeading(Job& job) {
    Put(job, job.y, 27, HeadingText(texts_, kTitleHeading, 25));
}

void QuotationPrint::PrintCustInfo(Job& job) {
    const char* cus = reinterpret_cast<const char*>(cfg_.areas().ptrCus());
    int d = job.y + 1;
    bool any = false;
    for (int i = 0; i < kCustomerFields; ++i) {
        const char* field = cus + i * kCustomerFieldBytes;
        // Only an empty field gives up its line; one holding blanks still takes a line with its
        // heading.
        if (field[0] == 0)
            continue;
        any = true;
        ++d;
        Put(job, d, 0, HeadingText(texts_, kFirstCustomerHeading + i, 15));
        Put(job, d, 20, Terminated(field, kCustomerTextChars));
    }
    // The first field printed goes on y + 2, so two fields move y from 1 to 4. Without any, y
    // stays and no gap is left.
    if (any)
        job.y = static_cast<int16_t>(d);
}

void QuotationPrint::PrintSundries(Job& job) {
    job.y += 2;
    Put(job, job.y, 0, HeadingText(texts_, 2, 18));
    Put(job, job.y, 23, pricing_.type());
    job.y += 1;
    Put(job, job.y, 0, HeadingText(texts_, 3, 18));
    Put(job, job.y, 23, Terminated(cfg_.dSlots.data(), cfg_.dSlots.size()));
    Put(job, job.y, 46, HeadingText(texts_, 5, 16));
    // Takes exactly 11 characters without looking for a terminator, so today must hold at least
    // that many.
    Put(job, job.y, 67, std::string_view(startup_.today.data(), kDateChars));
    job.y += 1;
    Put(job, job.y, 0, HeadingText(texts_, 4, 20));
    Put(job, job.y, 23, pricing_.dDate().substr(0, kDateChars));
    Put(job, job.y, 46, HeadingText(texts_, 6, 16));
    Put(job, job.y, 67, kProgramVersion);
}

void QuotationPrint::PrintColumnHeads(Job& job) {
    job.y += 2;
    Put(job, job.y, 2, HeadingText(texts_, 7, 7));
    Put(job, job.y, 23, HeadingText(texts_, 8, 30));
    Put(job, job.y, 48, HeadingText(texts_, 9, 11));
    Put(job, job.y, 60, HeadingText(texts_, 10, 7));
    Put(job, job.y, 68, HeadingText(texts_, 11, 15));
    // The rule runs along the top of this line, which holds no text. PrintLine steps down before
    // it draws, so the first row lands below the rule.
    job.y += 1;
    if (!job.counting)
        job.dc.DrawLine(job.left, job.top + job.y * job.lh, job.left + 79 * job.cw,
                        job.top + job.y * job.lh, kBlack);
}

void QuotationPrint::PrintLine(Job& job, int line) {
    job.y += 1;
    Put(job, job.y, 0, cfg_.ColPartNum(line));
    Put(job, job.y, 15, cfg_.ColDescr(line));
    PutRight(job, job.y, 57, list_.Cell(line, 2).text);
    Put(job, job.y, 60, list_.Cell(line, 3).text);
    PutRight(job, job.y, 79, list_.Cell(line, 4).text);
}

void QuotationPrint::PrintTotal(Job& job) {
    job.y += 2;
    Put(job, job.y, 48, HeadingText(texts_, kTotalHeading, 15));
    // Ends at column 79, the same right edge as the last column of PrintLine, so the total lines
    // up under it.
    PutRight(job, job.y, 79, list_.TotalText());
}

void QuotationPrint::PrintDisclaimer(Job& job) {
    job.y += 2;
    for (int k = 0; k < kClosingLines; ++k) {
        const std::string text = HeadingText(texts_, kFirstClosingHeading + k, 66);
        // A text that is empty or begins with a blank is not drawn but still uses its line, so the
        // block's height stays what kClosingMargin allows for.
        if (!text.empty() && text[0] != ' ')
            Put(job, job.y, 5, text);
        job.y += 1;
    }
}

}  // namespace zemo
