/*
 * Compares two texts line by line with the dtl library and returns the differences in unified
 * format, or an empty string for equal texts.
 */
#include "cli/unifieddiff.h"

#include <dtl/dtl.hpp>

#include <sstream>
#include <vector>

namespace zemo {

namespace {

constexpr std::string_view kNoNewline = "\\ No newline at end of file";

// The lines of `text`; the last one marked when the text does not end in "\n".
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // The marker is part of the element, so a last line without its newline differs from
            // the same line with one.
            lines.push_back(std::string(text.substr(start)) + "\n" + std::string(kNoNewline));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // After a final newline start equals the size and the loop ends: "a\nb\n" gives two lines,
        // not a third empty one.
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string UnifiedDiff(std::string_view expected, std::string_view actual,
                        const std::string& expectedName, const std::string& actualName) {
    if (expected == actual)
        return {};
    const std::vector<std::string> a = Lines(expected), b = Lines(actual);
    dtl::Diff<std::string, std::vector<std::string>> diff(a, b);
    diff.onHuge();  // outputs of many thousand lines stay quick
    diff.compose();
    diff.composeUnifiedHunks();
    std::ostringstream out;
    out << "--- " << expectedName << "\n+++ " << actualName << "\n";
    diff.printUnifiedFormat(out);
    return out.str();
}

bool LooksLikeText(std::string_view bytes) {
    // A single zero byte makes the content count as binary; empty content counts as text.
    return bytes.find('\0') == std::string_view::npos;
}

}  // namespace zemo
