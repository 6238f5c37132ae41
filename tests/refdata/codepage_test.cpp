#include <gtest/gtest.h>

#include <cstring>

#include "refdata/codepage.h"

namespace zemo {
namespace {

TEST(ExtASCIItoANSI, LowHalfIsNeverChanged) {
    for (int b = 0; b < 0x80; ++b) EXPECT_EQ(ExtToAnsi(static_cast<uint8_t>(b)), b);
}

TEST(ExtASCIItoANSI, NotableEntries) {
    struct Case {
        uint8_t from, to;
    } cases[] = {
        {0x80, 0xC7}, {0x81, 0xFC}, {0x9B, 0xA2}, {0x9E, 0x20}, {0xA5, 0xD1}, {0xA6, 0x20},
        {0xB3, 0x7C}, {0xC4, 0x97}, {0xCD, 0x97}, {0xB0, 0x20}, {0xDB, 0x20}, {0xE1, 0xDF},
        {0xE6, 0xB5}, {0xED, 0xD8}, {0xE0, 0x20}, {0xF1, 0xB1}, {0xF6, 0xF7}, {0xF8, 0xB0},
        {0xFA, 0x95}, {0xFD, 0xB2}, {0xFF, 0x20},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtToAnsi(c.from), c.to) << std::hex << int{c.from};
}

TEST(ExtASCIItoANSI, ConvertsABlockInPlace) {
    uint8_t block[] = {'M', 0x81, 'n', 'c', 'h', 'e', 'n', 0xC4, 0x00};
    ExtASCIItoANSI(block, sizeof block - 1);
    const uint8_t expected[] = {'M', 0xFC, 'n', 'c', 'h', 'e', 'n', 0x97, 0x00};
    EXPECT_EQ(0, std::memcmp(block, expected, sizeof block));
}

}  // namespace
}  // namespace zemo
