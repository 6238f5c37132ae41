#include "platform/qt/print/qtprint.h"

#include "common/charset.h"
#include "platform/cups/cups_queue.h"
#include "platform/cups/queue_job.h"
#include "platform/filedevices.h"
#include "platform/pdf/pdf_device.h"
#include "platform/textfile/text_device.h"

namespace zemo {

std::vector<PrinterEntry> QtPrinters() {
    std::vector<PrinterEntry> list = CupsQueues();
    for (const FileDevice& d : kFileDevices) list.push_back(d.Entry());
    return list;
}

std::unique_ptr<PrintDevice> CreateQtPrintDevice(std::string_view driver, std::string_view device,
                                                 std::string_view, const PrintFileAsk& askFile,
                                                 const std::optional<PaperSize>& paper) {
    if (const FileDevice* file = FileDeviceOfDriver(driver)) {
        const std::optional<std::string> path = askFile ? askFile(file->Dialog()) : std::nullopt;
        if (!path || path->empty())
            return nullptr;
        if (file->driver == "TXT")
            return std::make_unique<TextPrintDevice>(Cp1252ToUtf8(*path));
        return std::make_unique<PdfPrintDevice>(Cp1252ToUtf8(*path),
                                                paper ? *paper : SystemPaper());
    }
    if (driver != kCupsDriver)
        return nullptr;
    return CreateQueueJob(std::string(device), paper);
}

}  // namespace zemo
