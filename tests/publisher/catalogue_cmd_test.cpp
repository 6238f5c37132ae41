// `zemo catalogue`: arguments, exit status, and where diagnostics and findings go.

#include "cli/catalogue_cmd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "publisher/builder.h"

namespace zemo {
namespace {

class CatalogueCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zemo-catalogue-cmd-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    void Write(const char* name, const std::string& text) const {
        std::ofstream(Path(name)) << text;
    }

    int Run(std::vector<std::string> args) {
        std::vector<char*> argv;
        std::string zemo = "zemo", catalogue = "catalogue";
        argv.push_back(zemo.data());
        argv.push_back(catalogue.data());
        for (std::string& a : args) argv.push_back(a.data());
        out_.str("");
        err_.str("");
        return RunCatalogueCommand(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }

    std::filesystem::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(CatalogueCommand, CompileDumpAndCheck) {
    Write("cat.yaml", "pools:\n  0:\n    - {type: system, part: \"S1\", descr: \"One\"}\n");
    ASSERT_EQ(Run({"compile", Path("cat.yaml"), "-o", Path("zemow.cfg")}), 0) << err_.str();
    std::optional<Bytes> file = ReadWholeFile(Path("zemow.cfg"));
    ASSERT_TRUE(file);

    ASSERT_EQ(Run({"dump", Path("zemow.cfg")}), 0) << err_.str();
    EXPECT_NE(out_.str().find("descr: \"One\""), std::string::npos) << out_.str();
    ASSERT_EQ(Run({"dump", Path("zemow.cfg"), "-o", Path("back.yaml")}), 0) << err_.str();
    ASSERT_EQ(Run({"compile", Path("back.yaml"), "-o", Path("back.cfg")}), 0) << err_.str();
    EXPECT_EQ(ReadWholeFile(Path("back.cfg")), file);

    // No numbered texts at all: errors, exit 2.
    EXPECT_EQ(Run({"check", Path("zemow.cfg")}), 2);
    EXPECT_NE(out_.str().find("error: texts (686): the file lacks messages 0, 1, 2"),
              std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("zemow.cfg: 4 errors, 1 warning\n"), std::string::npos) << out_.str();
}

TEST_F(CatalogueCommand, CompileFaultsNameFileAndLine) {
    Write("bad.yaml", "pools:\n  0:\n    - {type: system, descr: x, colour: red}\n");
    EXPECT_EQ(Run({"compile", Path("bad.yaml"), "-o", Path("zemow.cfg")}), 2);
    EXPECT_EQ(err_.str(), Path("bad.yaml") + ":3: unknown key \"colour\" in a record\n");
    EXPECT_FALSE(std::filesystem::exists(Path("zemow.cfg")));
}

TEST_F(CatalogueCommand, UsageErrorsExit2) {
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
    auto svc = b.Record(6, 311, "SVC", "Service");
    Bytes clean = b.Build();
    ASSERT_TRUE(SaveFileAtomically(Path("clean.cfg"), clean));
    EXPECT_EQ(Run({"check", Path("clean.cfg")}), 0) << out_.str();

    const uint8_t data[] = {1};
    b.RawEntry(svc, 319, 1, data);
    ASSERT_TRUE(SaveFileAtomically(Path("warn.cfg"), b.Build()));
    EXPECT_EQ(Run({"check", Path("warn.cfg")}), 1) << out_.str();
    EXPECT_NE(out_.str().find("warning: pool 6 offset 0 \"SVC\": entry type 319"),
              std::string::npos);
}

}  // namespace
}  // namespace zemo
