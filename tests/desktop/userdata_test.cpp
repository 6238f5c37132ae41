// A start from the desktop menu: the user's directories from the environment, the first-start
// seeding of the data directory, and the start-up failure box's text.
#include "desktop/userdata.h"

#include <gtest/gtest.h>
#include <unistd.h>  // mkdtemp

#include <fstream>
#include <map>
#include <sstream>

#include "common/loadstatus.h"
#include "desktop/startupfailure.h"
#include "pricing/pricecheck.h"
#include "pricing/profile.h"
#include "refdata/startup.h"

namespace zemo {
namespace {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and is the directory's real name only after the call succeeds.
        std::string pattern = (fs::temp_directory_path() / "zemo-userdata-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overloads keep a failed clean-up from throwing out of the destructor. The
        // owner's rights are added back first, because entries cannot be removed from a directory
        // without write and search permission on it.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Replaces any earlier content. The temporary stream is closed at the end of the statement, so the
// text is on disk before the caller's next step reads it.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(UserDirectories, FollowTheBaseDirectoryRules) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* data;
        const char* settings;
    };
    const Case cases[] = {
        {"home only", {{"HOME", "/home/u"}}, "/home/u/.local/share/zemow", "/home/u/.config/zemow"},
        {"both set",
         {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
         "/d/zemow",
         "/c/zemow"},
        {"empty and relative are ignored",
         {{"HOME", "/home/u"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "rel/cfg"}},
         "/home/u/.local/share/zemow",
         "/home/u/.config/zemow"},
    };
    for (const Case& c : cases) {
        // An unset variable comes back as nullptr, which keeps it distinct from one set to the
        // empty string as in the third case. The pointers handed out stay valid because they point
        // into c.env, which outlives the call.
        const UserDirs dirs = UserDirectories([&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(dirs.error, "") << c.name;
        EXPECT_EQ(dirs.data, fs::path(c.data)) << c.name;
        EXPECT_EQ(dirs.settings, fs::path(c.settings)) << c.name;
    }
}

TEST(UserDirectories, WithoutAnAbsoluteHomeThereAreNone) {
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile here.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
        const UserDirs dirs = UserDirectories([&](const char* name) -> const char* {
            // Every variable other than HOME answers with the absolute path /x, so usable XDG
            // directories do not make up for a HOME that is unset, empty or relative.
            return std::string_view(name) == "HOME" ? home : "/x";
        });
        EXPECT_NE(dirs.error, "");
        EXPECT_TRUE(dirs.data.empty());
    }
}

class SeedUserDataTest : public ::testing::Test {
  protected:
    // Only the demo directory is made here. The data directory and its parents do not exist yet,
    // so each test decides what the seeding finds.
    SeedUserDataTest() : demo(tmp.path() / "demo"), data(tmp.path() / "home/.local/share/zemow") {
        fs::create_directories(demo / "subdir");
        Write(demo / "zemow.cfg", "catalogue");
        Write(demo / "pricing.pro", "profile");
        Write(demo / "PRICES.DAT", "prices");
        // Installed files are read-only; the copies must still be the user's to change.
        fs::permissions(demo / "PRICES.DAT",
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // Declared before the two paths because members are initialised in this order and both paths
    // are built from tmp.path().
    TempDir tmp;
    fs::path demo;
    fs::path data;
};

TEST_F(SeedUserDataTest, FirstStartCreatesTheDirectoryAndCopiesTheDemoFiles) {
    const SeedResult r = SeedUserData(data, demo);
    EXPECT_EQ(r.error, "");
    // The comparison includes the order: names sorted by byte value, where capitals come before
    // small letters, so PRICES.DAT precedes pricing.pro.
    EXPECT_EQ(r.copied, (std::vector<std::string>{"PRICES.DAT", "pricing.pro", "zemow.cfg"}));
    EXPECT_EQ(Read(data / "zemow.cfg"), "catalogue");
    EXPECT_FALSE(fs::exists(data / "subdir"));
    EXPECT_NE(fs::status(data / "PRICES.DAT").permissions() & fs::perms::owner_write,
              fs::perms::none);
}

// A data directory that exists but holds only the user's profile still receives the other two
// files, and the kept file is missing from the copied list.
TEST_F(SeedUserDataTest, TheUsersFilesAreNeverOverwritten) {
    fs::create_directories(data);
    Write(data / "pricing.pro", "my own profile");
    const SeedResult r = SeedUserData(data, demo);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.copied, (std::vector<std::string>{"PRICES.DAT", "zemow.cfg"}));
    EXPECT_EQ(Read(data / "pricing.pro"), "my own profile");
}

TEST_F(SeedUserDataTest, ASeededDirectoryIsLeftAlone) {
    ASSERT_EQ(SeedUserData(data, demo).error, "");
    // After a complete seeding, a file the user deletes must not come back at the next start,
    // unlike the files missing from the partly filled directory in the test above.
    fs::remove(data / "PRICES.DAT");
    Write(data / "zemow.cfg", "changed");
    const SeedResult again = SeedUserData(data, demo);
    EXPECT_EQ(again.error, "");
    EXPECT_TRUE(again.copied.empty());
    EXPECT_FALSE(fs::exists(data / "PRICES.DAT"));
    EXPECT_EQ(Read(data / "zemow.cfg"), "changed");
}

TEST_F(SeedUserDataTest, MissingDemoDataIsReportedWithItsDirectory) {
    const SeedResult r = SeedUserData(data, tmp.path() / "nowhere");
    EXPECT_NE(r.error.find((tmp.path() / "nowhere").string()), std::string::npos) << r.error;
    // The data directory is created even though there is nothing to copy into it.
    EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(SeedUserDataTest, AnUncreatableDataDirectoryIsReported) {
    // A file where a parent directory should be.
    Write(tmp.path() / "share", "not a directory");
    const SeedResult r = SeedUserData(tmp.path() / "share/zemow", demo);
    EXPECT_NE(r.error.find("cannot create " + (tmp.path() / "share/zemow").string()),
              std::string::npos)
        << r.error;
}

TEST(InstalledDemoDirectory, IsFoundBesideAMovedInstallation) {
    TempDir tmp;
    fs::create_directories(tmp.path() / "usr/bin");
    fs::create_directories(tmp.path() / "usr/share/zemow/demo");
    // The demo directory is derived from the program's path: usr/bin/zemow leads to
    // usr/share/zemow/demo. The program file itself is never created here, so the path alone
    // decides.
    EXPECT_EQ(InstalledDemoDirectory(tmp.path() / "usr/bin/zemow"),
              tmp.path() / "usr/share/zemow/demo");
    // Nothing beside it: the configured place.
    EXPECT_EQ(InstalledDemoDirectory(tmp.path() / "elsewhere/zemow"),
              fs::path(ZEMO_DEMO_INSTALL_DIR));
}

TEST(StartupFailureBoxText, NamesTheMissingFileAndWhereItWasLooked) {
    TempDir tmp;
    const std::string dir = tmp.path().string() + "/";
    LoadStatus status;
    status.InitStatus = kInitSystems;
    status.InitError = 0;
    const Catalogue none;
    const Texts texts(none);  // no catalogue: the built-in texts
    const std::string text = StartupFailureBoxText(texts, status, dir, "");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with these words.
    EXPECT_EQ(text.rfind("Unable to read\nsystems configuration file\n\n", 0), 0u) << text;
    // The directory is passed with a trailing slash but appears in the message without it.
    EXPECT_NE(text.find("zemow.cfg is not in " + tmp.path().string()), std::string::npos) << text;

    status.InitStatus = kInitProfile;
    const std::string withNote = StartupFailureBoxText(texts, status, dir, "No demo data.");
    EXPECT_NE(withNote.find("pricing.pro is not in " + tmp.path().string()), std::string::npos)
        << withNote;
    // The note closes the text after a blank line: two line breaks and the 13 characters of the
    // note make 15.
    EXPECT_EQ(withNote.substr(withNote.size() - 15), "\n\nNo demo data.");
}

// A price list whose lines read as other prices than written, or that is no price list: the
// one box of the start names the file and the count; a clean one shows no box.
TEST(PriceListNoticeBoxText, NamesTheFileAndTheCount) {
    TempDir tmp;
    const std::string dir = tmp.path().string() + "/";
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(tmp.path() / name, std::ios::binary) << text;
    };
    // Columns count from 1. In "HD120     245.00" the part number and its padding fill columns 1
    // to 10, so the price starts at column 11, as PricePos says.
    write("pricing.pro",
          "PriceFile\r\nFilename = PRICES.DAT\r\nAddenda = EXTRA.DAT\r\nPartPos = 1\r\n"
          "PricePos = 11\r\nPriceLth = 9\r\n");
    write("PRICES.DAT", "HD120     245.00\r\n");
    PricingProfile profile;
    LoadStatus status;
    ASSERT_EQ(profile.GetProfile(dir, status), 0);
    // EXTRA.DAT is named in the profile but has not been written yet, and its absence alone gives
    // no notice.
    EXPECT_EQ(PriceListNoticeBoxText(StartupPriceNotices(dir, profile.Desc(0))), "");

    // The first line has a letter in column 12, the second a comma for the decimal point, and the
    // third is well formed, hence the count of 2 below. The profile stays loaded; only the files
    // it names change.
    write("PRICES.DAT", "HD120     2g5.00\r\nHD240     129,00\r\nHD340     345.00\r\n");
    std::string noise(2048, '\0');
    // 131 is odd, so every run of 256 steps gives each byte value once: 0, 131, 6 and so on. The
    // 2048 bytes therefore hold eight of each, zero bytes included, and the same noise comes out
    // in every run.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 131 % 256);
    write("EXTRA.DAT", noise);
    const std::string text = PriceListNoticeBoxText(StartupPriceNotices(dir, profile.Desc(0)));
    EXPECT_EQ(text.rfind("PRICES.DAT: 2 lines read as another price than written; the first, line "
                         "1, column 12:",
                         0),
              0u)
        << text;
    // The notice for the second file follows the first after a blank line, in the same box.
    EXPECT_NE(text.find("\n\nEXTRA.DAT: "), std::string::npos) << text;
    EXPECT_NE(text.find("it is no text file"), std::string::npos) << text;
}

}  // namespace
}  // namespace zemo
