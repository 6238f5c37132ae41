#pragma once
// Printing on the desktop: the machine's CUPS queues as the platform's printer list, then the
// file devices (platform/filedevices.h: "PDF file", "Text file"). The desktop prints with the
// same devices as the command line: a queue's job is drawn by the PDF file device on the
// queue's paper and within its printable area and submitted as a PDF document (with its font
// embedded, so every queue renders what was drawn); a PDF file is the whole sheet of the
// machine's paper (platform/paper.h); a text file is a page of 80 by 66 character cells. The
// desktop host's Ui answers Printers() and CreateDC() with these. The queues and the PDF device
// come from the printing libraries' table (platform/printmodule), which zemow loads on the first
// use; without it only the text file device is there.
//
//     const PrintBackend* b = printing();  // a PrintBackendSource
//     std::vector<PrinterEntry> list = QtPrinters(b);           // {"Office", "CUPS,Office:"}, ...
//     auto dc = CreateQtPrintDevice(b, "CUPS", "Office", "Office:", askFile);
//     auto pdf = CreateQtPrintDevice(b, "PDF", "PDF file", "FILE:", askFile);  // asks for the file

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paper.h"
#include "platform/print.h"
#include "platform/printmodule/printbackend.h"
#include "platform/ui.h"

namespace zemo {

// The queues CUPS lists, in its order, then the file devices (no queues without `printing`).
std::vector<PrinterEntry> QtPrinters(const PrintBackend* printing);

// The file dialog of a file device: the chosen path (window character set), or nullopt.
using PrintFileAsk = std::function<std::optional<std::string>(const FileDialogParams&)>;

// The device for printer `device`: a CUPS queue of that name, or a file device's file whose
// name `askFile` gives; nullptr when the queue is unknown or the file dialog was cancelled.
// `paper` overrides the queue's default paper and the machine's paper for a PDF file. Without
// `printing`, only a text file device is made.
std::unique_ptr<PrintDevice> CreateQtPrintDevice(const PrintBackend* printing,
                                                 std::string_view driver, std::string_view device,
                                                 std::string_view port, const PrintFileAsk& askFile,
                                                 const std::optional<PaperSize>& paper = {});

}  // namespace zemo
