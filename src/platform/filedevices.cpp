/*
 * Finds the PDF or text file device in the fixed table, by driver word or by a path's ending,
 * fills in its file dialog and tests whether a path can be written.
 */
#include "platform/filedevices.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace zemo {

FileDialogParams FileDevice::Dialog() const {
    FileDialogParams p;
    p.title = "Print to File";
    p.filterName = std::string(filter);
    p.filterPattern = "*." + std::string(extension);
    p.defaultExtension = std::string(extension);
    p.pathMustExist = true;
    return p;
}

bool FileDevice::Names(std::string_view path) const {
    // The length test runs first so that the dot's index cannot wrap below zero: for "pdf" five
    // characters are needed, so "a.pdf" passes and ".pdf" fails.
    if (path.size() < extension.size() + 2 || path[path.size() - extension.size() - 1] != '.')
        return false;
    const std::string_view end = path.substr(path.size() - extension.size());
    // Only the path's side is lowered, so extensions in the table must be lower case.
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(end[i])) != extension[i])
            return false;
    return true;
}

const FileDevice* FileDeviceOfDriver(std::string_view driver) {
    for (const FileDevice& d : kFileDevices)
        if (d.driver == driver)
            return &d;
    return nullptr;
}

const FileDevice* FileDeviceOfPath(std::string_view path) {
    for (const FileDevice& d : kFileDevices)
        if (d.Names(path))
            return &d;
    return nullptr;
}

bool PrintFileCanBeWritten(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare name such as "q.pdf" has no parent part and means the current directory.
    if (dir.empty())
        dir = ".";
    // With an error code, a failed lookup counts as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(dir, ec) &&
           ::access(dir.c_str(), W_OK) == 0 && !std::filesystem::is_directory(path, ec);
}

}  // namespace zemo
