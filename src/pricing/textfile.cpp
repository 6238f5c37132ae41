#include "pricing/textfile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "common/atomicfile.h"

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

}  // namespace

int TextFileReader::ZEMOOpenFile(const std::string& filename) {
    std::optional<Bytes> data;
    try {
        data = ReadWholeFile(filename, kMaxFileBytes);
    } catch (const std::bad_alloc&) {
        data.reset();  // a file too large to hold cannot be read
    }
    if (!data) {
        data_.clear();
        ended_ = true;
        readFailed_ = false;
        LineNum_ = 0;
        return 8;
    }
    return OpenBytes(std::move(*data));
}

int TextFileReader::OpenBytes(Bytes data) {
    data_ = std::move(data);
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
    if (data_.empty()) {
        readFailed_ = true;
        ended_ = true;
        return 8;
    }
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
    return 0;
}

size_t TextFileReader::ScanToStop(size_t pos) const {
    // Many bytes at a time while none of them is below 14 (every stop byte is); the bytes
    // themselves decide where exactly the scan stops.
#if defined(__SSE2__)
    const __m128i kBelow14 = _mm_set1_epi8(13);
    while (pos + 16 <= blockEnd_) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_.data() + pos));
        const int low = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, kBelow14), v));
        if (low != 0) {
            pos += static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(low)));
            if (kStops[data_[pos]])
                return pos;
            ++pos;  // a control byte that ends nothing
            continue;
        }
        pos += 16;
    }
#endif
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    while (pos + 8 <= blockEnd_) {
        uint64_t x;
        std::memcpy(&x, data_.data() + pos, 8);
        if (((x - 14 * kOnes) & ~x & kHigh) != 0)
            break;
        pos += 8;
    }
    while (pos < blockEnd_ && !kStops[data_[pos]]) ++pos;
    return pos;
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

bool TextFileReader::PlainLine(LineView& line) {
    for (;;) {
        if (ended_)
            return false;
        const size_t start = pos_;
        const size_t stop = ScanToStop(start);
        const uint8_t terminator = unixLines_ ? kLf : kCr;
        if (stop >= blockEnd_ || data_[stop] != terminator)
            return false;
        // What MakeLine skips after the line's end: LF after CR, then one 0 byte; all in the
        // block, or left to MakeLine.
        size_t next = stop + 1;
        if (!unixLines_ && next < blockEnd_ && data_[next] == kLf)
            ++next;
        if (next >= blockEnd_)
            return false;
        if (data_[next] == 0)
            ++next;
        const int length = static_cast<int>(std::min<size_t>(stop - start, kColumns));
        const char* text = reinterpret_cast<const char*>(data_.data() + start);
        pos_ = next;
        ++LineNum_;
        if (length == 0 || text[0] == '*')
            continue;
        if (text[0] == ' ' && std::memcmp(text, kBlankLine, static_cast<size_t>(length)) == 0)
            continue;
        line = {text, length};
        return true;
    }
}

bool TextFileReader::NextLine(LineView& line) {
    if (PlainLine(line))
        return true;
    if (MakeLine() <= 0)
        return false;
    line = {fBuf_.data(), kColumns};
    return true;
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
