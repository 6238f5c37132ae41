#pragma once
// Views over the records and attribute entries of a loaded catalogue, and the chain walk that
// every reader of the pools follows (records in file order, link records followed).

#include <array>
#include <cstdint>
#include <string_view>

#include "common/bytes.h"
#include "refdata/catalogue.h"

#if defined(__clang__)
// A view taken of a CatText lives no longer than the CatText (clang warns otherwise).
#define ZEMO_LIFETIMEBOUND [[clang::lifetimebound]]
#else
#define ZEMO_LIFETIMEBOUND
#endif

namespace zemo {

// A 30-character text of a text block in the window character set, or none (empty). The block
// keeps the file's characters; a text is converted when it is looked up, into this value of its
// own (keep it, not a view of it, for as long as the text is needed).
class CatText {
  public:
    CatText() = default;
    // The 30 characters at `stored`, converted.
    explicit CatText(const uint8_t* stored);

    std::string_view view() const ZEMO_LIFETIMEBOUND { return {chars_.data(), size_}; }
    operator std::string_view() const ZEMO_LIFETIMEBOUND { return view(); }
    const char* data() const ZEMO_LIFETIMEBOUND { return chars_.data(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* begin() const ZEMO_LIFETIMEBOUND { return chars_.data(); }
    const char* end() const ZEMO_LIFETIMEBOUND { return chars_.data() + size_; }
    std::string_view substr(size_t pos,
                            size_t n = std::string_view::npos) const ZEMO_LIFETIMEBOUND {
        return view().substr(pos, n);
    }
    friend bool operator==(const CatText& a, const CatText& b) { return a.view() == b.view(); }
    friend bool operator==(const CatText& a, std::string_view b) { return a.view() == b; }

  private:
    std::array<char, kDescrBytes> chars_{};
    uint8_t size_ = 0;
};

class CatEntry {
  public:
    CatEntry() = default;
    CatEntry(const Catalogue* cat, const uint8_t* p) : cat_(cat), p_(p) {}

    explicit operator bool() const { return p_ != nullptr; }
    const uint8_t* data() const { return p_; }
    uint16_t EntLen() const { return LoadU16(p_ + ent::EntLen); }
    uint16_t EntType() const { return LoadU16(p_ + ent::EntType); }
    uint16_t Qty() const { return LoadU16(p_ + ent::Qty); }
    const uint8_t* payload() const { return p_ + ent::Payload; }
    // Bytes of the entry from offset `at`, as many as it holds (empty past its end).
    std::string_view bytes(size_t at, size_t n) const;

    // The record an entry of type 0-4, 309 or 310 references (null view for other types).
    class CatRecord Target() const;
    // The 30 characters a type 308 entry references, or the label of a 317/328 entry (empty
    // when the label is 0, and for other types).
    CatText Text() const;

  private:
    const Catalogue* cat_ = nullptr;
    const uint8_t* p_ = nullptr;
};

class CatRecord {
  public:
    CatRecord() = default;
    CatRecord(const Catalogue* cat, const uint8_t* p) : cat_(cat), p_(p) {}

    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const CatRecord& o) const { return p_ == o.p_; }
    const uint8_t* data() const { return p_; }
    const Catalogue* catalogue() const { return cat_; }

    uint16_t RecLen() const { return LoadU16(p_ + rec::RecLen); }
    uint16_t RecType() const { return LoadU16(p_ + rec::RecType); }
    uint16_t EntryCount() const { return LoadU16(p_ + rec::EntryCount); }
    std::string_view PartNum() const {
        return {reinterpret_cast<const char*>(p_ + rec::PartNum), 7};
    }
    // The 30-character description in its text block.
    CatText Descr() const;

    // The entries, visited from offset 17 by EntLen, EntryCount times.
    class EntryIterator {
      public:
        EntryIterator(const Catalogue* cat, const uint8_t* p, uint16_t left)
            : cat_(cat), p_(p), left_(left) {}
        CatEntry operator*() const { return {cat_, p_}; }
        EntryIterator& operator++() {
            p_ += LoadU16(p_ + ent::EntLen);
            --left_;
            return *this;
        }
        bool operator!=(const EntryIterator& o) const { return left_ != o.left_; }

      private:
        const Catalogue* cat_;
        const uint8_t* p_;
        uint16_t left_;
    };
    struct Entries {
        const Catalogue* cat;
        const uint8_t* first;
        uint16_t count;
        EntryIterator begin() const { return {cat, first, count}; }
        EntryIterator end() const { return {cat, first, 0}; }
    };
    Entries entries() const { return {cat_, p_ + kRecordHeaderBytes, EntryCount()}; }

    // The next record in chain order (links followed); a null view at the end of the chain.
    CatRecord Next() const;

  private:
    const Catalogue* cat_ = nullptr;
    const uint8_t* p_ = nullptr;
};

// The first record of a chain starting at `p` (skipping link records); null at its end.
CatRecord ChainFrom(const Catalogue& cat, const uint8_t* p);
// The first record of pool i's chain; null when the pool is empty or not loaded.
CatRecord FirstRecord(const Catalogue& cat, int pool);

// Range over a pool's chain: for (CatRecord r : PoolRecords(cat, 5)) ...
class PoolRecords {
  public:
    PoolRecords(const Catalogue& cat, int pool) : first_(FirstRecord(cat, pool)) {}
    class Iterator {
      public:
        explicit Iterator(CatRecord r) : r_(r) {}
        CatRecord operator*() const { return r_; }
        Iterator& operator++() {
            r_ = r_.Next();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return r_.data() != o.r_.data(); }

      private:
        CatRecord r_;
    };
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(CatRecord{}); }

  private:
    CatRecord first_;
};

}  // namespace zemo
