// Re-pricing a saved configuration: which shown prices count as changed, the totals before and
// after, and the report's words.

#include "output/reprice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/workcfg.h"

namespace zemo {
namespace {

// A price column of 8 characters, right-aligned.
std::string Column(std::string_view text) {
    // The min keeps the unsigned subtraction from wrapping: text longer than 8 characters gets no
    // padding and is returned whole, and empty text becomes 8 blanks.
    return std::string(8 - std::min<size_t>(text.size(), 8), ' ') + std::string(text);
}

// One pair of price texts, written without padding; the test runs both through Column before
// reading them.
struct ShownCase {
    const char* before;
    const char* after;
    bool differs;
};

TEST(Reprice, PricesAreComparedAsShown) {
    const ShownCase cases[] = {
        {"545.00", "545.00", false},
        {"545.00", "499.00", true},
        {"100.00", "100", false},    // an option without decimals shows the same price
        {"10.05", "10.050", false},  // the same number
        {"????????", "????????", false},
        {"449.00", "????????", true},  // no price any more
        {"????????", "449.00", true},
        {"", "", false},  // a pseudo part: never priced
        {"", "12.00", true},
        {"********", "********", false},  // too large for the column, both times
        {"********", "99999999", true},
        {"-50.00", "-45.00", true},  // a negative price (a credit) reads as a number
    };
    for (const ShownCase& c : cases) {
        const ShownPrice before = ReadShownPrice(Column(c.before));
        const ShownPrice after = ReadShownPrice(Column(c.after));
        EXPECT_EQ(PriceDiffers(before, after), c.differs) << c.before << " -> " << c.after;
    }
    // The kinds keep apart texts that hold no number: question marks, blanks, and text that is not
    // a plain number. An exponent form such as 1e3 counts as unreadable too.
    EXPECT_EQ(ReadShownPrice(Column("????????")).kind, ShownPrice::Kind::Unpriced);
    EXPECT_EQ(ReadShownPrice("        ").kind, ShownPrice::Kind::Blank);
    EXPECT_EQ(ReadShownPrice(Column("12.5x")).kind, ShownPrice::Kind::Unreadable);
    EXPECT_EQ(ReadShownPrice(Column("1e3")).kind, ShownPrice::Kind::Unreadable);
    EXPECT_FLOAT_EQ(ReadShownPrice(Column("1845.00")).value, 1845.0f);
}

class CompareTest : public ::testing::Test {
  protected:
    // Add writes straight into the lines of both areas, so they must be allocated first; a fatal
    // failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(saved.Allocate() && now.Allocate()); }

    // The same line in both configurations, with its old and its new price column.
    void Add(std::string_view part, std::string_view descr, char qty, std::string_view before,
             std::string_view after) {
        for (WorkAreas* a : {&saved, &now}) {
            char* line = a->line(lines);
            std::memcpy(line, part.data(), part.size());
            std::memcpy(line + kColDescr, descr.data(), descr.size());
            line[kColQty] = qty;
            // The price is the only field that differs between the two areas. Column pads even an
            // empty price to 8 characters, so the copy below has a full column to read.
            const std::string price = Column(a == &saved ? before : after);
            std::memcpy(line + kColPrice, price.data(), kPriceChars);
            // curline is kept one past the last line written, as the count of lines in use. The
            // shared index moves on only after both areas have the line, so equal indexes mean the
            // same part.
            a->curline = lines + 1;
        }
        ++lines;
    }

    WorkAreas saved, now;
    int lines = 0;
};

TEST_F(CompareTest, ChangedLinesAndTheTotals) {
    Add("SYS", "Desktop", '1', "1795.00", "1845.00");
    Add("", "Standard equipment:", ' ', "", "");
    Add("$FDD", "Built-in diskette", ' ', "", "");  // pseudo part numbers are never priced
    Add("MEM", "Memory", '2', "100.00", "100.00");
    Add("CDROM", "CD-ROM drive", '1', "449.00", "????????");
    // The count is set in the new configuration only, yet both totals are multiplied by it: 3 x
    // 2444 = 7332 before and 3 x 2045 = 6135 now, a change of -1197.
    now.setNumSystems(3);
    // The total now as pricing keeps it: 1845 + 2 x 100.
    const PriceComparison c = ComparePrices(saved, now, 2045.0f, 2);
    // Fatal on purpose, because the checks below index the vector.
    ASSERT_EQ(c.changes.size(), 2u);
    EXPECT_EQ(c.changes[0].line, 0);
    EXPECT_EQ(c.changes[0].part, "SYS \"Desktop\"");
    EXPECT_EQ(c.changes[1].line, 4);
    EXPECT_EQ(c.changes[1].after.kind, ShownPrice::Kind::Unpriced);
    EXPECT_DOUBLE_EQ(c.total, 3 * 2045.0);
    // Before: 3 x (1795 + 2 x 100 + 449), every saved price with its quantity.
    EXPECT_TRUE(c.totalBeforeKnown);
    EXPECT_DOUBLE_EQ(c.totalBefore, 3 * 2444.0);

    const std::vector<std::string> expected = {
        "Q1.CFF: changed",
        "  price: line 1: SYS \"Desktop\": 1795.00 -> 1845.00 (+50.00)",
        "  price: line 5: CDROM \"CD-ROM drive\": 449.00 -> no price",
        "  total: 7332.00 -> 6135.00 (-1197.00, 3 systems)",
        "  broken: line 4: at most 1 line may carry part number MEM",
        "    involved: line 4: MEM \"Memory\"",
    };
    EXPECT_EQ(RepriceText("Q1.CFF", c,
                          {{"broken",
                            3,
                            "at most 1 line may carry part number MEM",
                            {"involved: line 4: MEM \"Memory\""}}}),
              expected);
}

// 100.00 and 100 differ as text but not as numbers, so no line counts as changed, and the report
// shrinks to a single line without a total.
TEST_F(CompareTest, NothingChanged) {
    Add("SYS", "Desktop", '1', "1795.00", "1795.00");
    Add("MEM", "Memory", '3', "100.00", "100");
    const PriceComparison c = ComparePrices(saved, now, 2095.0f, 0);
    EXPECT_TRUE(c.changes.empty());
    EXPECT_EQ(RepriceText("Q.CFF", c, {}), std::vector<std::string>{"Q.CFF: unchanged"});
}

// A quantity above 1 is added to its price line, while the difference is left out when either
// price is no number. The asterisks also make the earlier total unknown, since one saved price
// cannot be summed.
TEST_F(CompareTest, QuantitiesAndUnknownTotals) {
    Add("MEM", "Memory", '3', "100.00", "90.00");
    Add("BIG", "Mainframe", '1', "********", "99999999");
    // 3 x 90 + 99999999 is 100000269, but floats of this size are 8 apart, so the argument is
    // stored as 100000272, the amount the report shows.
    const PriceComparison c = ComparePrices(saved, now, 100000269.0f, 2);
    EXPECT_FALSE(c.totalBeforeKnown);
    const std::vector<std::string> text = RepriceText("Q.CFF", c, {});
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(text[1], "  price: line 1: MEM \"Memory\": 100.00 -> 90.00 (-10.00), quantity 3");
    EXPECT_EQ(text[2], "  price: line 2: BIG \"Mainframe\": ******** -> 99999999");
    EXPECT_EQ(text[3],
              "  total: now 100000272.00 (the total before is not known: a saved price does not "
              "read as a number)");
}

TEST(Reprice, Amounts) {
    // An amount that rounds to zero loses its minus sign, and a zero change below gets no plus
    // sign.
    EXPECT_EQ(ReportAmount(-0.001, 2), "0.00");
    EXPECT_EQ(ReportAmount(1234.6, 0), "1235");
    EXPECT_EQ(ReportChange(0.0, 2), "0.00");
    EXPECT_EQ(ReportChange(50.0, 2), "+50.00");
    EXPECT_EQ(ReportChange(-7.5, 2), "-7.50");
}

}  // namespace
}  // namespace zemo
