#pragma once
// The starter of `zemo catalogue init`: a small complete catalogue source with the full English
// text set, a pricing profile, a price list and a quotation script, ready to compile and run.

#include <string>
#include <string_view>
#include <vector>

namespace zemo {

struct StarterFile {
    std::string_view name;  // file name in the folder
    std::string_view text;
};

// The starter's files, in the order they are written.
std::vector<StarterFile> StarterFiles();

// Writes the starter's files into DIR, creating it when missing. Refuses (false, `why` naming
// the file) when one of them is there already, before writing any; `written` gets the paths.
[[nodiscard]] bool WriteStarter(const std::string& dir, std::vector<std::string>& written,
                                std::string& why);

}  // namespace zemo
