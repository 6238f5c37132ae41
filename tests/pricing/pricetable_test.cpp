#include "pricing/pricetable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "fakes.h"
#include "pricing/fieldcheck.h"
#include "pricing/listreading.h"

namespace zemo {
namespace {

PriceDesc Columns(int partPos, int pricePos, int priceLth, int taxPos = 0, int taxLth = 0) {
    PriceDesc d;
    d.PartPos = static_cast<int16_t>(partPos);
    d.PricePos = static_cast<int16_t>(pricePos);
    d.PriceLth = static_cast<int16_t>(priceLth);
    d.TaxPos = static_cast<int16_t>(taxPos);
    d.TaxLth = static_cast<int16_t>(taxLth);
    return d;
}

// An 80-column line.
std::string Line(std::string_view text) {
    std::string l(text);
    l.resize(TextFileReader::kColumns, ' ');
    return l;
}

std::string Field(const std::array<char, kPriceTextBytes>& f) {
    return std::string(f.data());
}

TEST(PriceRecords, PackFieldsWithoutCommas) {
    PriceTable t;
    const PriceDesc d = Columns(1, 10, 9, 19, 5);
    ASSERT_TRUE(t.Append(Line("MON14C   1,234.50 1,5.0").c_str(), d));
    ASSERT_TRUE(t.Append(Line("MON14C").c_str(), d));
    EXPECT_EQ(std::string(t.record(0).PricePN.data(), 7), "MON14C ");
    EXPECT_EQ(Field(t.record(0).PriceText), "1234.50  ");
    EXPECT_EQ(Field(t.record(0).TaxText), "15.0 ");
    // A short line is blank-filled to 80 columns.
    EXPECT_EQ(Field(t.record(1).PriceText), std::string(9, ' '));

    PriceTable t5;
    ASSERT_TRUE(t5.Append(Line("X      12,50").c_str(), Columns(1, 8, 5)));
    EXPECT_EQ(Field(t5.record(0).PriceText), "1250 ");
    ASSERT_TRUE(t5.Append(Line("Y").c_str(), Columns(1, 8, 0)));
    EXPECT_EQ(t5.record(1).PriceText[0], 0);
}

// Commas anywhere in a field are closed up, and the field is blank-filled to its width: in
// fields of every width, with one comma or several (a field of 8 or 9 characters with at most
// one comma is packed a word at a time), and in a line that ends inside the field.
TEST(PriceRecords, PackFieldsClosesUpEveryComma) {
    struct Case {
        int lth;
        const char* text;
        const char* packed;
    } cases[] = {
        {5, "12345", "12345"},         {5, "1,234", "1234 "},
        {5, "1,2,3", "123  "},         {5, ",,,,,", "     "},
        {5, "1234,", "1234 "},         {5, ",1234", "1234 "},
        {5, "  1,2", "  12 "},         {5, "", "     "},
        {9, "10,010.00", "10010.00 "}, {9, "123456.78", "123456.78"},
        {9, "1,234,567", "1234567  "}, {9, ",12345678", "12345678 "},
        {9, "12345678,", "12345678 "}, {9, "1234567,8", "12345678 "},
        {9, ",,,,,,,,,", "         "}, {9, "1,2", "12       "},
        {9, "1,23456,8", "1234568  "}, {8, "1,234.56", "1234.56 "},
        {8, "12345678", "12345678"},   {8, "1234567,", "1234567 "},
        {8, ",,", "        "},
    };
    for (const Case& c : cases) {
        PriceTable t;
        // The line ends where the text does: the record is taken from the line as it lies.
        const std::string text = std::string("X      ") + c.text;
        ASSERT_TRUE(t.Append(TextFileReader::LineView{text.data(), static_cast<int>(text.size())},
                             Columns(1, 8, c.lth)));
        EXPECT_EQ(Field(t.record(0).PriceText), c.packed) << c.text << " in " << c.lth;
    }
}

// A field as the table must show it, built the plain way: the columns (blanks outside the
// line), commas left out, blanks to the width, then zeros.
std::array<char, kPriceTextBytes> Packed(const TextFileReader::LineView& line, int pos, int lth) {
    std::array<char, kPriceTextBytes> f{};
    std::string text;
    lth = std::clamp(lth, 0, kMaxFieldLth);
    for (int i = 0; i < lth; ++i)
        if (line.At(pos + i) != ',')
            text += line.At(pos + i);
    text.resize(static_cast<size_t>(lth), ' ');
    std::copy(text.begin(), text.end(), f.begin());
    return f;
}

// Records of random lines under random columns (inside the line, across its end, outside it,
// widths 0 to 9), first used in a random order and either way (the record or its values),
// appended one by one or loaded from a file: each shows the fields packed exactly as the
// plain packing gives them, and the values read from them.
TEST(PriceRecords, EveryRecordShowsItsFieldsPackedHoweverItIsFirstUsed) {
    std::mt19937 rng(1225);
    const std::string alphabet = "1,,.9 -x";
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        // Every other round, columns that lie in most lines, as a profile's do.
        const bool usual = round % 2 == 0;
        const PriceDesc d =
            usual ? Columns(1 + below(20), 1 + below(60), below(10), 1 + below(60), below(10))
                  : Columns(below(78), below(84), below(11), below(84), below(11));
        std::vector<std::string> lines;
        PriceTable t;
        for (int i = 0; i < 40; ++i) {
            std::string line;
            const size_t len = usual && below(4) != 0 ? 70 + rng() % 11 : rng() % 81;
            for (size_t k = 0; k < len; ++k) line += alphabet[rng() % alphabet.size()];
            lines.push_back(line);
            ASSERT_TRUE(
                t.Append(TextFileReader::LineView{lines.back().data(), static_cast<int>(len)}, d));
        }
        std::vector<int> order(lines.size());
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng);
        for (int i : order) {
            const TextFileReader::LineView line{
                lines[static_cast<size_t>(i)].data(),
                static_cast<int>(lines[static_cast<size_t>(i)].size())};
            const auto price = Packed(line, d.PricePos, d.PriceLth);
            const auto tax = Packed(line, d.TaxPos, d.TaxLth);
            if (rng() % 2 == 0) {
                const PriceTable::Values& v = t.values(i);
                EXPECT_EQ(v.priceLth, std::clamp<int>(d.PriceLth, 0, kMaxFieldLth));
                EXPECT_EQ(v.price.kind, ReadField(price, d.PriceLth).kind);
                EXPECT_EQ(v.price.value, ReadField(price, d.PriceLth).value);
                EXPECT_EQ(v.tax.kind, ReadField(tax, d.TaxLth).kind);
                EXPECT_EQ(v.tax.value, ReadField(tax, d.TaxLth).value);
            }
            const PriceRecord& r = t.record(i);
            ASSERT_EQ(r.PriceText, price)
                << "[" << lines[static_cast<size_t>(i)] << "] round " << round;
            ASSERT_EQ(r.TaxText, tax)
                << "[" << lines[static_cast<size_t>(i)] << "] round " << round;
            for (int k = 0; k < kPartNumChars; ++k)
                ASSERT_EQ(r.PricePN[static_cast<size_t>(k)], line.At(d.PartPos + k));
        }
        // The same lines loaded from a file, where the records are put together from the
        // file's bytes in place (blank lines are not records there).
        std::string file;
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (line.find_first_not_of(' ') != std::string::npos) {
                file += line + "\r\n";
                kept.push_back(line);
            }
        TextFileReader reader;
        if (reader.OpenBytes(test::ToBytes(file)) != 0)
            continue;
        PriceTable loaded;
        int16_t err = 0;
        ASSERT_EQ(loaded.ProcessPrice(reader, d, err), 0);
        ASSERT_EQ(loaded.count(), static_cast<int>(kept.size()));
        for (size_t i = 0; i < kept.size(); ++i) {
            const TextFileReader::LineView line{kept[i].data(), static_cast<int>(kept[i].size())};
            const PriceRecord& r = loaded.record(static_cast<int>(i));
            ASSERT_EQ(r.PriceText, Packed(line, d.PricePos, d.PriceLth)) << "[" << kept[i] << "]";
            ASSERT_EQ(r.TaxText, Packed(line, d.TaxPos, d.TaxLth)) << "[" << kept[i] << "]";
            for (int k = 0; k < kPartNumChars; ++k)
                ASSERT_EQ(r.PricePN[static_cast<size_t>(k)], line.At(d.PartPos + k));
        }
    }
}

// Price-like fields (digits, commas, points, blanks, now and then a sign, an exponent or a
// letter) in lines loaded from a file, where each field is packed and read as its line is
// read: every record's values must be those ReadField gives for the field packed the plain
// way, to the bit, and the misreadings the load counts must be those CheckNumberField finds
// line by line, as start-up looked for them before the load gathered them.
TEST(PriceRecords, LoadedValuesAndMisreadingsAreThoseOfThePlainReading) {
    std::mt19937 rng(20270105);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // A field's text: mostly a number as a price list writes it, with or without thousands
    // commas; sometimes one that is misread, or no number at all.
    auto number = [&]() {
        std::string digits;
        const int n = 1 + below(8);
        for (int i = 0; i < n; ++i) digits += static_cast<char>('0' + below(10));
        std::string text;
        const int point = below(3) == 0 ? -1 : below(n + 1);
        for (int i = 0; i < n; ++i) {
            if (i == point)
                text += '.';
            const int fromPoint = (point < 0 ? n : point) - i;
            if (i > 0 && fromPoint > 0 && fromPoint % 3 == 0 && below(2) == 0)
                text += ',';
            text += digits[static_cast<size_t>(i)];
        }
        if (point == n)
            text += '.';
        switch (below(12)) {
            case 0:
                text.insert(static_cast<size_t>(below(static_cast<int>(text.size()) + 1)), ",");
                break;
            case 1:
                text.insert(static_cast<size_t>(below(static_cast<int>(text.size()) + 1)), "g");
                break;
            case 2:
                text = "-" + text;
                break;
            case 3:
                text += "e2";
                break;
            case 4:
                text.insert(static_cast<size_t>(below(static_cast<int>(text.size()) + 1)), " ");
                break;
            case 5:
                text = below(2) ? "n/a" : "";
                break;
            default:
                break;
        }
        return text;
    };
    for (int round = 0; round < 200; ++round) {
        const int priceLth = 1 + below(9), taxLth = below(10);
        const PriceDesc d = Columns(1, 9, priceLth, 20, taxLth);
        std::string file;
        std::vector<std::string> lines;
        for (int i = 0; i < 60; ++i) {
            std::string line = "P" + std::to_string(i);
            line.resize(8, ' ');
            std::string price = number(), tax = number();
            price.insert(
                0,
                static_cast<size_t>(std::max(0, priceLth - static_cast<int>(price.size())) *
                                    (below(3) != 0)),
                ' ');
            line += price;
            line.resize(19, ' ');
            line += tax;
            line.resize(std::min<size_t>(line.size(), 80));
            if (line.find_first_not_of(' ') == std::string::npos)
                continue;
            lines.push_back(line);
            file += line + "\r\n";
        }
        TextFileReader reader;
        ASSERT_EQ(reader.OpenBytes(test::ToBytes(file)), 0);
        PriceTable t;
        PriceListReading reading;
        int16_t err = 0;
        ASSERT_EQ(t.ProcessPrice(reader, d, err, &reading), 0);
        ASSERT_EQ(t.count(), static_cast<int>(lines.size()));
        int unreadable = 0, misread = 0;
        std::string first;
        for (size_t i = 0; i < lines.size(); ++i) {
            const TextFileReader::LineView line{lines[i].data(), static_cast<int>(lines[i].size())};
            const auto price = Packed(line, d.PricePos, d.PriceLth);
            const auto tax = Packed(line, d.TaxPos, d.TaxLth);
            const PriceTable::Values v = t.values(static_cast<int>(i));
            ASSERT_EQ(t.record(static_cast<int>(i)).PriceText, price) << "[" << lines[i] << "]";
            ASSERT_EQ(t.record(static_cast<int>(i)).TaxText, tax) << "[" << lines[i] << "]";
            const FieldValue p = ReadField(price, d.PriceLth), x = ReadField(tax, d.TaxLth);
            ASSERT_EQ(v.price.kind, p.kind) << "[" << lines[i] << "]";
            ASSERT_EQ(std::bit_cast<uint32_t>(v.price.value), std::bit_cast<uint32_t>(p.value))
                << "[" << lines[i] << "]";
            ASSERT_EQ(v.tax.kind, x.kind) << "[" << lines[i] << "]";
            ASSERT_EQ(std::bit_cast<uint32_t>(v.tax.value), std::bit_cast<uint32_t>(x.value))
                << "[" << lines[i] << "]";
            if (p.kind == FieldValue::NotNumber) {
                ++unreadable;
                continue;
            }
            const std::string line80 = Line(lines[i]);
            for (const auto& [pos, lth, field] : {std::tuple{d.PricePos, d.PriceLth, "price"},
                                                  std::tuple{d.TaxPos, d.TaxLth, "tax"}}) {
                if (const std::optional<FieldMisreading> m = CheckNumberField(line80, pos, lth)) {
                    if (misread++ == 0)
                        first = "line " + std::to_string(i + 1) + ", column " +
                                std::to_string(m->column) + ": the " + field + " field " +
                                MisreadingText(EnglishWords(), *m);
                    break;
                }
            }
        }
        EXPECT_EQ(reading.lines, static_cast<int>(lines.size()));
        EXPECT_EQ(reading.unreadable, unreadable);
        EXPECT_EQ(reading.misread, misread) << "round " << round;
        EXPECT_EQ(reading.firstMisread, first);
        EXPECT_EQ(reading.bytes, file.size());
        EXPECT_EQ(reading.controlBytes, 0u);
    }
}

// Numbers of every length and place of the point, read where the lines lie: each value must
// be the one the plain reading gives, to the bit (the one pass divides the digits by a power
// of ten, which must round as the general conversion does).
TEST(PriceRecords, NumbersReadAsTheGeneralConversionReadsThem) {
    std::mt19937 rng(7);
    std::string file;
    std::vector<std::string> fields;
    for (int i = 0; i < 20000; ++i) {
        const int n = 1 + static_cast<int>(rng() % 8);
        std::string f;
        for (int k = 0; k < n; ++k) f += static_cast<char>('0' + rng() % 10);
        if (rng() % 4 != 0)
            f.insert(rng() % (f.size() + 1), ".");
        f.resize(9, ' ');
        fields.push_back(f);
        std::string pn = "P" + std::to_string(i);
        pn.resize(9, ' ');
        file += pn + f + "\r\n";
    }
    TextFileReader reader;
    ASSERT_EQ(reader.OpenBytes(test::ToBytes(file)), 0);
    // The part number in columns 1-7, the price in 10-18.
    const PriceDesc d = Columns(1, 10, 9);
    PriceTable t;
    int16_t err = 0;
    (void)t.ProcessPrice(reader, d, err);
    ASSERT_EQ(t.count(), kMaxPriceRecords);
    for (int i = 0; i < t.count(); ++i) {
        std::array<char, kPriceTextBytes> packed{};
        std::copy(fields[static_cast<size_t>(i)].begin(), fields[static_cast<size_t>(i)].end(),
                  packed.begin());
        const FieldValue want = ReadField(packed, 9);
        const PriceTable::Values v = t.values(i);
        ASSERT_EQ(v.price.kind, want.kind) << fields[static_cast<size_t>(i)];
        ASSERT_EQ(std::bit_cast<uint32_t>(v.price.value), std::bit_cast<uint32_t>(want.value))
            << fields[static_cast<size_t>(i)];
    }
}

TEST(PriceRecords, PartNumbersCompareByteForByte) {
    PriceTable t;
    const PriceDesc d = Columns(1, 9, 9);
    ASSERT_TRUE(t.Append(Line("HD120    100").c_str(), d));
    ASSERT_TRUE(t.Append(Line("HD120X   200").c_str(), d));
    ASSERT_TRUE(t.Append(Line("HD120    300").c_str(), d));
    EXPECT_EQ(t.Find("HD120  "), 0);  // the first of two wins
    EXPECT_EQ(t.Find("HD120X "), 1);
    EXPECT_EQ(t.Find("HD120"), 0);              // shorter input is padded with blanks
    EXPECT_EQ(t.Find("HD120X   and more"), 1);  // only 7 characters count
    EXPECT_EQ(t.Find("hd120  "), -1);
    EXPECT_EQ(t.Find(std::string_view("HD120\0\0", 7)), -1);
}

TEST(PriceRecords, TheTableHoldsAtMost9708Records) {
    PriceTable t;
    std::string text;
    for (int i = 0; i < kMaxPriceRecords + 5; ++i) text += "P" + std::to_string(i) + "\r\n";
    TextFileReader reader;
    ASSERT_EQ(reader.OpenBytes(test::ToBytes(text)), 0);
    int16_t err = 0;
    EXPECT_EQ(t.ProcessPrice(reader, Columns(1, 9, 9), err), 8);
    EXPECT_EQ(err, 13);
    EXPECT_EQ(t.count(), kMaxPriceRecords);
    EXPECT_EQ(reader.LineNum(), kMaxPriceRecords + 1);
    // What was read stays usable.
    EXPECT_EQ(t.Find("P9707  "), 9707);
    t.Reset();
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.Find("P9707  "), -1);
}

// Random tables over a few part numbers, so that most numbers occur several times: the index
// must give exactly the record the scan finds, for numbers in the table and not in it.
TEST(PriceIndex, AgreesWithTheLinearScanOnRandomTables) {
    std::mt19937 rng(20240607);
    const std::string alphabet = "AB1 \x81";
    auto randomPN = [&](int len) {
        std::string pn;
        for (int i = 0; i < 7; ++i) pn += i < len ? alphabet[rng() % alphabet.size()] : ' ';
        return pn;
    };
    PriceTable t;
    const PriceDesc d = Columns(3, 10, 4);
    for (int round = 0; round < 40; ++round) {
        t.Reset();
        const int size = static_cast<int>(rng() % (round < 20 ? 200 : kMaxPriceRecords + 1));
        const int len = 1 + static_cast<int>(rng() % 7);
        for (int i = 0; i < size; ++i) {
            std::string line = "  " + randomPN(len) + std::to_string(i);
            ASSERT_TRUE(t.Append(Line(line).c_str(), d));
        }
        for (int q = 0; q < 300; ++q) {
            const std::string pn = randomPN(1 + static_cast<int>(rng() % 7));
            ASSERT_EQ(t.Find(pn), t.FindLinear(pn)) << "round " << round << " [" << pn << "]";
        }
        for (int i = 0; i < t.count(); i += 1 + t.count() / 50) {
            std::string_view pn(t.record(i).PricePN.data(), 7);
            ASSERT_EQ(t.Find(pn), t.FindLinear(pn));
            ASSERT_LE(t.Find(pn), i);
        }
    }
}

}  // namespace
}  // namespace zemo
