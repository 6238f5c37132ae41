#pragma once
// The file calls a save goes through, behind a small interface so that tests can make a write
// come up short (a full disk), a flush or close fail, or the temporary file impossible to make;
// and the saves themselves. A save writes the bytes to a temporary file in the same directory,
// flushes it and renames it over the old file, so that a failed save never destroys what was
// there; an append that fails cuts the file back to its old length. The result tells how far a
// save got, and the system's reason where it failed.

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
    [[nodiscard]] virtual int Sync(int fd);
    [[nodiscard]] virtual int Close(int fd);
    // As mkstemp(3): makes the temporary file whose name ends in "XXXXXX" and opens it.
    [[nodiscard]] virtual int CreateTemp(char* nameTemplate);
};

enum class SaveStatus {
    Saved,
    NotCreated,   // no new file can be made there (missing or read-only directory, ...)
    NotReplaced,  // the file exists but may not be written, or is not a plain file
    NotWritten,   // a write, the flush, the close or the rename failed; the old file is kept
};

// Writes `data` as the new contents of `path` through `writer`. A symbolic link is written
// through: the file it points to gets the new contents and the link stays. A replaced file
// keeps its permissions; a new one gets 0666 less the umask. A file without write permission
// is not replaced, also for the super-user. On any failure the temporary file is removed, the
// old file, if any, is untouched and `error` (when given) gets the errno of the failed step.
SaveStatus SaveFileVia(FileWriter& writer, const std::string& path, ByteSpan data,
                       int* error = nullptr);

// Adds `data` at the end of `path` through `writer`, creating the file (0666 less the umask)
// when it is missing. A failed append leaves the file as it was: cut back to its old length, or
// removed when the append made it. NotCreated when it cannot be opened or made, NotReplaced when
// it may not be written, NotWritten when a write or the close fails.
SaveStatus AppendFileVia(FileWriter& writer, const std::string& path, ByteSpan data,
                         int* error = nullptr);

// The temporary file's name for a save of `path`: in the same directory, recognisably ours
// ("NAME.zemo-XXXXXX"), and within the file system's limit for a name (a long NAME is cut).
std::string TemporaryNameFor(const std::string& path);

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files of the saves under way before the
// program ends as the signal would end it. The programs call it once at start.
void RemoveTemporaryFilesOnSignals();

}  // namespace zemo
