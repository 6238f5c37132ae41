#include "pricing/pricetable.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pricing/numscan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zemo {

namespace {

// Twice the records' count rounded up to a power of two keeps the probe sequences short.
constexpr size_t kSlotBits = 15;
constexpr size_t kSlots = size_t{1} << kSlotBits;
static_assert(kSlots >= 2 * kMaxPriceRecords && kMaxPriceRecords < 0xFFFF);
static_assert(kPriceTextBytes > kMaxFieldLth);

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

// The columns a load takes from a line, settled once per file.
struct Columns {
    int partPos, pricePos, priceLth, taxPos, taxLth;
    // The line length from which every field lies in the line (INT32_MAX when one starts
    // before column 1).
    int reach;
#if defined(__SSE2__)
    // The bytes a record is put together from in three loads (8 bytes of the part number,
    // 16 of each field) must be readable: this many from the line's start. Each field's load
    // keeps its first lth bytes and gets lth + 1 in its tenth.
    int loads;
    __m128i priceKeep, priceWidth, taxKeep, taxWidth;
#endif
};

Columns ColumnsOf(const PriceDesc& desc) {
    Columns c{};
    c.partPos = desc.PartPos;
    c.priceLth = std::clamp<int>(desc.PriceLth, 0, kMaxFieldLth);
    c.taxLth = std::clamp<int>(desc.TaxLth, 0, kMaxFieldLth);
    // An empty field reads nothing; column 1 is as good a place as any to read it from.
    c.pricePos = c.priceLth == 0 ? 1 : desc.PricePos;
    c.taxPos = c.taxLth == 0 ? 1 : desc.TaxPos;
    const bool inside = c.partPos >= 1 && c.pricePos >= 1 && c.taxPos >= 1;
    c.reach = inside ? std::max({c.partPos + kPartNumChars - 1, c.pricePos + c.priceLth - 1,
                                 c.taxPos + c.taxLth - 1})
                     : INT32_MAX;
#if defined(__SSE2__)
    c.loads =
        inside ? std::max({c.partPos - 1 + 8, c.pricePos - 1 + 16, c.taxPos - 1 + 16}) : INT32_MAX;
    auto keep = [](int lth) {
        alignas(16) uint8_t bytes[16] = {};
        std::fill_n(bytes, lth, uint8_t{0xFF});
        return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    };
    auto width = [](int lth) {
        alignas(16) uint8_t bytes[16] = {};
        bytes[kPriceTextBytes - 1] = static_cast<uint8_t>(lth + 1);
        return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    };
    c.priceKeep = keep(c.priceLth);
    c.priceWidth = width(c.priceLth);
    c.taxKeep = keep(c.taxLth);
    c.taxWidth = width(c.taxLth);
#endif
    return c;
}

// A field as a load stores it: its `lth` columns from `from` as they stand, zeros, and
// lth + 1 in the last byte. `from` holds the columns; nothing past them is read. The ten
// bytes are put together in registers and stored in two moves.
__attribute__((always_inline)) inline void StoreColumns(const char* from, int lth,
                                                        std::array<char, kPriceTextBytes>& field) {
    const size_t n = static_cast<size_t>(lth);
    uint8_t bytes[kPriceTextBytes] = {};
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t low = 0;
        if (n >= 8) {
            std::memcpy(&low, from, 8);
        } else if (n >= 4) {
            uint32_t first, last;
            std::memcpy(&first, from, 4);
            std::memcpy(&last, from + n - 4, 4);
            low = first | static_cast<uint64_t>(last) << (8 * (n - 4));
        } else {
            for (size_t i = 0; i < n; ++i)
                low |= static_cast<uint64_t>(static_cast<uint8_t>(from[i])) << (8 * i);
        }
        std::memcpy(bytes, &low, 8);
    } else {
        std::memcpy(bytes, from, std::min<size_t>(n, 8));
    }
    bytes[8] = n == 9 ? static_cast<uint8_t>(from[8]) : 0;
    bytes[9] = static_cast<uint8_t>(lth + 1);
    std::memcpy(field.data(), bytes, kPriceTextBytes);
}

// The record of a line with its fields stored as they stand.
// `to` is record r in the table, and the table has room for one more record after it: the
// fast way stores 16 bytes from each field's place, and the 6 that fall past the record are
// written again with the next one.
__attribute__((always_inline)) inline void StoreRecord(const LineView& line, const Columns& c,
                                                       PriceRecord& r, char* to) {
#if defined(__SSE2__)
    if (line.length >= c.reach && line.readable >= c.loads) {
        static_assert(offsetof(PriceRecord, PriceText) == kPartNumChars &&
                      offsetof(PriceRecord, TaxText) == kPartNumChars + kPriceTextBytes);
        std::memcpy(to, line.text + c.partPos - 1, 8);
        auto field = [&](int pos, __m128i keep, __m128i width, char* at) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.text + pos - 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                             _mm_or_si128(_mm_and_si128(v, keep), width));
        };
        field(c.pricePos, c.priceKeep, c.priceWidth, to + kPartNumChars);
        field(c.taxPos, c.taxKeep, c.taxWidth, to + kPartNumChars + kPriceTextBytes);
        return;
    }
#else
    (void)to;
#endif
    if (line.length >= c.reach) {
        std::memcpy(r.PricePN.data(), line.text + c.partPos - 1, kPartNumChars);
        StoreColumns(line.text + c.pricePos - 1, c.priceLth, r.PriceText);
        StoreColumns(line.text + c.taxPos - 1, c.taxLth, r.TaxText);
        return;
    }
    // Some column lies outside the line: taken one by one, blanks outside.
    for (int i = 0; i < kPartNumChars; ++i)
        r.PricePN[static_cast<size_t>(i)] = line.At(c.partPos + i);
    char columns[kMaxFieldLth] = {};
    for (int i = 0; i < c.priceLth; ++i) columns[i] = line.At(c.pricePos + i);
    StoreColumns(columns, c.priceLth, r.PriceText);
    for (int i = 0; i < c.taxLth; ++i) columns[i] = line.At(c.taxPos + i);
    StoreColumns(columns, c.taxLth, r.TaxText);
}

// A field stored by StoreColumns, packed as PackField packs the line's columns; returns its
// width.
int PackStored(std::array<char, kPriceTextBytes>& field) {
    const int lth = static_cast<uint8_t>(field[kPriceTextBytes - 1]) - 1;
    char columns[kMaxFieldLth];
    std::memcpy(columns, field.data(), sizeof columns);
    PackField(LineView{columns, lth}, 1, lth, field);
    return lth;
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

PriceTable::PriceTable()
    : records_(std::make_unique_for_overwrite<PriceRecord[]>(kMaxPriceRecords + 1)),
      values_(std::make_unique_for_overwrite<ValueSlot[]>(kMaxPriceRecords)),
      slotRecord_(std::make_unique_for_overwrite<uint16_t[]>(kSlots)),
      slotKey_(std::make_unique_for_overwrite<uint64_t[]>(kSlots)) {
    Reset();
}

void PriceTable::Reset() {
    count_ = 0;
    packed_.fill(0);
    std::fill_n(slotRecord_.get(), kSlots, kEmpty);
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
    if (count_ >= kMaxPriceRecords)
        return false;
    PriceRecord& r = records_[static_cast<size_t>(count_++)];
    StoreRecord(line, ColumnsOf(desc), r, reinterpret_cast<char*>(&r));
    IndexFrom(count_ - 1);
    return true;
}

void PriceTable::IndexFrom(int first) {
    // The records in order, so that the first one with a key keeps its slot. Apart from the
    // probes of one key, the insertions do not wait for each other, and a loop of nothing else
    // lets the processor overlap their slots' cache misses.
    for (int i = first; i < count_; ++i) {
        const uint64_t key = Key(records_[static_cast<size_t>(i)].PricePN.data());
        for (size_t s = Home(key);; s = (s + 1) & (kSlots - 1)) {
            if (slotRecord_[s] == kEmpty) {
                slotRecord_[s] = static_cast<uint16_t>(i);
                slotKey_[s] = key;
                break;
            }
            if (slotKey_[s] == key)
                break;  // an earlier record wins
        }
    }
}

int PriceTable::ProcessPrice(TextFileReader& reader, const PriceDesc& desc, int16_t& initError) {
    const Columns columns = ColumnsOf(desc);
    // Lines taken a batch at a time, never more than one past the table's room, so that the
    // reader stops at the line that finds the table full. The count is kept in a register:
    // the records' bytes are characters, and a store of one could otherwise change it.
    constexpr int kBatchLines = 256;
    TextFileReader::LineView lines[kBatchLines];
    int count = count_;
    int result = 0;
    for (;;) {
        const int room = kMaxPriceRecords - count;
        const int n = reader.NextLines(lines, std::min(kBatchLines, room + 1));
        PriceRecord* to = records_.get() + count;
        const int stored = std::min(n, room);
        char* bytes = reinterpret_cast<char*>(to);
        for (int i = 0; i < stored; ++i)
            StoreRecord(lines[i], columns, to[i],
                        bytes + sizeof(PriceRecord) * static_cast<size_t>(i));
        count_ = count + stored;
        IndexFrom(count);  // while the batch's records are in the cache
        count = count_;
        if (n > room) {
            initError = 13;
            result = 8;
        }
        if (n == 0 || n > room)
            break;
    }
    return result;
}

void PriceTable::Pack(size_t i) const {
    // The records are the table's own data, packed in place on a const look-up: what a caller
    // sees of a record is always its packed form.
    PriceRecord& r = records_[i];
    Values& v = *std::construct_at(&values_[i].v);
    v.taxLth = static_cast<int8_t>(PackStored(r.TaxText));
    v.priceLth = static_cast<int8_t>(PackStored(r.PriceText));
    v.price = ReadField(r.PriceText, v.priceLth);
    v.tax = ReadField(r.TaxText, v.taxLth);
    v.read = true;
    packed_[i / 64] |= uint64_t{1} << (i % 64);
}

int PriceTable::Find(std::string_view partNum) const {
    const uint64_t key = KeyOf(partNum);
    for (size_t s = Home(key);; s = (s + 1) & (kSlots - 1)) {
        const uint16_t slot = slotRecord_[s];
        const uint64_t slotKey = slotKey_[s];
        if (slot == kEmpty)
            return -1;
        if (slotKey == key)
            return slot;
    }
}

int PriceTable::FindLinear(std::string_view partNum) const {
    char pn[kPartNumChars];
    std::memset(pn, ' ', sizeof pn);
    std::memcpy(pn, partNum.data(), std::min(partNum.size(), sizeof pn));
    for (int i = 0; i < count_; ++i)
        if (std::memcmp(records_[static_cast<size_t>(i)].PricePN.data(), pn, kPartNumChars) == 0)
            return i;
    return -1;
}

}  // namespace zemo
