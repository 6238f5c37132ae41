#pragma once
// The conversion of catalogue text blocks from the file's character set (the DOS code page 437
// letters) to the window character set (Windows-1252); everything else becomes a space.

#include <cstddef>
#include <cstdint>

namespace zemo {

// The window character set byte for a file byte (bytes below 0x80 are unchanged).
uint8_t ExtToAnsi(uint8_t b);

// Converts the `n` bytes at `from` into `to` (a text as it is looked up).
void ExtToAnsiCopy(const uint8_t* from, size_t n, char* to);

// Converts `length` bytes in place, with the widest vectors the processor has.
void ExtASCIItoANSI(uint8_t* block, uint32_t length);

// The ways of converting that this processor can run, for tests to compare with each other.
struct TextConverter {
    const char* name;
    void (*convert)(uint8_t* block, uint32_t length);
};
// Fills `out` (room for 4) and returns how many there are; the first is the plain one.
int TextConverters(TextConverter* out);

}  // namespace zemo
