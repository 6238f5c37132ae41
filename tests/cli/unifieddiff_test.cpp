// The unified diffs `zemo catalogue test` shows.

#include "cli/unifieddiff.h"

#include <gtest/gtest.h>

#include <string>

namespace zemo {
namespace {

TEST(UnifiedDiff, HunksWithContextAndTheLastLinesNewline) {
    struct Case {
        const char* name;
        std::string expected, actual, diff;
    };
    const Case cases[] = {
        {"equal", "a\nb\n", "a\nb\n", ""},
        {"a changed line among its context", "1\n2\n3\n4\n5\n6\n7\n", "1\n2\n3\nX\n5\n6\n7\n",
         "--- e\n+++ a\n@@ -1,7 +1,7 @@\n 1\n 2\n 3\n-4\n+X\n 5\n 6\n 7\n"},
        {"a line added at the end", "a\n", "a\nb\n", "--- e\n+++ a\n@@ -1,1 +1,2 @@\n a\n+b\n"},
        {"no newline at the end", "a\nb\n", "a\nb",
         "--- e\n+++ a\n@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
        {"CR LF lines keep their CR", "x\r\n", "y\r\n",
         "--- e\n+++ a\n@@ -1,1 +1,1 @@\n-x\r\n+y\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnifiedDiff(c.expected, c.actual, "e", "a"), c.diff) << c.name;
    EXPECT_TRUE(LooksLikeText("plain\r\ntext"));
    // The length 5 is given because a string built from the literal alone would end at the zero
    // byte after "CFF".
    EXPECT_FALSE(LooksLikeText(std::string("CFF\0\1", 5)));
}

}  // namespace
}  // namespace zemo
