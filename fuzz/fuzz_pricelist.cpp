// Feeds arbitrary bytes to the price list reader. The first bytes choose the columns (always
// within the line, as the profile guarantees), the switches and a formula; the rest is the
// price list file. Every record is then priced, its price formatted for the price column, and
// the index must find exactly the record the linear scan finds. The reader's fast ways of
// delivering lines (one at a time where they lie, and in batches) must give exactly the lines,
// and the line numbers, that building each line in the blank-filled buffer gives; each record
// must hold its line's fields packed and read as the plain way packs and reads them.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "pricing/numscan.h"
#include "pricing/pricetable.h"

namespace {

constexpr size_t kHeader = 6 + 20;

zemo::PriceDesc Descriptor(const uint8_t* h) {
    zemo::PriceDesc d;
    d.PartPos = static_cast<int16_t>(1 + h[0] % 74);
    d.PriceLth = static_cast<int16_t>(h[1] % 10);
    d.PricePos = static_cast<int16_t>(1 + h[2] % (81 - std::max<int>(d.PriceLth, 1)));
    d.TaxLth = static_cast<int16_t>(h[3] % 10);
    d.TaxPos = static_cast<int16_t>(1 + h[4] % (81 - std::max<int>(d.TaxLth, 1)));
    d.Discount = h[5] & 1;
    d.TaxMode = (h[5] >> 1) & 1;
    d.HwDiscount = static_cast<float>(h[5] >> 2) * 1.5f;
    d.SwDiscount = 100.0f - d.HwDiscount;
    std::string formula(reinterpret_cast<const char*>(h + 6), 20);
    int16_t err = 0;
    if ((h[5] & 0x80) && zemo::PackFormula(formula, d.Formula, err) != 0)
        d.Formula.fill(0);
    return d;
}

// Whether `line` shows the 80 columns that `built` holds.
bool SameLine(const zemo::TextFileReader::LineView& line, const char* built) {
    for (int col = 1; col <= zemo::TextFileReader::kColumns; ++col)
        if (line.At(col) != built[col - 1])
            return false;
    return true;
}

void CheckFastReading(const uint8_t* data, size_t size) {
    using zemo::TextFileReader;
    const zemo::Bytes bytes(data, data + size);
    TextFileReader plain, single, batch;
    if (plain.OpenBytes(bytes) != 0 || single.OpenBytes(bytes) != 0 || batch.OpenBytes(bytes) != 0)
        return;
    // Batches of a few lines, their size taken from the data, so that every way of ending one
    // (the count reached, a line that must be built, the end) comes up.
    const int most = 1 + data[0] % 7;
    TextFileReader::LineView lines[8];
    int inBatch = 0, taken = 0;
    for (;;) {
        const int built = plain.MakeLine();
        TextFileReader::LineView line;
        const bool got = single.NextLine(line);
        if (got != (built > 0))
            __builtin_trap();
        if (taken == inBatch) {
            inBatch = batch.NextLines(lines, most);
            taken = 0;
            if (inBatch < 0 || inBatch > most)
                __builtin_trap();
        }
        if ((inBatch > 0) != got)
            __builtin_trap();
        if (!got)
            break;
        if (!SameLine(line, plain.fBuf()) || single.LineNum() != plain.LineNum())
            __builtin_trap();
        // A batch's views stay valid until the next call, and the last one may show fBuf(),
        // which nothing rewrites before then.
        if (!SameLine(lines[taken++], plain.fBuf()))
            __builtin_trap();
        if (taken == inBatch && inBatch == most && batch.LineNum() != plain.LineNum())
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader)
        return 0;
    const zemo::PriceDesc desc = Descriptor(data);
    zemo::TextFileReader reader;
    if (reader.OpenBytes(zemo::Bytes(data + kHeader, data + size)) != 0)
        return 0;
    zemo::PriceTable table;
    int16_t err = 0;
    if (table.ProcessPrice(reader, desc, err) != 0 && err != 13)
        __builtin_trap();

    zemo::FormulaEvaluator eval;
    zemo::TextFileReader lines;
    if (lines.OpenBytes(zemo::Bytes(data + kHeader, data + size)) != 0)
        __builtin_trap();
    for (int i = 0; i < table.count(); ++i) {
        const zemo::PriceRecord& r = table.record(i);
        // Each record as its line gives it, packed the plain way, and its values as ReadField
        // reads the packed fields.
        if (lines.MakeLine() <= 0)
            __builtin_trap();
        for (const auto& [pos, lth, text, value] :
             {std::tuple{desc.PricePos, desc.PriceLth, &r.PriceText, table.values(i).price},
              std::tuple{desc.TaxPos, desc.TaxLth, &r.TaxText, table.values(i).tax}}) {
            std::array<char, zemo::kPriceTextBytes> packed{};
            size_t n = 0;
            for (int c = 0; c < lth; ++c)
                if (const char ch = lines.fBuf()[pos - 1 + c]; ch != ',')
                    packed[n++] = ch;
            while (n < static_cast<size_t>(lth)) packed[n++] = ' ';
            const zemo::FieldValue want = zemo::ReadField(packed, lth);
            if (*text != packed || value.kind != want.kind ||
                std::bit_cast<uint32_t>(value.value) != std::bit_cast<uint32_t>(want.value))
                __builtin_trap();
        }
        std::string_view pn(r.PricePN.data(), 7);
        const int found = table.Find(pn);
        if (found != table.FindLinear(pn) || found > i)
            __builtin_trap();
        float p = 0, t = 0, out = 0;
        if (zemo::PriceOfRecord(r, desc, static_cast<uint16_t>(i & 1 ? 314 : 301), eval, p, t,
                                out)) {
            if (zemo::FormatPriceColumn(out, 8, desc.Decimals()).size() != 8)
                __builtin_trap();
        }
    }
    CheckFastReading(data + kHeader, size - kHeader);
    // Part numbers the table may lack.
    for (size_t i = 0; i + 7 <= size && i < 64; i += 7) {
        std::string_view pn(reinterpret_cast<const char*>(data + i), 7);
        if (table.Find(pn) != table.FindLinear(pn))
            __builtin_trap();
    }
    return 0;
}
