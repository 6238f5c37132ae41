#include "refdata/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zemo {
namespace {

// Rows 0x80..0xFF, sixteen to a row.
constexpr std::array<uint8_t, 128> kExtToAnsi = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x20, 0x20,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0x20, 0xBA, 0xBF, 0x20, 0xAC, 0xBD, 0xBC, 0x20, 0xAB, 0xBB,
    0x20, 0x20, 0x20, 0x7C, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x97, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x97, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0xDF, 0x20, 0x20, 0x20, 0x20, 0xB5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xD8, 0x20, 0x20,
    0x20, 0xB1, 0x20, 0x20, 0x20, 0x20, 0xF7, 0x20, 0xB0, 0x20, 0x95, 0x20, 0x20, 0xB2, 0x20, 0x20,
};

// The whole byte range: bytes below 0x80 map to themselves.
constexpr std::array<uint8_t, 256> kByteToAnsi = [] {
    std::array<uint8_t, 256> table{};
    for (size_t b = 0; b < 256; ++b)
        table[b] = b < 0x80 ? static_cast<uint8_t>(b) : kExtToAnsi[b - 0x80];
    return table;
}();

// Which of the 64 bytes at `p` have their high bit set, one bit a byte.
inline uint64_t HighBytes64(const uint8_t* p) {
#if defined(__SSE2__)
    uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        mask |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v))) << (16 * k);
    }
    return mask;
#else
    uint64_t words[8];
    std::memcpy(words, p, sizeof words);
    uint64_t any = 0;
    for (uint64_t w : words) any |= w;
    if ((any & 0x8080808080808080ull) == 0)
        return 0;
    uint64_t mask = 0;
    for (int k = 0; k < 64; ++k) mask |= static_cast<uint64_t>(p[k] >> 7) << k;
    return mask;
#endif
}

}  // namespace

uint8_t ExtToAnsi(uint8_t b) {
    return kByteToAnsi[b];
}

void ExtASCIItoANSI(uint8_t* block, uint32_t length) {
    // Texts are mostly plain ASCII: find the bytes of the upper half 64 at a time and convert
    // only those.
    uint32_t i = 0;
    for (; i + 64 <= length; i += 64) {
        for (uint64_t high = HighBytes64(block + i); high != 0; high &= high - 1) {
            uint8_t& b = block[i + static_cast<uint32_t>(__builtin_ctzll(high))];
            b = kByteToAnsi[b];
        }
    }
    for (; i < length; ++i) block[i] = kByteToAnsi[block[i]];
}

}  // namespace zemo
