#pragma once
// Little-endian reading and writing of the byte layouts in data files and working areas.
// Every read is bounds checked: a reader that runs out of bytes reports it instead of reading on.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zemo {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t LoadS16(const uint8_t* p) {
    return static_cast<int16_t>(LoadU16(p));
}
inline uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t LoadS32(const uint8_t* p) {
    return static_cast<int32_t>(LoadU32(p));
}

inline void StoreU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreS16(uint8_t* p, int16_t v) {
    StoreU16(p, static_cast<uint16_t>(v));
}
inline void StoreU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreS32(uint8_t* p, int32_t v) {
    StoreU32(p, static_cast<uint32_t>(v));
}

// Sequential reader over a byte span. After the first short read ok() stays false and every
// later read yields zeros, so a caller may read a whole header and test once.
class ByteReader {
  public:
    explicit ByteReader(ByteSpan data) : data_(data) {}

    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    size_t remaining() const { return data_.size() - pos_; }

    uint8_t u8() { return Has(1) ? data_[pos_++] : 0; }
    uint16_t u16() { return Take(2) ? LoadU16(&data_[pos_ - 2]) : 0; }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() { return Take(4) ? LoadU32(&data_[pos_ - 4]) : 0; }
    int32_t s32() { return static_cast<int32_t>(u32()); }
    // The next n bytes, or an empty span (and ok() false) when fewer remain.
    ByteSpan bytes(size_t n) {
        if (!Take(n))
            return {};
        return data_.subspan(pos_ - n, n);
    }
    std::string chars(size_t n) {
        ByteSpan b = bytes(n);
        return std::string(b.begin(), b.end());
    }

  private:
    bool Has(size_t n) {
        if (ok_ && remaining() >= n)
            return true;
        ok_ = false;
        return false;
    }
    bool Take(size_t n) {
        if (!Has(n))
            return false;
        pos_ += n;
        return true;
    }

    ByteSpan data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Appends little-endian values to a growing byte vector.
class ByteWriter {
  public:
    explicit ByteWriter(Bytes& out) : out_(out) {}

    size_t pos() const { return out_.size(); }
    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v) {
        out_.push_back(static_cast<uint8_t>(v));
        out_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void s16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void s32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void bytes(ByteSpan b) { out_.insert(out_.end(), b.begin(), b.end()); }
    // A fixed-width character field: the text cut or padded with `pad` to `width` bytes.
    void chars(std::string_view text, size_t width, char pad = ' ') {
        for (size_t i = 0; i < width; ++i)
            out_.push_back(static_cast<uint8_t>(i < text.size() ? text[i] : pad));
    }
    // Overwrites an already written u16 (lengths known only after their contents).
    void patchU16(size_t at, uint16_t v) { StoreU16(&out_[at], v); }
    void patchU32(size_t at, uint32_t v) { StoreU32(&out_[at], v); }

  private:
    Bytes& out_;
};

}  // namespace zemo
