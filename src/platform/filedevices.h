#pragma once
// The print devices that write a file, which both programs list after the platform's printers:
// the PDF file and the text file. Each has its entry in the printer list, its driver, the file
// name ending that chooses it by path (`zemo run`'s "printer quote.pdf") and its file dialog.
//
//     const FileDevice* d = FileDeviceOfDriver("TXT");   // the text file device
//     const FileDevice* p = FileDeviceOfPath("q.PDF");   // the PDF file device
//     std::optional<std::string> path = ui.FileDialog(d->Dialog());

#include <array>
#include <string_view>

#include "platform/ui.h"

namespace zemo {

struct FileDevice {
    std::string_view name;   // in the printer list
    std::string_view value;  // its "driver,port" value
    std::string_view driver;
    std::string_view extension;  // "pdf", without the dot
    std::string_view filter;     // the file dialog's filter name

    PrinterEntry Entry() const { return {std::string(name), std::string(value)}; }
    FileDialogParams Dialog() const;
    // Whether `path` ends in ".EXTENSION" (in any case) after at least one character.
    bool Names(std::string_view path) const;
};

inline constexpr std::array<FileDevice, 2> kFileDevices = {{
    {"PDF file", "PDF,FILE:", "PDF", "pdf", "PDF files (*.pdf)"},
    {"Text file", "TXT,FILE:", "TXT", "txt", "Text files (*.txt)"},
}};

// The file device of `driver`, or nullptr.
const FileDevice* FileDeviceOfDriver(std::string_view driver);
// The file device whose extension `path` ends in, or nullptr.
const FileDevice* FileDeviceOfPath(std::string_view path);

// Whether a file device can write `path` when its document ends: a name in a directory that
// exists and may be written, and not itself a directory.
bool PrintFileCanBeWritten(const std::string& path);

}  // namespace zemo
