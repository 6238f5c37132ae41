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
#include "common/tempfiles.h"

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
// through: the file it points to gets the new contents and the link stays; the links are
// followed as linkwalk.h says (a chain too long, a loop, a planted link in a shared folder: the
// file is not replaced). A replaced file keeps its owner, group and permissions; where this user
// cannot give the new file the old owner (another user's file that this user may write), the
// file is rewritten in place after its old contents are copied to a backup beside it, which is
// removed once the new contents are on disk (inplacesave.h). A new file gets 0666 less the
// umask. A file without write permission is not replaced, also for the super-user. Once the new
// file is in place its folder is flushed to disk before the save counts as done. Leftover
// temporary files of the same target whose process is gone are removed. On any failure the
// temporary file is removed, the old file, if any, is untouched (or, after an in-place rewrite
// that failed, restored or kept in its backup) and `error` (when given) gets the errno of the
// failed step.
SaveStatus SaveFileVia(FileWriter& writer, const std::string& path, ByteSpan data,
                       int* error = nullptr);

// Adds `data` at the end of `path` through `writer`, creating the file (0666 less the umask)
// when it is missing. A failed append leaves the file as it was: cut back to its old length, or
// removed when the append made it. NotCreated when it cannot be opened or made, NotReplaced when
// it may not be written, NotWritten when a write or the close fails.
SaveStatus AppendFileVia(FileWriter& writer, const std::string& path, ByteSpan data,
                         int* error = nullptr);

// Writes all of `data` to `fd` through `writer` (a write of nothing counts as a full disk);
// false with errno set when it cannot.
[[nodiscard]] bool WriteAllVia(FileWriter& writer, int fd, ByteSpan data);

// Flushes the folder that holds `path` to disk (through writer.Sync), so that a rename or a
// removal in it survives a power cut. 0, or the errno (a file system that cannot flush a folder
// counts as done).
[[nodiscard]] int SyncFolderOf(FileWriter& writer, const std::string& path);

}  // namespace zemo
