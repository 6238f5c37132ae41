/*
 * Picks the candidates closest to a misspelt word and phrases them as a question. NearestWords
 * measures lowered copies with EditDistance and keeps the closest group; DidYouMean joins that
 * group into text, and an empty group gives an empty string.
 */
#include "common/editdistance.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zemo {

size_t EditDistance(std::string_view a, std::string_view b) {
    // One row of the distance table is enough: before pass i, row[j] is the cost of turning the
    // first i - 1 characters of a into the first j of b.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, since the next column needs it as its diagonal.
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

namespace {

std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::vector<std::string> NearestWords(std::string_view word,
                                      const std::vector<std::string>& candidates, size_t most) {
    const std::string w = Lowered(word);
    const size_t limit = w.size() <= 4 ? 1 : 2;
    size_t best = limit + 1;
    std::vector<std::string> nearest;
    for (const std::string& c : candidates) {
        const size_t d = EditDistance(w, Lowered(c));
        // Only a match in the same letter case ends the search; "ram" against "RAM" has distance 0
        // and is still suggested.
        if (d == 0 && c == word)
            return {};
        if (d > best || d > limit)
            continue;
        if (d < best) {
            best = d;
            nearest.clear();
        }
        if (nearest.size() < most && std::find(nearest.begin(), nearest.end(), c) == nearest.end())
            nearest.push_back(c);
    }
    return nearest;
}

std::string DidYouMean(const std::vector<std::string>& words) {
    if (words.empty())
        return {};
    std::string text = " (did you mean ";
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : (i + 1 == words.size() ? " or " : ", ")) + words[i];
    return text + "?)";
}

}  // namespace zemo
