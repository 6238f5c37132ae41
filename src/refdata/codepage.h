#pragma once
// The conversion of catalogue text blocks from the file's character set (the DOS code page 437
// letters) to the window character set (Windows-1252); everything else becomes a space.

#include <cstdint>

namespace zemo {

// The window character set byte for a file byte (bytes below 0x80 are unchanged).
uint8_t ExtToAnsi(uint8_t b);

// Converts `length` bytes in place.
void ExtASCIItoANSI(uint8_t* block, uint32_t length);

}  // namespace zemo
