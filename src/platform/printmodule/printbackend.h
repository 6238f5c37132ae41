#pragma once
// What `zemo run` and the desktop print with that needs the machine's printing libraries: the
// CUPS queues (libcups) and the PDF file device (cairo), as one table of functions. The `zemo`
// and `zemow` programs take the table from a module that they load on the first use
// (printmodule.h), so that a run that prints nothing maps none of those libraries; the tests
// link it directly.
//
//     const PrintBackend& b = LinkedPrintBackend();
//     std::unique_ptr<PrintDevice> pdf = b.pdf("/tmp/quote.pdf", SystemPaper());

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/paper.h"
#include "platform/print.h"
#include "platform/ui.h"

namespace zemo {

struct PrintBackend {
    // The queues CUPS lists, as printer entries "CUPS,NAME:".
    std::vector<PrinterEntry> (*queues)();
    // The PDF file device writing `utf8Path` on `paper`.
    std::unique_ptr<PrintDevice> (*pdf)(const std::string& utf8Path, const PaperSize& paper);
    // A job on queue `queue` (window character set text) on `paper` or the queue's default;
    // nullptr when the queue is unknown.
    std::unique_ptr<PrintDevice> (*queueJob)(const std::string& queue,
                                             const std::optional<PaperSize>& paper);
};

// The table of the libraries linked into the calling program.
const PrintBackend& LinkedPrintBackend();

// Where a run takes its table from, asked at each use (nullptr: printing is not available).
// The program links one of two definitions: the linked libraries (zemo_printlinked, for the
// tests) or the module loaded on the first call (zemo_printmodule, for `zemo` and `zemow`).
using PrintBackendSource = std::function<const PrintBackend*()>;
PrintBackendSource DefaultPrintBackend();

// The name under which the printing module exports its table, and the function's type.
inline constexpr char kPrintBackendSymbol[] = "zemo_print_backend";
using PrintBackendEntry = const PrintBackend* (*)();

}  // namespace zemo
