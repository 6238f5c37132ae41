#include "common/filewriter.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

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

constexpr char kTempMark[] = ".zemo-XXXXXX";
constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of symbolic links

// The temporary files of the saves under way, for the signal handler. A signal handler can
// reach nothing but static storage, so this table is the file layer's one piece of process-wide
// state; a slot is taken before its file is made and given back once the file is renamed or
// removed.
struct TempSlot {
    std::atomic<bool> used{false};
    char name[PATH_MAX + 1] = {};
};
std::array<TempSlot, 8> g_tempFiles;

extern "C" void RemoveTempFilesAndEnd(int sig) {
    for (TempSlot& slot : g_tempFiles)
        if (slot.used.load())
            ::unlink(slot.name);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// A registered temporary file: the slot holds its name for as long as it may exist.
class TempFile {
  public:
    explicit TempFile(const std::string& name) {
        if (name.size() > PATH_MAX)
            return;
        for (TempSlot& s : g_tempFiles) {
            bool expected = false;
            if (s.used.compare_exchange_strong(expected, true)) {
                slot_ = &s;
                break;
            }
        }
        if (!slot_) {
            own_.assign(name.begin(), name.end());
            own_.push_back('\0');
        }
        char* to = slot_ ? slot_->name : own_.data();
        std::memcpy(to, name.c_str(), name.size() + 1);
    }
    ~TempFile() {
        if (slot_)
            slot_->used.store(false);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool valid() const { return slot_ || !own_.empty(); }
    char* name() { return slot_ ? slot_->name : own_.data(); }

  private:
    TempSlot* slot_ = nullptr;
    std::string own_;  // more saves at once than slots: this one is not removed on a signal
};

bool WriteAll(FileWriter& writer, int fd, ByteSpan data) {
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

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file at the end of the chain of symbolic links that starts at `path` (the path itself
// when it is no link, or when the chain ends in a name that does not exist yet).
std::string FollowLinks(std::string path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::array<char, PATH_MAX> target{};
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return path;
        std::string next(target.data(), static_cast<size_t>(n));
        if (next[0] != '/' && path.find('/') != std::string::npos)
            next = DirectoryOf(path) + "/" + next;
        path = std::move(next);
    }
    return path;
}

// Whether a file that is there may be written. The super-user passes every permission check,
// but a file that nobody may write was made read-only on purpose and is kept.
bool MayWrite(const std::string& path, const struct stat& st) {
    if (::access(path.c_str(), W_OK) != 0)
        return false;
    return ::geteuid() != 0 || (st.st_mode & 0222) != 0;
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

}  // namespace

std::string TemporaryNameFor(const std::string& path) {
    const std::string dir = DirectoryOf(path);
    const size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    long nameMax = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    const size_t room = static_cast<size_t>(nameMax) - (sizeof kTempMark - 1);
    if (base.size() > room)
        base.resize(room);
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + base +
           kTempMark;
}

void RemoveTemporaryFilesOnSignals() {
    struct sigaction sa {};
    sa.sa_handler = RemoveTempFilesAndEnd;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

SaveStatus SaveFileVia(FileWriter& writer, const std::string& givenPath, ByteSpan data,
                       int* error) {
    const std::string path = FollowLinks(givenPath);
    // A file that is there but may not be written is not replaced behind its owner's back.
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return Failed(SaveStatus::NotReplaced, error, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    if (exists && !MayWrite(path, old))
        return Failed(SaveStatus::NotReplaced, error, EACCES);

    TempFile temp(TemporaryNameFor(path));
    if (!temp.valid())
        return Failed(SaveStatus::NotCreated, error, ENAMETOOLONG);
    int fd = writer.CreateTemp(temp.name());
    if (fd < 0)
        return Failed(SaveStatus::NotCreated, error, errno);

    bool ok = WriteAll(writer, fd, data);
    if (ok)
        ok = ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) == 0;
    if (ok)
        ok = writer.Sync(fd) == 0;
    int reason = ok ? 0 : errno;
    if (writer.Close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && ::rename(temp.name(), path.c_str()) != 0) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        ::unlink(temp.name());
        return Failed(SaveStatus::NotWritten, error, reason);
    }
    return SaveStatus::Saved;
}

SaveStatus AppendFileVia(FileWriter& writer, const std::string& givenPath, ByteSpan data,
                         int* error) {
    const std::string path = FollowLinks(givenPath);
    // Non-blocking, so that a named pipe without a reader does not hold the program.
    bool created = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0)
        return Failed(errno == EACCES || errno == EPERM || errno == EISDIR ? SaveStatus::NotReplaced
                                                                           : SaveStatus::NotCreated,
                      error, errno);
    ::fcntl(fd, F_SETFL, O_APPEND);
    struct stat st {};
    int reason = 0;
    if (::fstat(fd, &st) != 0)
        reason = errno;
    else if (!created && !MayWrite(path, st))
        reason = EACCES;
    if (reason != 0) {
        ::close(fd);
        return Failed(SaveStatus::NotReplaced, error, reason);
    }
    bool ok = WriteAll(writer, fd, data);
    reason = ok ? 0 : errno;
    if (!ok && S_ISREG(st.st_mode))
        (void)::ftruncate(fd, st.st_size);
    if (writer.Close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
        if (S_ISREG(st.st_mode))
            (void)::truncate(path.c_str(), st.st_size);
    }
    if (ok)
        return SaveStatus::Saved;
    if (created)
        ::unlink(path.c_str());
    return Failed(SaveStatus::NotWritten, error, reason);
}

}  // namespace zemo
