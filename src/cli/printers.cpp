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
    // The paper chosen in the printer dialog comes first, then --paper.
    using Paper = std::optional<PaperSize>;
    ui.SetDeviceFactory(
        "PDF",
        [paper](const std::string& path, const Paper& chosen) -> std::unique_ptr<PrintDevice> {
            const Paper sheet = chosen ? chosen : paper;
            return std::make_unique<PdfPrintDevice>(Cp1252ToUtf8(path),
                                                    sheet ? *sheet : SystemPaper());
        });
    ui.SetDeviceFactory("TXT",
                        [](const std::string& path, const Paper&) -> std::unique_ptr<PrintDevice> {
                            return std::make_unique<TextPrintDevice>(Cp1252ToUtf8(path));
                        });
    ui.SetDeviceFactory(kCupsDriver, [paper](const std::string& queue, const Paper& chosen) {
        return CreateQueueJob(queue, chosen ? chosen : paper);
    });
}

}  // namespace zemo
