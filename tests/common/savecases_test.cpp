// What a save does with the file it replaces and the names on the way to it: the owner, group
// and mode kept (as the super-user too, or by a rewrite in place where they cannot be), links
// followed only as far and only where a careful kernel would follow them, the system's own
// reason for each refusal, and the leftovers of dead processes cleared. Cases that need the
// super-user (another user's files, a read-only file system) are skipped without it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/filewriter.h"
#include "common/linkwalk.h"

namespace zemo {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr uid_t kDaemon = 1;

class SaveCasesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zemo-savecases-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ::chmod(dir_.c_str(), 0755);  // other users reach what is inside
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    static bool Root() { return ::geteuid() == 0; }
    static struct stat Stat(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st;
    }
    static struct stat LinkStat(const std::string& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st;
    }
    // The save's errno (0: saved).
    static int Save(const std::string& path, const Bytes& data) {
        int error = 0;
        return SaveFileAtomically(path, data, &error) ? 0 : error;
    }
    // Runs `body` in a child process as `uid`:`gid`; the child's exit status.
    static int AsUser(uid_t uid, gid_t gid, const std::function<int()>& body) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(99);
            ::_exit(body());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
    }
    // A chain of `length` links l1 -> l2 -> ... -> `target`; the first link's name.
    std::string Chain(int length, const std::string& target) const {
        for (int i = 1; i <= length; ++i)
            fs::create_symlink(i == length ? target : "l" + std::to_string(i + 1) + ".cff",
                               Path("l" + std::to_string(i) + ".cff"));
        return Path("l1.cff");
    }
    // A link to target.cff in the new folder `folder` (`mode`, owned by `folderOwner`), owned by
    // `linkOwner`; its name.
    std::string LinkIn(const std::string& folder, mode_t mode, uid_t folderOwner,
                       uid_t linkOwner) const {
        const std::string link = Path(folder + "/Q.CFF");
        fs::create_directory(Path(folder));
        fs::create_symlink(Path("target.cff"), link);
        if (::chmod(Path(folder).c_str(), mode) != 0 ||
            ::chown(Path(folder).c_str(), folderOwner, folderOwner) != 0 ||
            ::lchown(link.c_str(), linkOwner, linkOwner) != 0)
            ADD_FAILURE() << "cannot make " << link;
        return link;
    }
    std::vector<std::string> Names(const std::string& dir) const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir_;
};

TEST_F(SaveCasesTest, TheReplacedFileKeepsItsOwnerGroupAndMode) {
    if (!Root())
        GTEST_SKIP() << "needs the super-user to give a file to another user";
    const std::string path = Path("Q.CFF");
    ASSERT_EQ(Save(path, Bytes{1}), 0);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(Save(path, Bytes{2, 2}), 0);
    const struct stat st = Stat(path);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNoGroup);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadWholeFile(path), (Bytes{2, 2}));
}

// Another user's file that this user may write, in a shared folder: a new file could not be
// given the old owner, so the file is rewritten where it is (its inode, its hard links) and no
// backup is left once the new contents are on disk.
TEST_F(SaveCasesTest, AFileWhoseOwnerCannotBeKeptIsRewrittenInPlace) {
    if (!Root())
        GTEST_SKIP() << "needs the super-user to act as two users";
    const std::string shared = Path("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string path = shared + "/Q.CFF";
    ASSERT_EQ(Save(path, Bytes(100, 1)), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    fs::create_hard_link(path, shared + "/hard.CFF");
    const struct stat before = Stat(path);

    EXPECT_EQ(AsUser(kNobody, kNoGroup, [&] { return Save(path, Bytes{7, 7, 7}); }), 0);
    const struct stat after = Stat(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(ReadWholeFile(path), (Bytes{7, 7, 7}));
    EXPECT_EQ(ReadWholeFile(shared + "/hard.CFF"), (Bytes{7, 7, 7}));
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"Q.CFF", "hard.CFF"}));

    // A full disk half-way through the new contents: the old contents are put back, and the
    // backup goes once they are.
    class FullDisk : public FileWriter {
      public:
        explicit FullDisk(int target) : target_(target) {}
        long Write(int fd, const uint8_t* data, size_t size) override {
            struct stat st {};
            ::fstat(fd, &st);
            if (static_cast<int>(st.st_ino) == target_)
                return size > 1 ? FileWriter::Write(fd, data, 1) : 0;
            return FileWriter::Write(fd, data, size);
        }

      private:
        int target_;
    };
    FullDisk full(static_cast<int>(before.st_ino));
    EXPECT_EQ(AsUser(kNobody, kNoGroup,
                     [&] {
                         int error = 0;
                         const SaveStatus s = SaveFileVia(full, path, Bytes(50, 9), &error);
                         return s == SaveStatus::NotWritten && error == ENOSPC ? 0 : 1;
                     }),
              0);
    EXPECT_EQ(ReadWholeFile(path), (Bytes{7, 7, 7}));
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"Q.CFF", "hard.CFF"}));
}

// The links a save may follow, and the reason when it may not; a refused save leaves every link
// and the file at its end as they were.
TEST_F(SaveCasesTest, LinksAreFollowedOnlyWhereTheyMayBe) {
    const std::string target = Path("target.cff");
    ASSERT_EQ(Save(target, Bytes{1}), 0);
    struct Case {
        const char* what;
        std::function<std::string()> make;  // the name saved to
        int reason;                         // 0: saved through to target.cff
        bool needsRoot;
    };
    const Case cases[] = {
        {"a chain of 40 links, the kernel's limit", [&] { return Chain(40, "target.cff"); }, 0,
         false},
        {"a chain of 45 links", [&] { return Chain(45, "target.cff"); }, ELOOP, false},
        {"a loop",
         [&] {
             fs::create_symlink("loopb.cff", Path("loopa.cff"));
             fs::create_symlink("loopa.cff", Path("loopb.cff"));
             return Path("loopa.cff");
         },
         ELOOP, false},
        {"another user's link in a sticky world-writable folder",
         [&] { return LinkIn("sticky", 01777, 0, kNobody); }, EACCES, true},
        {"the folder owner's link there", [&] { return LinkIn("sticky", 01777, kDaemon, kDaemon); },
         0, true},
        {"the user's own link there", [&] { return LinkIn("sticky", 01777, kDaemon, 0); }, 0, true},
        {"another user's link in a folder that is not sticky",
         [&] { return LinkIn("open", 0777, 0, kNobody); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !Root())
            continue;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path() != target)
                fs::remove_all(e.path());
        ASSERT_EQ(Save(target, Bytes{1}), 0);
        const std::string name = c.make();
        EXPECT_EQ(Save(name, Bytes{2}), c.reason) << std::strerror(c.reason);
        EXPECT_EQ(ReadWholeFile(target), c.reason == 0 ? Bytes{2} : Bytes{1});
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            if (e.path() != target) {
                EXPECT_TRUE(fs::is_symlink(e.symlink_status()) || fs::is_directory(e.path()))
                    << e.path();
            }
        }
        FileWriter disk;
        int error = 0;
        EXPECT_EQ(AppendFileVia(disk, name, Bytes{3}, &error) == SaveStatus::Saved, c.reason == 0);
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_STREQ(std::strerror(ELOOP), "Too many levels of symbolic links");
}

// A read-only file system is named as such, for a file there and for a new one.
TEST_F(SaveCasesTest, AReadOnlyFileSystemIsTheReason) {
    if (!Root())
        GTEST_SKIP() << "needs the super-user to mount a file system";
    const std::string mnt = Path("ro");
    fs::create_directory(mnt);
    const int status = AsUser(0, 0, [&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("zemo", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 77;
        if (Save(mnt + "/Q.CFF", Bytes{1}) != 0 ||
            ::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return 77;
        FileWriter disk;
        int append = 0;
        (void)AppendFileVia(disk, mnt + "/Q.CFF", Bytes{2}, &append);
        const bool ok = Save(mnt + "/Q.CFF", Bytes{2}) == EROFS &&
                        Save(mnt + "/NEW.CFF", Bytes{2}) == EROFS && append == EROFS &&
                        ReadWholeFile(mnt + "/Q.CFF") == Bytes{1};
        return ok ? 0 : 1;
    });
    if (status == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
}

// The temporary files of a save that a dead process left are removed by the next save of the
// same file; a running process's, other files', backups and look-alikes stay.
TEST_F(SaveCasesTest, LeftoversOfDeadProcessesAreRemoved) {
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string pid = std::to_string(dead), own = std::to_string(::getpid());
    const std::vector<std::string> kept = {
        "Q.CFF.zemo-" + own + "-a1b2c3",     // this process is running
        "Q.CFF.zemo-backup-a1b2c3",          // may be all that is left of the old contents
        "R.CFF.zemo-" + pid + "-a1b2c3",     // another file's
        "Q.CFF.zemo-a1b2c3",                 // no process named
        "Q.CFF.zemo-" + pid + "x-a1b2c3",    // not a process id
        "Q.CFF.zemo-" + pid + "-a1b2c3-x"};  // not the pattern
    for (const std::string& name : kept) ASSERT_EQ(Save(Path(name), Bytes{0}), 0);
    ASSERT_EQ(Save(Path("Q.CFF.zemo-" + pid + "-a1b2c3"), Bytes{0}), 0);
    ASSERT_EQ(Save(Path("Q.CFF.zemo-" + pid + "-zzzzzz"), Bytes{0}), 0);
    ASSERT_EQ(Save(Path("Q.CFF"), Bytes{1}), 0);
    std::vector<std::string> expected = kept;
    expected.push_back("Q.CFF");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir_), expected);
}

}  // namespace
}  // namespace zemo
