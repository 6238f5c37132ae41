// `zemo catalogue`: arguments, exit status, and where diagnostics and findings go.

#include "cli/catalogue_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "publisher/builder.h"

namespace zemo {
namespace {

// Gives each test a folder of its own and runs the command in-process, with its output and
// diagnostics caught in two streams. Run empties both streams first, so they hold the text of the
// latest run only.
class CatalogueCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests of this fixture that run at the
        // same time do not remove each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("zemo-catalogue-cmd-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    void Write(const char* name, const std::string& text) const {
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // following Run reads it.
        std::ofstream(Path(name)) << text;
    }

    // Calls the command with the argument list main would have, program name and subcommand first,
    // and returns its exit status. The arguments are taken by value because argv needs pointers to
    // writable characters, which must stay valid until the call returns.
    int Run(std::vector<std::string> args) {
        std::vector<char*> argv;
        std::string zemo = "zemo", catalogue = "catalogue";
        argv.push_back(zemo.data());
        argv.push_back(catalogue.data());
        // By reference: a copy made in the loop would be gone before the call, leaving its pointer
        // dangling.
        for (std::string& a : args) argv.push_back(a.data());
        out_.str("");
        err_.str("");
        return RunCatalogueCommand(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }

    std::filesystem::path dir_;
    std::ostringstream out_, err_;
};

// Every numbered text a check looks for, so that only what a test adds is reported.
void AddAllTexts(CatalogueBuilder& b) {
    // Four groups of 1000 texts. Without them a check reports missing messages and headings, which
    // would hide the finding a test is about.
    for (uint16_t g = 686; g <= 689; ++g)
        for (int n = 0; n < 1000; ++n) b.NumberedText(g, static_cast<uint16_t>(n), "t");
}

TEST_F(CatalogueCommand, CompileDumpAndCheck) {
    CatalogueBuilder b;
    AddAllTexts(b);
    b.Record(0, 300, "S1", "One");
    ASSERT_TRUE(SaveFileAtomically(Path("zemow.cfg"), b.Build()));
    // The bytes as built, kept to compare with the file that comes back from dump and compile.
    std::optional<Bytes> file = ReadWholeFile(Path("zemow.cfg"));
    ASSERT_TRUE(file);

    ASSERT_EQ(Run({"dump", Path("zemow.cfg")}), 0) << err_.str();
    EXPECT_NE(out_.str().find("descr: \"One\""), std::string::npos) << out_.str();
    ASSERT_EQ(Run({"dump", Path("zemow.cfg"), "-o", Path("back.yaml")}), 0) << err_.str();
    ASSERT_EQ(Run({"compile", Path("back.yaml"), "-o", Path("back.cfg")}), 0) << err_.str();
    // Only the compile's diagnostics are left in the stream here, so this also shows that it gave
    // no warnings.
    EXPECT_EQ(err_.str(), "");
    // Byte for byte the same file, so the dumped text has to carry everything the catalogue holds.
    EXPECT_EQ(ReadWholeFile(Path("back.cfg")), file);
    EXPECT_EQ(Run({"check", Path("back.cfg")}), 0) << out_.str();
}

// Compile runs the checks of check on what it made: errors refuse the file, at the line of the
// record they concern where they have one; warnings are printed and the file is written.
TEST_F(CatalogueCommand, CompileRefusesWhatCheckRejects) {
    Write("bare.yaml", "pools:\n  0:\n    - {type: system, part: \"S1\", descr: \"One\"}\n");
    EXPECT_EQ(Run({"compile", Path("bare.yaml"), "-o", Path("bare.cfg")}), 2);
    // The missing texts belong to no record, so the file name is followed by no line number.
    // Missing messages are an error and decide the status; missing headings are only a warning.
    EXPECT_NE(err_.str().find(Path("bare.yaml") + ": texts (686): the file lacks messages 0, 1"),
              std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find(Path("bare.yaml") + ": warning: texts (688): the file lacks "
                                                  "headings 13"),
              std::string::npos)
        << err_.str();
    EXPECT_FALSE(std::filesystem::exists(Path("bare.cfg")));

    // The same faults in a source with every text: each at its record's line.
    CatalogueBuilder b;
    AddAllTexts(b);
    b.Record(0, 300, "S1", "One");
    ASSERT_TRUE(SaveFileAtomically(Path("texts.cfg"), b.Build()));
    ASSERT_EQ(Run({"dump", Path("texts.cfg")}), 0) << err_.str();
    const std::string withTexts = out_.str();
    // The catalogue has one record, so the first match is the one each case replaces. The match
    // starts at the beginning of its line, which the line count and the replacement below both
    // need.
    const size_t system = withTexts.find("    - type: system");
    ASSERT_NE(system, std::string::npos) << withTexts;
    // One more than the number of line ends in front of the record. Each replacement starts at the
    // same place, so one line number serves all cases.
    const int line =
        1 + static_cast<int>(
                std::count(withTexts.begin(), withTexts.begin() + static_cast<long>(system), '\n'));
    const std::string at = Path("case.yaml") + ":" + std::to_string(line) + ": ";
    // The hex part number has a zero byte second and a further character after it, so the zero is
    // not just the filling at the end. "\\x81" reaches the source as an escape, which the YAML
    // reader turns into the byte. Entry type 319 is only a warning, so that case exits with 0 and
    // writes its file.
    struct Case {
        const char* record;
        int status;
        std::string diagnostic;
    } cases[] = {
        {"    - type: system\n      part: {hex: \"41004200000000\"}\n      descr: \"One\"\n", 2,
         "the part number holds a NUL byte before its end (position 2)"},
        {"    - type: system\n      part: \"S\\x81\"\n      descr: \"One\"\n", 2,
         "the part number holds the byte 0x81, which the window character set lacks"},
        {"    - type: system\n      part: \"S1\"\n      descr: \"One\"\n      entries:\n"
         "        - {type: 319, qty: 1, data: \"01\"}\n",
         0, "warning: pool 0 offset 0 \"S1\": entry type 319"},
    };
    for (const Case& c : cases) {
        std::string source = withTexts;
        // The record runs to the first line that is not indented as its keys are.
        size_t end = source.find('\n', system) + 1;
        // Keys of the record are indented by at least six blanks, while a next record would start
        // with four and a dash.
        while (end < source.size() && source.compare(end, 6, "      ") == 0)
            end = source.find('\n', end) + 1;
        source.replace(system, end - system, c.record);
        Write("case.yaml", source);
        // Removes what an earlier case may have written, so the last check of the loop sees only
        // this run's file.
        std::filesystem::remove(Path("case.cfg"));
        EXPECT_EQ(Run({"compile", Path("case.yaml"), "-o", Path("case.cfg")}), c.status)
            << err_.str();
        // Searching backwards from position 0 matches at the very start only, so the first
        // diagnostic must be the one at the record's line.
        EXPECT_EQ(err_.str().rfind(at, 0), 0u) << err_.str();
        EXPECT_NE(err_.str().find(c.diagnostic), std::string::npos) << err_.str();
        EXPECT_EQ(std::filesystem::exists(Path("case.cfg")), c.status == 0);
    }
}

// Writing the output over the source would destroy the source the moment the file is written.
TEST_F(CatalogueCommand, CompileRefusesToWriteOverItsSource) {
    Write("cat.yaml", "pools:\n  0:\n    - {type: system, part: \"S1\", descr: \"One\"}\n");
    std::filesystem::create_symlink(Path("cat.yaml"), Path("link.yaml"));
    // The same file by its own path, by a path with "." in it and through a symbolic link.
    // Comparing the names as text would catch only the first.
    for (const std::string& output :
         {Path("cat.yaml"), (dir_ / "." / "cat.yaml").string(), Path("link.yaml")}) {
        EXPECT_EQ(Run({"compile", Path("cat.yaml"), "-o", output}), 2) << output;
        EXPECT_NE(err_.str().find("is the source itself"), std::string::npos) << err_.str();
    }
    // The source must still be there with its first line as written, since a refusal that came
    // after opening the output would already have emptied it.
    std::ifstream in(Path("cat.yaml"));
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "pools:");
}

// Dump's output over its catalogue would replace the binary file with its own source text.
TEST_F(CatalogueCommand, DumpRefusesToWriteOverItsCatalogue) {
    CatalogueBuilder b;
    AddAllTexts(b);
    b.Record(0, 300, "S1", "One");
    ASSERT_TRUE(SaveFileAtomically(Path("cat.cfg"), b.Build()));
    const std::optional<Bytes> before = ReadWholeFile(Path("cat.cfg"));
    // A relative link target is resolved from the link's own folder, so the bare name reaches the
    // catalogue.
    std::filesystem::create_symlink("cat.cfg", Path("link.cfg"));
    // A hard link is a second name for the same file and resolves to no other path, so only
    // comparing the files' identity can recognise it.
    std::filesystem::create_hard_link(Path("cat.cfg"), Path("hard.cfg"));
    for (const std::string& output :
         {Path("cat.cfg"), (dir_ / "." / "cat.cfg").string(), Path("link.cfg"), Path("hard.cfg")}) {
        EXPECT_EQ(Run({"dump", Path("cat.cfg"), "-o", output}), 2) << output;
        EXPECT_NE(err_.str().find("is the catalogue itself"), std::string::npos) << err_.str();
        // The catalogue itself is now named through the link, so both sides of the comparison have
        // to be resolved.
        EXPECT_EQ(Run({"dump", Path("link.cfg"), "-o", output}), 2) << output;
    }
    EXPECT_EQ(ReadWholeFile(Path("cat.cfg")), before);
}

TEST_F(CatalogueCommand, CompileFaultsNameFileAndLine) {
    Write("bad.yaml", "pools:\n  0:\n    - {type: system, descr: x, colour: red}\n");
    EXPECT_EQ(Run({"compile", Path("bad.yaml"), "-o", Path("zemow.cfg")}), 2);
    // The record also lacks a part, yet the exact match allows one diagnostic only, the unknown
    // key, at the line where the record stands.
    EXPECT_EQ(err_.str(), Path("bad.yaml") + ":3: unknown key \"colour\" in a record\n");
    EXPECT_FALSE(std::filesystem::exists(Path("zemow.cfg")));
}

TEST_F(CatalogueCommand, UsageErrorsExit2) {
    // In order: no action, an unknown one, compile without an output, compile without a source,
    // two inputs for dump, an output for check, and a file that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"compile", "x.yaml"},
        {"compile", "-o", "out.cfg"},
        {"dump", "a.cfg", "b.cfg"},
        {"check", "a.cfg", "-o", "x"},
        {"check", Path("missing.cfg")},
    };
    for (const auto& c : cases) {
        // The first case has no arguments, so c[0] may be read only when the list is not empty.
        EXPECT_EQ(Run(c), 2) << (c.empty() ? "" : c[0]);
        EXPECT_FALSE(err_.str().empty());
    }
    // A misused -o is named as such, not as an unknown option.
    const std::vector<std::pair<std::vector<std::string>, std::string>> outputs = {
        {{"dump", "a.cfg", "-o"}, "-o needs a file name"},
        {{"compile", "a.yaml", "-o", "x.cfg", "-o", "y.cfg"}, "-o given twice"},
    };
    for (const auto& [args, why] : outputs) {
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err_.str().find(why), std::string::npos) << err_.str();
    }
}

TEST_F(CatalogueCommand, CheckExitStatusFollowsTheWorstFinding) {
    CatalogueBuilder b;
    for (uint16_t g = 686; g <= 689; ++g) {
        for (int n = 0; n < 1000; ++n) b.NumberedText(g, static_cast<uint16_t>(n), "t");
    }
    // The first record of pool 6, hence the "pool 6 offset 0" in the finding expected below.
    auto svc = b.Record(6, 311, "SVC", "Service");
    Bytes clean = b.Build();
    ASSERT_TRUE(SaveFileAtomically(Path("clean.cfg"), clean));
    EXPECT_EQ(Run({"check", Path("clean.cfg")}), 0) << out_.str();

    const uint8_t data[] = {1};
    // The builder goes on after its first Build, so the second file differs from the first by this
    // entry alone.
    b.RawEntry(svc, 319, 1, data);
    ASSERT_TRUE(SaveFileAtomically(Path("warn.cfg"), b.Build()));
    // A warning makes check exit with 1, whereas compile exits with 0 for the same entry type.
    EXPECT_EQ(Run({"check", Path("warn.cfg")}), 1) << out_.str();
    // Findings are the result of check and go to the output stream, not to the one for
    // diagnostics.
    EXPECT_NE(out_.str().find("warning: pool 6 offset 0 \"SVC\": entry type 319"),
              std::string::npos);
}

}  // namespace
}  // namespace zemo
