#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/dispatcher.h"
#include "commands/session.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "platform/headless/script.h"
#include "publisher/builder.h"
#include "support/temp_dir.h"
#include "windows/program.h"

namespace zemo {
namespace {

// A scripted host whose hourglass and font dialog tests can watch and steer.
class WatchedUi : public HeadlessUi {
  public:
    using HeadlessUi::HeadlessUi;
    void SetHourglass(bool on) override { hourglass.push_back(on); }
    bool FontDialog(LogFont& font) override {
        ++fontDialogs;
        if (!fontAnswer)
            return false;
        font = *fontAnswer;
        return true;
    }
    std::vector<bool> hourglass;
    std::optional<LogFont> fontAnswer;
    int fontDialogs = 0;
};

class CountingFonts : public FontHost {
  public:
    FontHandle CreateFontIndirect(const LogFont&) override { return ++made; }
    void DeleteFont(FontHandle) override {}
    FontHandle made = 0;
};

class CountingPrinter : public QuotationPrinter {
  public:
    void ZEMOPrint() override { ++printed; }
    int printed = 0;
};

// A session over a small catalogue in a temporary data directory: a desktop with two slots and
// no bays, a monitor, a keyboard; two pricing options, the second asking for discounts. Each
// test gives the script lines that answer the dialogs its commands open.
class DispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(data_.ok());
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "D386", "Desktop 386");
        b.Slots(sys, 2, 16, 'F', "I");
        b.Record(5, 301, "MON", "Monitor");
        b.Record(1, 302, "KBD", "Keyboard");
        b.Heading(170, "Systems");
        b.Heading(90, "Printer Selection");
        b.Message(2, "Not saved");
        b.Message(28, "Must end in .CFF");
        b.Message(30, "Saved");
        b.Message(43, "No bays");
        ASSERT_TRUE(data_.Write("zemow.cfg", b.Build())) << b.error();
        Write("pricing.pro",
              std::string(kListPricingProfile) +
                  "PriceFile\r\nHeading = Dealer prices\r\nFilename = PRICES.DAT\r\nPartPos = 1\r\n"
                  "PricePos = 11\r\nPriceLth = 9\r\nDiscount\r\nFormula = P\r\n");
        Write("PRICES.DAT", "D386        1000.00\r\nMON          300.00\r\n");
    }
    void TearDown() override { program_.reset(); }

    void Write(const std::string& name, std::string_view text) {
        ASSERT_TRUE(data_.Write(name, text));
    }

    // Starts the session; `answers` are the script lines the dialogs read.
    void Start(const std::string& answers = "", bool altOutput = false) {
        ScriptError e;
        script_ = Script::Parse(answers, e);
        ASSERT_TRUE(script_) << e.why;
        ui_ = std::make_unique<WatchedUi>(events_, &*script_);
        program_ = std::make_unique<Program>(*ui_, env_, windows_, &fonts_);
        session_ = &program_->session();
        session_->info().MessageShown = [&](std::string_view m) { events_.Line("message: ", m); };
        SessionOptions options;
        options.dataDirectory = dir_;
        options.altOutput = altOutput;
        options.askToSaveChanges = askToSave_;
        ASSERT_EQ(program_->Start(options), 0);
        session_->dispatcher().SetPrinter(&printer_);
        Paint();
        out_.str("");
    }
    // What the window system does after a command: the windows settle and are painted.
    void Paint() {
        program_->Settle();
        windows_.PaintInvalid();
    }
    // Whether the price list waits for a paint; then it is painted.
    // Whether the list window was asked to be brought up to date (the settling after the
    // command then paints what changed in it).
    bool TakeInvalidated() {
        const HeadlessWindow* list = windows_.Get(WindowKind::PriceList);
        const bool was =
            list && (list->invalid() || session_->cfg().changes.Pending(kChangeListContent));
        Paint();
        return was;
    }
    std::string PriceListTitle() { return windows_.Get(WindowKind::PriceList)->Caption(); }
    void ChooseSystem() {
        session_->Command(300);
        Paint();
    }
    // Starts, and chooses the system in its parts list before the test's own answers.
    void StartWithSystem(const std::string& answers = "", bool altOutput = false) {
        Start("pick D386\nenter\n" + answers, altOutput);
        ChooseSystem();
        out_.str("");
    }
    std::string Events() {
        std::string s = out_.str();
        out_.str("");
        return s;
    }
    // Whether any window waits for a paint.
    bool Redisplayed() { return windows_.AnyInvalid(); }
    bool Exists(const std::string& name) { return std::filesystem::exists(dir_ + name); }

    TempDir data_{"zemo-dispatch"};
    const std::string dir_ = data_.path();
    std::ostringstream out_;
    EventLog events_{out_};
    std::optional<Script> script_;
    std::unique_ptr<WatchedUi> ui_;
    ProcessEnvironment env_;
    HeadlessWindowSystem windows_;
    CountingFonts fonts_;
    CountingPrinter printer_;
    std::unique_ptr<Program> program_;
    Session* session_ = nullptr;
    bool askToSave_ = false;  // as the desktop starts its session
};

TEST_F(DispatcherTest, ADisabledCategoryButtonDoesNothingNotEvenARedisplay) {
    Start("pick D386\nenter\n");
    session_->Command(301);  // no system yet: button 2 is disabled
    EXPECT_EQ(Events(), "");
    EXPECT_FALSE(Redisplayed());

    ChooseSystem();
    EXPECT_EQ(Events(), "dialog 259: Systems\n");
    EXPECT_EQ(session_->areas().curline, 1);
    session_->Command(300);  // the system button is disabled once a system is chosen
    EXPECT_EQ(Events(), "");
    EXPECT_FALSE(Redisplayed());
    EXPECT_FALSE(ui_->outOfStep());
}

TEST_F(DispatcherTest, GetConfigurationAndClearWaitWhileAPartsListIsOpen) {
    StartWithSystem();
    session_->cfg().PartsActive = 1;
    for (int command : {cmd::Clear, cmd::GetConfig}) {
        session_->Command(command);
        // The information area is brought up to date: the main window waits for its paint.
        EXPECT_TRUE(windows_.Get(WindowKind::Main)->invalid()) << command;
        Paint();
    }
    EXPECT_EQ(session_->areas().curline, 1);
    EXPECT_FALSE(ui_->outOfStep());  // no file dialog was opened
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(session_->dispatcher().CheckDlg(), 0);

    session_->cfg().PartsActive = 0;
    session_->Command(cmd::Clear);
    EXPECT_EQ(session_->areas().curline, 0);
    EXPECT_TRUE(session_->cfg().changes.Pending(kChangeListEnd));
}

TEST_F(DispatcherTest, MapButtonsAnswersForTheCategoryButtonsOnly) {
    Start();
    Dispatcher& d = session_->dispatcher();
    EXPECT_EQ(d.MapButtons(300), 1);
    EXPECT_EQ(d.MapButtons(301), 0);
    EXPECT_EQ(d.MapButtons(326), 1);  // Bays has a button, but is answered by SlotsBays
    EXPECT_EQ(d.MapButtons(305), 1);
    EXPECT_EQ(d.MapButtons(221), 1);
}

TEST_F(DispatcherTest, PricesInSelectionsTwiceComesBack) {
    Start();
    // start-up posted 810 once
    EXPECT_TRUE(session_->listPrices().PriceInSelection);
    EXPECT_TRUE(ui_->menu().IsChecked(cmd::PriceInSelection));
    session_->Command(cmd::PriceInSelection);
    EXPECT_FALSE(session_->listPrices().PriceInSelection);
    EXPECT_FALSE(ui_->menu().IsChecked(cmd::PriceInSelection));
    session_->Command(cmd::PriceInSelection);
    EXPECT_TRUE(session_->listPrices().PriceInSelection);
    EXPECT_TRUE(ui_->menu().IsChecked(cmd::PriceInSelection));
}

TEST_F(DispatcherTest, PrintChoosesAPrinterFirstThenPrintsAtOnce) {
    Start("cancel\nok\n");
    session_->Command(cmd::Print);  // the printer dialog, cancelled: nothing printed
    EXPECT_EQ(Events(), "dialog 268: Printer Selection\n");
    EXPECT_EQ(printer_.printed, 0);
    session_->Command(cmd::Print);  // the first printer chosen, then printed
    EXPECT_EQ(Events(), "dialog 268: Printer Selection\n");
    EXPECT_EQ(session_->printer().szSelPtrName, "Quotation printer");
    EXPECT_EQ(printer_.printed, 1);
    session_->Command(cmd::Print);  // no dialog any more
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(printer_.printed, 2);
    EXPECT_FALSE(ui_->outOfStep());
}

TEST_F(DispatcherTest, NumberOfSystemsIsReadBackWhateverTheDialogGave) {
    Start(
        "type 279 5\npress 402\n"
        "type 279 7\ncancel\n"
        "type 279 abc\npress 402\ncancel\n"  // refused: the dialog stays open until Cancel
        "type 279 \"  12 \"\npress 402\n");
    const char* expected[] = {"5", "5", "5", "12"};
    for (const char* n : expected) {
        session_->Command(cmd::NumSystems);
        EXPECT_EQ(session_->areas().NumSystems(), std::atoi(n));
        EXPECT_TRUE(TakeInvalidated());
    }
    EXPECT_EQ(std::string(session_->info().chTotSys.data(), 6), std::string("  12 \0", 6));
    EXPECT_FALSE(ui_->outOfStep());
}

TEST_F(DispatcherTest, FontCommandsRemakeTheFontsEvenAfterCancel) {
    Start();
    Settings& settings = session_->settings();
    const LogFont bay = settings.record().SlotBayFont();
    const FontHandle before = fonts_.made;
    session_->cfg().changes.Take();
    session_->Command(cmd::PriceListFont);  // cancelled
    EXPECT_EQ(ui_->fontDialogs, 1);
    EXPECT_GT(fonts_.made, before);
    EXPECT_EQ(settings.hLineFont(), fonts_.made - 1);
    // The list is laid out again, and its window fitted under the information area.
    EXPECT_TRUE(session_->cfg().changes.Pending(kChangeListLayout));
    EXPECT_TRUE(session_->cfg().changes.Pending(kChangeListPlace));
    EXPECT_TRUE(TakeInvalidated());

    LogFont big = settings.record().PriceListFont();
    big.Height = 30;
    big.SetFace("Courier");
    ui_->fontAnswer = big;
    session_->Command(cmd::PriceListFont);
    EXPECT_EQ(settings.record().PriceListFont(), big);
    EXPECT_EQ(settings.record().SlotBayFont(), bay);

    ui_->fontAnswer.reset();
    session_->Command(cmd::SlotBayFont);
    EXPECT_EQ(settings.record().SlotBayFont(), bay);
    EXPECT_EQ(settings.record().PriceListFont(), big);
}

TEST_F(DispatcherTest, APricingOptionRunsUnderTheHourglassAndNamesTheList) {
    StartWithSystem("type 271 10\ntype 272 0\nok\ncancel\n");
    ui_->hourglass.clear();
    session_->Command(cmd::FirstPricing + 1);
    EXPECT_EQ(ui_->hourglass, (std::vector<bool>{true, false}));
    EXPECT_EQ(session_->PriceType(), 1);
    EXPECT_TRUE(ui_->menu().IsChecked(cmd::FirstPricing + 1));
    EXPECT_FALSE(ui_->menu().IsChecked(cmd::FirstPricing));
    EXPECT_FLOAT_EQ(session_->TotPrice(), 900.0f);
    EXPECT_NE(PriceListTitle().find("Dealer prices"), std::string::npos);
    EXPECT_TRUE(TakeInvalidated());

    session_->Command(cmd::FirstPricing);
    EXPECT_EQ(PriceListTitle().substr(0, 11), "List prices");
    session_->Command(cmd::FirstPricing + 1);  // the discount dialog cancelled
    EXPECT_EQ(session_->PriceType(), 0);
    EXPECT_TRUE(ui_->menu().IsChecked(cmd::FirstPricing));
}

TEST_F(DispatcherTest, TheExportFollowsTheSaveWhateverItGave) {
    StartWithSystem("cancel\nfile " + dir_ + "quote.txt\nfile " + dir_ + "quote\n", true);
    session_->Command(cmd::SaveConfigAs);  // cancelled before any name: no file at all
    EXPECT_EQ(Events(), "message: Not saved\n");
    EXPECT_FALSE(Exists("quote.CF2"));
    session_->Command(cmd::SaveConfigAs);  // refused for its extension; the export still runs
    EXPECT_EQ(Events(), "message: Must end in .CFF\n");
    EXPECT_FALSE(Exists("quote.TXT"));
    EXPECT_TRUE(Exists("quote.CF2"));
    std::filesystem::remove(dir_ + "quote.CF2");
    session_->Command(cmd::SaveConfigAs);
    EXPECT_EQ(Events(), "message: Saved\n");
    EXPECT_TRUE(Exists("quote.CFF"));
    EXPECT_TRUE(Exists("quote.CF2"));
    EXPECT_EQ(session_->names().szFileName, dir_ + "quote.CF2");
}

TEST_F(DispatcherTest, CustomerInformationAndLoadingSetTheMainWindowTitle) {
    StartWithSystem("type 698 AB\npress 234\nfile " + dir_ + "c.cff\ntype 698 \"\"\npress 234\n" +
                    "file " + dir_ + "c.CFF\n");
    EXPECT_EQ(program_->Title(), "ZEMO for Windows");
    session_->Command(cmd::CustomerInfo);
    EXPECT_EQ(program_->Title(), "AB");
    session_->Command(cmd::SaveConfigAs);
    session_->Command(cmd::CustomerInfo);
    EXPECT_EQ(program_->Title(), "ZEMO for Windows");
    session_->Command(cmd::GetConfig);
    EXPECT_EQ(program_->Title(), "AB");
    EXPECT_EQ(session_->areas().curline, 1);
    EXPECT_FALSE(ui_->outOfStep());
}

TEST_F(DispatcherTest, SlotAndBayButtonsOpenAndCloseTheirWindows) {
    Start("pick D386\nenter\n");
    session_->Command(cmd::Slots);  // button 8 disabled: nothing
    EXPECT_FALSE(program_->SlotsWindowOpen());
    ChooseSystem();
    Events();
    session_->Command(cmd::Slots);
    EXPECT_TRUE(program_->SlotsWindowOpen());
    EXPECT_EQ(session_->cfg().TotSlots, 2);
    session_->Command(cmd::Slots);
    EXPECT_FALSE(program_->SlotsWindowOpen());
    session_->Command(cmd::Bays);  // the system has no bays
    EXPECT_FALSE(program_->BaysWindowOpen());
    EXPECT_EQ(Events(), "message: No bays\n");
}

TEST_F(DispatcherTest, ExitAndUnknownCommands) {
    Start();
    session_->texts().ZEMOGetMessage(30);
    session_->Command(999);  // nothing but the redisplay, which shows the waiting message
    EXPECT_EQ(Events(), "message: Saved\n");
    EXPECT_FALSE(windows_.QuitPosted());
    session_->Command(cmd::HelpIndex);  // help: no help instance here
    EXPECT_EQ(Events(), "");
    session_->Command(cmd::Exit);
    EXPECT_TRUE(windows_.QuitPosted());
}

// Ending the program with changes that are not saved: the desktop asks first; nothing to lose
// (no line, or the configuration as it was saved or loaded) asks nothing.
struct QuitCase {
    const char* name;
    bool confirm;   // the desktop's option
    bool choose;    // a system chosen before the Exit
    bool closeBox;  // the main window closed instead of Exit
    const char* answers;
    bool asked;
    bool quits;
    bool saved;
};

void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class UnsavedQuit : public DispatcherTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(UnsavedQuit, AsksOnlyWhenSomethingWouldBeLost) {
    const QuitCase& c = GetParam();
    askToSave_ = c.confirm;
    std::string answers = c.answers;
    const std::string name = "FILE";
    if (const size_t at = answers.find(name); at != std::string::npos)
        answers.replace(at, name.size(), dir_ + "q.cff");
    if (c.choose)
        StartWithSystem(answers);
    else
        Start(answers);
    if (c.closeBox)
        session_->CloseMainWindow();
    else
        session_->Command(cmd::Exit);
    EXPECT_EQ(
        Events().find("The configuration has changes that are not saved.") != std::string::npos,
        c.asked);
    EXPECT_EQ(windows_.QuitPosted(), c.quits);
    EXPECT_EQ(Exists("q.CFF"), c.saved);
    EXPECT_EQ(session_->areas().curline > 0, c.choose);  // nothing is cleared on the way
}

INSTANTIATE_TEST_SUITE_P(
    Dispatcher, UnsavedQuit,
    ::testing::Values(
        QuitCase{"ScriptedRunsNeverAsk", false, true, false, "", false, true, false},
        QuitCase{"AnEmptyConfigurationEnds", true, false, false, "", false, true, false},
        QuitCase{"CancelKeepsTheProgram", true, true, false, "cancel\n", true, false, false},
        QuitCase{"NoEndsWithoutSaving", true, true, false, "no\n", true, true, false},
        QuitCase{"YesSavesThenEnds", true, true, false, "yes\nfile FILE\n", true, true, true},
        QuitCase{"ACancelledSaveKeepsTheProgram", true, true, false, "yes\ncancel\n", true, false,
                 false},
        QuitCase{"TheCloseBoxAsksToo", true, true, true, "cancel\n", true, false, false},
        QuitCase{"TheCloseBoxSavesToo", true, true, true, "yes\nfile FILE\n", true, true, true}),
    [](const ::testing::TestParamInfo<QuitCase>& p) { return std::string(p.param.name); });

TEST_F(DispatcherTest, SavedOrLoadedAsItStandsIsNothingToLose) {
    askToSave_ = true;
    const std::string file = dir_ + "q.CFF";
    StartWithSystem("file " + file + "\npick MON\nenter\ncancel\nno\nfile " + file + "\n");
    const std::string box = "The configuration has changes that are not saved.";
    session_->Command(cmd::SaveConfigAs);
    ASSERT_TRUE(Exists("q.CFF"));
    EXPECT_TRUE(session_->MayQuit());   // saved as it stands
    session_->Command(301);             // a monitor added after the save
    EXPECT_FALSE(session_->MayQuit());  // asked, and cancelled
    EXPECT_NE(Events().find(box), std::string::npos);
    session_->Command(cmd::GetConfig);  // No (not saved), then the file again as it was saved
    EXPECT_EQ(session_->areas().curline, 1);
    Events();
    EXPECT_TRUE(session_->MayQuit());
    EXPECT_EQ(Events().find(box), std::string::npos);
    EXPECT_FALSE(windows_.QuitPosted());
}

// A saved configuration holds its lines, customer and resources, not the pricing option nor the
// window places: after Save As, only another pricing option is nothing to lose; a real change,
// also made under the other option, is.
TEST_F(DispatcherTest, OnlyWhatASaveWritesCountsAsAChange) {
    askToSave_ = true;
    const std::string file = dir_ + "q.CFF";
    StartWithSystem("file " + file + "\ntype 271 10\ntype 272 0\nok\nfile " + file +
                    "\npick MON\nenter\ncancel\n");
    const std::string box = "The configuration has changes that are not saved.";
    session_->Command(cmd::SaveConfigAs);
    ASSERT_TRUE(Exists("q.CFF"));
    session_->Command(cmd::FirstPricing + 1);
    ASSERT_EQ(session_->PriceType(), 1);
    Events();
    session_->Command(cmd::Clear);  // nothing the file does not hold: cleared without a box
    EXPECT_EQ(Events().find(box), std::string::npos);
    EXPECT_EQ(session_->areas().curline, 0);

    session_->Command(cmd::GetConfig);
    ASSERT_EQ(session_->areas().curline, 1);
    session_->Command(301);  // a monitor under the dealer prices
    Events();
    session_->Command(cmd::Clear);  // Cancel
    EXPECT_NE(Events().find(box), std::string::npos);
    EXPECT_GT(session_->areas().curline, 1);
    EXPECT_TRUE(script_->AtEnd());
}

// Opening another configuration and clearing this one give it up too: the same box first.
TEST_F(DispatcherTest, OpeningAnotherOrClearingAsksFirst) {
    askToSave_ = true;
    StartWithSystem("cancel\nno\ncancel\ncancel\nno\n");
    session_->Command(cmd::GetConfig);  // Cancel: no file dialog, nothing changes
    EXPECT_NE(Events().find("Save them before another configuration is opened?"),
              std::string::npos);
    EXPECT_EQ(session_->areas().curline, 1);
    session_->Command(cmd::GetConfig);  // No: the file dialog, itself cancelled here
    EXPECT_EQ(session_->areas().curline, 1);
    session_->Command(cmd::Clear);  // Cancel
    EXPECT_NE(Events().find("Save them before the configuration is cleared?"), std::string::npos);
    EXPECT_EQ(session_->areas().curline, 1);
    session_->Command(cmd::Clear);  // No
    EXPECT_EQ(session_->areas().curline, 0);
    Events();
    session_->Command(cmd::Clear);  // nothing left to lose: no box
    EXPECT_EQ(Events().find("not saved"), std::string::npos);
    EXPECT_TRUE(script_->AtEnd());  // every answer taken, the file dialog's among them
}

}  // namespace
}  // namespace zemo
