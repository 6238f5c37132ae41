#pragma once
// Fixed-width text fields (part numbers, descriptions, menu texts, cells) are padded at their
// end: with blanks, and where the catalogue or the program wrote them, with zero bytes. These
// give the text without its padding, as a view into the same characters.
//
//     if (TrimPadding(record.PartNum()).empty()) ...;   // no part number
//     out += std::string(TrimBlanks(cell));
//     title = StripBlanks(line, " \t");                  // a line's words, without its indent

#include <string_view>

namespace zemo {

// Without the blanks at its end.
inline std::string_view TrimBlanks(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Without the characters of `blanks` at either end: words typed into a line, a text centred
// or framed with blanks.
inline std::string_view StripBlanks(std::string_view text, std::string_view blanks = " ") {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Without the blanks and zero bytes at its end.
inline std::string_view TrimPadding(std::string_view text) {
    const size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace zemo
