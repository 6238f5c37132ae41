#pragma once
// The price table: one 27-byte price record per line of the price list file and then of its
// addenda file, in file order, and the look-up of a part number in it. The first record with
// the part number wins; an index built while the table fills gives exactly that record without
// scanning. The lines are read where the file's bytes lie, without building each one in a
// blank-filled buffer first, and each record is made ready to price as its line is read: its
// fields packed without their commas and read as numbers in one pass over their bytes, so that
// no work is left for a record's first use.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "pricing/formula.h"
#include "pricing/listreading.h"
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

inline constexpr uint16_t kSoftwareType = 314;

// A price or tax field read as a number: blank, a number, or something else.
struct FieldValue {
    enum Kind : uint8_t { Blank, Number, NotNumber };
    Kind kind = Blank;
    float value = 0.0f;
};
// The first `lth` characters of a field as QueryPartPrice reads them: a number of at most 8
// characters after leading blanks, or blank when they are all blanks (or the field is empty).
FieldValue ReadField(const std::array<char, kPriceTextBytes>& text, int lth);

// The price of a part with these list price and tax fields under the option `desc`, for a
// part of category `partType`: the list price less the option's discount (the software one for
// category 314), the tax or tax mark, and the formula over both. Returns 1 with the price in
// `out` and the list price and tax in `fPrice` and `fTax`, or 0 when a field is not a number.
inline int PriceOfFields(FieldValue price, FieldValue tax, const PriceDesc& desc, uint16_t partType,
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

// The price that record `r` shows under the option `desc` for a part of category `partType`:
// the list price less the option's discount (the software one for category 314), the tax or
// tax mark, and the formula over both. Returns 1 with the price in `out` and the list price and
// tax in `fPrice` and `fTax`, or 0 when the price or tax field does not read as a number.
int PriceOfRecord(const PriceRecord& r, const PriceDesc& desc, uint16_t partType,
                  FormulaEvaluator& eval, float& fPrice, float& fTax, float& out);

class PriceTable {
  public:
    PriceTable();

    // Empties the table.
    void Reset();
    // Appends one record per line that `reader` delivers, taking the columns of `desc`. Returns
    // 0, or 8 with `initError` 13 when a line finds the table full (the records before it stay).
    // With `reading`, also tells what start-up says of the file (its lines, those whose price
    // is no number, those read as another price than written).
    [[nodiscard]] int ProcessPrice(TextFileReader& reader, const PriceDesc& desc,
                                   int16_t& initError, PriceListReading* reading = nullptr);
    // Appends the record of one 80-column line; false when the table is full.
    bool Append(const char* line, const PriceDesc& desc);
    // The same for a line as the reader shows it (columns past its length are blanks).
    bool Append(const TextFileReader::LineView& line, const PriceDesc& desc);

    int count() const { return count_; }
    // Record i, its price and tax fields without commas.
    const PriceRecord& record(int i) const { return records_[static_cast<size_t>(i)]; }

    // The fields of record i read as numbers with the widths the record was made with.
    struct Values {
        FieldValue price;
        FieldValue tax;
        int8_t priceLth = 0;
        int8_t taxLth = 0;
    };
    Values values(int i) const {
        const StoredValues& s = values_[static_cast<size_t>(i)];
        return {{s.priceKind, s.price}, {s.taxKind, s.tax}, s.priceLth, s.taxLth};
    }

    // The first record whose part number equals the 7 characters of `partNum` (shorter input is
    // taken as padded with blanks), or -1.
    [[nodiscard]] int Find(std::string_view partNum) const;
    // The same by scanning the records in order; the index must always agree with it.
    [[nodiscard]] int FindLinear(std::string_view partNum) const;

    // The columns a load takes from a line, settled once per file (defined with the load).
    struct Columns;

  private:
    // Stores record i from `line`, its fields packed and read, and counts in `reading` (when
    // there is one) what start-up says of it.
    void Store(const TextFileReader::LineView& line, const Columns& c, size_t i,
               PriceListReading* reading);
    // Makes the index hold at least `records` records with short probe sequences, indexing
    // again what it holds when it grows.
    void Reserve(size_t records);
    void IndexFrom(int first);
    static uint64_t Key(const char* pn);
    static uint64_t KeyOf(std::string_view partNum);
    size_t Home(uint64_t key) const;

    // Room for a full table and one record more (a record is stored in 16-byte moves that
    // write a few bytes past itself), taken once and never filled: a load writes each record
    // once and nothing else, so a short price list touches only the pages its records lie on.
    int count_ = 0;
    std::unique_ptr<PriceRecord[]> records_;
    // One per record, read as the record is stored.
    struct StoredValues {
        float price, tax;
        FieldValue::Kind priceKind, taxKind;
        int8_t priceLth, taxLth;
    };
    std::unique_ptr<StoredValues[]> values_;
    // Open addressing: a slot holds the index of the first record with a key, or kEmpty, and
    // beside it (in a parallel array, so that a probe issues both loads at once) that key. The
    // arrays have room for a full table, but only the first 2^slotBits_ slots are used: twice
    // the records the list may hold, from its size, so that a short list touches a few pages of
    // them. Those are emptied on Reset; a key counts only in a filled slot.
    static constexpr uint16_t kEmpty = 0xFFFF;
    unsigned slotBits_ = 0;
    std::unique_ptr<uint16_t[]> slotRecord_;
    std::unique_ptr<uint64_t[]> slotKey_;
};

}  // namespace zemo
