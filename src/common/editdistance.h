#pragma once
// The edit distance of two words, for the "did you mean" of a misspelt keyword, name or part
// number.

#include <cstddef>
#include <string_view>

namespace zemo {

// Insertions, deletions and replacements that turn A into B.
size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace zemo
