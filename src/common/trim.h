#pragma once
// Fixed-width text fields (part numbers, descriptions, menu texts, cells) are padded at their
// end: with blanks, and where the catalogue or the program wrote them, with zero bytes. These
// give the text without its padding, as a view into the same characters.
//
//     if (TrimPadding(record.PartNum()).empty()) ...;   // no part number
//     out += std::string(TrimBlanks(cell));

#include <string_view>

namespace zemo {

// Without the blanks at its end.
inline std::string_view TrimBlanks(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Without the blanks and zero bytes at its end.
inline std::string_view TrimPadding(std::string_view text) {
    const size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace zemo
