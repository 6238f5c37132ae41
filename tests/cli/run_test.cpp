#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/run.h"
#include "common/atomicfile.h"
#include "publisher/builder.h"

namespace zemo {
namespace {

struct RunResult {
    int rc;
    std::string out, err;
};

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zemo-run-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void WriteCatalogue(const Bytes& file) {
        ASSERT_TRUE(SaveFileAtomically(dir_ + "/zemow.cfg", file));
    }
    void WriteGoodCatalogue() {
        CatalogueBuilder b;
        b.Record(0, 300, "D386", "Desktop 386");
        Bytes file = b.Build();
        ASSERT_FALSE(file.empty()) << b.error();
        WriteCatalogue(file);
    }
    RunResult Run(const std::string& script) {
        RunOptions options;
        options.dataDirectory = dir_;
        options.scriptPath = "-";
        std::istringstream in(script);
        std::ostringstream out, err;
        int rc = RunScript(options, in, out, err);
        return {rc, out.str(), err.str()};
    }

    std::string dir_;
};

TEST_F(RunTest, StartUpFailuresEndWithTheBox) {
    const std::string box = "box: Initialization Error: Unable to read / systems configuration file\n";
    // no catalogue at all
    RunResult r = Run("state\n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, box);  // nothing of the script runs

    // wrong release, a cut file, a dangling reference
    CatalogueBuilder old;
    old.Release(601);
    old.Record(0, 300, "D386", "Desktop 386");
    WriteCatalogue(old.Build());
    EXPECT_EQ(Run("state\n").out, box);

    CatalogueBuilder good;
    auto sys = good.Record(0, 300, "D386", "Desktop 386");
    auto kbd = good.Record(5, 301, "KBD", "Keyboard");
    auto inc = good.Include(sys, kbd);
    Bytes file = good.Build();
    WriteCatalogue(Bytes(file.begin(), file.begin() + static_cast<long>(file.size() / 2)));
    EXPECT_EQ(Run("state\n").rc, 1);
    StoreU32(&file[good.FileOffset(inc) + 6], 20 * 100000);
    WriteCatalogue(file);
    r = Run("state\n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, box);
}

TEST_F(RunTest, StateAfterStartUp) {
    WriteGoodCatalogue();
    RunResult r = Run("# nothing chosen yet\nstate\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out,
              "state: curline=0 LastGroup=-1 FreeSlots=-1 LastRes=0 LabelCount=0 NumSystems=1 "
              "SysPartNum=[       ] PriceType=0 TotPrice=0.00\n");
}

TEST_F(RunTest, ScriptErrorsAndOutOfStep) {
    WriteGoodCatalogue();
    struct Case {
        const char* script;
        int rc;
        const char* err;
    } cases[] = {
        {"state\nfrobnicate\n", 2, "zemo: -:2: unknown command 'frobnicate'\n"},
        {"state extra\n", 2, "zemo: -:1: state takes no arguments\n"},
        {"pick \"Desk\n", 2, "zemo: -:1: unterminated quoted argument\n"},
        {"\n\nok\n", 3, "zemo: -:3: 'ok' answers a dialog, but no dialog is open\n"},
    };
    for (const Case& c : cases) {
        RunResult r = Run(c.script);
        EXPECT_EQ(r.rc, c.rc) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

}  // namespace
}  // namespace zemo
