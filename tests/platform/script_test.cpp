// What a message shows of a script line or word: short, and readable on any terminal.

#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include <string>

namespace zemo {
namespace {

TEST(ScriptEcho, ShowsAtMost200BytesWithControlsAndStrayBytesByTheirCodes) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"pick D433", "pick D433"},
        {"bogus\xff\x1b[2J\x07", "bogus\\xFF\\x1B[2J\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\xc3(", "\\xC3("},                  // a lead byte without its continuation
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate is no character
        {"Caf\xc3\xa9 \xe2\x82\xac", "Caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 stays as it is
        {std::string(200, 'x'), std::string(200, 'x')},
        {std::string(201, 'x'), std::string(200, 'x') + "..."},
        // a character that would cross the 200th byte is left out whole
        {std::string(199, 'x') + "\xc3\xa9", std::string(199, 'x') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(Echoed(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace zemo
