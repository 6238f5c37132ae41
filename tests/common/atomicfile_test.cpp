#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/atomicfile.h"

namespace zemo {
namespace {

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zemo-atomic-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_F(AtomicFileTest, WritesAndReplaces) {
    const std::string path = dir_ + "/a.cff";
    const Bytes first = {1, 2, 3};
    const Bytes second = {9, 8};
    ASSERT_TRUE(SaveFileAtomically(path, first));
    EXPECT_EQ(ReadWholeFile(path), first);
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(SaveFileAtomically(path, second));
    EXPECT_EQ(ReadWholeFile(path), second);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's permissions are kept
    // no temporary file is left behind
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(AtomicFileTest, AFailedSaveLeavesTheOldFileWhole) {
    const std::string path = dir_ + "/sub/a.cff";  // directory missing: the save must fail
    EXPECT_FALSE(SaveFileAtomically(path, Bytes{1}));
    const std::string good = dir_ + "/b.cff";
    ASSERT_TRUE(SaveFileAtomically(good, Bytes{5, 5}));
    if (::geteuid() != 0) {  // root may write anywhere
        ::chmod(dir_.c_str(), 0500);
        EXPECT_FALSE(SaveFileAtomically(good, Bytes{7}));
        ::chmod(dir_.c_str(), 0700);
    }
    EXPECT_EQ(ReadWholeFile(good), (Bytes{5, 5}));
}

TEST_F(AtomicFileTest, MissingOrSpecialFilesAreNotRead) {
    EXPECT_FALSE(ReadWholeFile(dir_ + "/none"));
    EXPECT_FALSE(ReadWholeFile(dir_));  // a directory
}

}  // namespace
}  // namespace zemo
