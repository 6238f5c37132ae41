/*
 * Feeds small pricing profiles to PricingProfile and checks either the descriptors it builds or
 * the error it reports. Load turns a text into bytes, reads them and hands back return code,
 * status and profile together, so a test can compare the three. Refused texts sit in one
 * parameterised table, with the error number and line expected for each; accepted texts have tests
 * of their own that look into the descriptors. One test goes through GetProfile and a real file in
 * a temporary directory, and the last calls the keyword lookup directly.
 */
#include "pricing/profile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fakes.h"

namespace zemo {
namespace {

using test::DosLines;
using test::ToBytes;

// The columns every loadable descriptor needs.
const char* const kColumns = "PartPos = 1";

// Keeps the profile beside its return code and status, because a refused text is judged by the
// status and an accepted one by the descriptors.
struct Loaded {
    int result;
    LoadStatus status;
    PricingProfile profile;
};

Loaded Load(const std::string& text) {
    Loaded l;
    l.result = l.profile.ReadProfile(ToBytes(text), l.status);
    return l;
}

// One refused text: error is compared with InitError and line with LineNum, which counts from 1
// and includes comment lines.
struct ErrorCase {
    const char* name;
    std::string text;
    int error;
    int line;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the short case name
// instead of dumping the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileErrors : public ::testing::TestWithParam<ErrorCase> {};

// A refusal has the same return code, 8, whatever the reason; the reason is in InitError alone,
// and the file name is set even though the text came from memory.
TEST_P(ProfileErrors, RefuseTheProfileAtTheOffendingLine) {
    Loaded l = Load(GetParam().text);
    EXPECT_EQ(l.result, 8);
    EXPECT_EQ(l.status.InitError, GetParam().error);
    EXPECT_EQ(l.status.LineNum, GetParam().line);
    EXPECT_EQ(l.status.fName, "pricing.pro");
}

std::string Eleven() {
    std::string s;
    for (int i = 0; i < 11; ++i) s += "PriceFile PartPos = 1\r\n";
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileErrors,
    ::testing::Values(
        ErrorCase{"UnknownWord", DosLines({"PriceFile", kColumns, "Colour = red"}), 6, 3},
        ErrorCase{"KeywordWrittenWithEquals", DosLines({"PriceFile", "Filename= A.DAT"}), 6, 2},
        ErrorCase{"EqualsWrittenWithValue", DosLines({"PriceFile", "Filename =A.DAT"}), 7, 2},
        ErrorCase{"NoEquals", DosLines({"PriceFile", "PartPos 1"}), 7, 2},
        ErrorCase{"KeywordAtLineEnd", DosLines({"* c", "PriceFile", "PartPos"}), 6, 3},
        ErrorCase{"NumberMissing", DosLines({"PriceFile", "PartPos ="}), 6, 2},
        ErrorCase{"ValueTooFarRight", DosLines({"PriceFile", "Heading =              Dealer"}), 7,
                  2},
        ErrorCase{"NoPriceFile", DosLines({"* only", "* comments"}), 16, 3},
        ErrorCase{"ElevenPriceFiles", Eleven(), 17, 11},
        ErrorCase{"UnbalancedFormula", DosLines({"PriceFile", kColumns, "Formula = (P*2"}), 18, 3},
        ErrorCase{"BadFormulaCharacter", DosLines({"PriceFile", kColumns, "Formula = P*x"}), 19, 3},
        ErrorCase{"FormulaStartingLate",
                  DosLines({"PriceFile", kColumns, std::string(25, ' ') + "Formula = P"}), 19, 3},
        ErrorCase{"PriceLthTen", DosLines({"PriceFile", kColumns, "PriceLth = 10"}), 21, 3},
        ErrorCase{"TaxLthTen", DosLines({"PriceFile", kColumns, "TaxLth = 10"}), 21, 3},
        // Columns that would reach outside the 80-column line.
        ErrorCase{"PartPosMissing", DosLines({"* c", "PriceFile", "Filename = A.DAT"}), 7, 2},
        ErrorCase{"PartPosTooFarRight", DosLines({"PriceFile", "PartPos = 75"}), 7, 2},
        ErrorCase{"PartPosZero", DosLines({"PriceFile", "PartPos = 0", "PricePos = 9"}), 7, 2},
        ErrorCase{"PriceFieldPastColumn80",
                  DosLines({"PriceFile", kColumns, "PricePos = 75", "PriceLth = 7"}), 7, 4},
        ErrorCase{"PriceFieldBelowColumn1", DosLines({"PriceFile", kColumns, "PriceLth = 5"}), 7,
                  3},
        ErrorCase{"NegativeLength", DosLines({"PriceFile", kColumns, "TaxLth = -1"}), 7, 3},
        ErrorCase{"TaxFieldPastColumn80",
                  DosLines({"PriceFile", kColumns, "TaxLth = 2", "TaxPos = 80"}), 7, 4},
        ErrorCase{"EarlierDescriptorChecked",
                  DosLines({"PriceFile", "PricePos = 79", "PriceLth = 3", kColumns, "PriceFile",
                            kColumns}),
                  7, 3},
        ErrorCase{"HeadingPastColumn80",
                  DosLines({"PriceFile", kColumns, std::string(52, ' ') + "Heading = Dealer"}), 7,
                  3},
        ErrorCase{"DatePastColumn80",
                  DosLines({"PriceFile", kColumns, std::string(63, ' ') + "Date = Jun 1993"}), 7,
                  3}),
    [](const auto& p) { return std::string(p.param.name); });

// The values are cut in different ways. A file name ends at the first blank, the heading keeps its
// inner blanks and is filled to 20 characters, the formula loses its blanks, and the date is 11
// characters, so "and more" is dropped. TaxMode and Discount are switches that count as 1 by being
// present.
TEST(Profile, ReadsEveryKeyword) {
    Loaded l = Load(DosLines({
        "* Dealer prices",
        "PriceFile",
        "  filename = PRICES.DAT extra words",
        "ADDENDA = ADDENDA.DAT",
        "Heading = Dealer price   list",
        "Formula = ( P * 1.1 ) + T",
        "Date = 01 Jun 1993 and more",
        "PartPos = 1",
        "PricePos = 10",
        "PriceLth = 9",
        "TaxPos = 20",
        "TaxLth = 4",
        "TaxMode this is ignored",
        "Discount",
        "NoDecimals = yes",
        "AboutBox CAuthor = Someone",
        "AboutBox CAddress = Somewhere",
    }));
    // The assertion stops the test here on a refusal, so Desc(0) is not examined after a failed
    // read, and the message tells which line was refused.
    ASSERT_EQ(l.result, 0) << l.status.InitError << " at " << l.status.LineNum;
    ASSERT_EQ(l.profile.TotPriceDescs(), 1);
    const PriceDesc& d = l.profile.Desc(0);
    EXPECT_EQ(d.FilenameText(), "PRICES.DAT");
    EXPECT_EQ(d.AddendaText(), "ADDENDA.DAT");
    EXPECT_EQ(d.HeadingText(), "Dealer price   list ");
    // The packed formula has nine characters; the tenth compared shows that a blank follows it.
    EXPECT_EQ(std::string(d.Formula.data(), 10), "(P*1.1)+T ");
    EXPECT_EQ(d.DateText(), "01 Jun 1993");
    EXPECT_EQ(d.PartPos, 1);
    EXPECT_EQ(d.PricePos, 10);
    EXPECT_EQ(d.PriceLth, 9);
    EXPECT_EQ(d.TaxPos, 20);
    EXPECT_EQ(d.TaxLth, 4);
    EXPECT_EQ(d.TaxMode, 1);
    EXPECT_EQ(d.Discount, 1);
    EXPECT_STREQ(d.MoneyFormat.data(), "%8.0f");
    EXPECT_EQ(d.Decimals(), 0);
    // Success leaves no file or line for the error box.
    EXPECT_EQ(l.status.LineNum, 0);
    EXPECT_TRUE(l.status.fName.empty());
}

// After 66 blanks, "Addenda = " fills columns 67 to 76, which leaves columns 77 to 80 for the
// name: four characters, "XYZ.".
TEST(Profile, FileNamesAreCutAtTwelveCharactersAndAtTheLineEnd) {
    Loaded l = Load(DosLines({"PriceFile", kColumns, "Filename = ABCDEFGHIJKLMN",
                              std::string(66, ' ') + "Addenda = XYZ.DAT"}));
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.profile.Desc(0).FilenameText(), "ABCDEFGHIJKL");
    EXPECT_EQ(l.profile.Desc(0).AddendaText(), "XYZ.");  // the line ends at column 80
}

// Thirteen blanks follow the equals sign here: the usual one and twelve more. The table of refused
// texts has the same line with fourteen, which gives error 7.
TEST(Profile, ATextValueMayStartTwelveSpacesLate) {
    Loaded l = Load(DosLines({"PriceFile", kColumns, "Heading =             Dealer"}));
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.profile.Desc(0).HeadingText(), "Dealer              ");
}

// The first PriceFile does not move on from the descriptor that the early Filename went to, so
// three PriceFile lines give three descriptors, not four. In the last one PriceLth comes before
// PricePos: the field is judged once the descriptor is complete, and 72 + 9 - 1 = 80 just fits.
TEST(Profile, PriceFileStartsADescriptorAndMayCarryOneSetting) {
    Loaded l = Load(DosLines({
        "Filename = FIRST.DAT",  // before any PriceFile: descriptor 0
        "Heading = Lost",
        "PriceFile",
        kColumns,
        "PriceFile Heading = Second option",
        "PartPos = 2",
        "PriceFile PartPos = 3",
        "PriceLth = 9",
        "PricePos = 72",
    }));
    ASSERT_EQ(l.result, 0) << l.status.InitError << " at " << l.status.LineNum;
    ASSERT_EQ(l.profile.TotPriceDescs(), 3);
    // PriceFile resets heading, date, switches and format, and keeps the rest.
    EXPECT_EQ(l.profile.Desc(0).FilenameText(), "FIRST.DAT");
    EXPECT_EQ(l.profile.Desc(0).HeadingText(), std::string(20, ' '));
    EXPECT_EQ(l.profile.Desc(0).DateText(), std::string(11, ' '));
    EXPECT_STREQ(l.profile.Desc(0).MoneyFormat.data(), "%8.2f");
    EXPECT_EQ(l.profile.Desc(1).HeadingText(), "Second option       ");
    EXPECT_EQ(l.profile.Desc(2).PricePos, 72);
}

// A value that is present but not a number is passed over without an error, unlike a missing one,
// which gives error 6. PricePos = 72 has to be there, because a length of 9 with no position would
// be refused.
TEST(Profile, NumbersThatDoNotReadLeaveTheField) {
    Loaded l = Load(DosLines(
        {"PriceFile", kColumns, "PartPos = x", "PriceLth = 9", "PriceLth = ?", "PricePos = 72"}));
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.profile.Desc(0).PartPos, 1);
    EXPECT_EQ(l.profile.Desc(0).PriceLth, 9);
}

// Ten is the last count accepted; Eleven() covers the first one refused.
TEST(Profile, TenDescriptorsAreAccepted) {
    std::string s;
    for (int i = 0; i < 10; ++i) s += "PriceFile PartPos = 1\r\n";
    Loaded l = Load(s);
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.profile.TotPriceDescs(), 10);
}

// Without a carriage return in the text, the line feed alone ends a line.
TEST(Profile, UnixLineEndsAreLines) {
    Loaded l = Load("PriceFile\nPartPos = 4\nHeading = Unix\n");
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.profile.Desc(0).PartPos, 4);
    EXPECT_EQ(l.profile.Desc(0).HeadingText().substr(0, 4), "Unix");
}

// InitError is set to 99 before both failing calls, so the 0 found afterwards must have been
// written by the call. The same profile object then reads a good file, which shows that earlier
// failures do not stick.
TEST(Profile, AMissingOrEmptyProfileFailsWithError0) {
    test::TempDir dir;
    PricingProfile p;
    LoadStatus s;
    s.InitError = 99;
    EXPECT_EQ(p.GetProfile(dir.path(), s), 8);
    EXPECT_EQ(s.InitError, 0);
    EXPECT_EQ(s.fName, "pricing.pro");
    EXPECT_TRUE(dir.Write("pricing.pro", ""));
    s.InitError = 99;
    EXPECT_EQ(p.GetProfile(dir.path(), s), 8);
    EXPECT_EQ(s.InitError, 0);
    EXPECT_TRUE(dir.Write("pricing.pro", "PriceFile\r\nPartPos = 1\r\n"));
    EXPECT_EQ(p.GetProfile(dir.path(), s), 0);
}

// The whole word has to match, so an equals sign stuck to a keyword gives 0, the value for no
// keyword. That is why the table expects "Filename= A.DAT" to be refused as an unknown word.
TEST(ProfileTokens, MatchKeywordsInAnyCase) {
    EXPECT_EQ(GetTokenValue("PriceFile"), 330);
    EXPECT_EQ(GetTokenValue("FILENAME"), 331);
    EXPECT_EQ(GetTokenValue("aboutbox"), 346);
    EXPECT_EQ(GetTokenValue("Filename="), 0);
    EXPECT_EQ(GetTokenValue(""), 0);
}

}  // namespace
}  // namespace zemo
