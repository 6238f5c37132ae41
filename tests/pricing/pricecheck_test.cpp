// What `prices check` and start-up tell about price list and profile lines that read as other
// prices than written: each line of the table gives its warning, and still gives the price it
// always gave.

#include "pricing/pricecheck.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pricing/formula.h"
#include "pricing/pricetable.h"
#include "pricing/profile.h"
#include "publisher/builder.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

// One option: the part number from column 1, the price from column 11 (9 wide), the tax from
// column 23 (4 wide), and FORMULA.
std::string Profile(const std::string& formula) {
    return "PriceFile\r\n  Heading = List\r\n  Filename = PRICES.DAT\r\n  PartPos = 1\r\n"
           "  PricePos = 11\r\n  PriceLth = 9\r\n  TaxPos = 23\r\n  TaxLth = 4\r\n"
           "  Formula = " +
           formula + "\r\n";
}

// What `prices check` finds in DIR, one "SEVERITY WHERE: MESSAGE" a finding (the catalogue is
// missing on purpose: only the lines' own findings are looked at).
std::vector<std::string> Findings(const TempDir& dir) {
    // An empty Catalogue is passed, so what the check says about the catalogue comes under
    // zemow.cfg and is dropped in the loop below.
    const PriceCheckReport report = CheckPrices(dir.path(), Catalogue{});
    std::vector<std::string> out;
    // Any severity other than Warning is written as "note ", so the prefix tells warnings from the
    // rest and nothing finer.
    for (const PriceFinding& f : report.findings)
        if (f.where != "zemow.cfg")
            out.push_back((f.severity == PriceFinding::Severity::Warning ? "warning " : "note ") +
                          f.where + ": " + f.message);
    return out;
}

// The price of the one part of PRICES.DAT under the profile of DIR, as pricing computes it.
float PriceOf(const TempDir& dir, const std::string& part) {
    // The profile must be read first, because its option 0 tells ProcessPrice in which columns the
    // part number, price and tax lie. The checks are EXPECT and not ASSERT, since a fatal
    // assertion can only be used in a function that returns void.
    PricingProfile profile;
    LoadStatus status;
    EXPECT_EQ(profile.GetProfile(dir.path(), status), 0);
    TextFileReader reader;
    // The file name is appended directly, so this relies on dir.path() ending with a separator.
    EXPECT_EQ(reader.ZEMOOpenFile(dir.path() + "PRICES.DAT"), 0);
    PriceTable table;
    int16_t error = 0;
    EXPECT_EQ(table.ProcessPrice(reader, profile.Desc(0), error), 0);
    const int k = table.Find(part);
    EXPECT_GE(k, 0) << part;
    FormulaEvaluator eval;
    // The -1 stays when the part is not found, and so cannot be mistaken for one of the prices in
    // the tables.
    float list = 0, tax = 0, price = -1;
    // A failed EXPECT_GE does not stop the function, so this guard keeps a negative index away
    // from record().
    if (k >= 0) {
        EXPECT_EQ(PriceOfRecord(table.record(k), profile.Desc(0), 0, eval, list, tax, price), 1);
    }
    return price;
}

// One price line and one formula, run through both the check and the pricing itself, so that a row
// pins the warning and the computed price together.
struct MisreadCase {
    const char* priceLine;  // of PRICES.DAT
    // Put into the profile as it stands; a position in a formula finding is 12 plus the
    // character's place in this text.
    const char* formula;
    const char* finding;  // the one finding, as the check words it; "" for none
    float price;          // unchanged by the check
};

TEST(PriceCheck, WarnsOfEveryMisreadingAndLeavesThePrice) {
    // The column in a price or tax finding is that of the first character read otherwise than
    // written. In "HD340     4g5.00" the field starts in column 11 and the "g" stands in 12. In
    // the BIG row the number fills all of columns 11-19, but its ninth character is not read,
    // hence column 19. The TAXED row needs its six blanks to bring "8.2x" to column 23; its price
    // is 100 + 8.2 = 108.2.
    const MisreadCase cases[] = {
        {"HD340     4g5.00", "P",
         "warning PRICES.DAT:1:12: the price field (columns 11-19) holds \"4g5.00\": only \"4\" "
         "is read (4.00), \"g5.00\" is left out",
         4.0f},
        {"WIN31     129,00", "P",
         "warning PRICES.DAT:1:14: the price field (columns 11-19) holds \"129,00\": a comma is "
         "read as a thousands separator and left out, so it reads 12900.00 (write the decimals "
         "after a point)",
         12900.0f},
        {"BIG       123456.78", "P",
         "warning PRICES.DAT:1:19: the price field (columns 11-19) holds \"123456.78\": only "
         "\"123456.7\" is read (123456.70), \"8\" is left out",
         123456.7f},
        {"TAXED     100.00      8.2x", "P + T",
         "warning PRICES.DAT:1:26: the tax field (columns 23-26) holds \"8.2x\": only \"8.2\" is "
         "read (8.20), \"x\" is left out",
         108.2f},
        // Thousands commas read as written.
        {"D386      1,495.00", "P", "", 1495.0f},
        {"D386      12,345.50", "P", "", 12345.5f},
        {"HD340     100.00", "P * 1.10 +",
         "warning pricing.pro:9:22: Formula: the formula ends with the operator \"+\": the "
         "missing term counts as 1, so + 1 is worked out\n"
         "      Formula = P * 1.10 +\n"
         "                         ^",
         111.0f},
        {"HD340     100.00", "P * 1.10 -",
         "warning pricing.pro:9:22: Formula: the formula ends with the operator \"-\": the "
         "missing term counts as 1, so - 1 is worked out\n"
         "      Formula = P * 1.10 -\n"
         "                         ^",
         109.0f},
        {"HD340     100.00", "P * 1.1 *",
         "warning pricing.pro:9:21: Formula: the formula ends with the operator \"*\": it does "
         "nothing\n"
         "      Formula = P * 1.1 *\n"
         "                        ^",
         110.0f},
        {"HD340     100.00", "P * 1.2345678",
         "warning pricing.pro:9:17: Formula: the number \"1.2345678\" is read as 1.2345 (of a "
         "number at most 6 characters are read)\n"
         "      Formula = P * 1.2345678\n"
         "                    ^",
         123.45f},
        {"HD340     100.00", "P*1.1+P*1.1+P*1.1+P*1.1+P*1.1+200",
         "warning pricing.pro:9:43: Formula: the formula is longer than the 30 characters "
         "(blanks not counted) that are worked out: \"P*1.1+P*1.1+P*1.1+P*1.1+P*1.1+\" is used, "
         "\"200\" is ignored\n"
         "      Formula = P*1.1+P*1.1+P*1.1+P*1.1+P*1.1+200\n"
         "                                              ^",
         550.0f},
        {"HD340     100.00", "P(*2)",
         "warning pricing.pro:9:15: Formula: an operator where a term should stand: \"*\" after "
         "\"(\"\n"
         "      Formula = P(*2)\n"
         "                  ^",
         200.0f},
        {"HD340     100.00", "P * ()",
         "warning pricing.pro:9:18: Formula: empty brackets \"()\": they count as 1\n"
         "      Formula = P * ()\n"
         "                     ^",
         100.0f},
        {"HD340     100.00", "p * 1.1 + t",
         "note pricing.pro:9:13: Formula: lower-case 'p' is read as 'P' (noted once)\n"
         "      Formula = p * 1.1 + t\n"
         "                ^",
         110.0f},
        {"HD340     100.00", "P * 1.1", "", 110.0f},
    };
    // Each row gets a directory of its own, with both files written before the check runs, so no
    // row sees the files of another.
    for (const MisreadCase& c : cases) {
        SCOPED_TRACE(std::string(c.priceLine) + " / " + c.formula);
        TempDir dir{"zemo-pricecheck"};
        ASSERT_TRUE(dir.Write("pricing.pro", Profile(c.formula)));
        ASSERT_TRUE(dir.Write("PRICES.DAT", std::string(c.priceLine) + "\r\n"));
        const std::vector<std::string> findings = Findings(dir);
        // An empty finding text marks a row that must stay silent. The front() in the failure
        // message is evaluated only when the expectation fails, that is, when there is an element.
        if (*c.finding == 0) {
            EXPECT_TRUE(findings.empty()) << findings.front();
        } else {
            // Fatal, because findings[0] is read next; a wrong count therefore also ends the test
            // before the remaining rows. A formula finding spans three lines, with the source line
            // and a caret, but is still one element.
            ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "" : findings.back());
            EXPECT_EQ(findings[0], c.finding);
        }
        // The part number is the first 7 characters of the line, blanks included, such as "HD340
        // ". The price is worked out from the files again, independently of the report.
        EXPECT_FLOAT_EQ(PriceOf(dir, std::string(c.priceLine).substr(0, 7)), c.price);
    }
}

// The three steps share one directory and build on each other. The first shows that an empty
// catalogue alone does not raise the exit status above 0.
TEST(PriceCheck, ExitsOneOnWarningsAndTwoOnErrors) {
    TempDir dir{"zemo-pricecheck"};
    ASSERT_TRUE(dir.Write("pricing.pro", Profile("P")));
    ASSERT_TRUE(dir.Write("PRICES.DAT", std::string("HD340     245.00\r\n")));
    EXPECT_EQ(CheckPrices(dir.path(), Catalogue{}).ExitStatus(), 0);
    ASSERT_TRUE(dir.Write("PRICES.DAT", std::string("HD340     2g5.00\r\n")));
    EXPECT_EQ(CheckPrices(dir.path(), Catalogue{}).ExitStatus(), 1);
    // PRICES.DAT still holds the misread 2g5.00 line, so this also shows that an error outranks a
    // warning in the exit status.
    ASSERT_TRUE(dir.Write("pricing.pro", Profile("P * -1")));
    EXPECT_EQ(CheckPrices(dir.path(), Catalogue{}).ExitStatus(), 2);
}

// A price list that is not there is one error; its consequence for the catalogue's parts is
// one note, not a warning per part.
TEST(PriceCheck, AMissingPriceListIsOneErrorAndOneNote) {
    // PRICES.DAT is deliberately never written, while the profile names it. All three catalogue
    // records below count as priced parts, which gives the 3 in the expected note.
    TempDir dir{"zemo-pricecheck"};
    ASSERT_TRUE(dir.Write("pricing.pro", Profile("P")));
    CatalogueBuilder b;
    b.Record(0, 300, "D386", "Desktop 386");
    b.Record(2, 303, "HD120", "Hard disk");
    b.Record(2, 303, "NET16", "Network card");
    Catalogue catalogue;
    int16_t initError = 0;
    ASSERT_EQ(catalogue.Load(b.Build(), initError), 0);
    const PriceCheckReport report = CheckPrices(dir.path(), catalogue);
    // Built without the helper's filter on zemow.cfg, so a finding about the catalogue would fail
    // the comparison. The order counts too: the error comes before its consequence.
    std::vector<std::string> findings;
    for (const PriceFinding& f : report.findings) findings.push_back(f.where + ": " + f.message);
    EXPECT_EQ(findings, (std::vector<std::string>{
                            "PRICES.DAT: named by option 0, cannot be read: start-up fails",
                            "option 0: without its price list, none of the 3 priced parts of the "
                            "catalogue has a price"}));
    // With no warnings, the status 2 below can come only from the unreadable list.
    EXPECT_EQ(report.warnings(), 0);
    EXPECT_EQ(report.ExitStatus(), 2);
}

// Random bytes named as the price list: no text file, said by the check (exit 1) and at
// start-up, whatever the bytes happen to be.
TEST(PriceCheck, RandomBytesAreNoPriceList) {
    // The fixed seed makes every run use the same bytes, so a failure can be repeated.
    std::mt19937 random(24);
    for (int round = 0; round < 20; ++round) {
        // Sizes run from 4096 to 4096 + 19 * 997 = 23039 bytes. The bytes may include zeros and
        // line ends, so they are held in a string with an explicit length.
        std::string bytes(4096 + round * 997, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        TempDir dir{"zemo-pricecheck"};
        ASSERT_TRUE(dir.Write("pricing.pro", Profile("P")));
        ASSERT_TRUE(dir.Write("PRICES.DAT", bytes));
        const PriceCheckReport report = CheckPrices(dir.path(), Catalogue{});
        EXPECT_EQ(report.ExitStatus(), 1);
        PricingProfile profile;
        LoadStatus status;
        ASSERT_EQ(profile.GetProfile(dir.path(), status), 0);
        // The start-up notices need the option's description, so the profile has to load even
        // though the list is garbage.
        const std::vector<std::string> notices = StartupPriceNotices(dir.path(), profile.Desc(0));
        ASSERT_EQ(notices.size(), 1u);
        // rfind with start position 0 can match only at the beginning, so this tests the prefix.
        // The number of control characters differs from round to round, so only the fixed part of
        // the wording is looked for after it.
        EXPECT_EQ(notices[0].rfind("PRICES.DAT: ", 0), 0u) << notices[0];
        EXPECT_NE(notices[0].find("bytes are control characters: it is no text file"),
                  std::string::npos)
            << notices[0];
    }
}

// However many lines are affected, one notice per list is expected. In the second case HD240 and
// WIN31 are both misread, giving 2 lines, and only the first is quoted, with its line and column.
// In the third, "n/a" and "call" are no numbers at all and are counted as lines without a price,
// not as misread ones.
TEST(PriceCheck, StartupNoticeCountsTheLinesAndNamesTheFirst) {
    const struct {
        const char* lines;
        const char* notice;  // "" for none
    } cases[] = {
        {"HD120     245.00\r\nHD240     395.00\r\n", ""},
        {"HD120     245.00\r\nHD240     3g5.00\r\nWIN31     129,00\r\n",
         "PRICES.DAT: 2 lines read as another price than written; the first, line 2, column 12: "
         "the price field holds \"3g5.00\": only \"3\" is read (3.00), \"g5.00\" is left out "
         "(zemo prices check lists them)"},
        {"HD120     n/a\r\nHD240     call\r\nHD340     245.00\r\n",
         "PRICES.DAT: 2 of 3 lines hold no price that reads as a number: is it a price list?; "
         "parts without a price are quoted as on request"},
    };
    for (const auto& c : cases) {
        TempDir dir{"zemo-pricecheck"};
        ASSERT_TRUE(dir.Write("pricing.pro", Profile("P")));
        ASSERT_TRUE(dir.Write("PRICES.DAT", std::string(c.lines)));
        PricingProfile profile;
        LoadStatus status;
        ASSERT_EQ(profile.GetProfile(dir.path(), status), 0);
        const std::vector<std::string> notices = StartupPriceNotices(dir.path(), profile.Desc(0));
        // An empty notice text stands for no notices at all, not for one blank notice.
        if (*c.notice == 0)
            EXPECT_TRUE(notices.empty());
        else
            EXPECT_EQ(notices, std::vector<std::string>{c.notice});
    }
}

}  // namespace
}  // namespace zemo
