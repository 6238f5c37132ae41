/*
 * Exercises saving, appending to and reading whole files against the real file system, both when
 * they succeed and when they are refused. Each test gets a new folder, and most end by listing it
 * or reading the target back, so a stray temporary file or damaged old contents shows up. Failures
 * are checked by their exact reason as well as by the false result. For interrupted saves, a
 * writer that raises a signal runs in a child process, and the parent inspects what is left on
 * disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/filewriter.h"

namespace zemo {
namespace {

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place with the name it picked.
        char tmpl[] = "/tmp/zemo-atomic-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to compare equal to a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir_;
};

TEST_F(AtomicFileTest, WritesAndReplaces) {
    const std::string path = dir_ + "/a.cff";
    const Bytes first = {1, 2, 3};
    // Shorter than the first contents, so a byte surviving from the old file would make the
    // comparison fail.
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
    int error = 0;
    EXPECT_FALSE(SaveFileAtomically(path, Bytes{1}, &error));
    EXPECT_EQ(error, ENOENT);
    const std::string good = dir_ + "/b.cff";
    ASSERT_TRUE(SaveFileAtomically(good, Bytes{5, 5}));

    // A read-only file is kept, also when the program runs as root.
    ::chmod(good.c_str(), 0444);
    // A rename needs write permission on the folder, not on the file, and root passes permission
    // bits anyway, so the refusal has to come from looking at the file's mode.
    EXPECT_FALSE(SaveFileAtomically(good, Bytes{7}, &error));
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(ReadWholeFile(good), (Bytes{5, 5}));
    FileWriter disk;
    EXPECT_EQ(AppendFileVia(disk, good, Bytes{7}), SaveStatus::NotReplaced);
    EXPECT_EQ(ReadWholeFile(good), (Bytes{5, 5}));
    // Also shows that the first failed save did not create the missing folder "sub".
    EXPECT_EQ(Names(), std::vector<std::string>{"b.cff"});
}

TEST_F(AtomicFileTest, ASymbolicLinkIsWrittenThrough) {
    std::filesystem::create_directory(dir_ + "/real");
    const std::string target = dir_ + "/real/q.cff";
    ASSERT_TRUE(SaveFileAtomically(target, Bytes{1}));
    // A relative link target is resolved from the folder holding the link, here dir_, not from the
    // working directory.
    std::filesystem::create_symlink("real/q.cff", dir_ + "/link.cff");
    std::filesystem::create_symlink(dir_ + "/link.cff", dir_ + "/link2.cff");  // a chain

    ASSERT_TRUE(SaveFileAtomically(dir_ + "/link2.cff", Bytes{2, 2}));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/link.cff"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/link2.cff"));
    EXPECT_EQ(ReadWholeFile(target), (Bytes{2, 2}));
    FileWriter disk;
    EXPECT_EQ(AppendFileVia(disk, dir_ + "/link.cff", Bytes{3}), SaveStatus::Saved);
    EXPECT_EQ(ReadWholeFile(target), (Bytes{2, 2, 3}));

    // A link to a file not there yet makes that file.
    std::filesystem::create_symlink("real/new.cff", dir_ + "/ahead.cff");
    ASSERT_TRUE(SaveFileAtomically(dir_ + "/ahead.cff", Bytes{4}));
    EXPECT_EQ(ReadWholeFile(dir_ + "/real/new.cff"), (Bytes{4}));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/ahead.cff"));
}

TEST_F(AtomicFileTest, TheLongestNameCanBeSaved) {
    // The plain suffix would not fit: 250 + 6 for ".zemo-" + 7 for "-XXXXXX" is already 263
    // without the process id, over the 255 bytes a name may have. The q's must therefore be cut
    // while the suffix stays whole.
    const std::string name(250, 'q');
    const std::string temp = TemporaryNameFor(dir_ + "/" + name);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(temp.rfind(dir_ + "/qqq", 0), 0u);  // beside the file, named after it
    EXPECT_NE(temp.find(".zemo-" + std::to_string(::getpid()) + "-XXXXXX"), std::string::npos);
    EXPECT_LE(temp.size() - dir_.size() - 1, 255u);
    ASSERT_TRUE(SaveFileAtomically(dir_ + "/" + name, Bytes{1}));
    EXPECT_EQ(Names(), std::vector<std::string>{name});
}

// A writer that stops the program in the middle of writing the temporary file.
class InterruptedWriter : public FileWriter {
  public:
    explicit InterruptedWriter(int sig) : sig_(sig) {}
    long Write(int fd, const uint8_t* data, size_t) override {
        // One byte goes to disk first, so the signal finds a temporary file that exists and is
        // incomplete.
        FileWriter::Write(fd, data, 1);
        std::raise(sig_);
        return -1;
    }

  private:
    int sig_;
};

TEST_F(AtomicFileTest, AnInterruptedSaveLeavesNoTemporaryFile) {
    const std::string path = dir_ + "/q.cff";
    ASSERT_TRUE(SaveFileAtomically(path, Bytes{5, 5}));
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        // The child installs the handlers before saving; they must remove the file and still let
        // the signal end the process, since destructors do not run then. Reaching exit(0) would
        // fail the check, as that is a normal exit.
        EXPECT_EXIT(
            {
                RemoveTemporaryFilesOnSignals();
                InterruptedWriter interrupted(sig);
                SaveFileVia(interrupted, path, Bytes{1, 2, 3});
                std::exit(0);
            },
            ::testing::KilledBySignal(sig), "")
            << sig;
        EXPECT_EQ(Names(), std::vector<std::string>{"q.cff"}) << sig;
        EXPECT_EQ(ReadWholeFile(path), (Bytes{5, 5}));
    }
}

TEST_F(AtomicFileTest, ReadsAreBoundedAndTakeOnlyPlainFiles) {
    ReadFailure why = ReadFailure::None;
    EXPECT_FALSE(ReadWholeFile(dir_ + "/none", 100, &why));
    EXPECT_EQ(why, ReadFailure::CannotOpen);
    EXPECT_FALSE(ReadWholeFile(dir_, 100, &why));  // a directory
    EXPECT_EQ(why, ReadFailure::NotPlain);
    // A named pipe without a writer is refused at once, not waited on; a device likewise.
    ASSERT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(dir_ + "/fifo", 100, &why));
    EXPECT_EQ(why, ReadFailure::NotPlain);
    EXPECT_FALSE(ReadWholeFile("/dev/zero", 100, &why));
    EXPECT_EQ(why, ReadFailure::NotPlain);

    const std::string path = dir_ + "/f";
    ASSERT_TRUE(SaveFileAtomically(path, Bytes(100, 7)));
    EXPECT_EQ(ReadWholeFile(path, 100), Bytes(100, 7));
    // The limit is inclusive: 100 bytes pass with a limit of 100 and are refused with 99.
    EXPECT_FALSE(ReadWholeFile(path, 99, &why));
    EXPECT_EQ(why, ReadFailure::TooLarge);
    EXPECT_EQ(ReadFilePrefix(path, 10), Bytes(10, 7));  // a prefix is not refused

    std::istringstream in(std::string(100, 'x'));
    EXPECT_EQ(ReadWholeStream(in, 100, &why), std::string(100, 'x'));
    std::istringstream more(std::string(101, 'x'));
    EXPECT_FALSE(ReadWholeStream(more, 100, &why));
    EXPECT_EQ(why, ReadFailure::TooLarge);
    // 16 shifted left by 20 is 16777216 bytes, which the text gives as 16 MiB.
    EXPECT_EQ(ReadFailureText(ReadFailure::TooLarge, size_t{16} << 20), "is larger than 16 MiB");
}

}  // namespace
}  // namespace zemo
