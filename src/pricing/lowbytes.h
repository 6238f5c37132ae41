#pragma once
// Marks the bytes below 14 of a stretch of text, one bit per byte: every byte that can end a
// scan of a text data file's line (TAB, LF, CR, the block markers 1 and 2, and 0) is one of
// them. The text reader marks each block once and then finds line ends by bit searches. The
// work is done 64 bytes at a time with the widest vectors the processor has.

#include <cstddef>
#include <cstdint>

namespace zemo {

// Sets words[k] (k < len / 64) so that bit i tells whether byte 64 * k + i is below 14, and
// runs[k] to the bits of words[k] that start a run of such bytes (the byte before is not
// one); the last len % 64 bytes are left to the caller.
void MarkLowBytes(const uint8_t* bytes, size_t len, uint64_t* words, uint64_t* runs);

// The ways of doing it that this processor can run, for tests to compare: each takes `count`
// whole 64-byte words.
struct LowByteMarker {
    const char* name;
    void (*mark)(const uint8_t* bytes, size_t count, uint64_t* words, uint64_t* runs);
};
// Fills `out` (room for 4) and returns how many there are; the first is the plain one.
int LowByteMarkers(LowByteMarker* out);

}  // namespace zemo
