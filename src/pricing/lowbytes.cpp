/*
 * Turns each 64-byte block into a word of marks for its low bytes and a second word that keeps
 * only the first mark of each run. The loops for the different vector widths give the same words
 * and differ only in how they compare bytes; all pass them through RunStarts, which carries the
 * last bit from block to block. MarkLowBytes picks one loop by processor, while LowByteMarkers
 * lists those that can run.
 */
#include "pricing/lowbytes.h"

#include "common/vectorwidth.h"

#if defined(ZEMO_VECTORS_X86)
#include <immintrin.h>
#endif

namespace zemo {

namespace {

// The first marked byte of each run of marked bytes of word `bits`, given the last bit of
// the word before it.
inline uint64_t RunStarts(uint64_t bits, uint64_t& carry) {
    // A bit survives when the bit below it is clear. With carry 0, bits 1011 give 1001: bit 1
    // follows bit 0 and drops out. With carry 1, bit 0 drops out too.
    const uint64_t starts = bits & ~(bits << 1 | carry);
    carry = bits >> 63;
    return starts;
}

void MarkPlain(const uint8_t* bytes, size_t count, uint64_t* words, uint64_t* runs) {
    uint64_t carry = 0;
    for (size_t k = 0; k < count; ++k) {
        uint64_t bits = 0;
        for (unsigned i = 0; i < 64; ++i)
            bits |= static_cast<uint64_t>(bytes[64 * k + i] < 14) << i;
        words[k] = bits;
        runs[k] = RunStarts(bits, carry);
    }
}

#if defined(ZEMO_VECTORS_X86)
void MarkSse2(const uint8_t* bytes, size_t count, uint64_t* words, uint64_t* runs) {
    uint64_t carry = 0;
    // SSE2 compares bytes for order only as signed, which would take 200 as negative and thus low.
    // min(v, 13) == v holds exactly for unsigned values up to 13.
    const __m128i kBelow14 = _mm_set1_epi8(13);
    auto low16 = [&](const uint8_t* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<uint64_t>(
            static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, kBelow14), v))));
    };
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* at = bytes + 64 * k;
        words[k] = low16(at) | low16(at + 16) << 16 | low16(at + 32) << 32 | low16(at + 48) << 48;
        runs[k] = RunStarts(words[k], carry);
    }
}

__attribute__((target("avx2"))) void MarkAvx2(const uint8_t* bytes, size_t count, uint64_t* words,
                                              uint64_t* runs) {
    uint64_t carry = 0;
    const __m256i kBelow14 = _mm256_set1_epi8(13);
    // The lambda is a function of its own, so it needs the target attribute again to use AVX2
    // intrinsics.
    auto low32 = [&](const uint8_t* at) __attribute__((target("avx2"))) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        // The mask comes back as an int; without the step through uint32_t, a set bit 31 would be
        // sign-extended into the upper half of the word.
        return static_cast<uint64_t>(static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(v, kBelow14), v))));
    };
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* at = bytes + 64 * k;
        words[k] = low32(at) | low32(at + 32) << 32;
        runs[k] = RunStarts(words[k], carry);
    }
}

__attribute__((target("avx512f,avx512bw"))) void MarkAvx512(const uint8_t* bytes, size_t count,
                                                            uint64_t* words, uint64_t* runs) {
    uint64_t carry = 0;
    const __m512i kBelow14 = _mm512_set1_epi8(14);
    for (size_t k = 0; k < count; ++k) {
        const __m512i v = _mm512_loadu_si512(bytes + 64 * k);
        words[k] = _mm512_cmplt_epu8_mask(v, kBelow14);
        runs[k] = RunStarts(words[k], carry);
    }
}
#endif

}  // namespace

int LowByteMarkers(LowByteMarker* out) {
    int n = 0;
    out[n++] = {"plain", MarkPlain};
#if defined(ZEMO_VECTORS_X86)
    out[n++] = {"sse2", MarkSse2};
    if (RunsVectors(VectorWidth::Avx2))
        out[n++] = {"avx2", MarkAvx2};
    if (RunsVectors(VectorWidth::Avx512bw))
        out[n++] = {"avx512bw", MarkAvx512};
#endif
    return n;
}

void MarkLowBytes(const uint8_t* bytes, size_t len, uint64_t* words, uint64_t* runs) {
    // A len of 130 gives two words and leaves two bytes unmarked. Each call starts with carry 0,
    // so a low byte at position 0 counts as a run start whatever precedes it in memory.
    const size_t count = len / 64;
#if defined(ZEMO_VECTORS_X86)
    switch (WidestVectors()) {
        case VectorWidth::Avx512bw:
            return MarkAvx512(bytes, count, words, runs);
        case VectorWidth::Avx2:
            return MarkAvx2(bytes, count, words, runs);
        default:
            return MarkSse2(bytes, count, words, runs);
    }
#else
    MarkPlain(bytes, count, words, runs);
#endif
}

}  // namespace zemo
