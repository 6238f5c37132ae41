/*
 * Lists the desktop's printers and makes the device for a chosen one. A file device's driver leads
 * to the question for a path and then to a text or PDF device, while the CUPS driver leads to a
 * queue job from the backend.
 */
#include "platform/qt/print/qtprint.h"

#include "common/charset.h"
#include "platform/cups/cups_queue.h"
#include "platform/filedevices.h"
#include "platform/textfile/text_device.h"

namespace zemo {

std::vector<PrinterEntry> QtPrinters(const PrintBackend* printing) {
    std::vector<PrinterEntry> list;
    if (printing)
        list = printing->queues();
    for (const FileDevice& d : kFileDevices) list.push_back(d.Entry());
    return list;
}

std::unique_ptr<PrintDevice> CreateQtPrintDevice(const PrintBackend* printing,
                                                 std::string_view driver, std::string_view device,
                                                 std::string_view, const PrintFileAsk& askFile,
                                                 const std::optional<PaperSize>& paper) {
    if (const FileDevice* file = FileDeviceOfDriver(driver)) {
        // No file is asked for that could not be written.
        if (file->driver != "TXT" && !printing)
            return nullptr;
        // A missing callback counts as a cancelled dialog.
        const std::optional<std::string> path = askFile ? askFile(file->Dialog()) : std::nullopt;
        if (!path || path->empty())
            return nullptr;
        if (file->driver == "TXT")
            return std::make_unique<TextPrintDevice>(Cp1252ToUtf8(*path));
        // The backend is not null here, since the check above lets only "TXT" go on without it;
        // the system's paper is looked up only when none was given.
        return printing->pdf(Cp1252ToUtf8(*path), paper ? *paper : SystemPaper());
    }
    if (driver != kCupsDriver || !printing)
        return nullptr;
    return printing->queueJob(std::string(device), paper);
}

}  // namespace zemo
