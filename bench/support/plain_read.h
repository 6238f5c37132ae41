#pragma once
// The baseline of the load benchmarks: a file's bytes read with plain POSIX calls into a
// buffer that nothing fills first, the least any loader of the file must do. (ReadWholeFile
// value-initialises its buffer before it reads, which made the baseline 1.2 to 1.4 times
// slower and the loads' ratios look better than they are.)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zemo::bench {

struct PlainBytes {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

// The whole file, or an empty result when it cannot be read.
inline PlainBytes PlainRead(const std::string& path) {
    PlainBytes out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        const size_t want = static_cast<size_t>(st.st_size);
        out.data = std::make_unique_for_overwrite<uint8_t[]>(want);
        while (out.size < want) {
            const ssize_t n = ::read(fd, out.data.get() + out.size, want - out.size);
            if (n <= 0)
                break;
            out.size += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return out;
}

}  // namespace zemo::bench
