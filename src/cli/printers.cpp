#include "cli/printers.h"

#include "common/charset.h"
#include "platform/cups/cups_queue.h"
#include "platform/cups/queue_job.h"
#include "platform/pdf/pdf_device.h"
#include "platform/textfile/text_device.h"

namespace zemo {

void InstallPrintDevices(HeadlessUi& ui, const std::optional<PaperSize>& paper) {
    ui.SetQueues(CupsQueues);
    // Paths and queue names are window character set text inside the program.
    ui.SetDeviceFactory("PDF", [paper](const std::string& path) -> std::unique_ptr<PrintDevice> {
        return std::make_unique<PdfPrintDevice>(Cp1252ToUtf8(path), paper ? *paper : SystemPaper());
    });
    ui.SetDeviceFactory("TXT", [](const std::string& path) -> std::unique_ptr<PrintDevice> {
        return std::make_unique<TextPrintDevice>(Cp1252ToUtf8(path));
    });
    ui.SetDeviceFactory(kCupsDriver,
                        [paper](const std::string& queue) { return CreateQueueJob(queue, paper); });
}

}  // namespace zemo
