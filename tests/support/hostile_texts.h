#pragma once
// Texts as an attacker or a careless user would give them, in the window character set: markup,
// control characters (ESC, BEL, DEL, a tab) and a name far longer than any field. Whatever shows
// them must show the bytes as they stand, never lay them out as rich text.

#include <array>
#include <string>

namespace zemo::test {

inline std::array<std::string, 4> HostileTexts() {
    return {"<h1><u>BIG<img src=x.png>.CFF",
            std::string("a\x01"
                        "b\x1b[31m\x07"
                        "c\x7f\t"),
            std::string(300, 'N'), "<b>&amp;</b> <a href='x'>~x</a> &lt;"};
}

}  // namespace zemo::test
