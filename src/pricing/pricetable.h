#pragma once
// The price table: one 27-byte price record per line of the price list file and then of its
// addenda file, in file order, and the look-up of a part number in it. The first record with
// the part number wins; an index built while the table fills gives exactly that record without
// scanning.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pricing/profile.h"
#include "pricing/textfile.h"

namespace zemo {

// The most records the table holds: what fitted the 256 KiB price block after its count.
inline constexpr int kMaxPriceRecords = (262144 - 2) / 27;
inline constexpr size_t kPriceTextBytes = 10;

struct PriceRecord {
    std::array<char, kPartNumChars> PricePN;      // as the line holds it, no terminator
    std::array<char, kPriceTextBytes> PriceText;  // the price characters without commas, then 0
    std::array<char, kPriceTextBytes> TaxText;    // the same for the tax
};
static_assert(sizeof(PriceRecord) == 27);

class PriceTable {
  public:
    PriceTable();

    // Empties the table.
    void Reset();
    // Appends one record per line that `reader` delivers, taking the columns of `desc`. Returns
    // 0, or 8 with `initError` 13 when a line finds the table full (the records before it stay).
    int ProcessPrice(TextFileReader& reader, const PriceDesc& desc, int16_t& initError);
    // Appends the record of one 80-column line; false when the table is full.
    bool Append(const char* line, const PriceDesc& desc);

    int count() const { return static_cast<int>(records_.size()); }
    const PriceRecord& record(int i) const { return records_[static_cast<size_t>(i)]; }

    // The first record whose part number equals the 7 characters of `partNum` (shorter input is
    // taken as padded with blanks), or -1.
    int Find(std::string_view partNum) const;
    // The same by scanning the records in order; the index must always agree with it.
    int FindLinear(std::string_view partNum) const;

  private:
    static uint64_t Key(const char* pn);
    static uint64_t KeyOf(std::string_view partNum);
    size_t Slot(uint64_t key) const;

    std::vector<PriceRecord> records_;
    std::vector<uint64_t> keys_;  // the part number of each record as a key
    // Open addressing: the index of the first record with a key, or -1 for an empty slot.
    std::vector<int32_t> slots_;
};

}  // namespace zemo
