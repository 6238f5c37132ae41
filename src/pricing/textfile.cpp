#include "pricing/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "common/atomicfile.h"
#include "pricing/lowbytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zemo {

namespace {

constexpr uint8_t kTab = 9;
constexpr uint8_t kLf = 10;
constexpr uint8_t kCr = 13;
constexpr uint8_t kEndOfBlock = 1;
constexpr uint8_t kEndOfData = 2;

// The bytes that stop the scan of a line: TAB, LF, CR, the two markers and 0.
constexpr std::array<bool, 256> MakeStops() {
    std::array<bool, 256> t{};
    t[0] = t[kTab] = t[kLf] = t[kCr] = t[kEndOfBlock] = t[kEndOfData] = true;
    return t;
}
constexpr std::array<bool, 256> kStops = MakeStops();

constexpr char kBlankLine[TextFileReader::kColumns + 1] =
    "                                                                                ";

// The whole of the plain file `filename` when it holds at most `limit` bytes, read with one
// read into a buffer that nothing fills first; false when it cannot be read, is larger or
// changes size while it is read (the caller then reads it the general way).
bool ReadPlainFileOnce(const std::string& filename, size_t limit, std::unique_ptr<uint8_t[]>& out,
                       size_t& size) {
    // Non-blocking, so that opening a named pipe does not wait for a writer.
    const int fd = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
              static_cast<uint64_t>(st.st_size) <= limit;
    if (ok) {
        // One byte more than the size tells whether the file grew.
        const size_t want = static_cast<size_t>(st.st_size) + 1;
        out = std::make_unique_for_overwrite<uint8_t[]>(want);
        size = 0;
        for (;;) {
            const ssize_t n = ::read(fd, out.get() + size, want - size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            size += static_cast<size_t>(n);
            if (size == want)
                break;
        }
        ok = ok && size == want - 1;
    }
    ::close(fd);
    return ok;
}

}  // namespace

void TextFileReader::HeldBytes::Take(Bytes bytes) {
    taken_ = std::move(bytes);
    read_.reset();
    data_ = taken_.data();
    size_ = taken_.size();
}

void TextFileReader::HeldBytes::Take(std::unique_ptr<uint8_t[]> bytes, size_t size) {
    taken_.clear();
    read_ = std::move(bytes);
    data_ = read_.get();
    size_ = size;
}

int TextFileReader::ZEMOOpenFile(const std::string& filename) {
    std::optional<Bytes> data;
    try {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
        if (ReadPlainFileOnce(filename, kMaxFileBytes, bytes, size)) {
            data_.Take(std::move(bytes), size);
            return Open();
        }
        data = ReadWholeFile(filename, kMaxFileBytes);
    } catch (const std::bad_alloc&) {
        data.reset();  // a file too large to hold cannot be read
    }
    if (!data) {
        data_.clear();
        ended_ = true;
        endPending_ = false;
        readFailed_ = false;
        LineNum_ = 0;
        return 8;
    }
    return OpenBytes(std::move(*data));
}

int TextFileReader::OpenBytes(Bytes data) {
    data_.Take(std::move(data));
    return Open();
}

int TextFileReader::Open() {
    LineNum_ = 0;
    readFailed_ = false;
    unixLines_ = data_.empty() || std::memchr(data_.data(), kCr, data_.size()) == nullptr;
    fBuf_.fill(' ');
    fBuf_[kColumns] = 0;
    // The first block.
    blockStart_ = 0;
    blockEnd_ = std::min(data_.size(), kBlockBytes);
    blockFull_ = blockEnd_ == kBlockBytes;
    pos_ = 0;
    ended_ = false;
    endPending_ = false;
    if (data_.empty()) {
        readFailed_ = true;
        ended_ = true;
        return 8;
    }
    ClassifyBlock();
    return 0;
}

int TextFileReader::ReadBlock() {
    // After a short block the file is closed, so the read delivers nothing; after the last full
    // block there is nothing left to deliver.
    size_t next = blockStart_ + kBlockBytes;
    if (!blockFull_ || next >= data_.size()) {
        readFailed_ = true;
        ended_ = true;
        return 8;
    }
    blockStart_ = next;
    blockEnd_ = std::min(data_.size(), next + kBlockBytes);
    blockFull_ = blockEnd_ - blockStart_ == kBlockBytes;
    pos_ = blockStart_;
    ClassifyBlock();
    return 0;
}

void TextFileReader::ClassifyBlock() {
    const uint8_t* block = data_.data() + blockStart_;
    const size_t len = blockEnd_ - blockStart_;
    const size_t whole = len / 64;
    MarkLowBytes(block, len, stops_.data(), runs_.data());
    size_t w = whole;
    if (64 * w < len) {
        uint64_t bits = 0;
        for (size_t i = 64 * w; i < len; ++i)
            bits |= static_cast<uint64_t>(block[i] < 14) << (i % 64);
        stops_[w] = bits;
        const uint64_t carry = w > 0 ? stops_[w - 1] >> 63 : 0;
        runs_[w] = bits & ~(bits << 1 | carry);
        ++w;
    }
    stops_[w] = 0;
    stops_[w + 1] = 0;
    runWords_ = w;
    walkPos_ = SIZE_MAX;
    stops_[len / 64] |= uint64_t{1} << (len % 64);
}

size_t TextFileReader::ScanToStop(size_t pos) const {
    // The 64 bits from `pos` on at a time; a byte below 14 that stops nothing is passed over.
    size_t off = pos - blockStart_;
    for (;;) {
        const size_t w = off / 64;
        const unsigned s = static_cast<unsigned>(off % 64);
        const uint64_t bits = stops_[w] >> s | (stops_[w + 1] << 1) << (63 - s);
        if (bits == 0) {
            off += 64;
            continue;
        }
        off += static_cast<size_t>(__builtin_ctzll(bits));
        const size_t at = blockStart_ + off;
        if (at >= blockEnd_)
            return blockEnd_;
        if (kStops[data_[at]])
            return at;
        ++off;
    }
}

void TextFileReader::Copy(size_t from, size_t len, int& column, int& count) {
    if (column < kColumns) {
        size_t room = static_cast<size_t>(kColumns - column);
        size_t n = std::min(len, room);
        std::memcpy(fBuf_.data() + column, data_.data() + from, n);
        count += static_cast<int>(n);
    }
    // Characters beyond column 80 are skipped; the column count saturates well before overflow.
    column = static_cast<int>(std::min<size_t>(static_cast<size_t>(column) + len, 1u << 20));
}

int TextFileReader::PlainLines(LineView* lines, int max) {
    // A plain line ends at the first run of marked bytes after its start, so each line's end
    // is the next run start of the walk, and where the next line starts follows from it
    // without waiting for the bytes after it: one line does not wait for the other. The
    // bytes only confirm it: a terminator at the end, and a line that does not start inside
    // a run (after a CR LF TAB, say), so that it holds no marked byte before its end. A line
    // that needs more (a lone CR's line, a 0 after its end, its end at the block's end) is
    // left to MakeLine.
    if (ended_)
        return 0;
    const uint8_t terminator = unixLines_ ? kLf : kCr;
    const uint8_t* data = data_.data();
    const size_t size = data_.size();
    size_t pos = pos_;
    size_t w = walkWord_;
    uint64_t bits = walkBits_;
    if (pos != walkPos_) {
        const size_t off = pos - blockStart_;
        w = off / 64;
        bits = w < runWords_ ? runs_[w] & ~uint64_t{0} << (off % 64) : 0;
    }
    int lineNum = LineNum_, n = 0;
    while (n < max) {
        while (bits == 0 && w + 1 < runWords_) bits = runs_[++w];
        if (bits == 0)
            break;
        const size_t stop = blockStart_ + 64 * w + static_cast<size_t>(__builtin_ctzll(bits));
        if (data[stop] != terminator || (data[pos] < 14 && pos != stop))
            break;
        // What MakeLine skips after the line's end: LF after CR, then one 0 byte; all in the
        // block, or left to MakeLine.
        size_t next = stop + 1;
        if (!unixLines_ && next < blockEnd_ && data[next] == kLf)
            ++next;
        if (next >= blockEnd_ || data[next] == 0)
            break;
        const int length = static_cast<int>(std::min<size_t>(stop - pos, kColumns));
        const char* text = reinterpret_cast<const char*>(data + pos);
        const int readable = static_cast<int>(std::min<size_t>(size - pos, INT32_MAX));
        pos = next;
        bits &= bits - 1;
        ++lineNum;
        if (length == 0 || text[0] == '*')
            continue;
        if (text[0] == ' ' && std::memcmp(text, kBlankLine, static_cast<size_t>(length)) == 0)
            continue;
        lines[n++] = {text, length, readable, lineNum};
    }
    pos_ = pos;
    walkPos_ = pos;
    walkWord_ = w;
    walkBits_ = bits;
    LineNum_ = lineNum;
    return n;
}

size_t TextFileReader::ControlBytes() const {
    auto control = [](uint8_t b) { return b < 32 && b != kTab && b != kLf && b != kCr; };
    const uint8_t* bytes = data_.data();
    const size_t size = data_.size();
    size_t n = 0, i = 0;
#if defined(__SSE2__)
    // 16 bytes at a time: each lane of `counts` adds one for a control byte (a compare gives
    // -1), and is summed into `n` before it can overflow.
    const __m128i kBelow32 = _mm_set1_epi8(31);
    while (i + 16 <= size) {
        __m128i counts = _mm_setzero_si128();
        for (int k = 0; k < 255 && i + 16 <= size; ++k, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, kBelow32), v);
            const __m128i text = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(kTab)),
                                                           _mm_cmpeq_epi8(v, _mm_set1_epi8(kLf))),
                                              _mm_cmpeq_epi8(v, _mm_set1_epi8(kCr)));
            counts = _mm_sub_epi8(counts, _mm_andnot_si128(text, low));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        n += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; i < size; ++i) n += control(bytes[i]) ? 1 : 0;
    return n;
}

bool TextFileReader::NextLine(LineView& line) {
    if (PlainLines(&line, 1) == 1)
        return true;
    if (MakeLine() <= 0)
        return false;
    line = {fBuf_.data(), kColumns, kColumns + 1, LineNum_};
    return true;
}

int TextFileReader::NextLines(LineView* lines, int max) {
    if (endPending_) {
        endPending_ = false;
        return 0;
    }
    int n = PlainLines(lines, max);
    if (n < max) {
        if (MakeLine() > 0)
            lines[n++] = {fBuf_.data(), kColumns, kColumns + 1, LineNum_};
        else
            endPending_ = n > 0;
    }
    return n;
}

int TextFileReader::MakeLine() {
    for (;;) {
        ++LineNum_;
        std::memcpy(fBuf_.data(), kBlankLine, kColumns);
        fBuf_[kColumns] = 0;
        if (ended_)
            return 0;
        int column = 0;
        int count = 0;
        bool complete = false;
        while (!complete) {
            const size_t start = pos_;
            pos_ = ScanToStop(pos_);
            const size_t len = pos_ - start;
            const uint8_t stop = ByteAt(pos_);
            Copy(start, len, column, count);
            if (stop == kTab) {
                ++pos_;
                column = (column / 8 + 1) * 8;
            } else if (stop == kEndOfBlock) {
                if (ReadBlock() != 0)
                    return 0;
            } else if (stop == kEndOfData) {
                ended_ = true;
                return 0;
            } else {
                // CR, LF or 0.
                if (ByteAt(pos_) == (unixLines_ ? kLf : kCr)) {
                    complete = true;
                    ++pos_;
                }
                if (!unixLines_ && ByteAt(pos_) == kLf)
                    ++pos_;
                if (ByteAt(pos_) == 0) {
                    ++pos_;
                    ++column;
                }
            }
        }
        if (fBuf_[0] == '*' ||
            (fBuf_[0] == ' ' && std::memcmp(fBuf_.data(), kBlankLine, kColumns) == 0))
            continue;
        return count;
    }
}

}  // namespace zemo
