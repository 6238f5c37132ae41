#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

// The block is converted 64 bytes at a time with a byte-by-byte tail, in as many ways as the
// processor has (and through the one chosen for it): every byte value at every place of a chunk
// and of the tail, several upper-half bytes in one chunk, and lengths that end inside a chunk
// must convert as each byte alone does, and leave the bytes after the length.
TEST(ExtASCIItoANSI, EveryByteAtEveryPlaceConvertsAsItselfAlone) {
    TextConverter ways[5];
    int count = TextConverters(ways);
    ways[count++] = {"chosen", ExtASCIItoANSI};
    for (int w = 0; w < count; ++w) {
        SCOPED_TRACE(ways[w].name);
        for (size_t length :
             {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{200}}) {
            for (int value = 0; value < 256; ++value) {
                std::vector<uint8_t> block(length + 8, 'x');
                for (size_t at = 0; at < length; at += 3) block[at] = static_cast<uint8_t>(value);
                for (size_t at = length; at < block.size(); ++at) block[at] = 0x81;
                std::vector<uint8_t> expected = block;
                for (size_t at = 0; at < length; ++at) expected[at] = ExtToAnsi(expected[at]);
                ways[w].convert(block.data(), static_cast<uint32_t>(length));
                ASSERT_EQ(block, expected) << "length " << length << ", byte " << value;
            }
        }
    }
}

}  // namespace
}  // namespace zemo
