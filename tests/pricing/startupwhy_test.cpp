// What a refused profile tells its author: the line, the keyword and what to write instead,
// for each way the profile reader refuses a line.

#include "pricing/startupwhy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "pricing/profile.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

// Reads the text as a profile, which must be refused, and returns the explanation made from the
// status the reader left. An accepted text fails the test but still goes on to the explanation,
// because gtest's ASSERT macros cannot stand in a function that returns a value.
std::string Why(const std::string& text) {
    const Bytes bytes(text.begin(), text.end());
    PricingProfile profile;
    LoadStatus status;
    EXPECT_NE(profile.ReadProfile(bytes, status), 0) << text;
    // The explanation takes the failed step from this field. It is set after the read, so nothing
    // ReadProfile does to the status can undo it.
    status.InitStatus = kInitProfile;
    return ExplainProfileFailure(EnglishWords(), bytes, status);
}

constexpr char kOption[] =
    "PriceFile\n  Filename = PRICES.DAT\n  PartPos = 1\n  PricePos = 11\n  PriceLth = 9\n";

TEST(StartupWhy, NamesTheLineTheKeywordAndTheFix) {
    // Columns count from 1: in "  Formula = (P * 2" the bracket is character 13. The message
    // repeats the line behind four more blanks, so its caret stands at 4 + 13 = 17. The
    // 50-character formula that starts in column 51 would end in column 100, and 81 is reported,
    // the first column past the limit.
    struct Case {
        // The position cases end past column 80: TaxPos 78 with length 4 reaches column 81, and
        // PartPos 76 with 7 characters reaches 82, while 74 would end exactly at 80. Heading
        // behind 60 blanks has its value in columns 71 to 90.
        std::string profile;
        const char* why;
    } cases[] = {
        {"PriceFile\n  PriceLth = 12\n", "pricing.pro:2: PriceLth 12 is more than 9"},
        {"PriceFile\n  TaxLth = 10\n", "pricing.pro:2: TaxLth 10 is more than 9"},
        {"PriceFile\n  Fromula = P\n",
         "pricing.pro:2: 'Fromula' is not a keyword (did you mean Formula?)"},
        {"PriceFile\n  Colour = red\n", "pricing.pro:2: 'Colour' is not a keyword"},
        {"PriceFile\n  PartPos\n", "pricing.pro:2: PartPos has no value: write PartPos = VALUE"},
        {"PriceFile\n  Filename=PRICES.DAT\n",
         "pricing.pro:2: Filename needs \"=\" as a word of its own: Filename = VALUE"},
        {"PriceFile\n  Heading =" + std::string(14, ' ') + "List\n",
         "pricing.pro:2: the value of Heading starts more than 12 blanks after \"=\""},
        {"PriceFile\n" + std::string(60, ' ') + "Heading = List\n",
         "pricing.pro:2: Heading takes 20 characters, and they must lie within the 80 columns "
         "of the line"},
        // A refused formula points at the character, under the line as it stands.
        {std::string(kOption) + "  Formula = (P * 2\n",
         "pricing.pro:6:13: Formula: this \"(\" is never closed\n"
         "      Formula = (P * 2\n"
         "                ^"},
        {std::string(kOption) + "  Formula = (P) * 2)\n",
         "pricing.pro:6:20: Formula: this \")\" closes no bracket\n"
         "      Formula = (P) * 2)\n"
         "                       ^"},
        {std::string(kOption) + "  Formula = P * -1\n",
         "pricing.pro:6:17: Formula: an operator where a term should stand (\"-\" follows an "
         "operator; a negative number takes brackets: P * (-1))\n"
         "      Formula = P * -1\n"
         "                    ^"},
        {std::string(kOption) + "  Formula = P * 1,5\n",
         "pricing.pro:6:18: Formula: ',' is not P, T, a number, + - * / or a bracket\n"
         "      Formula = P * 1,5\n"
         "                     ^"},
        {std::string(kOption) + std::string(40, ' ') + "Formula = P\n",
         "pricing.pro:6:81: Formula: the formula's 50 characters run past column 80: start it "
         "further left\n"
         "                                            Formula = P\n"
         "                                                                                    ^"},
        {std::string(kOption) + "  TaxPos = 78\n  TaxLth = 4\n",
         "pricing.pro:7: option 0: TaxPos 78 with TaxLth 4 reaches outside columns 1 to 80"},
        {"PriceFile\n  PartPos = 76\nPriceFile\n",
         "pricing.pro:2: option 0: PartPos 76 puts the 7-character part number outside columns "
         "1 to 80 (PartPos is 1 to 74)"},
        {"* only a comment\n",
         "pricing.pro: no PriceFile line: the profile defines no pricing option"},
    };
    // Compared whole, so the blanks in front of a caret count as much as the words.
    for (const Case& c : cases) EXPECT_EQ(Why(c.profile), c.why) << c.profile;
}

TEST(StartupWhy, AnEleventhOptionIsNamedAtItsLine) {
    std::string profile;
    for (int i = 0; i < 11; ++i) profile += kOption;
    EXPECT_EQ(Why(profile),
              "pricing.pro:51: an eleventh PriceFile: a profile has at most 10 "
              "pricing options");
}

TEST(StartupWhy, AMissingPriceListIsNamedWithTheProfileLineThatNamesIt) {
    const std::string text = std::string("* dealer prices\n") + kOption;
    const Bytes profile(text.begin(), text.end());
    LoadStatus status;
    status.InitStatus = kInitPriceList;
    status.fName = "PRICES.DAT";
    EXPECT_EQ(ExplainPriceListFailure(EnglishWords(), &profile, status, "/nowhere/"),
              "PRICES.DAT, named by pricing.pro line 3, is not in /nowhere (file names are "
              "matched with their letter case)");
    status.InitError = 13;
    status.LineNum = 9709;
    EXPECT_EQ(ExplainPriceListFailure(EnglishWords(), &profile, status, "/nowhere/"),
              "PRICES.DAT:9709: the price table is full: the price list and its addenda hold "
              "more than 9708 lines of parts together");
}

// A data file that is there but is not a plain file (a named pipe, a folder) is named as such,
// never as missing.
TEST(StartupWhy, AFileThatIsThereButNotPlainIsNamedAsSuch) {
    TempDir dir("zemo-startupwhy");
    ASSERT_TRUE(dir.ok());
    // The folder's path ends with a slash, since file names are appended to it directly; the
    // messages show it without.
    const std::string shown = dir.path().substr(0, dir.path().size() - 1);
    LoadStatus status;
    struct Case {
        int initStatus;
        const char* name;
    } cases[] = {{kInitSystems, "zemow.cfg"}, {kInitProfile, "pricing.pro"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status.InitStatus = static_cast<int16_t>(c.initStatus);
        status.InitError = 0;
        // Asked before the pipe is made, so the same name and status give both answers and only
        // what is on disk differs.
        EXPECT_EQ(ExplainStartupFailure(EnglishWords(), dir.path(), status),
                  std::string(c.name) + " is not in " + shown);
        // A pipe without a writer blocks whoever opens it for reading in the ordinary way, so an
        // explanation that did so would hang here.
        ASSERT_EQ(::mkfifo((dir.path() + c.name).c_str(), 0600), 0);
        EXPECT_EQ(ExplainStartupFailure(EnglishWords(), dir.path(), status),
                  std::string(c.name) + " in " + shown + " is not a plain file");
    }
    // The minus 1 drops the literal's closing zero, which is no part of the profile.
    const Bytes profile(kOption, kOption + sizeof kOption - 1);
    status.InitStatus = kInitPriceList;
    status.fName = "PRICES.DAT";
    std::filesystem::create_directory(dir.path() + "PRICES.DAT");
    EXPECT_EQ(ExplainPriceListFailure(EnglishWords(), &profile, status, dir.path()),
              "PRICES.DAT, named by pricing.pro line 2, in " + shown + " is not a plain file");
}

}  // namespace
}  // namespace zemo
