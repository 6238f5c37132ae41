#include "common/atomicfile.h"

#include "common/filewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <new>

namespace zemo {

std::optional<Bytes> ReadFilePrefix(const std::string& path, size_t limit) {
    // Non-blocking, so that opening a named pipe does not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Read straight into place; the file may still grow or shrink while it is read.
    Bytes data;
    size_t used = 0;
    auto grow = [&](size_t size) {
        try {
            data.resize(std::min(size, limit));
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    };
    if (!grow(static_cast<size_t>(st.st_size) + 1)) {
        ::close(fd);
        return std::nullopt;
    }
    while (used < limit) {
        if (used == data.size() && !grow(data.size() * 2)) {
            ::close(fd);
            return std::nullopt;
        }
        ssize_t n = ::read(fd, data.data() + used, data.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(used);
    return data;
}

std::optional<Bytes> ReadWholeFile(const std::string& path) {
    return ReadFilePrefix(path, std::numeric_limits<size_t>::max() / 2);
}

bool SaveFileAtomically(const std::string& path, ByteSpan data) {
    FileWriter disk;
    return SaveFileVia(disk, path, data) == SaveStatus::Saved;
}

}  // namespace zemo
