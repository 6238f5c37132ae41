#include "pricing/pricetable.h"

#include <algorithm>
#include <cstring>

namespace zemo {

namespace {

// Twice the records' count rounded up to a power of two keeps the probe sequences short.
constexpr size_t kSlotBits = 15;
constexpr size_t kSlots = size_t{1} << kSlotBits;
static_assert(kSlots >= 2 * kMaxPriceRecords);

// Column `col` (1-based) of an 80-column line; outside the line, a blank. The profile refuses
// columns outside the line, so this guards only descriptors made some other way.
char At(const char* line, int col) {
    return col >= 1 && col <= TextFileReader::kColumns ? line[col - 1] : ' ';
}

// The characters of a field from column `pos` (1-based) over `lth` columns, commas left out,
// packed to the left and blank-filled to `lth`, then a 0.
void PackField(const char* line, int pos, int lth, std::array<char, kPriceTextBytes>& field) {
    field.fill(0);
    if (lth <= 0)
        return;
    lth = std::min(lth, kMaxFieldLth);
    size_t n = 0;
    for (int i = 0; i < lth; ++i) {
        const char c = At(line, pos + i);
        if (c != ',')
            field[n++] = c;
    }
    while (n < static_cast<size_t>(lth)) field[n++] = ' ';
}

}  // namespace

PriceTable::PriceTable() : slots_(kSlots, -1) {
    records_.reserve(kMaxPriceRecords);
    keys_.reserve(kMaxPriceRecords);
}

void PriceTable::Reset() {
    records_.clear();
    keys_.clear();
    std::fill(slots_.begin(), slots_.end(), -1);
}

uint64_t PriceTable::Key(const char* pn) {
    uint64_t k = 0;
    std::memcpy(&k, pn, kPartNumChars);
    return k;
}

uint64_t PriceTable::KeyOf(std::string_view partNum) {
    char pn[kPartNumChars];
    std::memset(pn, ' ', sizeof pn);
    std::memcpy(pn, partNum.data(), std::min(partNum.size(), sizeof pn));
    return Key(pn);
}

size_t PriceTable::Slot(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

bool PriceTable::Append(const char* line, const PriceDesc& desc) {
    if (count() >= kMaxPriceRecords)
        return false;
    PriceRecord r{};
    for (int i = 0; i < kPartNumChars; ++i)
        r.PricePN[static_cast<size_t>(i)] = At(line, desc.PartPos + i);
    PackField(line, desc.PricePos, desc.PriceLth, r.PriceText);
    PackField(line, desc.TaxPos, desc.TaxLth, r.TaxText);
    const uint64_t key = Key(r.PricePN.data());
    const int index = count();
    records_.push_back(r);
    keys_.push_back(key);
    for (size_t s = Slot(key);; s = (s + 1) & (kSlots - 1)) {
        int32_t& slot = slots_[s];
        if (slot < 0) {
            slot = index;
            break;
        }
        if (keys_[static_cast<size_t>(slot)] == key)
            break;  // an earlier record wins
    }
    return true;
}

int PriceTable::ProcessPrice(TextFileReader& reader, const PriceDesc& desc, int16_t& initError) {
    while (reader.MakeLine() > 0) {
        if (!Append(reader.fBuf(), desc)) {
            initError = 13;
            return 8;
        }
    }
    return 0;
}

int PriceTable::Find(std::string_view partNum) const {
    const uint64_t key = KeyOf(partNum);
    for (size_t s = Slot(key);; s = (s + 1) & (kSlots - 1)) {
        const int32_t slot = slots_[s];
        if (slot < 0)
            return -1;
        if (keys_[static_cast<size_t>(slot)] == key)
            return slot;
    }
}

int PriceTable::FindLinear(std::string_view partNum) const {
    char pn[kPartNumChars];
    std::memset(pn, ' ', sizeof pn);
    std::memcpy(pn, partNum.data(), std::min(partNum.size(), sizeof pn));
    for (size_t i = 0; i < records_.size(); ++i)
        if (std::memcmp(records_[i].PricePN.data(), pn, kPartNumChars) == 0)
            return static_cast<int>(i);
    return -1;
}

}  // namespace zemo
