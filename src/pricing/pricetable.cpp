#include "pricing/pricetable.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pricing/numscan.h"

namespace zemo {

namespace {

// Twice the records' count rounded up to a power of two keeps the probe sequences short.
constexpr size_t kSlotBits = 15;
constexpr size_t kSlots = size_t{1} << kSlotBits;
static_assert(kSlots >= 2 * kMaxPriceRecords && kMaxPriceRecords < 0xFFFF);

using LineView = TextFileReader::LineView;

// A field of 8 or 9 characters that lie in the line (a price column) with at most one comma,
// packed a word at a time and without a branch on where the comma is: false, with nothing
// written, when it holds more commas. `field` holds its blanks and zeros already.
bool PackWord(const char* from, int lth, std::array<char, kPriceTextBytes>& field) {
    constexpr uint64_t kCommas = 0x2C2C2C2C2C2C2C2Cull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
    uint64_t w;
    std::memcpy(&w, from, 8);
    const char last = lth == 9 ? from[8] : ' ';
    // 0x80 in each byte of the word that is a comma, exactly.
    const uint64_t t = w ^ kCommas;
    const uint64_t commas = ~(((t & kLow7) + kLow7) | t | kLow7);
    if ((commas & (commas - 1)) != 0 || (commas != 0 && last == ','))
        return false;
    // The bytes from the comma on move down by one, and the ninth character (or a blank) comes
    // in at the top; without a comma in the word the word stays.
    const unsigned k = commas != 0 ? static_cast<unsigned>(__builtin_ctzll(commas)) / 8 : 8;
    const uint64_t below = k >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * k)) - 1;
    const uint64_t moved = (w >> 8) | static_cast<uint64_t>(static_cast<uint8_t>(last)) << 56;
    const uint64_t packed = (w & below) | (moved & ~below);
    std::memcpy(field.data(), &packed, 8);
    if (lth == 9)
        field[8] = commas == 0 && last != ',' ? last : ' ';
    return true;
}

// The characters of a field from column `pos` (1-based) over `lth` columns, commas left out,
// packed to the left and blank-filled to `lth`, then zeros. Columns outside the line read as
// blanks (the profile refuses columns outside the 80, so that guards only descriptors made
// some other way).
void PackField(const LineView& line, int pos, int lth, std::array<char, kPriceTextBytes>& field) {
    // lth blanks, then zeros: the 10 characters from kBlanksThenZeros + 10 - lth.
    static constexpr char kBlanksThenZeros[2 * kPriceTextBytes + 1] = "          ";
    lth = std::clamp(lth, 0, kMaxFieldLth);
    std::memcpy(field.data(), kBlanksThenZeros + kPriceTextBytes - lth, kPriceTextBytes);
    const char* from = line.text + pos - 1;
    if (std::endian::native == std::endian::little && lth >= 8 && pos >= 1 &&
        pos + lth - 1 <= line.length && PackWord(from, lth, field))
        return;
    char buf[kMaxFieldLth];
    if (pos < 1 || pos + lth - 1 > line.length) {
        for (int i = 0; i < lth; ++i) buf[i] = line.At(pos + i);
        from = buf;
    }
    // Each character is written where the next one goes, and a comma is written over by the
    // next one; one that no character follows becomes the blank it took the place of.
    size_t n = 0;
    for (int i = 0; i < lth; ++i) {
        field[n] = from[i];
        n += from[i] != ',' ? 1 : 0;
    }
    if (n < static_cast<size_t>(lth))
        field[n] = ' ';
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
