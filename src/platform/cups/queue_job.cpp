/*
 * Makes a print device that draws a PDF into a temporary folder of its own and submits it to a
 * CUPS queue. CreateQueueJob asks for the queue's paper, makes the folder and hands both to a
 * QueueJob, which owns the folder from then on.
 */
#include "platform/cups/queue_job.h"

#include <stdlib.h>

#include <filesystem>

#include "common/charset.h"
#include "platform/cups/cups_queue.h"
#include "platform/pdf/pdf_device.h"

namespace zemo {

namespace {

// A new private folder for a job's file.
std::optional<std::string> JobFolder() {
    std::string dir = std::filesystem::temp_directory_path().string() + "/zemo-job-XXXXXX";
    // mkdtemp replaces the X's in place, so `dir` holds the real name afterwards; only the user
    // can enter the folder.
    if (!::mkdtemp(dir.data()))
        return std::nullopt;
    return dir;
}

// The job's folder goes with the device that printed into it.
class QueueJob : public CupsPrintDevice {
  public:
    QueueJob(std::string queue, std::unique_ptr<PrintDevice> pdf, std::string folder,
             std::string media)
        : CupsPrintDevice(std::move(queue), std::move(pdf), folder + "/job.pdf", std::move(media)),
          folder_(std::move(folder)) {}
    ~QueueJob() override {
        std::error_code ec;
        // Runs before the base destructor, whose own removal of job.pdf then finds nothing.
        std::filesystem::remove_all(folder_, ec);
    }
    QueueJob(const QueueJob&) = delete;
    QueueJob& operator=(const QueueJob&) = delete;

  private:
    std::string folder_;
};

}  // namespace

std::unique_ptr<PrintDevice> CreateQueueJob(const std::string& queue,
                                            const std::optional<PaperSize>& paper) {
    const std::optional<PaperSize> media =
        CupsQueuePaper(Cp1252ToUtf8(queue), paper ? &*paper : nullptr);
    // An unknown queue returns before any folder is made.
    if (!media)
        return nullptr;
    const std::optional<std::string> folder = JobFolder();
    if (!folder)
        return nullptr;
    auto pdf = std::make_unique<PdfPrintDevice>(*folder + "/job.pdf", *media);
    // The same path as the PDF device's. Media is named only for a requested paper; otherwise the
    // queue's default applies.
    return std::make_unique<QueueJob>(queue, std::move(pdf), *folder,
                                      paper ? CupsMediaName(*paper) : "");
}

}  // namespace zemo
