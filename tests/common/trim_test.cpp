#include "common/trim.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zemo {
namespace {

using namespace std::string_view_literals;

struct TrimCase {
    std::string_view text;
    std::string_view blanks;    // TrimBlanks' end
    std::string_view padding;   // TrimPadding's end
    std::string_view stripped;  // StripBlanks with blanks only
};

// Fields padded with blanks, zero bytes or both; the zero byte inside a field stays.
const TrimCase kCases[] = {
    {"", "", "", ""},
    {"   ", "", "", ""},
    {"D433   ", "D433", "D433", "D433"},
    {"  centred  ", "  centred", "  centred", "centred"},
    {"D433\0\0\0"sv, "D433\0\0\0"sv, "D433", "D433\0\0\0"sv},
    {"D4 33 \0 \0"sv, "D4 33 \0 \0"sv, "D4 33", "D4 33 \0 \0"sv},
    {"\0A\0"sv, "\0A\0"sv, "\0A"sv, "\0A\0"sv},
};

TEST(TrimTest, EachHelperTakesOnlyItsOwnPadding) {
    for (const TrimCase& c : kCases) {
        EXPECT_EQ(TrimBlanks(c.text), c.blanks) << c.text;
        EXPECT_EQ(TrimPadding(c.text), c.padding) << c.text;
        EXPECT_EQ(StripBlanks(c.text), c.stripped) << c.text;
    }
}

TEST(TrimTest, StripBlanksTakesTheBlanksItIsGiven) {
    EXPECT_EQ(StripBlanks("\t Title \t", " \t"), "Title");
    EXPECT_EQ(StripBlanks("\t Title \t"), "\t Title \t");
    EXPECT_EQ(StripBlanks(" \t ", " \t"), "");
}

}  // namespace
}  // namespace zemo
