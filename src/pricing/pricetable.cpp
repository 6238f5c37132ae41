#include "pricing/pricetable.h"

#include <algorithm>
#include <cstring>

#include "pricing/numscan.h"

namespace zemo {

namespace {

// Twice the records' count rounded up to a power of two keeps the probe sequences short.
constexpr size_t kSlotBits = 15;
constexpr size_t kSlots = size_t{1} << kSlotBits;
static_assert(kSlots >= 2 * kMaxPriceRecords && kMaxPriceRecords < 0xFFFF);

using LineView = TextFileReader::LineView;

// The characters of a field from column `pos` (1-based) over `lth` columns, commas left out,
// packed to the left and blank-filled to `lth`, then zeros. Columns outside the line read as
// blanks (the profile refuses columns outside the 80, so that guards only descriptors made
// some other way).
void PackField(const LineView& line, int pos, int lth, std::array<char, kPriceTextBytes>& field) {
    // lth blanks, then zeros: the 10 characters from kBlanksThenZeros + 10 - lth.
    static constexpr char kBlanksThenZeros[2 * kPriceTextBytes + 1] = "          ";
    lth = std::clamp(lth, 0, kMaxFieldLth);
    std::memcpy(field.data(), kBlanksThenZeros + kPriceTextBytes - lth, kPriceTextBytes);
    char buf[kMaxFieldLth];
    const char* from = line.text + pos - 1;
    if (pos < 1 || pos + lth - 1 > line.length) {
        for (int i = 0; i < lth; ++i) buf[i] = line.At(pos + i);
        from = buf;
    }
    // Most fields hold no comma (or one, in a price of a thousand or more) and are copied as
    // they stand; the others are closed up character by character.
    unsigned commas = 0;
    for (int i = 0; i < lth; ++i) commas |= (from[i] == ',' ? 1u : 0u) << i;
    if (commas == 0) {
        for (int i = 0; i < lth; ++i) field[static_cast<size_t>(i)] = from[i];
        return;
    }
    size_t n = 0;
    for (int i = 0; i < lth; ++i)
        if (from[i] != ',')
            field[n++] = from[i];
    for (; n < static_cast<size_t>(lth); ++n) field[n] = ' ';
}

// Whether the first `n` characters of a field are all blanks (true for n <= 0).
bool Blank(const char* field, int n) {
    for (int i = 0; i < n; ++i)
        if (field[i] != ' ')
            return false;
    return true;
}

std::string_view FieldText(const std::array<char, kPriceTextBytes>& field) {
    return {field.data(), ::strnlen(field.data(), field.size())};
}

}  // namespace

FieldValue ReadField(const std::array<char, kPriceTextBytes>& text, int lth) {
    FieldValue v;
    lth = std::clamp(lth, 0, kMaxFieldLth);
    if (Blank(text.data(), lth) || text[0] == 0)
        return v;
    v.kind = ScanFloat(FieldText(text), 8, v.value) ? FieldValue::Number : FieldValue::NotNumber;
    return v;
}

int PriceOfFields(FieldValue price, FieldValue tax, const PriceDesc& desc, uint16_t partType,
                  FormulaEvaluator& eval, float& fPrice, float& fTax, float& out) {
    fPrice = 0.0f;
    if (price.kind == FieldValue::NotNumber)
        return 0;
    if (price.kind == FieldValue::Number) {
        fPrice = price.value;
        if (desc.Discount == 1) {
            const double pct = partType == kSoftwareType ? desc.SwDiscount : desc.HwDiscount;
            fPrice = static_cast<float>(fPrice - static_cast<double>(fPrice) * pct / 100.0);
        }
    }
    fTax = 0.0f;
    if (tax.kind == FieldValue::NotNumber)
        return 0;
    if (tax.kind == FieldValue::Number) {
        fTax = tax.value;
        if (desc.TaxMode == 1 && fTax > 0.0f)
            fTax = 1.0f;
    }
    out = eval.Evaluate(desc.Formula, fPrice, fTax);
    return 1;
}

int PriceOfRecord(const PriceRecord& r, const PriceDesc& desc, uint16_t partType,
                  FormulaEvaluator& eval, float& fPrice, float& fTax, float& out) {
    return PriceOfFields(ReadField(r.PriceText, desc.PriceLth), ReadField(r.TaxText, desc.TaxLth),
                         desc, partType, eval, fPrice, fTax, out);
}

PriceTable::PriceTable() : slots_(kSlots, kEmpty) {}

void PriceTable::Reset() {
    records_.clear();
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), kEmpty);
}

uint64_t PriceTable::Key(const char* pn) {
    // The 7 characters from two overlapping 4-byte loads (character 3 comes from both), held
    // in registers: a 7-byte copy into a zeroed word would be read back before its stores
    // could forward to the load.
    static_assert(kPartNumChars == 7);
    uint32_t low = 0, high = 0;
    std::memcpy(&low, pn, 4);
    std::memcpy(&high, pn + 3, 4);
    return low | static_cast<uint64_t>(high) << 24;
}

uint64_t PriceTable::KeyOf(std::string_view partNum) {
    if (partNum.size() >= kPartNumChars)
        return Key(partNum.data());
    char pn[kPartNumChars];
    std::memset(pn, ' ', sizeof pn);
    std::memcpy(pn, partNum.data(), partNum.size());
    return Key(pn);
}

size_t PriceTable::Home(uint64_t key) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

bool PriceTable::Append(const char* line, const PriceDesc& desc) {
    return Append(LineView{line, TextFileReader::kColumns}, desc);
}

bool PriceTable::Append(const LineView& line, const PriceDesc& desc) {
    if (!AppendRecord(line, desc))
        return false;
    IndexFrom(count() - 1);
    return true;
}

bool PriceTable::AppendRecord(const LineView& line, const PriceDesc& desc) {
    if (count() >= kMaxPriceRecords)
        return false;
    PriceRecord& r = records_.emplace_back();
    if (desc.PartPos >= 1 && desc.PartPos + kPartNumChars - 1 <= line.length) {
        std::memcpy(r.PricePN.data(), line.text + desc.PartPos - 1, kPartNumChars);
    } else {
        for (int i = 0; i < kPartNumChars; ++i)
            r.PricePN[static_cast<size_t>(i)] = line.At(desc.PartPos + i);
    }
    PackField(line, desc.PricePos, desc.PriceLth, r.PriceText);
    PackField(line, desc.TaxPos, desc.TaxLth, r.TaxText);
    Entry& entry = entries_.emplace_back();
    entry.key = Key(r.PricePN.data());
    entry.values.priceLth = static_cast<int8_t>(std::clamp<int>(desc.PriceLth, 0, kMaxFieldLth));
    entry.values.taxLth = static_cast<int8_t>(std::clamp<int>(desc.TaxLth, 0, kMaxFieldLth));
    return true;
}

void PriceTable::IndexFrom(int first) {
    // The records in order, so that the first one with a key keeps its slot. Apart from the
    // probes of one key, the insertions do not wait for each other, and a loop of nothing else
    // lets the processor overlap their slots' cache misses.
    for (size_t i = static_cast<size_t>(first); i < entries_.size(); ++i) {
        const uint64_t key = entries_[i].key;
        for (size_t s = Home(key);; s = (s + 1) & (kSlots - 1)) {
            uint16_t& slot = slots_[s];
            if (slot == kEmpty) {
                slot = static_cast<uint16_t>(i);
                break;
            }
            if (entries_[slot].key == key)
                break;  // an earlier record wins
        }
    }
}

int PriceTable::ProcessPrice(TextFileReader& reader, const PriceDesc& desc, int16_t& initError) {
    // A line of a price list takes more than 16 bytes (a part number, a price, a line end).
    const size_t expected =
        std::min<size_t>(kMaxPriceRecords, records_.size() + reader.bytes() / 16);
    records_.reserve(expected);
    entries_.reserve(expected);
    const int first = count();
    TextFileReader::LineView line;
    int result = 0;
    while (reader.NextLine(line)) {
        if (!AppendRecord(line, desc)) {
            initError = 13;
            result = 8;
            break;
        }
    }
    IndexFrom(first);
    return result;
}

const PriceTable::Values& PriceTable::ReadValues(int i) const {
    Values& v = entries_[static_cast<size_t>(i)].values;
    const PriceRecord& r = records_[static_cast<size_t>(i)];
    v.price = ReadField(r.PriceText, v.priceLth);
    v.tax = ReadField(r.TaxText, v.taxLth);
    v.read = true;
    return v;
}

int PriceTable::Find(std::string_view partNum) const {
    const uint64_t key = KeyOf(partNum);
    for (size_t s = Home(key);; s = (s + 1) & (kSlots - 1)) {
        const uint16_t slot = slots_[s];
        if (slot == kEmpty)
            return -1;
        if (entries_[slot].key == key)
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
