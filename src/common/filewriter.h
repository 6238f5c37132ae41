#pragma once
// The file calls a save goes through, behind a small interface so that tests can make a write
// come up short (a full disk) or a flush or close fail; and the save itself: the bytes go to a
// temporary file in the same directory, which is flushed and then renamed over the old file, so
// that a failed save never destroys what was there. The result tells how far a save got.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/bytes.h"

namespace zemo {

class FileWriter {
  public:
    virtual ~FileWriter() = default;
    // As write(2): the number of bytes written, or -1 with errno set.
    virtual long Write(int fd, const uint8_t* data, size_t size);
    // As fsync(2) and close(2): 0, or -1 with errno set.
    virtual int Sync(int fd);
    virtual int Close(int fd);
};

enum class SaveStatus {
    Saved,
    NotCreated,   // no new file can be made there (missing or read-only directory, ...)
    NotReplaced,  // the file exists but may not be written, or is not a plain file
    NotWritten,   // a write, the flush, the close or the rename failed; the old file is kept
};

// Writes `data` as the new contents of `path` through `writer`. A replaced file keeps its
// permissions; a new one gets 0666 less the umask. On any failure the temporary file is removed
// and the old file, if any, is untouched.
SaveStatus SaveFileVia(FileWriter& writer, const std::string& path, ByteSpan data);

}  // namespace zemo
