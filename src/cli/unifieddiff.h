#pragma once
// Two texts compared line by line as a unified diff ("---", "+++", "@@" hunks with three lines
// of context), as `zemo catalogue test` shows what a run changed. The comparison is the diff
// template library's (Debian's libdtl-dev).
//
//     std::cout << UnifiedDiff(expected, actual, "quote.out", "quote (this run)");

#include <string>
#include <string_view>

namespace zemo {

// Empty when the texts are equal. Lines end at "\n" (a "\r" before it stays part of the line);
// a text whose last line has no "\n" says so, as diff does.
std::string UnifiedDiff(std::string_view expected, std::string_view actual,
                        const std::string& expectedName, const std::string& actualName);

// Whether `bytes` reads as text for a diff: no zero byte.
bool LooksLikeText(std::string_view bytes);

}  // namespace zemo
