#include <gtest/gtest.h>

#include "common/charset.h"

namespace zemo {
namespace {

TEST(Charset, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
}

TEST(Charset, KnownLetters) {
    EXPECT_EQ(Cp1252ToUtf8("\xFC"), "\xC3\xBC");      // u umlaut
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(Cp437ToUtf8("\x81"), "\xC3\xBC");
    EXPECT_EQ(Utf8ToCp437("\xC3\xA9"), "\x82");  // e acute
}

TEST(Charset, RefusesWhatTheCodePageLacks) {
    EXPECT_FALSE(Utf8ToCp1252("\xE2\x82\xB9"));  // rupee sign
    EXPECT_FALSE(Utf8ToCp437("\xE2\x82\xAC"));   // euro sign
    EXPECT_FALSE(Utf8ToCp1252("\xC3"));          // cut sequence
    EXPECT_FALSE(Utf8ToCp1252("\x80"));          // stray continuation byte
}

}  // namespace
}  // namespace zemo
