#include "display/pricelist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "display/display_world.h"

namespace zemo {
namespace {

using test::DisplayWorld;

// ---- Money formatting ----------------------------------------------------------------------

struct MoneyCase {
    // Also becomes the test's name suffix, so it has to be unique within the suite and hold only
    // letters, digits or underscores.
    const char* name;
    // A number as printf leaves it, right-justified with leading blanks.
    std::string source;
    CountrySeparators country;
    // 1 treats the source as a price laid out by moneyFormat; 0 treats it as a whole number even
    // when moneyFormat has decimals, so "1000" gives "1,000" under "%8.2f".
    int flag;
    const char* moneyFormat;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MoneyCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.name;
}

class AdjustMoneyTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(AdjustMoneyTest, GroupsTheIntegerPart) {
    const MoneyCase& c = GetParam();
    DisplayWorld w(nullptr, c.country);
    w.pricing.moneyFormat = c.moneyFormat;
    w.Paint();
    MoneyStyle style = w.list->money();
    style.noDecimals = std::string_view(c.moneyFormat)[3] == '0';
    char out[14];
    std::memset(out, '#', sizeof out);
    const GroupedText g = GroupMoney(c.source, c.flag, out, style);
    EXPECT_EQ(g.text, c.expected);
    // The result ends at the buffer's last byte; nothing before it is touched.
    EXPECT_EQ(g.text.data() + g.text.size(), out + sizeof out);
    for (const char* p = out; p < g.text.data(); ++p) EXPECT_EQ(*p, '#');
}

// The decimal separator comes first, then the thousands separator.
const CountrySeparators kDot{'.', ','};
const CountrySeparators kComma{',', '.'};

INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustMoneyTest,
    ::testing::Values(
        MoneyCase{"DotDecimalGroups", "  1234567.50", kDot, 1, "%8.2f", "1,234,567.50"},
        MoneyCase{"CommaDecimalGroupsWithTheCountrysSeparators", "  1234567.50", kComma, 1, "%8.2f",
                  "1.234.567,50"},
        MoneyCase{"NoDecimalsGroupsFromLastDigit", "     1234567", kDot, 1, "%8.0f", "1,234,567"},
        MoneyCase{"NoDecimalsGroupsWhateverTheSeparator", "     1234567", kComma, 1, "%8.0f",
                  "1.234.567"},
        MoneyCase{"WholeNumberMode", "     1000", kDot, 0, "%8.2f", "1,000"},
        MoneyCase{"ThreeDigitsNoSeparator", "      123.00", kDot, 1, "%8.2f", "123.00"},
        MoneyCase{"NineIntegerDigitsFillTheBuffer", "123456789.00", kDot, 1, "%8.2f",
                  "123,456,789.00"},
        MoneyCase{"SignCountsAsADigit", "    -123.00", kDot, 1, "%8.2f", "-,123.00"},
        MoneyCase{"BlankSourceGivesNothing", "         ", kDot, 0, "%8.2f", ""},
        MoneyCase{"StopsAtTheFirstBlank", "12 345.00", kDot, 1, "%8.2f", "345.00"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AdjustMoney, WidthIsGapPlusTheWidthsOfWhatWasWritten) {
    DisplayWorld w;
    w.surface.SetCharWidth('9', 7);
    w.surface.SetCharWidth('.', 3);
    w.surface.SetCharWidth(',', 4);
    w.Paint();
    ASSERT_EQ(w.list->layout().CharWidth, 8);
    ASSERT_EQ(w.list->money().digitW, 7);
    MoneyStyle style = w.list->money();
    style.gap = w.list->layout().Gap;
    char out[14];
    const GroupedText g = GroupMoney("  1234567.50", 1, out, style);
    // Gap 4, nine digits of 7, the decimal point 3, two thousands separators of 4.
    EXPECT_EQ(g.width, 4 + 9 * 7 + 3 + 2 * 4);
    // A cell's width is the same sum.
    w.Line(0, "BIG", "A large part", '1', "1234567.50");
    EXPECT_EQ(w.list->Cell(0, 2).width, 4 + 9 * 7 + 3 + 2 * 4);
}

// ---- Cell texts ----------------------------------------------------------------------------

class CellTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        w.Line(0, "SYS100 ", "A system", '1', " 1234.50");
        w.Line(1, "", "A heading only");
        w.Line(2, "CARD7  ", "A card without a price", '2', "????????");
        w.Line(3, "DISK   ", "Two disks", '2', "  199.99");
        w.Paint();
    }
    std::string Unit(int row) { return w.list->Cell(row, 2).text; }
    std::string Qty(int row) { return w.list->Cell(row, 3).text; }
    std::string Extended(int row) { return w.list->Cell(row, 4).text; }
    DisplayWorld w;
};

TEST_F(CellTexts, PricesQuantitiesAndExtendedPrices) {
    EXPECT_EQ(Unit(0), "1,234.50");
    EXPECT_EQ(Qty(0), "1");
    EXPECT_EQ(Extended(0), "1,234.50");
    EXPECT_EQ(Unit(3), "199.99");
    EXPECT_EQ(Qty(3), "2");
    EXPECT_EQ(Extended(3), "399.98");
}

TEST_F(CellTexts, ExtendedPriceCountsEverySystem) {
    w.areas.setNumSystems(3);
    EXPECT_EQ(Qty(3), "6");
    EXPECT_FLOAT_EQ(w.list->Quantity(3), 6.0f);
    EXPECT_EQ(Extended(3), "1,199.94");
    EXPECT_EQ(Unit(3), "199.99");
}

// The quantity column holds one character: a digit counts as itself, anything else as 0, and
// the count of all systems is grouped like a price.
TEST_F(CellTexts, TheQuantityCellOfEveryKindOfColumn) {
    struct Case {
        char qty;
        int systems;
        const char* text;
        float partQty;
    };
    const Case cases[] = {
        {'9', 999, "8,991", 8991.0f}, {'0', 5, "0", 0.0f},  {'x', 3, "0", 0.0f},
        {'-', 2, "0", 0.0f},          {'\t', 2, "0", 0.0f}, {'7', 1, "7", 7.0f},
    };
    for (const Case& c : cases) {
        w.Line(3, "DISK   ", "Disks", c.qty, "  199.99");
        w.areas.setNumSystems(c.systems);
        EXPECT_EQ(Qty(3), c.text) << "'" << c.qty << "' x " << c.systems;
        EXPECT_FLOAT_EQ(w.list->Quantity(3), c.partQty) << "'" << c.qty << "' x " << c.systems;
    }
    w.Line(3, "DISK   ", "Disks", ' ', "  199.99");
    EXPECT_EQ(Qty(3), "");  // a blank column shows nothing
}

TEST_F(CellTexts, UnpricedPartShowsHeading28) {
    EXPECT_EQ(Unit(2), "No price");
    EXPECT_EQ(w.list->Cell(2, 2).width, 8 * w.list->layout().CharWidth);
    EXPECT_EQ(Extended(2), "No price");
}

TEST_F(CellTexts, EmptyFieldsGiveOneBlankAndEmptyQuantity) {
    EXPECT_EQ(Unit(1), " ");
    EXPECT_EQ(w.list->Cell(1, 2).width, w.list->layout().Gap);
    EXPECT_EQ(Qty(1), "");
    EXPECT_EQ(w.list->Cell(1, 3).width, w.list->layout().Gap);
    EXPECT_EQ(Extended(1), " ");
}

// A cell depends on its own line only: no call before it (another line's quantity, another
// cell) changes it, in whatever order painting, the report or a trace asks.
TEST_F(CellTexts, ACellDoesNotDependOnTheCellsAskedBefore) {
    w.Line(4, "NOQTY  ", "A price without a quantity", ' ', "   10.00");
    const std::string alone = Extended(4);
    EXPECT_EQ(Qty(3), "2");
    EXPECT_EQ(Extended(4), alone) << "the quantity of line 3 does not carry over";
    EXPECT_EQ(alone, "0.00");
    const ListCell first = w.list->Cell(3, 4);
    EXPECT_EQ(Unit(0), "1,234.50");
    EXPECT_EQ(w.list->Cell(3, 4), first);
}

TEST_F(CellTexts, ExtendedPriceIsTakenInSinglePrecision) {
    w.Line(4, "X", "Three at 0.1", '3', "    0.10");
    // 0.1f * 3.0f in single precision is 0.3000000119..., shown as 0.30.
    EXPECT_EQ(Extended(4), "0.30");
}

// A country with a decimal comma (de_DE) groups with its point: "1.234,50".
TEST(CellTextsCountry, CommaDecimalSeparatorGroupsWithTheCountrysPoint) {
    DisplayWorld w(nullptr, CountrySeparators{',', '.'});
    w.Line(0, "SYS100 ", "A system", '1', " 1234.50");
    w.pricing.total = 1234.5f;
    w.Paint();
    EXPECT_EQ(w.list->Cell(0, 2).text, "1.234,50");
    EXPECT_EQ(w.list->TotalText(), "1.234,50");
}

TEST(CellTextsNoDecimals, WholeNumbersEverywhereAfterAPaint) {
    DisplayWorld w;
    w.pricing.moneyFormat = "%8.0f";
    w.Line(0, "SYS100 ", "A system", '2', "    1235");
    w.pricing.total = 2470.0f;
    w.Paint();
    EXPECT_EQ(w.list->TotalMask(), "%12.0f");
    EXPECT_EQ(w.list->Cell(0, 2).text, "1,235");
    EXPECT_EQ(w.list->Cell(0, 4).text, "2,470");
    EXPECT_EQ(w.list->TotalText(), "2,470");
}

// ---- The paint's part: total label, total text, first row ----------------------------------

TEST(DispWin, TotalTextAndTheLabelThatOnlyLivesDuringThePaint) {
    DisplayWorld w;
    w.Line(0, "SYS100 ", "A system", '1', " 1234.50");
    w.Line(1, "DISK   ", "A disk", '1', "  100.00");
    w.pricing.total = 1334.5f;
    w.areas.setNumSystems(1000);
    w.Paint();
    EXPECT_EQ(w.list->TotalText(), "1,334,500.00");
    EXPECT_EQ(w.list->TotalField(), "1,334,500.00  ");
    EXPECT_EQ(std::string(w.cfg.Line(3), kLineChars), std::string(kLineChars, ' '));
    EXPECT_EQ(w.list->ColumnHeading(5), "Total");
}

TEST(DispWin, EmptyConfigurationShowsAZeroTotalAndNoLabel) {
    DisplayWorld w;
    w.Paint();
    EXPECT_EQ(w.list->DataLines(), 2);
    EXPECT_EQ(w.list->TotalText(), "0.00");
    EXPECT_EQ(std::string(w.cfg.Line(1), kLineChars), std::string(kLineChars, ' '));
}

TEST(DispWin, AmountsBeyondTwelveCharactersAreShownWhole) {
    DisplayWorld w;
    w.Line(0, "BIG", "A large order", '1', "99999.00");
    w.pricing.total = 99999.0f;
    w.areas.setNumSystems(30000);
    // Floats of this size are 256 apart, hence the 48 at the end. The text exceeds both the 12 of
    // the mask and the 14 of the padded field.
    w.Paint();
    // 2,999,970,000 in single precision.
    EXPECT_EQ(w.list->TotalText(), "2,999,970,048.00");
}

// The end of the list is found in the rows of the layout just made, so that the total row is
// the last row on view also when the window (or its font) has changed since the last one.
TEST(DispWin, TheEndOfTheListIsShownInTheRowsOfTheNewLayout) {
    DisplayWorld w;
    for (int i = 0; i < 5; ++i) w.Line(i, "P", "A part", '1', "    1.00");
    // 16-pixel rows: 72 pixels less 24 for the headings and 16 for the scroll bar: two rows.
    w.cfg.changes.Mark(kChangeListEnd);
    w.Paint(640, 72);
    EXPECT_EQ(w.list->layout().VisLines, 2);
    EXPECT_EQ(w.list->TopLine(), 5) << "the total row (row 6) is the last one on view";
    EXPECT_FALSE(w.cfg.changes.Pending(kChangeListEnd));
    w.Paint(640, 72);
    EXPECT_EQ(w.list->TopLine(), 5) << "without the end asked for the first row stays";
    // A taller window: three rows; the end asked for again shows rows 4 to 6.
    w.cfg.changes.Mark(kChangeListEnd);
    w.Paint(640, 88);
    EXPECT_EQ(w.list->TopLine(), 4);
}

// A window that grows, or a list that gets shorter, leaves no row above the scroll range: the
// first row comes down so that the bar (or, with everything on view, row 0) reaches them all.
TEST(DispWin, TheFirstRowIsSettledWhenTheRowsNoLongerReachIt) {
    struct Case {
        const char* name;
        int lines;        // configuration lines when the list was scrolled to its end
        int linesAfter;   // and afterwards
        int32_t height;   // the window's height afterwards (72: two rows)
        int16_t topLine;  // the first row then
    };
    const Case cases[] = {
        {"window grows to hold every row", 5, 5, 400, 0},
        {"window grows by one row", 5, 5, 88, 4},
        {"list gets shorter", 5, 2, 72, 2},
        {"nothing changes", 5, 5, 72, 5},
    };
    for (const Case& c : cases) {
        DisplayWorld w;
        for (int i = 0; i < c.lines; ++i) w.Line(i, "P", "A part", '1', "    1.00");
        w.cfg.changes.Mark(kChangeListEnd);
        w.Paint(640, 72);
        ASSERT_EQ(w.list->TopLine(), c.lines) << c.name;
        w.areas.curline = c.linesAfter;
        w.Paint(640, c.height);
        EXPECT_EQ(w.list->TopLine(), c.topLine) << c.name;
        const ScrollBars bars = w.list->ScrollBarState();
        EXPECT_LE(bars.vPos, bars.vMax) << c.name;
        EXPECT_EQ(bars.vMax, std::max(0, c.linesAfter + 2 - w.list->layout().VisLines)) << c.name;
    }
}

// ---- Layout and columns --------------------------------------------------------------------

TEST(Layout, RectanglesRowsAndCharacterWidth) {
    DisplayWorld w;
    w.surface.SetCharWidth('A', 31);  // the sample's 23 characters: 22 x 8 + 31 = 207
    w.Paint(640, 400);
    const PlWin& p = w.list->layout();
    EXPECT_EQ(p.CharWidth, 207 / 23);
    EXPECT_EQ(p.Gap, 4);
    EXPECT_EQ(p.rcClient, (Rect{0, 0, 640, 400}));
    EXPECT_EQ(p.rcData, (Rect{0, 24, 624, 384}));
    EXPECT_EQ(p.rcRule, (Rect{0, 20, 640, 20}));
    EXPECT_EQ(p.VisLines, 360 / 16);
    EXPECT_EQ(w.metrics.LineWidth, 16);
    EXPECT_EQ(w.metrics.yDesc, HeadlessSurface::kDescent + 1);
}

TEST(Layout, AScrollRepaintKeepsTheLayout) {
    DisplayWorld w;
    w.Paint(200, 400);  // narrower than the columns: they can be scrolled
    for (int i = 0; i < 3; ++i) w.list->Do_Hscroll(ScrollAction::LineDown, 0);
    ASSERT_EQ(w.list->layout().HPos, 3);
    w.Paint(200, 400, kChangeListContent);  // the end of a scroll
    EXPECT_EQ(w.list->layout().HPos, 3);
    w.Paint(200, 400);
    EXPECT_EQ(w.list->layout().HPos, 0);
}

struct ColumnCase {
    int hpos;
    // Characters of each column scrolled off to the left; a value equal to the column's width
    // means the column is gone.
    std::array<int16_t, 5> hidden;
    std::array<int32_t, 5> left;
    std::array<int32_t, 5> right;
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << "HPos " << c.hpos;
}

class AdjustColumnsTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(AdjustColumnsTest, EdgesFromTheScrollPosition) {
    // Default widths 9, 32, 12, 6, 15; characters of 8 pixels, a gap of 4.
    DisplayWorld w;
    w.Paint();
    PlWin p = w.list->layout();
    p.HPos = static_cast<int16_t>(GetParam().hpos);
    AdjustColumns(p);
    EXPECT_EQ(p.TotChars, 79);
    EXPECT_EQ(p.TotWidth, 79 * 8);
    for (size_t c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(p.Col[c].Hidden, GetParam().hidden[c]);
        if (p.Col[c].Hidden < w.settings.record().ColWidth(static_cast<int>(c))) {
            EXPECT_EQ(p.Col[c].Left, GetParam().left[c]);
            EXPECT_EQ(p.Col[c].Right, GetParam().right[c]);
        }
    }
}

// HPos counts column characters without the gaps: 55 uses up 9 + 32 + 12 = 53 and cuts 2 from the
// quantity column. Its other 4 characters run from 0 to 32, and the next column starts 8 pixels
// on, at 40. A cut column starts at 0, without a leading gap.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustColumnsTest,
    ::testing::Values(
        // Everything at the left edge: each column between two gaps.
        ColumnCase{0, {0, 0, 0, 0, 0}, {4, 84, 348, 452, 508}, {76, 340, 444, 500, 628}},
        // Scrolled by 10: column 0 gone, column 1 cut by one character.
        ColumnCase{10, {9, 1, 0, 0, 0}, {0, 0, 256, 360, 416}, {0, 248, 352, 408, 536}},
        // Scrolled into the quantity column.
        ColumnCase{55, {9, 32, 12, 2, 0}, {0, 0, 0, 0, 40}, {0, 0, 0, 32, 160}}));

// The part number column holds its texts whole: the settings' width is where it starts, and
// a font whose capitals are wide, or a narrower width in the settings, widens it.
TEST(Layout, ThePartNumberColumnHoldsEveryPartNumberWhole) {
    struct Case {
        const char* name;
        int16_t settingsWidth;
        int32_t capitalWidth;  // of M, O, D, E (other characters 8 pixels)
        int16_t chars;         // the column's width as laid out
    };
    const Case cases[] = {
        {"settings' width when the texts fit", 9, 8, 9},
        {"wide capitals widen it", 9, 14, 10},  // MODEM24: 14 + 3 x 12 + 14 + 2 x 8 = 80
        {"a narrow settings width is a minimum", 3, 8, 7},
        {"a wide settings width stays", 15, 14, 15},
    };
    for (const Case& c : cases) {
        DisplayWorld w;
        w.settings.record().SetColWidth(0, c.settingsWidth);
        w.surface.SetCharWidth('M', c.capitalWidth);
        for (char ch : {'O', 'D', 'E'})
            w.surface.SetCharWidth(ch, c.capitalWidth == 8 ? 8 : c.capitalWidth - 2);
        w.Line(0, "MODEM24", "Modem", '1', "  199.00");
        w.Line(1, "CAB", "Cable", '1', "    9.00");
        w.Paint();
        const PlWin& p = w.list->layout();
        EXPECT_EQ(p.ColChars[0], c.chars) << c.name;
        const ColLayout& col = p.Col[0];
        EXPECT_GE(col.Right - col.Left, w.surface.TextWidth("MODEM24")) << c.name;
        EXPECT_EQ(p.Col[1].Left, col.Right + 2 * p.Gap) << c.name << ": the next column follows";
        EXPECT_EQ(p.TotChars, c.chars + 32 + 12 + 6 + 15 + 5) << c.name;
    }
}

// ---- Fonts and display fields --------------------------------------------------------------

TEST(DispFld, MarkerColoursAndCells) {
    HeadlessSurface s;
    FontMetrics m;
    m.InitFonts(s);
    EXPECT_EQ(m.bxChar, 8);
    EXPECT_EQ(m.byChar, 16);
    EXPECT_EQ(m.yDesc, HeadlessSurface::kDescent);
    s.SetBkColor(0x123456);
    FCB f;
    // Lth limits the text to "Slots". The cell is in characters and is scaled by 8 across and 16
    // down, so {2, 1, 10, 2} becomes {16, 16, 80, 32}.
    f.Lth = 5;
    f.Cell = {2, 1, 10, 2};
    // The marker stands for the surface's current background colour, for the text as well as for
    // the ground behind it.
    f.TextColor = kFcbMarker;
    f.BackColor = kFcbMarker;
    f.Text = "Slots and more";
    DispFld(s, f, m);
    ASSERT_EQ(s.ops().size(), 1u);
    const auto& op = s.ops()[0];
    EXPECT_EQ(op.text, "Slots");
    EXPECT_EQ(op.rect, (Rect{16, 16, 80, 32}));
    EXPECT_EQ(op.colour, 0x123456u) << "drawn in the background colour";
    EXPECT_EQ(op.bkColour, 0x123456u);
    f.TextColor = kBlue;
    f.BackColor = kWhite;
    DispFld(s, f, m);
    EXPECT_EQ(s.ops()[1].colour, kBlue);
    EXPECT_EQ(s.ops()[1].bkColour, kWhite);
}

}  // namespace
}  // namespace zemo
