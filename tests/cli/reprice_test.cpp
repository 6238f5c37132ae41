// `zemo reprice` as a program: a progress bar on standard error only on a terminal, the same
// report either way, and the files of -o saved where they belong.

#include "cli/reprice_cmd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "support/script_run.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

struct Outcome {
    int rc;
    std::string out, err;
};

class RepriceCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = std::string(ZEMO_BINARY_DIR) + "/data/demo";
        ASSERT_TRUE(std::filesystem::exists(data_ + "/zemow.cfg"));
        ASSERT_TRUE(temp_.ok());
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
        // Two quotations on the demo data.
        std::string err;
        ASSERT_EQ(RunScriptText(data_, work_,
                                "command 300\npick D433\nenter\ntake HD210\nsave-as " + work_ +
                                    "/Q1\nclear\ncommand 300\npick D325SX\nenter\ntake "
                                    "HD120\nno\nsave-as " +
                                    work_ + "Q2\n",
                                &err),
                  0)
            << err;
    }

    Outcome Reprice(std::vector<std::string> args, bool terminal) {
        args.insert(args.begin(), {"zemo", "reprice", "-C", data_});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::ostringstream out, err;
        const int rc =
            RunRepriceCommand(static_cast<int>(argv.size()), argv.data(), out, err, terminal);
        return {rc, out.str(), err.str()};
    }

    std::string data_;
    TempDir temp_{"zemo-reprice"};
    const std::string work_ = temp_.path();
};

TEST_F(RepriceCommandTest, AProgressBarOnlyOnATerminal) {
    const std::vector<std::string> files = {work_ + "Q1.CFF", work_ + "Q2.CFF"};
    const Outcome pipe = Reprice(files, false);
    const Outcome terminal = Reprice(files, true);
    EXPECT_EQ(pipe.rc, 0);
    EXPECT_EQ(terminal.rc, 0);
    EXPECT_EQ(pipe.out, terminal.out);
    EXPECT_EQ(pipe.err, "");
    // Drawn in place for 0, 1 and 2 files done, then wiped.
    EXPECT_NE(terminal.err.find("\rreprice ["), std::string::npos) << terminal.err;
    EXPECT_NE(terminal.err.find("] 2/2"), std::string::npos) << terminal.err;
    EXPECT_EQ(terminal.err.back(), '\r');
    EXPECT_EQ(terminal.err.find('\n'), std::string::npos);
}

// What a file's block says does not depend on the files done before it in the same run.
TEST_F(RepriceCommandTest, EachFileIsDoneAsIfAlone) {
    const std::string q1 = work_ + "Q1.CFF", q2 = work_ + "Q2.CFF";
    const Outcome both = Reprice({"-p", "2", q1, q2}, false);
    const Outcome alone = Reprice({"-p", "2", q2}, false);
    EXPECT_EQ(both.rc, 1);
    const size_t block = both.out.find(q2 + ": changed\n");
    ASSERT_NE(block, std::string::npos) << both.out;
    const std::string blockOfBoth = both.out.substr(block, both.out.rfind("2 files:") - block);
    const size_t start = alone.out.find(q2 + ": changed\n");
    ASSERT_NE(start, std::string::npos) << alone.out;
    EXPECT_EQ(blockOfBoth, alone.out.substr(start, alone.out.rfind("1 file:") - start));
}

TEST_F(RepriceCommandTest, ErrorsOnATerminalAreNotMixedIntoTheBar) {
    const Outcome o = Reprice({work_ + "Q1.CFF", work_ + "none.CFF", work_ + "Q2.CFF"}, true);
    EXPECT_EQ(o.rc, 2);
    // The bar is wiped before the message, so the message starts a line of its own.
    const size_t message = o.err.find("zemo: reprice: " + work_ + "none.CFF: cannot be opened\n");
    ASSERT_NE(message, std::string::npos) << o.err;
    ASSERT_GT(message, 0u);
    EXPECT_EQ(o.err[message - 1], '\r');
}

TEST_F(RepriceCommandTest, SavedFilesGoToTheFolderNamedAndNowhereElse) {
    const std::string out = work_ + "new/deeper";
    const auto before = std::filesystem::last_write_time(work_ + "Q1.CFF");
    const Outcome o = Reprice({"-o", out, work_ + "Q1.CFF", work_ + "Q2.CFF"}, false);
    EXPECT_EQ(o.rc, 0) << o.err;
    EXPECT_TRUE(std::filesystem::exists(out + "/Q1.CFF"));
    EXPECT_TRUE(std::filesystem::exists(out + "/Q2.CFF"));
    EXPECT_EQ(std::filesystem::last_write_time(work_ + "Q1.CFF"), before);
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(out)) ++entries;
    EXPECT_EQ(entries, 2);
}

// A copy never goes over a file of the run under another name: a link in the output folder to
// the file itself or to another file given is refused before anything is saved. The file's own
// folder (under any name) rewrites it in place, as -o with that folder asks.
TEST_F(RepriceCommandTest, ACopyNeverReachesAnInputThroughALink) {
    std::filesystem::create_directory(work_ + "out");
    std::filesystem::create_symlink("../Q1.CFF", work_ + "out/Q1.CFF");
    std::filesystem::create_hard_link(work_ + "Q1.CFF", work_ + "out/Q2.CFF");
    std::filesystem::create_directory_symlink(".", work_ + "here");
    const std::optional<Bytes> q1 = ReadWholeFile(work_ + "Q1.CFF");
    struct Case {
        std::vector<std::string> args;
        int rc;
        std::string refusal;  // empty: none
    } cases[] = {
        {{"-o", work_ + "out", work_ + "Q1.CFF"},
         2,
         "Q1.CFF: not done: its copy " + work_ + "out/Q1.CFF is the file itself"},
        {{"-o", work_ + "out", work_ + "Q2.CFF", work_ + "Q1.CFF"},
         2,
         "Q2.CFF: not done: its copy would replace " + work_ + "Q1.CFF, another file of this run"},
        {{"-o", work_ + "here", work_ + "Q1.CFF"}, 0, ""},
        {{"-o", work_, work_ + "Q1.CFF"}, 0, ""},
    };
    for (const Case& c : cases) {
        const Outcome o = Reprice(c.args, false);
        EXPECT_EQ(o.rc, c.rc) << o.err;
        if (!c.refusal.empty()) {
            EXPECT_NE(o.err.find(c.refusal), std::string::npos) << o.err;
        }
        EXPECT_EQ(ReadWholeFile(work_ + "Q1.CFF"), q1) << o.err;  // the same bytes, re-priced
        EXPECT_TRUE(std::filesystem::is_symlink(work_ + "out/Q1.CFF"));
    }
}

// A pricing option or a discount the run cannot use is named as it was given, with what would
// be taken instead, before any file is read.
TEST_F(RepriceCommandTest, OptionsThatCannotBeUsedSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string why;
    } cases[] = {
        {{"-p", "4294967297"},
         "there is no pricing option 4294967297; the profile has options 0 to 3"},
        {{"-p", "1", "-d", "150,5"}, "-d: a discount is a percentage from 0 to 100, not '150'"},
        {{"-p", "1", "-d", "100.5,0"}, "-d: a discount is a percentage from 0 to 100, not '100.5'"},
        {{"-p", "1", "-d", "12.345,0"}, "-d: a discount takes at most 5 characters, not '12.345'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(work_ + "Q1.CFF");
        const Outcome o = Reprice(args, false);
        EXPECT_EQ(o.rc, 2);
        EXPECT_EQ(o.err.rfind("zemo: reprice: " + c.why + "\n", 0), 0u) << o.err;
    }
    EXPECT_EQ(Reprice({"-p", "1", "-d", "100,0.5", work_ + "Q1.CFF"}, false).rc, 1);
}

TEST_F(RepriceCommandTest, AnOutputFolderThatCannotBeMadeStopsTheRun) {
    const Outcome o = Reprice({"-o", work_ + "Q1.CFF", work_ + "Q2.CFF"}, false);
    EXPECT_EQ(o.rc, 2);
    EXPECT_NE(o.err.find("cannot be made a folder"), std::string::npos) << o.err;
}

// The total reprice gives a saved quotation before the change is the total its report printed:
// the same arithmetic (unrounded unit prices summed in single precision), the same number of
// systems, under discounts, NoDecimals and formulas alike.
TEST(RepriceTotals, TheOldTotalIsTheQuotationsTotal) {
    TempDir temp{"zemo-reprice-total"};
    const std::string demo = std::string(ZEMO_BINARY_DIR) + "/data/demo/";
    // The data of the quotation, and the same with the monitor's list price changed; an extra
    // option takes the dealer discount and a formula.
    const std::string option =
        "PriceFile\r\n  Heading = Dealer export\r\n  Filename = PRICES.DAT\r\n"
        "  Addenda = ADDENDA.DAT\r\n  PartPos = 1\r\n  PricePos = 11\r\n  PriceLth = 9\r\n"
        "  TaxPos = 23\r\n  TaxLth = 4\r\n  Discount\r\n  Formula = P * 1.1\r\n";
    for (const auto& [dir, monitor] : {std::pair{"old/", "800.00"}, std::pair{"new/", "900.00"}}) {
        std::filesystem::create_directory(temp.path() + dir);
        for (const char* name : {"zemow.cfg", "ADDENDA.DAT"})
            std::filesystem::copy_file(demo + name, temp.path() + dir + name);
        const std::optional<Bytes> profile = ReadWholeFile(demo + "pricing.pro");
        const std::optional<Bytes> prices = ReadWholeFile(demo + "PRICES.DAT");
        ASSERT_TRUE(profile && prices);
        std::string list(prices->begin(), prices->end());
        const size_t at = list.find("MON17      1,295.00");
        ASSERT_NE(at, std::string::npos);
        list.replace(at, 19, std::string("MON17      ") + std::string(8 - 6, ' ') + monitor);
        ASSERT_TRUE(temp.Write(std::string(dir) + "PRICES.DAT", list));
        // The option's lines end as the profile's own do (a file without CR ends them with LF).
        std::string text(profile->begin(), profile->end());
        std::string added = option;
        if (text.find('\r') == std::string::npos)
            std::erase(added, '\r');
        ASSERT_TRUE(temp.Write(std::string(dir) + "pricing.pro", text + added));
    }
    const struct {
        std::string pricing;  // the script's pricing line, if any
        int systems;
        std::vector<std::string> repriceOptions;
    } cases[] = {
        {"pricing 4 10 5", 5, {"-p", "4", "-d", "10,5"}},
        {"pricing 1 12.5 7.5", 9, {"-p", "1", "-d", "12.5,7.5"}},
        {"pricing 2", 3, {"-p", "2"}},  // NoDecimals, tax in the formula
        {"pricing 3", 7, {"-p", "3"}},
        {"", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pricing + ", " + std::to_string(c.systems) + " systems");
        const std::string q = temp.path() + "Q";
        std::string err;
        ASSERT_EQ(RunScriptText(temp.path() + "old", temp.path(),
                                "command 300\npick D433\nenter\ntake HD210\nbutton 2\npick "
                                "MON17\nenter\ntake VGA1MB\nsystems " +
                                    std::to_string(c.systems) + "\n" + c.pricing + "\nsave-as " +
                                    q + "\nsave-text-as " + q + ".TXT\n",
                                &err),
                  0)
            << err;
        // The report's total, without its thousands separators.
        const std::optional<Bytes> report = ReadWholeFile(q + ".TXT");
        ASSERT_TRUE(report);
        const std::string text(report->begin(), report->end());
        const size_t totalAt = text.rfind("Total ");
        ASSERT_NE(totalAt, std::string::npos);
        std::string printed = text.substr(totalAt + 6, text.find('\r', totalAt) - totalAt - 6);
        printed.erase(0, printed.find_first_not_of(' '));
        std::erase(printed, ',');

        std::vector<std::string> args = {"zemo", "reprice", "-C", temp.path() + "new"};
        args.insert(args.end(), c.repriceOptions.begin(), c.repriceOptions.end());
        args.push_back(q + ".CFF");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::ostringstream out, errors;
        // 1: the monitor's price changed.
        EXPECT_EQ(RunRepriceCommand(static_cast<int>(argv.size()), argv.data(), out, errors, false),
                  1)
            << errors.str();
        EXPECT_NE(out.str().find("  total: " + printed + " -> "), std::string::npos)
            << "the report printed " << printed << "\n"
            << out.str();
    }
}

}  // namespace
}  // namespace zemo
