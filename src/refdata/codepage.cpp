/*
 * Turns file bytes into window bytes through one 256-entry table, either in place over a block or
 * while copying a text. The in-place converters share one scheme: each step of 64 bytes yields a
 * mask with bit k set when byte k is 0x80 or above, ConvertHigh rewrites just those bytes, and
 * ConvertTail finishes the remainder. They differ only in how they build the mask, so their
 * results must stay identical. ExtASCIItoANSI picks one by processor on x86, and TextConverters
 * lists those that can run.
 */
#include "refdata/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "common/vectorwidth.h"

#if defined(ZEMO_VECTORS_X86)
#include <immintrin.h>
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
    // Filled at compile time; for example 0x81 takes kExtToAnsi[1], which is 0xFC.
    std::array<uint8_t, 256> table{};
    for (size_t b = 0; b < 256; ++b)
        table[b] = b < 0x80 ? static_cast<uint8_t>(b) : kExtToAnsi[b - 0x80];
    return table;
}();

// The bytes of the upper half among the 64 from block + i, converted.
inline void ConvertHigh(uint8_t* block, uint32_t i, uint64_t high) {
    // Clearing the lowest set bit each round makes the cost follow the number of set bits: with
    // bits 3 and 40 set, block[i + 3] and block[i + 40] are converted and the loop ends.
    for (; high != 0; high &= high - 1) {
        uint8_t& b = block[i + static_cast<uint32_t>(__builtin_ctzll(high))];
        b = kByteToAnsi[b];
    }
}

// The bytes after the last whole 64, one at a time.
inline void ConvertTail(uint8_t* block, uint32_t from, uint32_t length) {
    for (uint32_t i = from; i < length; ++i) block[i] = kByteToAnsi[block[i]];
}

// Texts are mostly plain ASCII: the bytes of the upper half are found 64 at a time, with the
// widest vectors the processor has, and only those are converted.
void ConvertPlain(uint8_t* block, uint32_t length) {
    uint32_t i = 0;
    for (; i + 64 <= length; i += 64) {
        uint64_t words[8];
        // Copying into words avoids any alignment demand on the block.
        std::memcpy(words, block + i, sizeof words);
        uint64_t any = 0;
        for (uint64_t w : words) any |= w;
        if ((any & 0x8080808080808080ull) == 0)
            continue;
        uint64_t high = 0;
        // The shift by 7 leaves just the top bit of each byte, which lands at bit k as ConvertHigh
        // expects.
        for (uint32_t k = 0; k < 64; ++k) high |= static_cast<uint64_t>(block[i + k] >> 7) << k;
        ConvertHigh(block, i, high);
    }
    // For a length of 150 the loop stops at i = 128 and 22 bytes remain; a block under 64 bytes is
    // converted entirely here.
    ConvertTail(block, i, length);
}

#if defined(ZEMO_VECTORS_X86)
void ConvertSse2(uint8_t* block, uint32_t length) {
    uint32_t i = 0;
    for (; i + 64 <= length; i += 64) {
        uint64_t high = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + 16 * k));
            // Each load gives 16 mask bits, so the fourth (k = 3) fills bits 48 to 63.
            high |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v))) << (16 * k);
        }
        ConvertHigh(block, i, high);
    }
    ConvertTail(block, i, length);
}

// The attribute allows AVX2 instructions in this function alone, so callers must first know that
// the processor runs them.
__attribute__((target("avx2"))) void ConvertAvx2(uint8_t* block, uint32_t length) {
    uint32_t i = 0;
    for (; i + 64 <= length; i += 64) {
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + i));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + i + 32));
        // The mask comes back as a signed int: without the cast to uint32_t, a set bit 31 would
        // extend into bits 32 to 63 and mark the upper half's bytes too.
        ConvertHigh(block, i,
                    static_cast<uint32_t>(_mm256_movemask_epi8(lo)) |
                        static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi)))
                            << 32);
    }
    ConvertTail(block, i, length);
}

__attribute__((target("avx512f,avx512bw"))) void ConvertAvx512(uint8_t* block, uint32_t length) {
    uint32_t i = 0;
    for (; i + 64 <= length; i += 64)
        ConvertHigh(block, i, _mm512_movepi8_mask(_mm512_loadu_si512(block + i)));
    ConvertTail(block, i, length);
}
#endif

}  // namespace

uint8_t ExtToAnsi(uint8_t b) {
    return kByteToAnsi[b];
}

// Writes exactly n bytes and adds no terminator.
void ExtToAnsiCopy(const uint8_t* from, size_t n, char* to) {
    // Most texts are plain ASCII: copied as they are once eight bytes at a time show no byte of
    // the upper half.
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, from + i, sizeof w);
        any |= w;
    }
    // Leftover bytes fall into the lowest byte of the word, which the test below also covers; a
    // text of 30 has 6 of them.
    for (; i < n; ++i) any |= from[i];
    if ((any & 0x8080808080808080ull) == 0) {
        std::memcpy(to, from, n);
        return;
    }
    for (i = 0; i < n; ++i) to[i] = static_cast<char>(kByteToAnsi[from[i]]);
}

// Must run once per block: a second pass would convert converted bytes, as 0x81 becomes 0xFC and
// then 0x20.
void ExtASCIItoANSI(uint8_t* block, uint32_t length) {
#if defined(ZEMO_VECTORS_X86)
    switch (WidestVectors()) {
        case VectorWidth::Avx512bw:
            return ConvertAvx512(block, length);
        case VectorWidth::Avx2:
            return ConvertAvx2(block, length);
        default:
            return ConvertSse2(block, length);
    }
#else
    ConvertPlain(block, length);
#endif
}

int TextConverters(TextConverter* out) {
    int n = 0;
    out[n++] = {"plain", ConvertPlain};
#if defined(ZEMO_VECTORS_X86)
    out[n++] = {"sse2", ConvertSse2};
    // Entries are packed, so a skipped converter leaves no gap and only the first n elements are
    // written.
    if (RunsVectors(VectorWidth::Avx2))
        out[n++] = {"avx2", ConvertAvx2};
    if (RunsVectors(VectorWidth::Avx512bw))
        out[n++] = {"avx512bw", ConvertAvx512};
#endif
    return n;
}

}  // namespace zemo
