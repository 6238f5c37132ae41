/*
 * Reads files and streams into memory under a byte limit, and hands saves to SaveFileVia. Both
 * file readers share one helper that reports the bytes and whether more followed; they differ only
 * in whether an excess is an error. Failures come back as a ReadFailure, which ReadFailureText
 * turns into words.
 */
#include "common/atomicfile.h"

#include "common/filewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <istream>
#include <new>

namespace zemo {

namespace {

// Reads a plain file: the first `limit` bytes, and whether there were more.
std::optional<Bytes> ReadPlainFile(const std::string& path, size_t limit, bool& more,
                                   ReadFailure& why) {
    more = false;
    // Non-blocking, so that opening a named pipe does not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = ReadFailure::CannotOpen;
        return std::nullopt;
    }
    struct stat st {};
    // Checks the open descriptor, not the path, so the file tested is the one that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = ReadFailure::NotPlain;
        return std::nullopt;
    }
    // Read straight into place; the file may still grow or shrink while it is read. One byte
    // more than the limit tells whether there is more.
    const size_t want = limit + 1;
    Bytes data;
    size_t used = 0;
    // Never sizes the buffer beyond limit + 1, and turns a failed allocation into false so that
    // the descriptor still gets closed.
    auto grow = [&](size_t size) {
        try {
            data.resize(std::min(size, want));
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    };
    // The spare byte lets end of file show without growing: a 10-byte file under a limit of 100
    // gets 11 bytes, the first read can fill 10 and the next returns 0.
    bool ok = grow(std::min(static_cast<size_t>(st.st_size), limit) + 1);
    while (ok && used < want) {
        // A full buffer here means the file outgrew its reported size. As used is below want,
        // doubling always adds room.
        if (used == data.size() && !grow(data.size() * 2)) {
            ok = false;
            break;
        }
        ssize_t n = ::read(fd, data.data() + used, data.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        // Zero is the end of the file, which may come early if it shrank; the bytes read so far
        // still count.
        if (n <= 0)
            break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok) {
        why = ReadFailure::ReadError;
        return std::nullopt;
    }
    more = used > limit;
    data.resize(std::min(used, limit));
    return data;
}

}  // namespace

std::optional<Bytes> ReadFilePrefix(const std::string& path, size_t limit, ReadFailure* why) {
    bool more = false;
    ReadFailure failure = ReadFailure::None;
    std::optional<Bytes> data = ReadPlainFile(path, limit, more, failure);
    // Written on success too, as None.
    if (why)
        *why = failure;
    return data;
}

std::optional<Bytes> ReadWholeFile(const std::string& path, size_t limit, ReadFailure* why) {
    bool more = false;
    ReadFailure failure = ReadFailure::None;
    std::optional<Bytes> data = ReadPlainFile(path, limit, more, failure);
    // Drops the bytes already read, since a cut-off file must not pass for a whole one.
    if (data && more) {
        data.reset();
        failure = ReadFailure::TooLarge;
    }
    if (why)
        *why = failure;
    return data;
}

std::optional<std::string> ReadWholeStream(std::istream& in, size_t limit, ReadFailure* why) {
    std::string text;
    char chunk[65536];
    try {
        while (in) {
            in.read(chunk, sizeof chunk);
            const size_t got = static_cast<size_t>(in.gcount());
            // Tested before appending, so text never exceeds the limit; a stream of exactly limit
            // bytes is accepted.
            if (text.size() + got > limit) {
                if (why)
                    *why = ReadFailure::TooLarge;
                return std::nullopt;
            }
            text.append(chunk, got);
        }
    } catch (const std::bad_alloc&) {
        if (why)
            *why = ReadFailure::ReadError;
        return std::nullopt;
    }
    // A short last chunk sets eofbit and failbit, which is the normal end; only badbit means a
    // read error. On success why is left as the caller had it.
    if (in.bad()) {
        if (why)
            *why = ReadFailure::ReadError;
        return std::nullopt;
    }
    return text;
}

std::string ReadFailureText(ReadFailure why, size_t limit) {
    switch (why) {
        case ReadFailure::None:
            break;
        case ReadFailure::CannotOpen:
            return "cannot be opened";
        case ReadFailure::NotPlain:
            return "is not a plain file";
        case ReadFailure::TooLarge: {
            char text[64];
            // From 1 MiB up the limit is shown in whole MiB, rounded down: 16777216 gives "16
            // MiB", while 1048575 is still shown in bytes.
            if (limit >= (size_t{1} << 20))
                std::snprintf(text, sizeof text, "is larger than %zu MiB", limit >> 20);
            else
                std::snprintf(text, sizeof text, "is larger than %zu bytes", limit);
            return text;
        }
        case ReadFailure::ReadError:
            return "cannot be read";
    }
    return "cannot be read";
}

bool SaveFileAtomically(const std::string& path, ByteSpan data, int* error) {
    FileWriter disk;
    // Folds the save statuses into one bool; a caller that must tell them apart needs SaveFileVia
    // itself.
    return SaveFileVia(disk, path, data, error) == SaveStatus::Saved;
}

}  // namespace zemo
