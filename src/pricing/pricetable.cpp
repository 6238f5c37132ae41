#include "pricing/pricetable.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>

#include "pricing/numscan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zemo {

namespace {

// Twice the records' count rounded up to a power of two keeps the probe sequences short.
constexpr unsigned kMaxSlotBits = 15;
constexpr size_t kMaxSlots = size_t{1} << kMaxSlotBits;
static_assert(kMaxSlots >= 2 * kMaxPriceRecords && kMaxPriceRecords < 0xFFFF);
// The fewest slots an index has (4 KiB of keys), and the bytes of a price list per record
// that a load expects at most (the demo lists have about 40): a list of n bytes is indexed
// in slots for 2n / 16 records, and a denser one indexed again as it fills.
constexpr unsigned kMinSlotBits = 9;
constexpr size_t kListBytesPerRecord = 16;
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

}  // namespace

struct PriceTable::Columns {
    int partPos, pricePos, priceLth, taxPos, taxLth;
    // The fields as the option gives them, for CheckNumberField.
    int descPricePos, descPriceLth, descTaxPos, descTaxLth;
    // The line length from which every field lies in the line (INT32_MAX when one starts
    // before column 1).
    int reach;
    // The bytes a record is read from in three loads (8 bytes of the part number, 16 of each
    // field) must be readable: this many from the line's start.
    int loads;
};

namespace {

PriceTable::Columns ColumnsOf(const PriceDesc& desc) {
    PriceTable::Columns c{};
    c.partPos = desc.PartPos;
    c.descPricePos = desc.PricePos;
    c.descPriceLth = desc.PriceLth;
    c.descTaxPos = desc.TaxPos;
    c.descTaxLth = desc.TaxLth;
    c.priceLth = std::clamp<int>(desc.PriceLth, 0, kMaxFieldLth);
    c.taxLth = std::clamp<int>(desc.TaxLth, 0, kMaxFieldLth);
    // An empty field reads nothing; column 1 is as good a place as any to read it from.
    c.pricePos = c.priceLth == 0 ? 1 : desc.PricePos;
    c.taxPos = c.taxLth == 0 ? 1 : desc.TaxPos;
    const bool inside = c.partPos >= 1 && c.pricePos >= 1 && c.taxPos >= 1;
    c.reach = inside ? std::max({c.partPos + kPartNumChars - 1, c.pricePos + c.priceLth - 1,
                                 c.taxPos + c.taxLth - 1})
                     : INT32_MAX;
    c.loads =
        inside ? std::max({c.partPos - 1 + 8, c.pricePos - 1 + 16, c.taxPos - 1 + 16}) : INT32_MAX;
    return c;
}

// A field read as QueryPartPrice reads it.
struct FieldReading {
    FieldValue value;
    // The field holds nothing that could read as another number than written (no character
    // left out after the number, no comma that is not a thousands one): it needs no
    // CheckNumberField.
    bool asWritten = false;
};

#if defined(__SSE2__)
// From byte 16 - lth on: lth bytes kept, then none.
constexpr uint8_t kFieldKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The bytes below byte `n` (at most 8) of a word.
inline uint64_t BytesBelow(unsigned n) {
    return n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
}

// A field of at most 9 bytes as a word and its ninth byte, without its byte `at`: the bytes
// above it move down by one, and a zero comes in at the top.
inline void WithoutByte(uint64_t& low, uint64_t& ninth, unsigned at) {
    const uint64_t below = BytesBelow(at);
    low = (low & below) | (((low >> 8) | ninth << 56) & ~below);
    ninth = 0;
}
// The same for the bits of a mask of bytes.
inline unsigned WithoutBit(unsigned bits, unsigned at) {
    const unsigned below = (1u << at) - 1;
    return (bits & below) | ((bits >> 1) & ~below);
}

// The number of the 8 digit characters of `w`, the first in its lowest byte: four steps of
// multiply and add, all in registers.
inline uint32_t EightDigits(uint64_t w) {
    w -= 0x3030303030303030ull;
    w = (w * 10) + (w >> 8);
    w = (((w & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((w >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    return static_cast<uint32_t>(w);
}

// The field whose `lth` columns (at most 9) are the first bytes of the 16 at `from`, packed
// and read in one pass when it is a plain one: blanks around one run of digits with commas
// and at most one point, at most 8 characters of it after the commas are left out (so the
// reading takes all of them). Then its packed characters (as PackField gives them) are the
// first 10 bytes stored at `to` (16 are written) and the value is what ScanFloat reads from
// them: the digits as a whole number over a power of ten, correctly rounded to double and
// then to float (a number of at most 8 digits is never so close to a point halfway between
// two floats that the double's rounding could move it onto one), as from_chars rounds it.
// Returns false for any other field, which the caller then packs and reads the plain way.
bool ReadPlainField(const char* from, int lth, char* to, FieldReading& out) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const unsigned inField = (1u << lth) - 1;
    const __m128i digitsFrom0 = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const auto mask = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
    unsigned digit =
        mask(_mm_cmpeq_epi8(_mm_min_epu8(digitsFrom0, _mm_set1_epi8(9)), digitsFrom0)) & inField;
    const unsigned comma = mask(_mm_cmpeq_epi8(v, _mm_set1_epi8(','))) & inField;
    unsigned point = mask(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))) & inField;
    const unsigned blank = mask(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))) & inField;
    const unsigned run = digit | comma | point;
    if ((run | blank) != inField)
        return false;
    uint64_t low, ninth = 0;
    {
        alignas(16) uint8_t bytes[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes),
                        _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                             kFieldKeep + 16 - static_cast<size_t>(lth)))));
        std::memcpy(&low, bytes, 8);
        ninth = bytes[8];
    }
    if (run == 0) {
        // Blanks: the field as it stands.
        std::memcpy(to, &low, 8);
        std::memcpy(to + 8, &ninth, 8);
        out.value = FieldValue{};
        out.asWritten = true;
        return true;
    }
    // One run, with a digit, and at most one point.
    if (digit == 0 || (point & (point - 1)) != 0 || ((run + (run & (0u - run))) & run) != 0)
        return false;
    // The commas closed up, the last first; a comma is a thousands one (as CheckNumberField
    // sees it) when exactly three digits follow it and no point comes before it.
    bool asWritten = true;
    unsigned commas = 0;
    const unsigned digitAsWritten = digit, pointAsWritten = point;
    for (unsigned c = comma; c != 0; ++commas) {
        const unsigned at = 31u - static_cast<unsigned>(__builtin_clz(c));
        c &= ~(1u << at);
        asWritten = asWritten && ((digitAsWritten >> (at + 1)) & 0xF) == 0x7 &&
                    (pointAsWritten & ((1u << at) - 1)) == 0;
        WithoutByte(low, ninth, at);
        digit = WithoutBit(digit, at);
        point = WithoutBit(point, at);
    }
    // Digits and the point, from `first` to `last`: the reading takes at most 8 characters.
    const unsigned number = digit | point;
    const unsigned first = static_cast<unsigned>(__builtin_ctz(number));
    const unsigned last = 31u - static_cast<unsigned>(__builtin_clz(number));
    if (last - first >= 8)
        return false;
    // Blanks where the commas were, up to the width.
    const unsigned packed = static_cast<unsigned>(lth) - commas;
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    low |= BytesBelow(static_cast<unsigned>(lth)) & ~BytesBelow(packed) & kBlanks;
    ninth |= lth == 9 && packed < 9 ? ' ' : 0;
    std::memcpy(to, &low, 8);
    std::memcpy(to + 8, &ninth, 8);
    out.asWritten = asWritten;
    // The digits after the point, then the point taken out: the digits stand together.
    unsigned decimals = 0, digits = last - first + 1;
    if (point != 0) {
        const unsigned at = static_cast<unsigned>(__builtin_ctz(point));
        decimals = last - at;
        --digits;
        WithoutByte(low, ninth, at);
    }
    uint64_t w =
        first >= 8 ? ninth : (low >> (8 * first)) | (first == 0 ? 0 : ninth << (64 - 8 * first));
    if (digits < 8)
        w = (w << (8 * (8 - digits))) | (0x3030303030303030ull >> (8 * digits));
    static constexpr double kPowersOf10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    out.value.kind = FieldValue::Number;
    out.value.value =
        static_cast<float>(static_cast<double>(EightDigits(w)) / kPowersOf10[decimals]);
    return true;
}
#endif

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
      values_(std::make_unique_for_overwrite<StoredValues[]>(kMaxPriceRecords)),
      slotRecord_(std::make_unique_for_overwrite<uint16_t[]>(kMaxSlots)),
      slotKey_(std::make_unique_for_overwrite<uint64_t[]>(kMaxSlots)) {
    Reset();
}

void PriceTable::Reset() {
    count_ = 0;
    slotBits_ = kMinSlotBits;
    std::fill_n(slotRecord_.get(), size_t{1} << slotBits_, kEmpty);
}

void PriceTable::Reserve(size_t records) {
    records = std::min<size_t>(records, kMaxPriceRecords);
    unsigned bits = slotBits_;
    while (bits < kMaxSlotBits && (size_t{1} << bits) < 2 * records) ++bits;
    if (bits == slotBits_)
        return;
    slotBits_ = bits;
    std::fill_n(slotRecord_.get(), size_t{1} << slotBits_, kEmpty);
    IndexFrom(0);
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

size_t PriceTable::Home(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - slotBits_));
}

bool PriceTable::Append(const char* line, const PriceDesc& desc) {
    return Append(LineView{line, TextFileReader::kColumns}, desc);
}

bool PriceTable::Append(const LineView& line, const PriceDesc& desc) {
    if (count_ >= kMaxPriceRecords)
        return false;
    Reserve(static_cast<size_t>(count_) + 1);
    Store(line, ColumnsOf(desc), static_cast<size_t>(count_++), nullptr);
    IndexFrom(count_ - 1);
    return true;
}

void PriceTable::IndexFrom(int first) {
    // The records in order, so that the first one with a key keeps its slot. Apart from the
    // probes of one key, the insertions do not wait for each other, and a loop of nothing else
    // lets the processor overlap their slots' cache misses.
    const size_t mask = (size_t{1} << slotBits_) - 1;
    for (int i = first; i < count_; ++i) {
        const uint64_t key = Key(records_[static_cast<size_t>(i)].PricePN.data());
        for (size_t s = Home(key);; s = (s + 1) & mask) {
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

void PriceTable::Store(const LineView& line, const Columns& c, size_t i,
                       PriceListReading* reading) {
    PriceRecord& r = records_[i];
    char* to = reinterpret_cast<char*>(&r);
    // The columns where they lie when the loads stay inside the line's readable bytes, else
    // copied with blanks outside the line.
    const bool inPlace = line.length >= c.reach && line.readable >= c.loads;
    char copy[3][16];
    auto columns = [&](int k, int pos, int lth) -> const char* {
        if (inPlace)
            return line.text + pos - 1;
        for (int col = 0; col < 16; ++col) copy[k][col] = col < lth ? line.At(pos + col) : ' ';
        return copy[k];
    };
    std::memcpy(to, columns(0, c.partPos, kPartNumChars), 8);
    FieldReading price, tax;
    auto field = [&](int k, int pos, int lth, char* at, std::array<char, kPriceTextBytes>& text,
                     FieldReading& f) {
        const char* from = columns(k, pos, lth);
#if defined(__SSE2__)
        if (ReadPlainField(from, lth, at, f))
            return;
#else
        (void)at;
#endif
        PackField(LineView{from, lth}, 1, lth, text);
        f.value = ReadField(text, lth);
        f.asWritten = false;
    };
    // In this order: each 16-byte store runs past its field, over bytes stored next.
    field(1, c.pricePos, c.priceLth, to + kPartNumChars, r.PriceText, price);
    field(2, c.taxPos, c.taxLth, to + kPartNumChars + kPriceTextBytes, r.TaxText, tax);
    static_assert(offsetof(PriceRecord, PriceText) == kPartNumChars &&
                  offsetof(PriceRecord, TaxText) == kPartNumChars + kPriceTextBytes);
    values_[i] = {price.value.value,
                  tax.value.value,
                  price.value.kind,
                  tax.value.kind,
                  static_cast<int8_t>(c.priceLth),
                  static_cast<int8_t>(c.taxLth)};
    if (reading == nullptr)
        return;
    ++reading->lines;
    if (price.value.kind == FieldValue::NotNumber) {
        ++reading->unreadable;
        return;
    }
    if (price.asWritten && tax.asWritten)
        return;
    // The 80 columns, as CheckNumberField looks at them.
    char line80[TextFileReader::kColumns];
    for (int col = 0; col < TextFileReader::kColumns; ++col) line80[col] = line.At(col + 1);
    const std::string_view whole(line80, sizeof line80);
    for (const auto& [pos, lth, name, asWritten] :
         {std::tuple{c.descPricePos, c.descPriceLth, "price", price.asWritten},
          std::tuple{c.descTaxPos, c.descTaxLth, "tax", tax.asWritten}}) {
        if (asWritten)
            continue;
        if (const std::optional<FieldMisreading> m = CheckNumberField(whole, pos, lth)) {
            reading->NoteMisreading(line.lineNum, *m, name);
            return;
        }
    }
}

int PriceTable::ProcessPrice(TextFileReader& reader, const PriceDesc& desc, int16_t& initError,
                             PriceListReading* reading) {
    const Columns columns = ColumnsOf(desc);
    if (reading) {
        reading->bytes = reader.bytes();
        reading->controlBytes = reader.ControlBytes();
    }
    Reserve(static_cast<size_t>(count_) + reader.bytes() / kListBytesPerRecord + 1);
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
        const int stored = std::min(n, room);
        for (int i = 0; i < stored; ++i)
            Store(lines[i], columns, static_cast<size_t>(count + i), reading);
        Reserve(static_cast<size_t>(count + stored));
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

int PriceTable::Find(std::string_view partNum) const {
    const uint64_t key = KeyOf(partNum);
    const size_t mask = (size_t{1} << slotBits_) - 1;
    for (size_t s = Home(key);; s = (s + 1) & mask) {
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
