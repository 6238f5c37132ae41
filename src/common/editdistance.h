#pragma once
// The edit distance of two words, for the "did you mean" of a misspelt keyword, name or part
// number.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zemo {

// Insertions, deletions and replacements that turn A into B.
size_t EditDistance(std::string_view a, std::string_view b);

// The candidates nearest to WORD, letter case ignored: those at the smallest distance found, at
// most one edit away for a word of up to 4 characters and two for a longer one, in the order
// given, at most `most` of them; none when WORD is one of them or nothing is that near.
std::vector<std::string> NearestWords(std::string_view word,
                                      const std::vector<std::string>& candidates, size_t most = 3);

// " (did you mean A?)", " (did you mean A or B?)", " (did you mean A, B or C?)", or "".
std::string DidYouMean(const std::vector<std::string>& words);

}  // namespace zemo
