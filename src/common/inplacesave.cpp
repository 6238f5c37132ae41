#include "common/inplacesave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace zemo {

namespace {

SaveStatus Failed(SaveStatus status, int* error, int reason) {
    if (error)
        *error = reason;
    return status;
}

// All the bytes of the open file `fd`; false with errno set.
bool ReadAll(int fd, Bytes& bytes) {
    bytes.clear();
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        try {
            bytes.insert(bytes.end(), chunk, chunk + n);
        } catch (const std::bad_alloc&) {
            errno = ENOMEM;
            return false;
        }
    }
}

// Makes `fd` hold exactly `data`, on disk. 0, or the errno of the failed step.
int Overwrite(FileWriter& writer, int fd, ByteSpan data) {
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (!WriteAllVia(writer, fd, data))
        return errno;
    if (::ftruncate(fd, static_cast<off_t>(data.size())) != 0)
        return errno;
    return writer.Sync(fd) == 0 ? 0 : errno;
}

// Copies `old` into a new backup file beside `path`, on disk; 0 or the errno.
int MakeBackup(FileWriter& writer, RegisteredTemp& backup, const struct stat& st, ByteSpan old) {
    if (!backup.valid())
        return ENAMETOOLONG;
    const int fd = writer.CreateTemp(backup.name());
    if (fd < 0)
        return errno;
    // No one may read the backup who could not read the file.
    int reason = ::fchmod(fd, st.st_mode & 0600) == 0 ? 0 : errno;
    if (reason == 0 && !WriteAllVia(writer, fd, old))
        reason = errno;
    if (reason == 0 && writer.Sync(fd) != 0)
        reason = errno;
    if (writer.Close(fd) != 0 && reason == 0)
        reason = errno;
    if (reason == 0)
        reason = SyncFolderOf(writer, backup.name());
    if (reason != 0)
        ::unlink(backup.name());
    return reason;
}

}  // namespace

SaveStatus RewriteInPlace(FileWriter& writer, const std::string& path, const struct stat& old,
                          ByteSpan data, int* error) {
    // Not through a link put in its place since it was looked at.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Failed(SaveStatus::NotReplaced, error, errno);
    struct stat st {};
    Bytes before;
    int reason = ::fstat(fd, &st) != 0 ? errno : 0;
    if (reason == 0 && (!S_ISREG(st.st_mode) || st.st_dev != old.st_dev || st.st_ino != old.st_ino))
        reason = EAGAIN;  // another file now has the name: try again
    if (reason == 0 && !ReadAll(fd, before))
        reason = errno;
    if (reason != 0) {
        ::close(fd);
        return Failed(SaveStatus::NotReplaced, error, reason);
    }

    RegisteredTemp backup(BackupNameFor(path));
    if (int failed = MakeBackup(writer, backup, st, before); failed != 0) {
        ::close(fd);
        return Failed(SaveStatus::NotCreated, error, failed);
    }
    backup.Keep();  // from here on it may hold the only whole copy of the old contents

    reason = Overwrite(writer, fd, data);
    if (writer.Close(fd) != 0 && reason == 0)
        reason = errno;
    if (reason != 0) {
        // Put the old contents back through the plain calls (the writer is what failed); the
        // backup stays if even that fails.
        FileWriter disk;
        const int again = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool restored = again >= 0 && Overwrite(disk, again, before) == 0;
        if (again >= 0 && ::close(again) == 0 && restored)
            ::unlink(backup.name());
        return Failed(SaveStatus::NotWritten, error, reason);
    }
    ::unlink(backup.name());
    if (int synced = SyncFolderOf(writer, path); synced != 0)
        return Failed(SaveStatus::NotWritten, error, synced);
    return SaveStatus::Saved;
}

}  // namespace zemo
