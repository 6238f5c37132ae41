#include "pricing/pricetable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "fakes.h"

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
