#pragma once
// A print job on a CUPS queue as both programs make it: drawn by the PDF file device on the
// queue's paper (its default, or `paper`) within its printable area, in a private folder of its
// own, and submitted to the queue as a PDF document when the document ends. The same PDF a
// user gets from the PDF file device, so every queue renders what was drawn, with its fonts.
//
//     std::unique_ptr<PrintDevice> dc = CreateQueueJob("Office", std::nullopt);

#include <memory>
#include <optional>
#include <string>

#include "platform/paper.h"
#include "platform/print.h"

namespace zemo {

// nullptr when the queue is unknown or no folder can be made for the job's file. `queue` is
// window character set text.
std::unique_ptr<PrintDevice> CreateQueueJob(const std::string& queue,
                                            const std::optional<PaperSize>& paper);

}  // namespace zemo
