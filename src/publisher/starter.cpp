/*
 * Pairs a fixed list of file names with their embedded texts and writes them into a folder. The
 * writer checks the folder and each target name first, then creates the folder, then saves file by
 * file.
 */
#include "publisher/starter.h"

#include <array>
#include <filesystem>

#include "common/atomicfile.h"

namespace zemo {

// Generated from data/starter (cmake/EmbedFiles.cmake).
std::string_view EmbeddedStarterFile(std::string_view name);

namespace {
// quote.out is what quote.zrun prints: `zemo catalogue test .` checks the quotation still comes
// out the same after a change.
constexpr std::array<std::string_view, 5> kNames = {"catalogue.yaml", "pricing.pro", "PRICES.DAT",
                                                    "quote.zrun", "quote.out"};
}  // namespace

std::vector<StarterFile> StarterFiles() {
    std::vector<StarterFile> files;
    for (std::string_view name : kNames) files.push_back({name, EmbeddedStarterFile(name)});
    return files;
}

bool WriteStarter(const std::string& dir, std::vector<std::string>& written, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A path that does not exist passes here and is created below.
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        why = dir + ": is not a directory";
        return false;
    }
    const std::vector<StarterFile> files = StarterFiles();
    for (const StarterFile& f : files) {
        const fs::path path = fs::path(dir) / f.name;
        // symlink_status does not follow links, so even a dangling link under a starter name
        // counts as present.
        if (fs::exists(fs::symlink_status(path, ec))) {
            why = path.string() + ": is there already (init writes into a new or empty folder)";
            return false;
        }
    }
    fs::create_directories(dir, ec);
    // The error code decides, since create_directories also returns false when the folder already
    // exists.
    if (ec) {
        why = dir + ": cannot be created (" + ec.message() + ")";
        return false;
    }
    for (const StarterFile& f : files) {
        const std::string path = (fs::path(dir) / f.name).string();
        const auto* data = reinterpret_cast<const uint8_t*>(f.text.data());
        if (!SaveFileAtomically(path, ByteSpan(data, f.text.size()))) {
            why = path + ": cannot be written";
            return false;
        }
        // Appended only after a successful save: if the third file fails, the first two stay on
        // disk and are listed here.
        written.push_back(path);
    }
    return true;
}

}  // namespace zemo
