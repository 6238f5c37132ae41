#include "platform/printmodule/printbackend.h"

#include "platform/cups/cups_queue.h"
#include "platform/cups/queue_job.h"
#include "platform/pdf/pdf_device.h"

namespace zemo {

namespace {
std::unique_ptr<PrintDevice> MakePdf(const std::string& utf8Path, const PaperSize& paper) {
    return std::make_unique<PdfPrintDevice>(utf8Path, paper);
}
}  // namespace

const PrintBackend& LinkedPrintBackend() {
    static constexpr PrintBackend kLinked{CupsQueues, MakePdf, CreateQueueJob};
    return kLinked;
}

PrintBackendSource DefaultPrintBackend() {
    return [] { return &LinkedPrintBackend(); };
}

}  // namespace zemo
