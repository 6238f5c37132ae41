#include "common/filewriter.h"

#include "common/inplacesave.h"
#include "common/linkwalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace zemo {

long FileWriter::Write(int fd, const uint8_t* data, size_t size) {
    return static_cast<long>(::write(fd, data, size));
}

int FileWriter::Sync(int fd) {
    return ::fsync(fd);
}

int FileWriter::Close(int fd) {
    return ::close(fd);
}

int FileWriter::CreateTemp(char* nameTemplate) {
    return ::mkstemp(nameTemplate);
}

namespace {

// Why a file that is there may not be written (0: it may). The super-user passes every
// permission check, but a file that nobody may write was made read-only on purpose and is kept.
int WriteRefusal(const std::string& path, const struct stat& st) {
    if (::access(path.c_str(), W_OK) != 0)
        return errno;  // EACCES, or EROFS on a read-only file system
    return ::geteuid() != 0 || (st.st_mode & 0222) != 0 ? 0 : EACCES;
}

SaveStatus Failed(SaveStatus status, int* error, int reason) {
    if (error)
        *error = reason;
    return status;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool InGroup(gid_t gid) {
    if (gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<size_t>(i)] == gid)
            return true;
    return false;
}

// Whether a new file made by this user can be given the owner and group of `old`.
bool OwnerCanBeKept(const struct stat& old) {
    return ::geteuid() == 0 || (old.st_uid == ::geteuid() && InGroup(old.st_gid));
}

// Gives the new file the old one's owner, group and permissions (the owner first: a change of
// owner clears the set-id bits). 0, or the errno.
int TakeOver(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return errno;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return errno;
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// The save through a temporary file renamed over `path`.
SaveStatus SaveByRename(FileWriter& writer, const std::string& path, const struct stat* old,
                        ByteSpan data, int* error) {
    RegisteredTemp temp(TemporaryNameFor(path));
    if (!temp.valid())
        return Failed(SaveStatus::NotCreated, error, ENAMETOOLONG);
    int fd = writer.CreateTemp(temp.name());
    if (fd < 0)
        return Failed(SaveStatus::NotCreated, error, errno);

    int reason = WriteAllVia(writer, fd, data) ? 0 : errno;
    if (reason == 0)
        reason = old ? TakeOver(fd, *old) : (::fchmod(fd, NewFileMode()) == 0 ? 0 : errno);
    if (reason == 0 && writer.Sync(fd) != 0)
        reason = errno;
    if (writer.Close(fd) != 0 && reason == 0)
        reason = errno;
    if (reason == 0 && ::rename(temp.name(), path.c_str()) != 0)
        reason = errno;
    if (reason != 0) {
        ::unlink(temp.name());
        return Failed(SaveStatus::NotWritten, error, reason);
    }
    if (int synced = SyncFolderOf(writer, path); synced != 0)
        return Failed(SaveStatus::NotWritten, error, synced);
    return SaveStatus::Saved;
}

}  // namespace

bool WriteAllVia(FileWriter& writer, int fd, ByteSpan data) {
    size_t done = 0;
    while (done < data.size()) {
        long n = writer.Write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

int SyncFolderOf(FileWriter& writer, const std::string& path) {
    const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int reason = writer.Sync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return reason == EINVAL ? 0 : reason;
}

SaveStatus SaveFileVia(FileWriter& writer, const std::string& givenPath, ByteSpan data,
                       int* error) {
    std::string path;
    if (int refused = FollowLinksSafely(givenPath, path); refused != 0)
        return Failed(SaveStatus::NotReplaced, error, refused);
    // A file that is there but may not be written is not replaced behind its owner's back.
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return Failed(SaveStatus::NotCreated, error, errno);
    if (exists && !S_ISREG(old.st_mode))
        return Failed(SaveStatus::NotReplaced, error, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    if (exists)
        if (int refused = WriteRefusal(path, old); refused != 0)
            return Failed(SaveStatus::NotReplaced, error, refused);

    RemoveLeftoverTemporaries(path);
    if (exists && !OwnerCanBeKept(old))
        return RewriteInPlace(writer, path, old, data, error);
    return SaveByRename(writer, path, exists ? &old : nullptr, data, error);
}

SaveStatus AppendFileVia(FileWriter& writer, const std::string& givenPath, ByteSpan data,
                         int* error) {
    std::string path;
    if (int refused = FollowLinksSafely(givenPath, path); refused != 0)
        return Failed(SaveStatus::NotReplaced, error, refused);
    // Non-blocking, so that a named pipe without a reader does not hold the program.
    bool created = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0)
        return Failed(errno == EACCES || errno == EPERM || errno == EISDIR || errno == EROFS
                          ? SaveStatus::NotReplaced
                          : SaveStatus::NotCreated,
                      error, errno);
    ::fcntl(fd, F_SETFL, O_APPEND);
    struct stat st {};
    int reason = 0;
    if (::fstat(fd, &st) != 0)
        reason = errno;
    else if (!created)
        reason = WriteRefusal(path, st);
    if (reason != 0) {
        ::close(fd);
        return Failed(SaveStatus::NotReplaced, error, reason);
    }
    bool ok = WriteAllVia(writer, fd, data);
    reason = ok ? 0 : errno;
    // Taking the partial append back is all that can be tried: the write's own failure is
    // reported whether or not it works.
    if (!ok && S_ISREG(st.st_mode)) {
        [[maybe_unused]] const int undone = ::ftruncate(fd, st.st_size);
    }
    if (writer.Close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
        if (S_ISREG(st.st_mode)) {
            [[maybe_unused]] const int undone = ::truncate(path.c_str(), st.st_size);
        }
    }
    if (ok)
        return SaveStatus::Saved;
    if (created)
        ::unlink(path.c_str());
    return Failed(SaveStatus::NotWritten, error, reason);
}

}  // namespace zemo
