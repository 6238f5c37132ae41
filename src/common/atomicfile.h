#pragma once
// Whole-file reads with a size limit, and saves that never destroy the previous file: the bytes
// go to a temporary file in the same directory, which is flushed to disk and then renamed over
// the old one. A read opens nothing but a plain file, and never waits on a pipe or a device.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

#include "common/bytes.h"

namespace zemo {

// Why a read gave no bytes.
enum class ReadFailure {
    None,
    CannotOpen,  // missing, or no permission
    NotPlain,    // a directory, a named pipe, a device
    TooLarge,    // more bytes than the limit
    ReadError,   // a read failed, or no memory for the bytes
};

// The largest file read where its format sets no lower limit.
inline constexpr size_t kAnyFileLimit = size_t{1} << 30;

// Reads a whole file of at most `limit` bytes; nullopt (with `why`, when given) when it cannot be
// opened or read, is not a plain file, or holds more than `limit` bytes.
[[nodiscard]] std::optional<Bytes> ReadWholeFile(const std::string& path,
                                                 size_t limit = kAnyFileLimit,
                                                 ReadFailure* why = nullptr);
// At most the first `limit` bytes of a plain file (a loader that needs no more never holds more).
// `why` as for ReadWholeFile (a prefix is never TooLarge).
[[nodiscard]] std::optional<Bytes> ReadFilePrefix(const std::string& path, size_t limit,
                                                  ReadFailure* why = nullptr);
// All of a stream of at most `limit` bytes (standard input); nullopt with `why` otherwise.
[[nodiscard]] std::optional<std::string> ReadWholeStream(std::istream& in, size_t limit,
                                                         ReadFailure* why);

// What a failed read is called in a message: "cannot be opened", "is larger than 16 MiB"...
std::string ReadFailureText(ReadFailure why, size_t limit);

// Writes `data` as the new contents of `path`. On failure the old file is untouched, the
// temporary file is removed and false is returned (with the errno of the failed step in `error`).
[[nodiscard]] bool SaveFileAtomically(const std::string& path, ByteSpan data, int* error = nullptr);

}  // namespace zemo
