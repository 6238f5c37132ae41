#include "common/filewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

namespace {

bool WriteAll(FileWriter& writer, int fd, ByteSpan data) {
    size_t done = 0;
    while (done < data.size()) {
        long n = writer.Write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SaveStatus SaveFileVia(FileWriter& writer, const std::string& path, ByteSpan data) {
    // A file that is there but may not be written is not replaced behind its owner's back.
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0))
        return SaveStatus::NotReplaced;

    std::string tmpl = path + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return SaveStatus::NotCreated;

    bool ok = WriteAll(writer, fd, data);
    if (ok) {
        if (exists) {
            ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            ok = ::fchmod(fd, 0666 & ~mask) == 0;
        }
    }
    if (ok)
        ok = writer.Sync(fd) == 0;
    if (writer.Close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(name.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(name.data());
        return SaveStatus::NotWritten;
    }
    return SaveStatus::Saved;
}

}  // namespace zemo
