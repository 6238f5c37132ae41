/*
 * Drives the pricing object from a profile and price files on disk to the prices, column texts,
 * totals, headings and notices that come out. Start() writes the files, then reads the profile,
 * copies the heading and reads the prices, which leaves option 0 active. Tests switch options with
 * PriceMethod(420 + option), which returns 0 when the choice is taken and 2 when it is not.
 * Price() asks for a single price, while GetPrice writes into the line at areas.curline and adds
 * to the running total, so tests set curline first.
 */
#include "pricing/pricing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/errorbox.h"
#include "fakes.h"
#include "platform/environment.h"
#include "pricing/pricecheck.h"

namespace zemo {
namespace {

using test::DosLines;

// A price list line: part number in column 1, price in columns 10-18, tax in columns 20-24.
std::string PL(std::string_view pn, std::string_view price, std::string_view tax = "") {
    // Offsets 0, 9 and 19 are columns 1, 10 and 20 counted from zero. Each replace overwrites as
    // many characters as it inserts, so the line stays 24 long as long as the fields keep to their
    // widths.
    std::string l(24, ' ');
    l.replace(0, pn.size(), pn);
    l.replace(9, price.size(), price);
    l.replace(19, tax.size(), tax);
    return l;
}

// The options built from this text agree in their columns, which is what lets a switch between
// them go without a reload. It must stay above kProfile, which is put together from it during
// static initialisation.
const std::string kColumns =
    "PartPos = 1\r\nPricePos = 10\r\nPriceLth = 9\r\nTaxPos = 20\r\nTaxLth = 5\r\n";

// Ten options over the same columns unless noted.
const std::string kProfile =
    "PriceFile Heading = List price\r\nFilename = PRICES.DAT\r\nAddenda = ADDENDA.DAT\r\n" +
    kColumns + "Date = 01 Jun 1993\r\nFormula = P\r\n" +
    // 1: the same files and columns, another formula
    "PriceFile Heading = Doubled\r\nFilename = PRICES.DAT\r\nAddenda = ADDENDA.DAT\r\n" + kColumns +
    "Formula = P*2\r\n" +
    // 2: differs only in PriceLth
    "PriceFile Heading = Short\r\nFilename = PRICES.DAT\r\nAddenda = ADDENDA.DAT\r\n" +
    "PartPos = 1\r\nPricePos = 10\r\nPriceLth = 8\r\nTaxPos = 20\r\nTaxLth = 5\r\n" +
    "Formula = P\r\n" +
    // 3: discounts
    "PriceFile Heading = Dealer\r\nFilename = PRICES.DAT\r\nAddenda = ADDENDA.DAT\r\n" + kColumns +
    "Discount\r\nFormula = P\r\n" +
    // 4: the tax mark
    "PriceFile Heading = Tax mark\r\nFilename = PRICES.DAT\r\nAddenda = ADDENDA.DAT\r\n" +
    kColumns + "TaxMode\r\nFormula = T\r\n" +
    // 5: whole numbers
    "PriceFile Heading = Whole\r\nFilename = PRICES.DAT\r\nAddenda = ADDENDA.DAT\r\n" + kColumns +
    "NoDecimals = yes\r\nFormula = P\r\n" +
    // 6: large amounts
    "PriceFile Heading = Thousands\r\nFilename = PRICES.DAT\r\nAddenda = ADDENDA.DAT\r\n" +
    kColumns + "Formula = P*1000\r\n" +
    // 7: a price list that is not there
    "PriceFile Heading = Missing\r\nFilename = MISSING.DAT\r\n" + kColumns;

// Twelve parts after a heading line that starts with '*'. BAD and BADTAX have a field that is no
// number, BIG fills all nine price columns, and P200 and COMMA leave the tax blank.
const std::string kPrices = DosLines({
    "* part    price     tax",
    PL("P100", "100.00", "15"),
    PL("P200", "200"),
    PL("SOFT", "200", "0"),
    PL("BLANK", ""),
    PL("COMMA", "1,234.50"),
    PL("BIG", "123456.78"),
    PL("BAD", "abc"),
    PL("BADTAX", "10", "x"),
    PL("TAX75", "10", "7.5"),
    PL("TAX1", "10", "1"),
    PL("TAX0", "10", "0"),
    PL("BOTH", "1.00"),
});
// BOTH is also in the price list at 1.00; the differing price shows which of the two files a
// lookup took it from.
const std::string kAddenda = DosLines({PL("BOTH", "2.00"), PL("ADDONLY", "3.00")});

class PricingTest : public ::testing::Test, protected test::PricingRig {
  protected:
    // The configuration areas must be allocated before a test writes lines or groups into them.
    void SetUp() override {
        ASSERT_TRUE(areas.Allocate());
        startup.SetDirectories(dir.path());
        status.InitCfg = 1;
    }

    // Writes the data files and runs the pricing steps of start-up.
    void Start(const std::string& profile = kProfile, const std::string& prices = kPrices) {
        // The files have to be in place before the reading steps. A failing ASSERT here leaves
        // Start() but not the test that called it, so later failures in that test may just follow
        // from this one.
        EXPECT_TRUE(dir.Write("pricing.pro", profile));
        EXPECT_TRUE(dir.Write("PRICES.DAT", prices));
        EXPECT_TRUE(dir.Write("ADDENDA.DAT", kAddenda));
        ASSERT_EQ(pricing.GetProfile(), 0) << status.InitError << " at " << status.LineNum;
        pricing.CopyTypeHeading();
        ASSERT_EQ(pricing.ReadPrices(), 0) << status.InitError;
    }

    static std::string Pad(std::string_view pn) {
        // Part numbers take exactly seven characters in a line: shorter ones are filled with
        // blanks, longer ones cut. AddLine copies seven bytes and relies on this.
        std::string s(pn);
        s.resize(7, ' ');
        return s;
    }
    // The price column is the eight characters from offset 45, so offset 53 is the first one past
    // it.
    std::string Column(int line) const { return std::string(areas.line(line) + 45, 8); }

    // A configuration line with a part number and quantity, in undo group `group`.
    void AddLine(std::string_view pn, int qty, int group, uint16_t groupType) {
        // The line is added at curline, which moves on at the end. The quantity is written as one
        // digit, so it must be 0 to 9, and 0 leaves its place untouched.
        char* l = areas.line(areas.curline);
        std::memcpy(l, Pad(pn).data(), 7);
        if (qty > 0)
            l[42] = static_cast<char>('0' + qty);
        // A group record starts with a 16-bit count of its lines, raised by one here, followed by
        // the 16-bit group type. A later line in the same group overwrites the type.
        uint8_t* g = areas.ptrUdo() + group * kGroupBytes;
        StoreS16(g, static_cast<int16_t>(LoadS16(g) + 1));
        StoreU16(g + 2, groupType);
        ++areas.curline;
    }

    test::TempDir dir;
};

TEST_F(PricingTest, LooksUpThePriceOfAPart) {
    Start();
    EXPECT_EQ(Price("P100"), 100);
    EXPECT_EQ(Price("BLANK"), 0);  // an empty price field is a price of 0
    EXPECT_EQ(Price("COMMA"), 1234.5f);
    EXPECT_EQ(Price("BIG"), 123456.7f);  // read from its first 8 characters
    // -1 stands for no usable price, whether the price is no number, the tax is no number or the
    // part is not listed. It differs from 0, which is a real price.
    EXPECT_EQ(Price("BAD"), -1);
    EXPECT_EQ(Price("BADTAX"), -1);
    EXPECT_EQ(Price("NONE"), -1);
    EXPECT_EQ(Price("BOTH"), 1);  // the price list comes before the addenda
    EXPECT_EQ(Price("ADDONLY"), 3);
    EXPECT_EQ(std::string(pricing.dDate()), "01 Jun 1993");
    // Twelve parts from the list and two from the addenda: the heading line is not counted, and
    // BOTH counts twice.
    EXPECT_EQ(pricing.table().count(), 14);
}

TEST_F(PricingTest, ATaxMarkIsOneForAnyPositiveTax) {
    Start();
    // Option 4 has the formula T, so the result is the tax as the formula sees it: 7.5 and 1 both
    // become 1, while 0 and a blank tax give 0.
    ASSERT_EQ(pricing.PriceMethod(424), 0);
    EXPECT_EQ(Price("TAX75"), 1);
    EXPECT_EQ(Price("TAX1"), 1);
    EXPECT_EQ(Price("TAX0"), 0);
    EXPECT_EQ(Price("P200"), 0);
}

TEST_F(PricingTest, DiscountsByCategory) {
    Start();
    ui.answer = test::TypeDiscounts("10", "50");
    ASSERT_EQ(pricing.PriceMethod(423), 0);
    EXPECT_EQ(ui.dialogs, std::vector<int>{270});
    EXPECT_EQ(ui.lastTitle, "Discount");
    EXPECT_EQ(pricing.ActiveDesc().HwDiscount, 10);
    // 200 less the hardware discount of 10 % is 180; SOFT, also at 200, comes to 100 in category
    // 314 because 50 % is taken off there.
    EXPECT_EQ(Price("P200"), 180);
    EXPECT_EQ(Price("SOFT", 314), 100);  // software takes the software discount
    EXPECT_EQ(Price("SOFT", 303), 180);
    // The name part fills 30 characters (16 of text and 14 blanks), the percentages add 12, and
    // blanks bring the heading to 50.
    std::string heading = "Discount: Dealer" + std::string(14, ' ') + " HW 10 SW 50";
    heading.resize(50, ' ');
    EXPECT_EQ(pricing.DiscountHeading(), heading);
    EXPECT_EQ(pricing.type(), pricing.DiscountHeading());

    // Choosing the option again shows the percentages as its starting texts.
    std::string shown;
    // The starting texts have to be read before one is typed over. Field 272 is left as it came,
    // so OK takes the old software discount again.
    ui.answer = [&](DialogProc& proc, HeadlessDialog& dlg) {
        shown = dlg.GetText(271) + "|" + dlg.GetText(272);
        dlg.SetText(271, "12.55");
        proc.OnCommand(dlg, kIdOkCommand, Notify::Clicked);
    };
    ASSERT_EQ(pricing.PriceMethod(423), 0);
    EXPECT_EQ(shown, "10.00|50.00");
    EXPECT_EQ(pricing.ActiveDesc().HwDiscount, 12.55f);
    EXPECT_EQ(pricing.hwsDiscount(), "12.55");
}

// A discount is a number from 0 to 100. Anything else would be shown in the heading while the
// old value is used, or give a negative or infinite total: OK beeps, and the dialog stays open
// with the field selected and the discounts as they were.
TEST_F(PricingTest, ADiscountThatIsNoPercentageIsRefused) {
    Start();
    ui.answer = test::TypeDiscounts("10", "50");
    ASSERT_EQ(pricing.PriceMethod(423), 0);
    const std::string heading(pricing.DiscountHeading());
    struct Case {
        const char* hw;
        const char* sw;
        int field;
    } cases[] = {
        {"150", "5", 271}, {"1e308", "5", 271},   {"abc", "5", 271},    {"-5", "5", 271},
        {"", "5", 271},    {"12.5xyz", "5", 271}, {"5", "100.01", 272}, {"5", "1,5", 272},
    };
    // One field is wrong in each case and the other acceptable, so the expected focus tells which
    // of them was refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hw) + " / " + c.sw);
        bool open = false;
        int focus = 0;
        ui.answer = [&](DialogProc& proc, HeadlessDialog& dlg) {
            dlg.SetText(271, c.hw);
            dlg.SetText(272, c.sw);
            proc.OnCommand(dlg, 402, Notify::Clicked);
            // Whether the dialog is still open and where the focus is must be read before the
            // click on 235, which cancels the dialog and makes PriceMethod return 2.
            open = !dlg.ended();
            focus = dlg.focus();
            proc.OnCommand(dlg, 235, Notify::Clicked);
        };
        // The beep counter runs on through the cases, so each one compares with its own starting
        // value.
        const int beeps = ui.beeps;
        EXPECT_EQ(pricing.PriceMethod(423), 2);
        EXPECT_TRUE(open);
        EXPECT_EQ(focus, c.field);
        EXPECT_EQ(ui.beeps, beeps + 1);
        EXPECT_EQ(pricing.ActiveDesc().HwDiscount, 10);
        EXPECT_EQ(pricing.ActiveDesc().SwDiscount, 50);
        EXPECT_EQ(pricing.DiscountHeading(), heading);
    }
    // Both ends of the range are accepted, and so is a blank in front of the number.
    ui.answer = test::TypeDiscounts(" 100", "0");
    ASSERT_EQ(pricing.PriceMethod(423), 0);
    EXPECT_EQ(pricing.ActiveDesc().HwDiscount, 100);
    EXPECT_EQ(pricing.ActiveDesc().SwDiscount, 0);
}

TEST_F(PricingTest, CancellingTheDiscountDialogChangesNothing) {
    Start();
    ASSERT_EQ(pricing.PriceMethod(420), 0);
    // No line was priced to give 123, so finding it again after Cancel shows that the total was
    // not worked out anew.
    pricing.SetTotPrice(123);
    ui.answer = test::PressCancel();
    EXPECT_EQ(pricing.PriceMethod(423), 2);
    EXPECT_EQ(pricing.PriceType(), 0);
    EXPECT_TRUE(ui.menu.IsChecked(420));
    EXPECT_FALSE(ui.menu.IsChecked(423));
    EXPECT_EQ(pricing.TotPrice(), 123);
    EXPECT_EQ(pricing.type().substr(0, 10), "List price");
}

TEST_F(PricingTest, ReloadsThePriceListsOnlyWhenFilesOrColumnsDiffer) {
    Start();
    areas.curline = 0;
    AddLine("P100", 1, 0, 300);
    pricing.ReCalc();
    EXPECT_EQ(pricing.TotPrice(), 100);
    // The file changes on disk; only a reload can see it.
    EXPECT_TRUE(dir.Write("PRICES.DAT", DosLines({PL("P100", "500")})));

    ASSERT_EQ(pricing.PriceMethod(420), 0);  // the same option
    EXPECT_EQ(pricing.TotPrice(), 100);
    // Twice the 100 still in memory is 200; a reload would have found 500 on disk and given 1000.
    ASSERT_EQ(pricing.PriceMethod(421), 0);  // another formula, the same files
    EXPECT_EQ(pricing.TotPrice(), 200);
    EXPECT_TRUE(ui.menu.IsChecked(421));
    EXPECT_FALSE(ui.menu.IsChecked(420));
    EXPECT_EQ(pricing.type().substr(0, 7), "Doubled");
    // A price width of 8 instead of 9 can change what is read from the same file, so the table has
    // to be loaded again.
    ASSERT_EQ(pricing.PriceMethod(422), 0);  // PriceLth differs
    EXPECT_EQ(pricing.TotPrice(), 500);
    EXPECT_EQ(Column(0), "  500.00");
}

TEST_F(PricingTest, PricesALineAndAddsToTheTotal) {
    Start();
    areas.curline = 0;
    // The column shows the price of one unit, while the total takes it times the quantity: 3 x 100
    // = 300.
    EXPECT_EQ(pricing.GetPrice(Pad("P100"), 3, 301), 0);
    EXPECT_EQ(Column(0), "  100.00");
    EXPECT_EQ(pricing.TotPrice(), 300);
    areas.curline = 1;
    pricing.GetPrice(Pad("NONE"), 1, 301);
    // A part without a price gets question marks in its column and adds nothing to the total.
    EXPECT_EQ(Column(1), "????????");
    EXPECT_EQ(pricing.TotPrice(), 300);
    // Pseudo part numbers are never priced and leave the line alone.
    areas.curline = 2;
    // The text put here beforehand shows that the column is not even blanked for a pseudo part
    // number, which starts with '#', '$', '*' or '-'.
    std::memcpy(areas.line(2) + 45, "keep it!", 8);
    for (const char* pseudo : {"#DESKS ", "$FDD144", "*X     ", "-NOMON "}) {
        pricing.GetPrice(pseudo, 1, 301);
        EXPECT_EQ(Column(2), "keep it!") << pseudo;
    }
    EXPECT_EQ(pricing.TotPrice(), 300);
}

TEST_F(PricingTest, APriceTooWideForTheColumnLosesDecimalsNotTheLine) {
    Start();
    areas.curline = 0;
    pricing.GetPrice(Pad("BIG"), 1, 301);
    EXPECT_EQ(Column(0), "123456.7");
    // The text fills the column to its last character, so the byte after it must still be the zero
    // that ends the line.
    EXPECT_EQ(areas.line(0)[53], 0);
    ASSERT_EQ(pricing.PriceMethod(426), 0);  // P * 1000
    areas.curline = 1;
    // Drops what the earlier pricing added, so the total below covers the next two calls alone.
    pricing.SetTotPrice(0);
    pricing.GetPrice(Pad("COMMA"), 2, 301);
    // 1234500.00 would need ten characters; without its decimals the amount takes seven and is set
    // to the right.
    EXPECT_EQ(Column(1), " 1234500");
    pricing.GetPrice(Pad("BIG"), 1, 301);
    // 123456700 has nine digits, so no form of it fits the eight columns and asterisks take its
    // place.
    EXPECT_EQ(Column(1), "********");
    // The total and the exact line price keep the whole value.
    EXPECT_EQ(pricing.TotPrice(), static_cast<float>(2 * 1234500.0 + 123456.7f * 1000.0f));
    EXPECT_EQ(pricing.LinePrice(1), 123456.7f * 1000.0f);
    // 99999.99 just fits with two decimals; -12345.68 would be nine characters, so one decimal is
    // dropped.
    EXPECT_EQ(pricing.PriceColumnText(99999.99f), "99999.99");
    EXPECT_EQ(pricing.PriceColumnText(-12345.678f), "-12345.7");
}

TEST_F(PricingTest, NoDecimalsShowsWholeNumbers) {
    Start();
    ASSERT_EQ(pricing.PriceMethod(425), 0);
    areas.curline = 0;
    pricing.GetPrice(Pad("P100"), 1, 301);
    EXPECT_EQ(Column(0), "     100");
    EXPECT_EQ(pricing.FormatMoney(1234.5f), "    1234");  // a tie rounds to even, as printf
    EXPECT_EQ(pricing.FormatMoney(1234.51f), "    1235");
}

TEST_F(PricingTest, ReCalcPricesEveryLineWithItsGroupsCategory) {
    Start();
    ui.answer = test::TypeDiscounts("10", "50");
    areas.curline = 0;
    AddLine("P200", 1, 0, 300);
    AddLine("", 0, 0, 300);        // a description line
    AddLine("#DESKS", 1, 0, 300);  // never priced
    AddLine("SOFT", 2, 1, 314);    // software: 50 % off
    AddLine("P100", 0, 2, 303);    // no quantity: counts 0
    // Choosing the option prices the configuration again, with the discounts typed in the dialog
    // already in force.
    ASSERT_EQ(pricing.PriceMethod(423), 0);
    EXPECT_EQ(Column(0), "  180.00");
    EXPECT_EQ(Column(1), "        ");
    EXPECT_EQ(Column(3), "  100.00");
    // The unit price is shown even without a quantity: 100 less 10 % is 90, taken zero times.
    EXPECT_EQ(Column(4), "   90.00");
    EXPECT_EQ(pricing.TotPrice(), 180 + 2 * 100);
    // GetPrice works on the line at curline, so after pricing every line the recalculation must
    // leave curline at the end of the configuration again.
    EXPECT_EQ(areas.curline, 5);
}

TEST_F(PricingTest, AFailedReloadShowsTheErrorBoxAndKeepsWhatWasRead) {
    Start();
    areas.curline = 0;
    AddLine("P100", 1, 0, 300);
    // The choice itself counts as made although the load fails: the result is 0, and the failure
    // shows in the box and the empty table.
    ASSERT_EQ(pricing.PriceMethod(427), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Price file cannot be opened   \n File = MISSING.DAT");
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(pricing.table().count(), 0);
    EXPECT_EQ(Column(0), "????????");
    EXPECT_EQ(pricing.TotPrice(), 0);
    EXPECT_TRUE(status.fName.empty());
    // Going back to option 0 names other files, so they are read again and the price returns.
    EXPECT_EQ(pricing.PriceMethod(420), 0);
    EXPECT_EQ(pricing.TotPrice(), 100);
}

// What start-up says of the price lists comes from the load itself: the same notices a
// separate reading of the files gives, for the list and its addenda, and none for lists that
// read as written.
TEST_F(PricingTest, TheLoadGathersTheNoticesOfItsPriceLists) {
    Start();
    EXPECT_EQ(pricing.ListNotices(), StartupPriceNotices(dir.path(), pricing.ActiveDesc()));
    ASSERT_EQ(pricing.ListNotices().size(), 1u);  // "BAD" and "BADTAX" are no numbers
    std::string misread;
    // i = 1 and i = 3 give the price with the misplaced comma, which makes the two lines the
    // notice counts.
    for (int i = 0; i < 5; ++i)
        misread += PL("M" + std::to_string(i), i % 2 ? "12,5" : "3") + "\r\n";
    Start(kProfile, misread);
    EXPECT_EQ(pricing.ListNotices(), StartupPriceNotices(dir.path(), pricing.ActiveDesc()));
    ASSERT_EQ(pricing.ListNotices().size(), 1u);
    EXPECT_EQ(pricing.ListNotices()[0].rfind("PRICES.DAT: 2 lines read as another price", 0), 0u)
        << pricing.ListNotices()[0];
    // The notices of the previous load are gone: each load replaces them rather than adding to
    // them.
    Start(kProfile, DosLines({PL("A", "1.00"), PL("B", "2,000.50")}));
    EXPECT_TRUE(pricing.ListNotices().empty());
}

TEST_F(PricingTest, AFullPriceTableIsReportedWithItsLine) {
    // One record more than the table holds, with no heading line, so the record that fails has the
    // same number as its line. Start() cannot be used because it expects the reading to succeed.
    std::string prices;
    for (int i = 0; i < kMaxPriceRecords + 1; ++i)
        prices += PL("N" + std::to_string(i), "1") + "\r\n";
    EXPECT_TRUE(dir.Write("pricing.pro", kProfile));
    EXPECT_TRUE(dir.Write("PRICES.DAT", prices));
    ASSERT_EQ(pricing.GetProfile(), 0);
    EXPECT_EQ(pricing.ReadPrices(), 8);
    EXPECT_EQ(status.InitError, 13);
    EXPECT_EQ(status.fName, "PRICES.DAT");
    EXPECT_EQ(status.LineNum, kMaxPriceRecords + 1);
    EXPECT_EQ(errors.ErrorText(status.InitError),
              "Price table is full           \n File = PRICES.DAT\n Line Number = 9709");
}

TEST_F(PricingTest, OptionsThatDoNotExistAreIgnored) {
    Start();
    EXPECT_EQ(pricing.TotPriceDescs(), 8);
    // The profile holds options 0 to 7, chosen by 420 to 427, so these are the numbers just past
    // either end.
    EXPECT_EQ(pricing.PriceMethod(428), 2);
    EXPECT_EQ(pricing.PriceMethod(419), 2);
    EXPECT_EQ(pricing.PriceType(), 0);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(pricing.AsksForDiscount(423));
    EXPECT_FALSE(pricing.AsksForDiscount(420));
    EXPECT_FALSE(pricing.AsksForDiscount(428));
}

// Start-up steps 6 to 9 through the start-up sequence itself.
TEST_F(PricingTest, StartUpFailsOnTheProfileOrThePriceList) {
    // Each call to InitAll gets one step further because the file missing before it has been
    // written.
    EXPECT_TRUE(dir.Write("zemow.cfg", std::string(tc.file.begin(), tc.file.end())));
    ProcessEnvironment env;
    EXPECT_EQ(startup.InitAll(pricing, env), 8);
    EXPECT_EQ(status.InitStatus, kInitProfile);

    EXPECT_TRUE(dir.Write("pricing.pro", kProfile));
    EXPECT_EQ(startup.InitAll(pricing, env), 8);
    EXPECT_EQ(status.InitStatus, kInitPriceList);
    // The error number stays 0 here, so this failure can be told from InitStatus and the result of
    // 8, not from InitError.
    EXPECT_EQ(status.InitError, 0);

    EXPECT_TRUE(dir.Write("PRICES.DAT", kPrices));
    // ADDENDA.DAT is named in the profile but not written in this test, and start-up still
    // succeeds without it.
    EXPECT_EQ(startup.InitAll(pricing, env), 0);
    EXPECT_EQ(status.InitStatus, kInitDone);
    EXPECT_EQ(pricing.type().substr(0, 20), "List price          ");
    EXPECT_EQ(pricing.LoadSettingsResult(), 0);
    EXPECT_EQ(fonts.live, 2);
}

}  // namespace
}  // namespace zemo
