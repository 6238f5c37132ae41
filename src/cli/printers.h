#pragma once
// The print devices of `zemo run`: the machine's CUPS queues, then the PDF file and the text
// file devices. A job to a queue is drawn as the PDF device draws it, on the queue's paper and
// printable area, and submitted to the queue as a PDF document. `paper` (--paper) overrides the
// queue's default paper and the machine's for the PDF file; the paper chosen in the printer
// dialog overrides it.

#include <optional>

#include "platform/printmodule/printbackend.h"
#include "platform/headless/headless_ui.h"
#include "platform/paper.h"

namespace zemo {

// `backend` gives the queues, the PDF device and the queue jobs (DefaultPrintBackend()).
void InstallPrintDevices(HeadlessUi& ui, const std::optional<PaperSize>& paper,
                         PrintBackendSource backend);

}  // namespace zemo
