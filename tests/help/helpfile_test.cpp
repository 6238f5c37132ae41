/*
 * Parses help texts with HelpFile::Parse and compares the panels, pages and index, or the fault
 * and its line number, with expected values. The library tests write a help file into a temporary
 * directory, create an instance from it and send it requests, while a RecordingViewer lists the
 * pages shown. What XHCALLQRV did is judged from that list alone, so an ignored request shows as a
 * missing entry. The last two tests read files below ZEMO_SOURCE_DIR instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/helpfile.h"
#include "help/helplibrary.h"
#include "help/recording_viewer.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

constexpr char kFile[] =
    "ZEMOHELP 1\n"
    "@# comment\n"
    "@panel #722 Keys help\r\n"
    "Ctrl+1 presses button 1.\n"
    "\n"
    "\n"
    "See [[#1]] and [[MEMORY|memory modules]].\n"
    "@@ starts with an at sign\n"
    "\n"
    "@panel #1 Extended help\n"
    "Back to [[#index]].\n"
    "@panel MEMORY Memory\n"
    "Modules.\n";

// A failed parse is recorded and an empty HelpFile returned, so the calling test goes on. The
// index test passes a temporary string that is gone before the file is used; a HelpFile holding
// views into its text would dangle there.
HelpFile Parsed(std::string_view text) {
    HelpFileError error;
    std::optional<HelpFile> file = HelpFile::Parse(text, error);
    EXPECT_TRUE(file) << error.Text("T.HLP");
    return file ? *file : HelpFile{};
}

// The body as text, links written [KEY:text].
std::string Flat(const HelpPage& page) {
    // Keys of numbered panels come without their "#": [[#1]] reads [1:Extended help].
    std::string s;
    for (const HelpSpan& span : page.body)
        s += span.link.empty() ? span.text : "[" + span.link + ":" + span.text + "]";
    return s;
}

TEST(HelpFileTest, PanelsAreFoundByNumberAndByName) {
    const HelpFile file = Parsed(kFile);
    ASSERT_EQ(file.panels().size(), 3u);
    const HelpPanel* keys = file.FindNumber(722);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->title, "Keys help");
    EXPECT_EQ(keys->line, 3);
    // Paragraphs keep their blank lines, the trailing blank line is dropped, "@@" is one "@",
    // and a link without a text of its own shows its target's title.
    EXPECT_EQ(Flat(file.Page(*keys)),
              "Ctrl+1 presses button 1.\n\n\nSee [1:Extended help] and [MEMORY:memory modules]."
              "\n@ starts with an at sign");
    EXPECT_EQ(file.FindNumber(2), nullptr);
    // A catalogue's panel name is 7 characters, blank-padded or terminated.
    for (std::string_view name : {std::string_view("MEMORY"), std::string_view("MEMORY "),
                                  std::string_view("MEMORY\0X", 8)}) {
        // The third spelling gives its length, 8, because a string_view made from the bare literal
        // would end at the NUL; the X behind the terminator has to be ignored.
        const HelpPanel* memory = file.FindName(name);
        ASSERT_NE(memory, nullptr) << name;
        EXPECT_EQ(memory->key, "MEMORY");
    }
    // A prefix is no match, and seven blanks, an empty name once the padding is off, find no
    // panel.
    EXPECT_EQ(file.FindName("MEMOR"), nullptr);
    EXPECT_EQ(file.FindName("       "), nullptr);
    // A number is not a name.
    EXPECT_EQ(file.FindName("722"), nullptr);
}

TEST(HelpFileTest, TheIndexIsTheFilesOwnOrAListOfEveryPanel) {
    const HelpFile without = Parsed(kFile);
    const HelpPage generated = without.IndexPage();
    EXPECT_EQ(generated.key, "index");
    // The list follows the order of the file, not of the numbers: 722 comes before 1. Line breaks
    // stand between the links, with none after the last.
    EXPECT_EQ(Flat(generated), "[722:Keys help]\n[1:Extended help]\n[MEMORY:Memory]");

    const HelpFile with = Parsed(std::string(kFile) + "@index Contents\nStart at [[#1]].\n");
    const HelpPage own = with.IndexPage();
    EXPECT_EQ(own.title, "Contents");
    EXPECT_EQ(Flat(own), "Start at [1:Extended help].");
}

TEST(HelpFileTest, AFaultIsNamedWithItsLine) {
    struct Case {
        std::string text;
        int line;
        std::string why;
    };
    const std::string head = "ZEMOHELP 1\n";
    // Several cases lie one step past a limit: #0 and #65536, a name of 8 characters, a line of
    // 1001 bytes, a title of 201. The bad UTF-8 is a lead byte without its continuation, an
    // overlong form and a sequence cut short by the end of the text. The last text has no header
    // either, so its size has to be checked before the header.
    const std::vector<Case> cases = {
        {"", 0, "empty"},
        {"ZEMOHELP 2\n@panel #1 A\n", 1, "not a help file"},
        {head + "Text first\n", 2, "text before the first @panel"},
        {head + "@panel #1 A\n@panle #2 B\n", 3, "unknown directive \"@panle\""},
        {head + "@panel #1\n", 2, "no title"},
        {head + "@panel #0 Zero\n", 2, "neither #1 to #65535"},
        {head + "@panel #65536 Big\n", 2, "neither #1 to #65535"},
        {head + "@panel TOOLONGX Name\n", 2, "neither #1 to #65535 nor a name"},
        {head + "@panel 123 Digits\n", 2, "nor a name"},
        {head + "@panel\n", 2, "without a number or name"},
        {head + "@panel #1 A\n@panel #1 B\n", 3, "panel #1 again (first at line 2)"},
        {head + "@panel N A\n@panel N B\n", 3, "panel N again"},
        {head + "@index A\n@index B\n", 3, "a second @index"},
        {head + "@panel #1 A\nsee [[#2\n", 3, "without its \"]]\""},
        {head + "@panel #1 A\nsee [[#2]]\n", 3, "a link to panel 2, which the file does not have"},
        {head + "@panel #1 A\nsee [[a b]]\n", 3, "names no panel key"},
        {head + "@panel #1 A\nbad \xC3\x28 byte\n", 3, "not UTF-8"},
        {head + "@panel #1 A\noverlong \xC0\xAF\n", 3, "not UTF-8"},
        {head + "@panel #1 A\ncut \xE2\x82", 3, "not UTF-8"},
        {head + "@panel #1 A\nnul " + std::string(1, '\0') + "\n", 3, "control character"},
        {head + "@panel #1 A\n" + std::string(1001, 'x') + "\n", 3, "longer than 1000 bytes"},
        {head + "@panel #1 " + std::string(201, 't') + "\n", 2, "a title longer than 200"},
        {std::string(kMaxHelpFileBytes + 1, '\n'), 0, "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        HelpFileError error;
        EXPECT_FALSE(HelpFile::Parse(c.text, error)) << c.why;
        EXPECT_EQ(error.line, c.line) << c.why << ": " << error.why;
        EXPECT_NE(error.why.find(c.why), std::string::npos) << error.why;
    }
    HelpFileError many;
    std::string big = head;
    // Only the panel limit can fail here: the numbers are distinct and in range, and 4097 lines of
    // at most 15 bytes make about 60 KB, far below 1 MiB.
    for (size_t i = 1; i <= kMaxHelpPanels + 1; ++i) big += "@panel #" + std::to_string(i) + " T\n";
    EXPECT_FALSE(HelpFile::Parse(big, many));
    EXPECT_NE(many.why.find("more than 4096 panels"), std::string::npos) << many.why;
}

// No help file exists until a test calls Write, so a test can begin with the file missing. The
// library is local to each test and is destroyed before the viewer_ it was given.
class HelpLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        data_.helpFile = "PRCP01.HLP";
        // Menu 900 sends item 224 to panel 224 but item 206 to panel 1, so a lookup that took the
        // item number for the panel number would be noticed.
        data_.MainHelpTable = {{900, {{224, 224}, {206, 1}}}};
    }
    void Write(std::string_view text) { ASSERT_TRUE(temp_.Write("PRCP01.HLP", text)); }

    TempDir temp_{"zemo-help"};
    // Declared after temp_, since members are initialised in this order and the path comes from
    // it.
    const std::string dir_ = temp_.path();
    HelpInstanceData data_;
    RecordingViewer viewer_;
};

TEST_F(HelpLibraryTest, AMissingOrDamagedFileCreatesNoInstance) {
    HelpFileLibrary library(dir_, viewer_);
    HelpInstance instance = 0;
    EXPECT_EQ(library.XHCREATEHELPINSTANCE(data_, instance), kHelpFileUnreadable);
    EXPECT_EQ(instance, 0);
    EXPECT_EQ(library.LastError(), "PRCP01.HLP: not found in " + dir_);

    // The same library is asked again, so it has to look for the file anew after the first
    // failure.
    Write("ZEMOHELP 1\n@panel #1 A\n[[#9]]\n");
    EXPECT_EQ(library.XHCREATEHELPINSTANCE(data_, instance), kHelpFileDamaged);
    EXPECT_EQ(instance, 0);
    EXPECT_EQ(library.LastError(),
              dir_ + "PRCP01.HLP: line 3: a link to panel 9, which the file does not have");
    // Requests to no instance do nothing.
    library.XHCALLQRV(0, kQrvShowIndex, HelpParam::Number(0), 0);
    EXPECT_TRUE(viewer_.shown.empty());
}

TEST_F(HelpLibraryTest, RequestsShowTheirPanels) {
    Write(kFile);
    HelpFileLibrary library(dir_, viewer_);
    HelpInstance instance = 0;
    ASSERT_EQ(library.XHCREATEHELPINSTANCE(data_, instance), 0u) << library.LastError();
    ASSERT_NE(instance, 0);
    library.XHCALLQRV(instance, kQrvShowPanel, HelpParam::Number(722), 0);
    library.XHCALLQRV(instance, kQrvShowPanel, HelpParam::Name("MEMORY "), 1);
    library.XHCALLQRV(instance, kQrvShowIndex, HelpParam::Number(0), 0);
    library.XHCALLQRV(instance, kQrvShowPanel, HelpParam::Name("NOPANEL"), 1);
    // Follow uses the callback handed over with the latest page, here the one saying that NOPANEL
    // has no help.
    viewer_.Follow("MEMORY");
    viewer_.Follow("index");
    library.XHCALLQRV(instance + 1, kQrvShowPanel, HelpParam::Number(722), 0);  // not ours
    library.XHCALLQRV(instance, 0x0600, HelpParam::Number(722), 0);             // no such request
    EXPECT_TRUE(library.MenuItemHelp(instance, 900, 206));
    EXPECT_FALSE(library.MenuItemHelp(instance, 900, 226));
    EXPECT_FALSE(library.MenuItemHelp(instance, 901, 206));
    // The help table names panel 224, which the file lacks: the window says so.
    EXPECT_TRUE(library.MenuItemHelp(instance, 900, 224));
    // Four of the twelve calls above leave no entry: the foreign instance, the unknown request and
    // the two menu lookups that return false.
    EXPECT_EQ(
        viewer_.shown,
        (std::vector<std::string>{
            "722: Keys help", "MEMORY: Memory", "index: Index", "NOPANEL: No help for this topic",
            "MEMORY: Memory", "index: Index", "1: Extended help", "224: No help for this topic"}));
    library.XHDESTROYHELPINSTANCE(instance);
    EXPECT_EQ(viewer_.closed, 1);
    // The destroyed instance's number is now as unknown as any other, so the list stays at 8.
    library.XHCALLQRV(instance, kQrvShowPanel, HelpParam::Number(722), 0);
    EXPECT_EQ(viewer_.shown.size(), 8u);
}

// Every seed of the help file fuzzer is replayed: a file is read or refused, never a crash.
TEST(HelpFileTest, TheFuzzSeedsParseOrFailCleanly) {
    const std::filesystem::path seeds =
        std::filesystem::path(ZEMO_SOURCE_DIR) / "fuzz" / "seeds" / "helpfile";
    // Must stop the test here, as directory_iterator throws on a missing directory.
    ASSERT_TRUE(std::filesystem::is_directory(seeds));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        HelpFileError error;
        const std::optional<HelpFile> file = HelpFile::Parse(text, error);
        if (file) {
            // Parsing alone does not build pages, so each page and the index are also made from a
            // seed that is accepted.
            for (const HelpPanel& p : file->panels()) (void)file->Page(p);
            (void)file->IndexPage();
        } else {
            EXPECT_FALSE(error.why.empty()) << entry.path();
        }
        ++files;
    }
    // Without a minimum, an empty seed directory would pass with nothing replayed.
    EXPECT_GT(files, 2);
}

// The demo data's help file reads, and holds a panel for every menu item of the help table.
TEST(HelpFileTest, TheDemoHelpFileHasTheMenuPanels) {
    HelpFileError error;
    const std::optional<HelpFile> file =
        HelpFile::Load(std::string(ZEMO_SOURCE_DIR) + "/data/demo/PRCP01.HLP", error);
    ASSERT_TRUE(file) << error.Text("PRCP01.HLP");
    // The numbers are written out, not read from the help table, so a new menu item's panel has to
    // be added here by hand.
    for (int n : {1,   722, 200, 206, 208, 209, 201, 205, 382, 380, 224,
                  204, 225, 222, 221, 223, 800, 810, 451, 220, 227})
        EXPECT_NE(file->FindNumber(static_cast<uint32_t>(n)), nullptr) << n;
    EXPECT_NE(file->Index(), nullptr);
}

}  // namespace
}  // namespace zemo
