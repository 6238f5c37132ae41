#include "cli/printers.h"

#include "common/charset.h"
#include "platform/cups/cups_queue.h"
#include "platform/textfile/text_device.h"

namespace zemo {

void InstallPrintDevices(HeadlessUi& ui, const std::optional<PaperSize>& paper,
                         PrintBackendSource backend) {
    ui.SetQueues([backend] {
        const PrintBackend* b = backend();
        return b ? b->queues() : std::vector<PrinterEntry>{};
    });
    // Paths and queue names are window character set text inside the program.
    // The paper chosen in the printer dialog comes first, then --paper.
    using Paper = std::optional<PaperSize>;
    ui.SetDeviceFactory("PDF",
                        [paper, backend](const std::string& path,
                                         const Paper& chosen) -> std::unique_ptr<PrintDevice> {
                            const PrintBackend* b = backend();
                            if (!b)
                                return nullptr;
                            const Paper sheet = chosen ? chosen : paper;
                            return b->pdf(Cp1252ToUtf8(path), sheet ? *sheet : SystemPaper());
                        });
    ui.SetDeviceFactory("TXT",
                        [](const std::string& path, const Paper&) -> std::unique_ptr<PrintDevice> {
                            return std::make_unique<TextPrintDevice>(Cp1252ToUtf8(path));
                        });
    ui.SetDeviceFactory(kCupsDriver,
                        [paper, backend](const std::string& queue,
                                         const Paper& chosen) -> std::unique_ptr<PrintDevice> {
                            const PrintBackend* b = backend();
                            return b ? b->queueJob(queue, chosen ? chosen : paper) : nullptr;
                        });
}

}  // namespace zemo
