#include "common/atomicfile.h"

#include "common/filewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

namespace zemo {

std::optional<Bytes> ReadWholeFile(const std::string& path) {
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
    try {
        data.resize(static_cast<size_t>(st.st_size) + 1);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return std::nullopt;
    }
    for (;;) {
        if (used == data.size()) {
            try {
                data.resize(data.size() * 2);
            } catch (const std::bad_alloc&) {
                ::close(fd);
                return std::nullopt;
            }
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

bool SaveFileAtomically(const std::string& path, ByteSpan data) {
    FileWriter disk;
    return SaveFileVia(disk, path, data) == SaveStatus::Saved;
}

}  // namespace zemo
