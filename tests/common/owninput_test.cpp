// The writers' check against replacing their own input: every way a second name can reach the
// same file, and the names that must not count as the input.

#include "common/owninput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zemo {
namespace {

class OwnInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zemo-owninput-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::create_directory(dir_ + "/sub");
        std::ofstream(dir_ + "/in.cfg") << "input";
        std::ofstream(dir_ + "/other.cfg") << "input";  // the same bytes, another file
        std::filesystem::create_symlink("../in.cfg", dir_ + "/sub/link.cfg");
        std::filesystem::create_symlink("sub/link.cfg", dir_ + "/chain.cfg");
        std::filesystem::create_hard_link(dir_ + "/in.cfg", dir_ + "/hard.cfg");
        std::filesystem::create_symlink("loopb.cfg", dir_ + "/loopa.cfg");
        std::filesystem::create_symlink("loopa.cfg", dir_ + "/loopb.cfg");
        std::filesystem::create_symlink("missing.cfg", dir_ + "/dangling.cfg");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_F(OwnInputTest, EveryNameOfTheInputIsTheInput) {
    struct Case {
        const char* output;
        bool onto;
    };
    const Case cases[] = {
        {"/in.cfg", true},         // the same name
        {"/sub/../in.cfg", true},  // spelt another way
        {"/sub/link.cfg", true},   // a symbolic link to it
        {"/chain.cfg", true},      // a chain of links
        {"/hard.cfg", true},       // a hard link
        {"/other.cfg", false},     // equal bytes are not the same file
        {"/new.cfg", false},       // not there yet
        {"/dangling.cfg", false},  // a link to a name not there
        {"/loopa.cfg", false},     // a loop reaches no file (the save reports it)
        {"/sub", false},           // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(WritesOntoInput(dir_ + c.output, dir_ + "/in.cfg"), c.onto);
        // The check is symmetric: the input may be the link.
        EXPECT_EQ(WritesOntoInput(dir_ + "/in.cfg", dir_ + c.output), c.onto);
    }
}

}  // namespace
}  // namespace zemo
