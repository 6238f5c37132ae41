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
// packed to the left and blank-filled to `lth`, then a 0. Columns outside the line read as
// blanks (the profile refuses columns outside the 80, so that guards only descriptors made
// some other way).
void PackField(const LineView& line, int pos, int lth, std::array<char, kPriceTextBytes>& field) {
    field.fill(0);
    if (lth <= 0)
        return;
    lth = std::min(lth, kMaxFieldLth);
    char buf[kMaxFieldLth];
    const char* from = line.text + pos - 1;
    if (pos < 1 || pos + lth - 1 > line.length) {
        for (int i = 0; i < lth; ++i) buf[i] = line.At(pos + i);
        from = buf;
    }
    size_t n = 0;
    for (int i = 0; i < lth; ++i)
        if (from[i] != ',')
            field[n++] = from[i];
    std::memset(field.data() + n, ' ', static_cast<size_t>(lth) - n);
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

size_t PriceTable::Home(uint64_t key) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

bool PriceTable::Append(const char* line, const PriceDesc& desc) {
    return Append(LineView{line, TextFileReader::kColumns}, desc);
}

bool PriceTable::Append(const LineView& line, const PriceDesc& desc) {
    if (count() >= kMaxPriceRecords)
        return false;
    const auto index = static_cast<uint16_t>(count());
    PriceRecord& r = records_.emplace_back();
    if (desc.PartPos >= 1 && desc.PartPos + kPartNumChars - 1 <= line.length) {
        std::memcpy(r.PricePN.data(), line.text + desc.PartPos - 1, kPartNumChars);
    } else {
        for (int i = 0; i < kPartNumChars; ++i)
            r.PricePN[static_cast<size_t>(i)] = line.At(desc.PartPos + i);
    }
    PackField(line, desc.PricePos, desc.PriceLth, r.PriceText);
    PackField(line, desc.TaxPos, desc.TaxLth, r.TaxText);
    const uint64_t key = Key(r.PricePN.data());
    Entry& entry = entries_.emplace_back();
    entry.key = key;
    entry.values.priceLth = static_cast<int8_t>(std::clamp<int>(desc.PriceLth, 0, kMaxFieldLth));
    entry.values.taxLth = static_cast<int8_t>(std::clamp<int>(desc.TaxLth, 0, kMaxFieldLth));
    for (size_t s = Home(key);; s = (s + 1) & (kSlots - 1)) {
        uint16_t& slot = slots_[s];
        if (slot == kEmpty) {
            slot = index;
            break;
        }
        if (entries_[slot].key == key)
            break;  // an earlier record wins
    }
    return true;
}

int PriceTable::ProcessPrice(TextFileReader& reader, const PriceDesc& desc, int16_t& initError) {
    TextFileReader::LineView line;
    while (reader.NextLine(line)) {
        if (!Append(line, desc)) {
            initError = 13;
            return 8;
        }
    }
    return 0;
}

const PriceTable::Values& PriceTable::values(int i) const {
    Values& v = entries_[static_cast<size_t>(i)].values;
    if (!v.read) {
        const PriceRecord& r = records_[static_cast<size_t>(i)];
        v.price = ReadField(r.PriceText, v.priceLth);
        v.tax = ReadField(r.TaxText, v.taxLth);
        v.read = true;
    }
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
