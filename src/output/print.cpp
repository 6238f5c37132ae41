#include "output/print.h"

#include <algorithm>
#include <memory>

#include "output/report.h"

namespace zemo {

namespace {

constexpr int kTitleHeading = 1;
constexpr int kFirstCustomerHeading = 31;
constexpr int kFirstClosingHeading = 13;
constexpr int kClosingLines = 9;
constexpr size_t kCustomerTextChars = kCustomerFieldBytes - 1;
constexpr size_t kDateChars = 11;
constexpr int kPageColumns = 80;
// A continuation page starts when the line counter reaches these many lines before the last.
constexpr int kLinesMargin = 6;
constexpr int kClosingMargin = 10;

std::string_view Terminated(const char* p, size_t n) {
    return {p, static_cast<size_t>(std::find(p, p + n, '\0') - p)};
}

// The first two parts of a "driver,port" value; false when either is missing.
bool SplitPrinterInfo(std::string_view info, std::string& driver, std::string& port) {
    const size_t comma = info.find(',');
    if (comma == std::string_view::npos)
        return false;
    driver = std::string(info.substr(0, comma));
    const std::string_view rest = info.substr(comma + 1);
    port = std::string(rest.substr(0, std::min(rest.find(','), rest.size())));
    return !driver.empty() && !port.empty();
}

}  // namespace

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
    std::unique_ptr<PrintDevice> dc = ui_.CreateDC(driver, szSelPtrName_, port);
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
    if (PrintConfiguration(*dc) == 0)
        dc->AbortDoc();
}

void QuotationPrint::Put(Job& job, int line, int column, std::string_view text) {
    if (!text.empty())
        job.dc.TextOut(column * job.cw, line * job.lh, text);
}

void QuotationPrint::PutRight(Job& job, int line, int column, std::string_view text) {
    if (text.empty())
        return;
    job.dc.SetTextAlign(HAlign::Right);
    job.dc.TextOut(column * job.cw, line * job.lh, text);
    job.dc.SetTextAlign(HAlign::Left);
}

int QuotationPrint::PrintConfiguration(PrintDevice& dc) {
    const TextMetrics tm = dc.GetTextMetrics();
    Job job{dc};
    job.lh = tm.height + tm.externalLeading;
    job.cw = tm.aveCharWidth;
    // A device without a measurable font has no line to print on.
    if (job.lh <= 0 || job.cw <= 0 || kPageColumns * job.cw > dc.PageWidth())
        return 0;
    job.lastLine = static_cast<int16_t>(dc.PageHeight() / job.lh - 1);
    dc.StartPage();
    job.y = 1;
    PrintHeading(job);
    PrintCustInfo(job);
    PrintSundries(job);
    PrintColumnHeads(job);
    for (int line = 0; line < cfg_.areas().curline; ++line) {
        if (job.y >= job.lastLine - kLinesMargin)
            NewPage(job);
        PrintLine(job, line);
    }
    if (job.y >= job.lastLine - kLinesMargin)
        NewPage(job);
    PrintTotal(job);
    if (job.y >= job.lastLine - kClosingMargin)
        NewPage(job);
    PrintDisclaimer(job);
    dc.EndPage();
    // A document that could not be delivered is not printed: say so rather than keep quiet.
    const int ended = dc.EndDoc();
    if (ended < 0)
        PrintError(ended);
    return 1;
}

void QuotationPrint::NewPage(Job& job) {
    job.dc.EndPage();
    job.dc.StartPage();
    job.y = 1;
    PrintHeading(job);
    PrintColumnHeads(job);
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
        if (field[0] == 0)
            continue;
        any = true;
        ++d;
        Put(job, d, 0, HeadingText(texts_, kFirstCustomerHeading + i, 15));
        Put(job, d, 20, Terminated(field, kCustomerTextChars));
    }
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
    job.y += 1;
    job.dc.DrawLine(0, job.y * job.lh, 79 * job.cw, job.y * job.lh, kBlack);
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
    PutRight(job, job.y, 79, list_.TotalText());
}

void QuotationPrint::PrintDisclaimer(Job& job) {
    job.y += 2;
    for (int k = 0; k < kClosingLines; ++k) {
        const std::string text = HeadingText(texts_, kFirstClosingHeading + k, 66);
        if (!text.empty() && text[0] != ' ')
            Put(job, job.y, 5, text);
        job.y += 1;
    }
}

}  // namespace zemo
