#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/session.h"
#include "common/atomicfile.h"
#include "engine/listitems.h"
#include "help/contexthelp.h"
#include "help/helplibrary.h"
#include "help/recording_viewer.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "platform/headless/script.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "support/temp_dir.h"
#include "windows/program.h"

namespace zemo {
namespace {

// Keeps the latest shape and capture state, and logs capture calls in order, so a test can check
// repeats as well as the final state. Shape changes don't enter the log.
class RecordingCursor : public CursorHost {
  public:
    void SetCursor(CursorShape s) override { shape = s; }
    void SetCapture() override {
        captured = true;
        calls += "capture ";
    }
    void ReleaseCapture() override {
        captured = false;
        calls += "release ";
    }
    CursorShape shape = CursorShape::Arrow;
    bool captured = false;
    std::string calls;
};

// The catalogue below also names the panels UPPER and SECOND, which have no text here. Numbers 206
// and 273 have no panel either, and tests rely on that.
constexpr char kHelp[] =
    "ZEMOHELP 1\n"
    "@panel #1 Extended help\nText.\n"
    "@panel #722 Keys help\nText.\n"
    "@panel SYSHLP The desktop\nText.\n"
    "@panel LOWER Pool 2\nText.\n"
    "@panel FIRST First panel\nText.\n";

// A session over a small catalogue and help file in a temporary data directory: a desktop
// with a text line and help, a monitor without help, a part number that is in two pools and
// one record with two help entries.
class ContextHelpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(data_.ok());
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "D386", "Desktop 386");
        b.Text(sys, "Standard equipment");
        b.Help(sys, "SYSHLP");
        auto mon = b.Record(5, 301, "MON", "Monitor");
        b.Include(sys, mon);
        b.Help(b.Record(2, 303, "DUP", "Pool two"), "LOWER");
        b.Help(b.Record(5, 301, "DUP", "Pool five"), "UPPER");
        b.Record(1, 302, "NOHLP", "First, without help");
        b.Help(b.Record(4, 314, "NOHLP", "Second, with help"), "UPPER");
        auto two = b.Record(3, 304, "TWO", "Two help entries");
        b.Help(two, "FIRST");
        b.Help(two, "SECOND");
        ASSERT_TRUE(
            data_.WriteDataFiles(b.Build(), "D386        1000.00\r\nMON          300.00\r\n"))
            << b.error();
        Write("PRCP01.HLP", kHelp);
    }
    void TearDown() override { program_.reset(); }
    void Write(const std::string& name, std::string_view text) {
        ASSERT_TRUE(data_.Write(name, text));
    }
    void Start(const std::string& answers = "", bool box = true) {
        ScriptError e;
        script_ = Script::Parse(answers, e);
        ASSERT_TRUE(script_) << e.why;
        ui_ = std::make_unique<HeadlessUi>(events_, &*script_);
        library_ = std::make_unique<HelpFileLibrary>(dir_, viewer_);
        program_ = std::make_unique<Program>(*ui_, env_, windows_);
        session_ = &program_->session();
        session_->SetHelpLibrary(library_.get());
        SessionOptions options;
        options.dataDirectory = dir_;
        options.helpCreationBox = box;
        ASSERT_EQ(program_->Start(options), 0);
    }
    ContextHelp& help() { return session_->help(); }
    std::string HelpPan() { return std::string(help().HelpPan.data()); }
    // What the window system does after a command: the windows settle and are painted.
    void Paint() {
        program_->Settle();
        windows_.PaintInvalid();
    }
    int ListInvalidations() { return windows_.Get(WindowKind::PriceList)->invalidations(); }
    // The middle of the row that shows configuration line `line`, in window coordinates.
    int32_t RowY(int line) {
        const PriceList& list = session_->list();
        const int32_t lw = session_->metrics().LineWidth;
        return list.layout().rcData.top + (line - list.TopLine()) * lw + lw / 2;
    }

    TempDir data_{"zemo-ctxhelp"};
    // Initialised from data_, so it must be declared after it, as events_ must come after out_.
    // File names are appended directly, so the path has to end in a separator.
    const std::string dir_ = data_.path();
    std::ostringstream out_;
    EventLog events_{out_};
    std::optional<Script> script_;
    std::unique_ptr<HeadlessUi> ui_;
    RecordingViewer viewer_;
    std::unique_ptr<HelpFileLibrary> library_;
    ProcessEnvironment env_;
    HeadlessWindowSystem windows_;
    std::unique_ptr<Program> program_;
    // Owned by program_, so it is valid only from Start until program_ is reset.
    Session* session_ = nullptr;
};

TEST_F(ContextHelpTest, APartNumberIsLookedUpInTheLowestPoolAndItsFirstHelpEntry) {
    Start();
    struct Case {
        std::string partNum;
        int found;
        std::string panel;
    };
    const std::vector<Case> cases = {
        {"DUP    ", 1, "LOWER  "},  // pool 2 comes before pool 5
        {"TWO    ", 1, "FIRST  "},  // the first of two help entries
        {"D386   ", 1, "SYSHLP "},
        {"MON    ", 0, ""},  // a record without help
        {"NOHLP  ", 0, ""},  // its first record has none; a later namesake does not count
        {"NONE   ", 0, ""},  // in no pool
        {"DUP", 0, ""},      // all 7 characters are compared
    };
    for (const Case& c : cases) {
        // Cleared so that a panel left by the preceding case can't pass for this one's result; the
        // cases without help expect the field to stay empty.
        help().HelpPan.fill(0);
        EXPECT_EQ(help().TestHelp(c.partNum), c.found) << c.partNum;
        EXPECT_EQ(HelpPan(), c.panel) << c.partNum;
    }
    // The first field selects the pool. NOHLP gives its pool 1 record for 1 and its pool 4 record
    // for 4, while 9 finds nothing.
    PartSearch one{1, "NOHLP  ", {}};
    EXPECT_EQ(help().LocatePart(one), 1);
    EXPECT_EQ(one.found.Descr().substr(0, 5), "First");
    PartSearch four{4, "NOHLP  ", {}};
    EXPECT_EQ(help().LocatePart(four), 1);
    EXPECT_EQ(four.found.Descr().substr(0, 6), "Second");
    PartSearch nine{9, "NOHLP  ", {}};
    EXPECT_EQ(help().LocatePart(nine), 0);
}

TEST_F(ContextHelpTest, TheHelpMenuShowsItsPanels) {
    Start();
    ASSERT_TRUE(help().HasHelp());
    // Four commands give three entries: 721 shows the index, and 723, which is disabled in the
    // menu, shows nothing.
    for (int command : {1, 722, 721, 723}) session_->Command(command);
    EXPECT_EQ(viewer_.shown,
              (std::vector<std::string>{"1: Extended help", "722: Keys help", "index: Index"}));
    EXPECT_TRUE(ui_->menu().IsEnabled(1));
    EXPECT_TRUE(ui_->menu().IsEnabled(721));
    EXPECT_FALSE(ui_->menu().IsEnabled(723));
    EXPECT_EQ(out_.str(), "");
    // The help file has no panel 206, yet the call succeeds and the viewer gets a substitute text.
    EXPECT_TRUE(help().MenuItemHelp(206));
    EXPECT_EQ(viewer_.shown.back(), "206: No help for this topic");
    // The viewer is closed when the program is destroyed. This must stay last, since session_
    // dangles afterwards.
    program_.reset();
    EXPECT_EQ(viewer_.closed, 1);
}

TEST_F(ContextHelpTest, WithoutAHelpFileTheProgramRunsWithoutHelp) {
    // The box names the file and its fault, as the scripted runs do on standard error.
    struct Case {
        const char* file;  // empty: none; "/": a folder of that name
        std::string why;
    } cases[] = {
        {"", "PRCP01.HLP: not found in " + dir_},
        {"ZEMOHELP 1\n@panel #1\n", dir_ + "PRCP01.HLP: line 2: "},
        {"/", dir_ + "PRCP01.HLP: is not a plain file"},
    };
    for (const Case& c : cases) {
        const char* file = c.file;
        std::filesystem::remove(dir_ + "PRCP01.HLP");
        if (std::string(file) == "/")
            std::filesystem::create_directory(dir_ + "PRCP01.HLP");
        else if (*file)
            Write("PRCP01.HLP", file);
        out_.str("");
        Start("ok\n");
        EXPECT_EQ(out_.str().rfind("box: Help Creation Error: No Help Available /  / " + c.why, 0),
                  0u)
            << out_.str();
        EXPECT_FALSE(help().HasHelp());
        for (int item : {1, 722, 721, 723}) EXPECT_FALSE(ui_->menu().IsEnabled(item)) << item;
        session_->Command(1);
        EXPECT_EQ(help().TestHelp("D386   "), 0);
        EXPECT_FALSE(help().MenuItemHelp(206));
        EXPECT_TRUE(viewer_.shown.empty());
    }
    // The scripted runs go on without the box.
    out_.str("");
    Start("", false);
    EXPECT_EQ(out_.str(), "");
}

TEST_F(ContextHelpTest, TheInformationCursorShowsOnlyOverAPartNumberWithAPanel) {
    Start("pick D386\nenter\n");
    session_->Command(300);
    Paint();
    // A second paint scrolls with the layout that the first one made.
    session_->cfg().changes.Mark(kChangeListEnd);
    program_->InvalidatePriceList();
    Paint();
    ASSERT_EQ(session_->areas().curline, 3);
    ASSERT_EQ(session_->list().FindButtonField(RowY(2)), 2);  // D386, its text line, MON
    const PriceList& list = session_->list();
    const int32_t inPartNum = list.layout().Col[0].Right - 1;
    const int32_t inPrice = list.layout().Col[4].Left + 1;
    struct Case {
        int32_t x;
        int32_t y;
        CursorShape shape;
        const char* why;
    };
    const std::vector<Case> cases = {
        {inPartNum, RowY(0), CursorShape::Info, "the system's part number has a panel"},
        {inPrice, RowY(0), CursorShape::Arrow, "the price column of that line"},
        {0, RowY(0), CursorShape::Arrow, "the window's left edge"},
        {list.layout().Col[0].Right, RowY(0), CursorShape::Arrow, "the column's right edge"},
        {inPartNum, RowY(1), CursorShape::Arrow, "a description-only line"},
        {inPartNum, RowY(2), CursorShape::Arrow, "a part without a panel"},
        {inPartNum, RowY(5), CursorShape::Arrow, "below the configuration's last line"},
    };
    for (const Case& c : cases) {
        RecordingCursor cursor;
        session_->MouseMovePriceList(c.x, c.y, cursor);
        EXPECT_EQ(cursor.shape, c.shape) << c.why;
        EXPECT_EQ(help().bHelpOn, c.shape == CursorShape::Info ? 1 : 0) << c.why;
    }

    // The capture is taken with the information cursor and released at the first move after
    // the one that turned it off.
    RecordingCursor cursor;
    session_->MouseMovePriceList(inPrice, RowY(0), cursor);
    session_->MouseMovePriceList(inPartNum, RowY(0), cursor);
    session_->MouseMovePriceList(inPartNum, RowY(0), cursor);
    session_->MouseMovePriceList(inPrice, RowY(0), cursor);
    session_->MouseMovePriceList(inPrice, RowY(0), cursor);
    EXPECT_EQ(cursor.calls, "release release capture capture release ");

    // A click under the information cursor shows the panel and marks nothing.
    session_->MouseMovePriceList(inPartNum, RowY(0), cursor);
    const int invalidations = ListInvalidations();
    session_->ClickPriceList(RowY(0));
    Paint();
    EXPECT_EQ(viewer_.shown, (std::vector<std::string>{"SYSHLP: The desktop"}));
    EXPECT_EQ(ListInvalidations(), invalidations);
    // Elsewhere a click marks the line's group.
    session_->MouseMovePriceList(inPrice, RowY(0), cursor);
    session_->ClickPriceList(RowY(0));
    Paint();
    EXPECT_EQ(viewer_.shown.size(), 1u);
    EXPECT_GT(ListInvalidations(), invalidations);
}

TEST_F(ContextHelpTest, TheDialogsHelpButtonsFollowTheSelectedRecord) {
    // The help button is pressed between picking and accepting, so the panel must come from the
    // record selected at that moment. The three lines checked below show that the dialog still
    // completes afterwards.
    Start("pick D386\npress 273\nenter\n");
    session_->Command(300);
    EXPECT_EQ(viewer_.shown, (std::vector<std::string>{"SYSHLP: The desktop"}));
    EXPECT_EQ(session_->areas().curline, 3);
}

// Every part of the demo catalogue that names a help panel finds it in the demo help file.
TEST(DemoHelpTest, EveryDemoHelpEntryHasItsPanel) {
    // The catalogue is read from the build tree and the help file from the source tree, so the
    // demo data must have been built before this runs.
    const std::optional<Bytes> bytes =
        ReadWholeFile(std::string(ZEMO_BINARY_DIR) + "/data/demo/zemow.cfg");
    ASSERT_TRUE(bytes);
    Catalogue cat;
    int16_t initError = 0;
    ASSERT_EQ(cat.Load(ByteSpan(*bytes), initError), 0) << initError;
    HelpFileError error;
    const std::optional<HelpFile> file =
        HelpFile::Load(std::string(ZEMO_SOURCE_DIR) + "/data/demo/PRCP01.HLP", error);
    ASSERT_TRUE(file) << error.Text("PRCP01.HLP");
    int named = 0;
    for (int pool = 0; pool <= 7; ++pool) {
        for (CatRecord r : PoolRecords(cat, pool)) {
            const std::string_view panel = FindHelpPanel(r);
            // A record without a help entry yields an empty name and is not counted.
            if (panel.empty())
                continue;
            ++named;
            EXPECT_NE(file->FindName(panel), nullptr) << r.PartNum() << " -> " << panel;
        }
    }
    // Keeps the test from passing on a catalogue that names few panels or none, where the loop
    // would check next to nothing: 20 fails, 21 passes.
    EXPECT_GT(named, 20);
}

}  // namespace
}  // namespace zemo
