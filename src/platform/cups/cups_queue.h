#pragma once
// Printing on the machine's CUPS queues without a window system: the queues CUPS lists (the
// server CUPS_SERVER names, or the local one), the paper and printable area of a queue, and a
// device that draws the job through a file device (the PDF device) and submits the file to the
// queue when the document ends.
//
//     std::vector<PrinterEntry> queues = CupsQueues();          // {"Office", "CUPS,Office:"}
//     std::optional<PaperSize> media = CupsQueuePaper("Office", nullptr);   // its default
//     auto dc = std::make_unique<CupsPrintDevice>("Office", std::move(pdf), pdfPath, "");
//     ... dc->EndDoc();   // > 0 when the queue accepted the job, -1 when it did not

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/paper.h"
#include "platform/print.h"
#include "platform/ui.h"

namespace zemo {

inline constexpr char kCupsDriver[] = "CUPS";

// The queues (and their instances, "name/instance") in the order CUPS lists them, as printer
// entries with the value "CUPS,NAME:"; names the window character set cannot hold are left
// out. Empty when no scheduler answers.
std::vector<PrinterEntry> CupsQueues();

// The paper of queue `name` with the edges it cannot print on: its default media, or the
// media `wanted` names when the queue has it (else `wanted` with the default's edges); nullopt
// when the queue is unknown.
std::optional<PaperSize> CupsQueuePaper(const std::string& name, const PaperSize* wanted);

// The PWG media name of `paper` ("iso_a4_210x297mm"), which a job names its paper by; empty
// for a size PWG has no name for.
std::string CupsMediaName(const PaperSize& paper);

// A job on queue `queue`: the drawing goes to `renderer`, which writes the file `path` (a PDF)
// when its document ends; the file is then submitted as one document and removed. `media`
// (a paper name, empty: the queue's default) goes with the job.
class CupsPrintDevice : public ForwardingPrintDevice {
  public:
    CupsPrintDevice(std::string queue, std::unique_ptr<PrintDevice> renderer, std::string path,
                    std::string media);
    ~CupsPrintDevice() override;
    CupsPrintDevice(const CupsPrintDevice&) = delete;
    CupsPrintDevice& operator=(const CupsPrintDevice&) = delete;

    int StartDoc(std::string_view docName) override;
    int EndDoc() override;
    void AbortDoc() override;

    // The number CUPS gave the job that EndDoc submitted; 0 before.
    int jobId() const { return jobId_; }

  private:
    int Submit();

    std::string queue_;
    std::string path_;
    std::string media_;
    std::string title_;
    int jobId_ = 0;
};

}  // namespace zemo
