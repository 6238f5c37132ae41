#pragma once
// Whole-file reads, and saves that never destroy the previous file: the bytes go to a temporary
// file in the same directory, which is flushed to disk and then renamed over the old one.

#include <optional>
#include <string>

#include "common/bytes.h"

namespace zemo {

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<Bytes> ReadWholeFile(const std::string& path);
// The same for at most the first `limit` bytes (a loader that needs no more never holds more).
std::optional<Bytes> ReadFilePrefix(const std::string& path, size_t limit);

// Writes `data` as the new contents of `path`. On failure the old file is untouched, the
// temporary file is removed and false is returned.
bool SaveFileAtomically(const std::string& path, ByteSpan data);

}  // namespace zemo
