#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/dispatcher.h"
#include "common/bytes.h"
#include "engine/linetrace.h"
#include "engine/workcfg.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "platform/headless/script.h"
#include "publisher/builder.h"
#include "resources/menu.h"
#include "support/temp_dir.h"
#include "windows/placement.h"
#include "windows/program.h"
#include "windows/whytexts.h"

namespace zemo {
namespace {

// A run of the program over the headless windows, on a small catalogue in a temporary data
// directory: a tower with seven slots and no bays, a card that takes a slot and offers a
// cable, a monitor. Each test gives the script lines that answer the dialogs it opens.
class WindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(data_.ok());
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "T486", "Tower 486");
        b.Slots(sys, 7, 16, 'F', "I");
        auto card = b.Record(1, 302, "CARD", "Network card");
        b.NeedSlot(card, 1, 16, 'F', "I");
        b.Option(card, b.Record(2, 310, "CABLE", "Network cable"));
        b.Record(5, 301, "MON", "Monitor");
        b.MaxCount(b.Record(2, 303, "DISK", "Disk drive"), 1);
        b.Message(12, "Maximum quantity of this part reached");
        b.Heading(7, "Part");
        b.Heading(8, "Description");
        b.Heading(12, "Total");
        b.Heading(67, "free");
        b.Heading(70, "Slots");
        b.Heading(71, "Slot");
        b.Heading(72, "Card");
        b.Heading(73, "Click a slot for its details");
        b.Message(43, "No bays");
        ASSERT_TRUE(data_.WriteDataFiles(
            b.Build(),
            "T486        2000.00\r\nCARD         150.00\r\nCABLE         10.00\r\n"
            "MON          300.00\r\nDISK         100.00\r\n"))
            << b.error();
    }
    void TearDown() override { program_.reset(); }

    void Write(const std::string& name, std::string_view text) {
        ASSERT_TRUE(data_.Write(name, text));
    }

    // Starts the program; `answers` are the script lines the dialogs read.
    void Start(const std::string& answers) {
        ScriptError e;
        script_ = Script::Parse(answers, e);
        ASSERT_TRUE(script_) << e.why;
        ui_ = std::make_unique<HeadlessUi>(events_, &*script_);
        program_ = std::make_unique<Program>(*ui_, env_, *windows_);
        session().info().MessageShown = [&](std::string_view m) { events_.Line("message: ", m); };
        SessionOptions options;
        options.dataDirectory = dir_;
        ASSERT_EQ(program_->Start(options), 0);
        windows_->PaintInvalid();
    }
    Session& session() { return program_->session(); }
    // A command, then the paints a window system makes once it is idle.
    void Command(int command) {
        program_->Command(command);
        windows_->PaintInvalid();
    }
    HeadlessWindow& Window(WindowKind kind) {
        HeadlessWindow* w = windows_->Get(kind);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    template <typename Event>
    void Send(WindowKind kind, Event event) {
        windows_->Send(kind, [&](WindowProc& p, WindowHost& w) { event(p, w); });
        windows_->PaintInvalid();
    }
    // What the window of `kind` draws when it is painted now.
    std::vector<std::string> PaintOf(WindowKind kind) {
        windows_->surface().ClearRecord();
        Window(kind).Paint(windows_->surface());
        return windows_->surface().DrawnTexts();
    }
    static bool Has(const std::vector<std::string>& texts, std::string_view text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::string Events() {
        std::string s = out_.str();
        out_.str("");
        return s;
    }

    TempDir data_{"zemo-windows"};
    const std::string dir_ = data_.path();
    std::ostringstream out_;
    EventLog events_{out_};
    std::optional<Script> script_;
    std::unique_ptr<HeadlessUi> ui_;
    ProcessEnvironment env_;
    std::unique_ptr<HeadlessWindowSystem> windows_ = std::make_unique<HeadlessWindowSystem>();
    std::unique_ptr<Program> program_;
};

const std::string kTowerAndCard = "pick T486\nenter\npick CARD\nenter\nyes\n";

TEST_F(WindowsTest, TheWindowsAppearWithTheirButtonsAndCaptions) {
    Start("");
    EXPECT_EQ(windows_->Get(WindowKind::Startup), nullptr) << "gone once start-up succeeded";
    HeadlessWindow& main = Window(WindowKind::Main);
    EXPECT_EQ(main.Caption(), "ZEMO for Windows");
    EXPECT_TRUE(main.HasFocus());
    for (int command : kUsBut) {
        ASSERT_NE(main.control(command), nullptr) << command;
        EXPECT_EQ(main.IsControlEnabled(command), command == 300) << command;
    }
    EXPECT_EQ(Window(WindowKind::PriceList).Caption().substr(0, 12), "List prices ");
    const Prm& prm = session().settings().record();
    EXPECT_EQ(Window(WindowKind::PriceList).Place(),
              (Rect{prm.PriceWin(0), prm.PriceWin(1), prm.PriceWin(0) + prm.PriceWin(2),
                    prm.PriceWin(1) + prm.PriceWin(3)}));
}

TEST_F(WindowsTest, TheListPaintsRowsHeadingsAndTheTotalRow) {
    Start(kTowerAndCard);
    Command(300);
    Command(302);
    ASSERT_EQ(session().areas().curline, 3);
    const std::vector<std::string> drawn = PaintOf(WindowKind::PriceList);
    const std::string total(session().list().TotalText());
    EXPECT_EQ(total, "2,010.00");
    for (const std::string text : {"T486   ", "Tower 486", "2,000.00", "Network card", "CABLE  ",
                                   "10.00", "Part", "Description", total.c_str()})
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const std::string& d) {
            return d.find(text) == 0;
        })) << text;
    // The total row's label is drawn, never written into the configuration line.
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const std::string& d) {
        return d.find("Total") != std::string::npos && d.find("Tower") == std::string::npos;
    }));
    EXPECT_EQ(std::string(session().cfg().Line(4), kLineChars), std::string(kLineChars, ' '));
    // The information area shows the same total.
    EXPECT_TRUE(Has(PaintOf(WindowKind::Main), session().list().TotalField()));
}

TEST_F(WindowsTest, AClickMarksTheGroupAndDeleteRemovesIt) {
    Start(kTowerAndCard);
    Command(300);
    Command(302);
    const PriceList& list = session().list();
    const int32_t cardRow = list.layout().rcData.top + 1 * session().metrics().LineWidth + 1;
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) {
        p.OnMouse(w, {MouseAction::Down, MouseButton::Left, 20, cardRow, kHeldLeftButton});
    });
    EXPECT_TRUE(Window(WindowKind::PriceList).HasFocus());
    EXPECT_EQ(session().areas().lLine()[1].background, kMarked.background);
    EXPECT_EQ(session().areas().lLine()[2].background, kMarked.background) << "its option too";
    bool handled = false;
    Send(WindowKind::PriceList,
         [&](WindowProc& p, WindowHost& w) { handled = p.OnKey(w, Key::Delete, kHeldNone); });
    EXPECT_TRUE(handled);
    EXPECT_EQ(session().areas().curline, 1);
    // Other keys are swallowed by the list and do nothing.
    Send(WindowKind::PriceList,
         [&](WindowProc& p, WindowHost& w) { handled = p.OnKey(w, Key::PageDown, kHeldNone); });
    EXPECT_TRUE(handled);
}

TEST_F(WindowsTest, TheArrowKeysMarkTheNextOrPreviousGroupForDelete) {
    Start(kTowerAndCard);
    Command(300);
    Command(302);
    const auto key = [&](Key k) {
        Send(WindowKind::PriceList,
             [&](WindowProc& p, WindowHost& w) { p.OnKey(w, k, kHeldNone); });
    };
    const auto marked = [&](int line) {
        return session().areas().lLine()[line].background == kMarked.background;
    };
    struct Step {
        Key key;
        bool system, card, option;  // lines 0, 1 and 2 marked after the key
    };
    const Step steps[] = {
        {Key::Down, true, false, false},  // nothing marked: the first group
        {Key::Down, false, true, true},   // the next group, with its option
        {Key::Down, false, true, true},   // no group after the last: the mark stays
        {Key::Up, true, false, false},   {Key::Up, true, false, false},  // none before the first
        {Key::Down, false, true, true},
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(marked(0), s.system);
        EXPECT_EQ(marked(1), s.card);
        EXPECT_EQ(marked(2), s.option);
    }
    key(Key::Delete);
    EXPECT_EQ(session().areas().curline, 1);
}

TEST_F(WindowsTest, TheMainWindowsKeysScrollTheList) {
    Start(kTowerAndCard + "pick MON\nenter\n");
    Command(300);
    Command(302);
    Command(301);
    // Four rows of 16 pixels, with 24 for the headings and 16 for the scroll bar; 300 pixels
    // show less than the 79 characters of the columns.
    HeadlessWindow& listWindow = Window(WindowKind::PriceList);
    const Rect p = listWindow.Place();
    listWindow.Move(Rect{p.left, p.top, p.left + 300, p.top + 104});
    windows_->PaintInvalid();
    const PriceList& list = session().list();
    ASSERT_EQ(list.layout().VisLines, 4);
    ASSERT_EQ(list.DataLines(), 6);
    EXPECT_EQ(list.TopLine(), 0) << "a change of size keeps the first row";
    EXPECT_EQ(list.TopLine(), 0);
    auto key = [&](Key k) {
        bool handled = true;
        Send(WindowKind::Main,
             [&](WindowProc& proc, WindowHost& w) { handled = proc.OnKey(w, k, kHeldNone); });
        EXPECT_FALSE(handled) << "every key also gets default processing";
    };
    key(Key::PageUp);
    EXPECT_EQ(list.TopLine(), 0);
    EXPECT_EQ(listWindow.ScrollPos(kWindowVScroll), 0);
    EXPECT_EQ(listWindow.scrollBar(kWindowVScroll)->max, 2);
    key(Key::Down);
    EXPECT_EQ(list.TopLine(), 1);
    key(Key::PageDown);
    EXPECT_EQ(list.TopLine(), 2) << "the end of the list stops it";
    key(Key::Home);
    EXPECT_EQ(list.TopLine(), 0) << "Home goes to the first row";
    key(Key::End);
    EXPECT_EQ(list.TopLine(), 2) << "End goes to the total row";
    // A scroll repaint keeps the layout; the next command lays the list out again.
    key(Key::Right);
    EXPECT_EQ(list.layout().HPos, 1);
    Command(cmd::PriceInSelection);
    EXPECT_EQ(list.layout().HPos, 1) << "a command that leaves the list alone keeps the layout";
}

TEST_F(WindowsTest, TheSlotWindowShowsFiveRowsScrollsAndOpensTheSlotDialog) {
    Start(kTowerAndCard + "ok\nok\n");
    Command(300);
    Command(302);
    Command(cmd::Slots);
    HeadlessWindow& slots = Window(WindowKind::Slots);
    ResourceWndProc& proc = program_->SideWindow(WindowKind::Slots);
    const int bx = proc.cells().bxChar;
    const int by = proc.cells().byChar;
    EXPECT_EQ(slots.Place().Width(), 50 * bx) << "seven slots: room for the scroll bar";
    EXPECT_EQ(slots.Place().Height(), 12 * by);
    EXPECT_EQ(slots.Caption(), "Slots");
    ASSERT_NE(slots.control(kSideScrollBar), nullptr);
    EXPECT_EQ(slots.scrollBar(kSideScrollBar)->max, 2);
    std::vector<std::string> drawn = PaintOf(WindowKind::Slots);
    EXPECT_TRUE(Has(drawn, "1"));
    EXPECT_TRUE(Has(drawn, "Network card                  "));
    EXPECT_TRUE(Has(drawn, "5"));
    EXPECT_FALSE(Has(drawn, "6"));

    Send(WindowKind::Slots, [&](WindowProc& p, WindowHost& w) {
        p.OnScroll(w, kSideScrollBar, ScrollAction::PageDown, 0);
    });
    EXPECT_EQ(proc.top(), 2);
    drawn = PaintOf(WindowKind::Slots);
    EXPECT_TRUE(Has(drawn, "3"));
    EXPECT_TRUE(Has(drawn, "7"));
    EXPECT_FALSE(Has(drawn, "2"));

    // Row 1 is slot 3: its dialog; the heading row opens nothing.
    Events();
    Send(WindowKind::Slots, [&](WindowProc& p, WindowHost& w) {
        p.OnMouse(w, {MouseAction::Down, MouseButton::Left, 10, by / 2, kHeldLeftButton});
        p.OnMouse(w, {MouseAction::Down, MouseButton::Left, 10, by + 1, kHeldLeftButton});
    });
    EXPECT_EQ(Events().substr(0, 11), "dialog 679:");
    EXPECT_FALSE(ui_->outOfStep());
    EXPECT_EQ(slots.scrollBar(kSideScrollBar)->max, 2) << "restored after the dialog";

    // From the keyboard: Up scrolls as the bar does, Enter opens the first row shown (slot 2).
    Send(WindowKind::Slots, [&](WindowProc& p, WindowHost& w) {
        EXPECT_TRUE(p.OnKey(w, Key::Up, kHeldNone));
        EXPECT_EQ(proc.top(), 1);
        EXPECT_EQ(slots.scrollBar(kSideScrollBar)->pos, 1);
        EXPECT_TRUE(p.OnKey(w, Key::Enter, kHeldNone));
    });
    const std::string opened = Events();
    EXPECT_EQ(opened.substr(0, 18), "dialog 679: Slot 2") << opened;
    EXPECT_FALSE(ui_->outOfStep());

    // Closing keeps the place for the next opening.
    slots.Move(Rect{40, 50, 40 + slots.Place().Width(), 50 + slots.Place().Height()});
    Send(WindowKind::Slots, [&](WindowProc& p, WindowHost& w) { p.OnClose(w); });
    EXPECT_FALSE(program_->SlotsWindowOpen());
    EXPECT_EQ(session().settings().record().SlotsPos(0), 40);
    EXPECT_EQ(session().settings().record().SlotsPos(1), 50);
    Command(cmd::Slots);
    EXPECT_EQ(Window(WindowKind::Slots).Place().left, 40);
}

// Every size change of the price list window goes to the settings; one below five rows or
// five characters is undone to ten rows or six characters.
TEST_F(WindowsTest, ThePriceListsPlaceAndSizeGoToTheSettings) {
    Start("");
    HeadlessWindow& list = Window(WindowKind::PriceList);
    const int cx = session().metrics().cxChar;
    const int cy = session().metrics().cyChar;
    const Rect start = list.Place();
    struct Case {
        int width;
        int height;
        int keptWidth;
        int keptHeight;
    };
    for (const Case& c : {Case{400, 200, 400, 200}, Case{400, 5 * cy - 1, 400, 10 * cy},
                          Case{5 * cx - 1, 200, 6 * cx, 200}}) {
        list.Move(Rect{start.left + 3, start.top, start.left + 3 + c.width, start.top + c.height});
        const Prm& prm = session().settings().record();
        EXPECT_EQ(list.Place().Width(), c.keptWidth) << c.width << "x" << c.height;
        EXPECT_EQ(list.Place().Height(), c.keptHeight) << c.width << "x" << c.height;
        EXPECT_EQ(prm.PriceWin(0), start.left + 3);
        EXPECT_EQ(prm.PriceWin(2), c.keptWidth);
        EXPECT_EQ(prm.PriceWin(3), c.keptHeight);
    }
}

// Whatever the main window's size, the list window lies inside it below the information
// area, and each event's changes are taken by its settling: none is left for later.
TEST_F(WindowsTest, TheListIsFittedIntoTheMainWindowAndNoChangeIsLeftOver) {
    Start(kTowerAndCard);
    Command(300);
    Command(302);
    EXPECT_FALSE(session().cfg().changes.Pending(kChangeAll & ~kChangeSideWindows));
    HeadlessWindow& main = Window(WindowKind::Main);
    HeadlessWindow& list = Window(WindowKind::PriceList);
    const Rect start = main.Place();
    for (const auto& [width, height] :
         {std::pair{900, 600}, std::pair{300, 200}, std::pair{2000, 1500}, std::pair{120, 60}}) {
        main.Move(Rect{start.left, start.top, start.left + width, start.top + height});
        windows_->PaintInvalid();
        const Rect area = program_->ListArea();
        const Rect place = list.Place();
        EXPECT_GE(area.top, session().info().InfoRect().bottom) << width << "x" << height;
        EXPECT_TRUE(place.left >= area.left && place.top >= area.top && place.right <= area.right &&
                    place.bottom <= area.bottom)
            << width << "x" << height;
        EXPECT_FALSE(session().cfg().changes.Pending(kChangeAll & ~kChangeSideWindows))
            << width << "x" << height;
        const PriceList& pl = session().list();
        EXPECT_LE(pl.TopLine(), std::max(0, pl.DataLines() - pl.layout().VisLines))
            << width << "x" << height;
    }
}

// After a change the open side windows follow the list's repaint: the one whose resources
// changed is painted again, the other only brought to the front.
TEST_F(WindowsTest, ChangedSideWindowsArePaintedAgainTheOthersRaised) {
    Start(kTowerAndCard + "pick MON\nenter\n");
    Command(300);
    Command(cmd::Slots);
    HeadlessWindow* slots = &Window(WindowKind::Slots);
    Command(302);  // the card takes a slot
    slots = &Window(WindowKind::Slots);
    EXPECT_FALSE(session().cfg().changes.Pending(kChangeSlots));
    EXPECT_TRUE(Has(PaintOf(WindowKind::Slots), "Network card                  "));
    const int raised = slots->raised();
    const int invalidations = slots->invalidations();
    Command(301);  // the monitor takes none
    EXPECT_EQ(slots->raised(), raised + 1);
    EXPECT_EQ(slots->invalidations(), invalidations);
}

TEST_F(WindowsTest, NoBaysOpensNoWindowAndSaysSo) {
    Start("pick T486\nenter\n");
    Command(300);
    Events();
    Command(cmd::Bays);
    EXPECT_FALSE(program_->BaysWindowOpen());
    EXPECT_EQ(Events(), "message: No bays\n");
}

TEST_F(WindowsTest, AFailedStartLeavesTheStartupWindowToItsTimer) {
    std::filesystem::remove(dir_ + "zemow.cfg");
    script_ = Script::Parse("", *std::make_unique<ScriptError>());
    ui_ = std::make_unique<HeadlessUi>(events_, &*script_);
    program_ = std::make_unique<Program>(*ui_, env_, *windows_);
    SessionOptions options;
    options.dataDirectory = dir_;
    ASSERT_NE(program_->Start(options), 0);
    HeadlessWindow& start = Window(WindowKind::Startup);
    EXPECT_EQ(start.Caption(), "ZEMO for Windows v2.00W");
    EXPECT_EQ(start.timers().at(kStartupTimer), kStartupTimerMs);
    EXPECT_EQ(windows_->Get(WindowKind::Main), nullptr);
    Send(WindowKind::Startup, [&](WindowProc& p, WindowHost& w) { p.OnTimer(w, kStartupTimer); });
    EXPECT_EQ(windows_->Get(WindowKind::Startup), nullptr);
}

// What a run leaves: its events, the configuration's lines, the saved file and the report.
struct RunResult {
    std::string events;
    std::string lines;
    std::string saved;
    std::string report;
    int topLine = 0;
    std::string shown;  // the information area's total and message
    bool operator==(const RunResult&) const = default;
};

// A window system repaints uncovered windows inside a modal dialog's loop. The same run with
// every window painted after every event of every dialog ends exactly as without those paints.
TEST_F(WindowsTest, PaintsWhileADialogIsOpenChangeNothing) {
    RunResult runs[2];
    for (int painted = 0; painted < 2; ++painted) {
        SCOPED_TRACE(painted ? "painted inside dialogs" : "plain");
        out_.str("");
        windows_ = std::make_unique<HeadlessWindowSystem>();
        Start(kTowerAndCard + "pick MON\nenter\nfile " + dir_ + "RUN.CFF\n");
        size_t insidePaints = 0;
        if (painted)
            ui_->InsideDialog = [&] {
                for (WindowKind k : {WindowKind::Main, WindowKind::PriceList, WindowKind::Slots})
                    if (HeadlessWindow* w = windows_->Get(k))
                        w->Invalidate();
                windows_->PaintInvalid();
                ++insidePaints;
            };
        // A list of four rows, so that showing the end moves its first row.
        HeadlessWindow& listWindow = Window(WindowKind::PriceList);
        const Rect p = listWindow.Place();
        listWindow.Move(Rect{p.left, p.top, p.right, p.top + 104});
        Command(300);
        Command(cmd::Slots);
        Command(302);
        Command(301);
        Command(cmd::SaveConfigAs);
        ASSERT_FALSE(ui_->outOfStep());
        if (painted) {
            EXPECT_GT(insidePaints, 5u);
        }
        const WorkAreas& a = session().areas();
        runs[painted] = {Events(),
                         std::string(session().cfg().Line(0), kLineChars * (a.curline + 2)),
                         "",
                         session().report().Report(),
                         session().list().TopLine(),
                         std::string(session().list().TotalField()) +
                             session().info().MessageOnDisplay().value_or("")};
        std::ifstream f(dir_ + "RUN.CFF", std::ios::binary);
        runs[painted].saved.assign(std::istreambuf_iterator<char>(f), {});
        EXPECT_FALSE(runs[painted].saved.empty());
        program_.reset();
        ui_.reset();
    }
    EXPECT_EQ(runs[0].events, runs[1].events);
    EXPECT_EQ(runs[0].lines, runs[1].lines);
    EXPECT_EQ(runs[0].saved, runs[1].saved);
    EXPECT_EQ(runs[0].report, runs[1].report);
    EXPECT_EQ(runs[0].topLine, runs[1].topLine);
    EXPECT_EQ(runs[0].shown, runs[1].shown);
    EXPECT_GT(runs[0].topLine, 0);
}

// Inside a dialog the windows behind it follow the choices made there: once the disk drive is
// in the configuration, the information area and the list's total row show the new total
// while the parts list is still open, as they will once it has closed.
TEST_F(WindowsTest, TheWindowsBehindADialogFollowTheChoicesMadeInIt) {
    Start("pick T486\nenter\npick DISK\nenter\ncancel\n");
    Command(300);
    std::vector<std::string> shown;  // the totals shown after each event with the disk chosen
    ui_->InsideDialog = [&] {
        windows_->PaintInvalid();
        if (session().areas().curline < 2)
            return;
        const std::vector<std::string> list = PaintOf(WindowKind::PriceList);
        EXPECT_TRUE(Has(list, "Disk drive                    "));
        EXPECT_TRUE(Has(list, "2,100.00"));
        shown.emplace_back(session().list().TotalField());
    };
    Command(303);
    ASSERT_FALSE(shown.empty());
    for (const std::string& total : shown) EXPECT_EQ(total.substr(0, total.find(' ')), "2,100.00");
    EXPECT_TRUE(Has(PaintOf(WindowKind::Main), session().list().TotalField()));
}

// A refused choice: the message line offers its explanation (hint, tooltip, click, the Edit
// item and its key) while that message is on display, and only then.
TEST_F(WindowsTest, TheMessageLineExplainsTheRefusalItShows) {
    Start(kTowerAndCard + "pick DISK\nenter\npick DISK\nenter\ncancel\n");
    Command(300);
    Command(302);
    Command(303);
    Command(303);
    ASSERT_FALSE(ui_->outOfStep()) << ui_->outOfStep()->why << "\n" << Events();
    ASSERT_EQ(session().info().MessageOnDisplay().value_or("").substr(0, 16), "Maximum quantity");
    const std::optional<std::vector<KindLine>> why = program_->ExplanationOnDisplay();
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, RefusalText(session().texts(), *session().refusals().Last()));
    EXPECT_EQ(why->front().text, "refused: DISK \"Disk drive\"");
    EXPECT_TRUE(ui_->menu().IsEnabled(kExplainRefusalCommand));
    EXPECT_TRUE(Has(PaintOf(WindowKind::Main), EnglishText(ProgramText::WhyHint)));

    const Rect line = session().info().InfoRect();
    const int32_t midY = (line.top + line.bottom) / 2;
    std::string tip;
    Send(WindowKind::Main, [&](WindowProc& p, WindowHost& w) { tip = p.ToolTip(w, 20, midY); });
    EXPECT_NE(tip.find("refused: DISK"), std::string::npos) << tip;
    EXPECT_NE(tip.find("rule: at most 1 line may carry part number DISK (entry 316 of DISK"),
              std::string::npos)
        << tip;
    EXPECT_NE(tip.find("Shift+F1"), std::string::npos) << tip;
    Send(WindowKind::Main, [&](WindowProc& p, WindowHost& w) { tip = p.ToolTip(w, 20, 2); });
    EXPECT_EQ(tip, "") << "the buttons' row is not the message line";
    auto pointerAt = [&](int32_t y) {
        Send(WindowKind::Main, [&](WindowProc& p, WindowHost& w) {
            p.OnMouse(w, {MouseAction::Move, MouseButton::None, 20, y, kHeldNone});
        });
        return Window(WindowKind::Main).cursor();
    };
    EXPECT_EQ(pointerAt(midY), CursorShape::Link);
    EXPECT_EQ(pointerAt(line.bottom + 5), CursorShape::Arrow);

    // A click on the message line opens the whole explanation; so do the item and its key.
    ASSERT_EQ(windows_->TextWindow(TextWindowKind::Explanation), nullptr);
    Send(WindowKind::Main, [&](WindowProc& p, WindowHost& w) {
        p.OnMouse(w, {MouseAction::Down, MouseButton::Left, 20, midY, kHeldLeftButton});
    });
    const TextWindowParams* shown = windows_->TextWindow(TextWindowKind::Explanation);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->lines, LineTexts(*why));
    EXPECT_EQ(shown->caption, EnglishText(ProgramText::ExplanationCaption));
    Command(kExplainRefusalCommand);
    EXPECT_EQ(windows_->textWindowsShown(), 2);
    EXPECT_EQ(session().info().MessageOnDisplay().value_or("").substr(0, 16), "Maximum quantity")
        << "explaining is no command: the message stays";

    // The next command takes the message away, and the explanation with it.
    Command(cmd::PriceInSelection);
    EXPECT_FALSE(program_->ExplanationOnDisplay());
    EXPECT_FALSE(ui_->menu().IsEnabled(kExplainRefusalCommand));
    EXPECT_FALSE(Has(PaintOf(WindowKind::Main), EnglishText(ProgramText::WhyHint)));
    Events();
    Command(kExplainRefusalCommand);
    EXPECT_EQ(Events(), "beep\n");
    EXPECT_EQ(windows_->textWindowsShown(), 2);
    Send(WindowKind::Main, [&](WindowProc& p, WindowHost& w) {
        p.OnMouse(w, {MouseAction::Down, MouseButton::Left, 20, midY, kHeldLeftButton});
        tip = p.ToolTip(w, 20, midY);
    });
    EXPECT_EQ(windows_->textWindowsShown(), 2);
    EXPECT_EQ(tip, "");
    EXPECT_EQ(pointerAt(midY), CursorShape::Arrow);
}

// A message that reports no refusal is not paired with the refusal recorded before it.
TEST_F(WindowsTest, AMessageAfterARefusalHasNoExplanation) {
    Start(kTowerAndCard + "pick DISK\nenter\npick DISK\nenter\ncancel\n");
    Command(300);
    Command(302);
    Command(303);
    Command(303);
    ASSERT_TRUE(program_->ExplanationOnDisplay());
    Command(cmd::Bays);  // the tower has no bays: message 43
    ASSERT_EQ(session().info().MessageOnDisplay().value_or("").substr(0, 7), "No bays");
    EXPECT_FALSE(program_->ExplanationOnDisplay());
    EXPECT_FALSE(ui_->menu().IsEnabled(kExplainRefusalCommand));
}

// The price list's traces: tooltips over the price cells, a double click (which keeps the
// click's mark), Enter and the context menu.
TEST_F(WindowsTest, PriceCellsHaveTooltipsAndTracesByMouseAndKeyboard) {
    Start(kTowerAndCard);
    Command(300);
    Command(302);
    ASSERT_EQ(session().areas().curline, 3);
    const PriceList& list = session().list();
    const int32_t lw = session().metrics().LineWidth;
    auto rowY = [&](int row) { return list.layout().rcData.top + (row - list.TopLine()) * lw + 1; };
    auto colX = [&](int c) { return list.layout().Col[static_cast<size_t>(c)].Left + 1; };
    auto tipAt = [&](int32_t x, int32_t y) {
        std::string tip;
        Send(WindowKind::PriceList,
             [&](WindowProc& p, WindowHost& w) { tip = p.ToolTip(w, x, y); });
        return tip;
    };
    // Line 2 (the card's heading) has no part number; line 3 is the cable.
    // A trace ends with the cells as the list shows them.
    auto withCells = [](std::vector<std::string> trace, const std::string& cells) {
        trace.push_back("in the list: " + cells);
        return trace;
    };
    const std::vector<std::string> cable =
        withCells(LineTexts(TraceLine(session().texts(), session().pricing(), session().cfg(), 2)),
                  "unit price 10.00, line total 10.00");
    struct Case {
        int column;
        int row;
        std::vector<std::string_view> holds;  // empty: no tooltip
    };
    const Case cases[] = {
        {2, 2, {"line 3: CABLE", "price list: PRICES.DAT line 3", "unit price: 10"}},
        {4, 2, {"line 3: CABLE", "quantity: 1 x 1 system = 1", "line total: 1 x 10 = 10"}},
        {4, 4, {"2 priced lines summed", "total: 1 x 2010 = 2010"}},
        {1, 2, {}},  // the description is no price
        {2, 1, {}},  // a line without a part number has no price
        {2, 4, {}},  // the total row has its amount in the last column only
        {2, 3, {}},  // the blank line under the configuration
    };
    for (const Case& c : cases) {
        const std::string tip = tipAt(colX(c.column), rowY(c.row));
        SCOPED_TRACE(tip);
        if (c.holds.empty()) {
            EXPECT_EQ(tip, "") << c.column << "," << c.row;
        }
        for (std::string_view h : c.holds) EXPECT_NE(tip.find(h), std::string::npos) << h;
    }

    // A double click arrives as down, up, double click, up (or, from some window systems,
    // with its second press reported as a down too): the first down marks the group, the
    // double click opens the line's trace and the group stays marked either way, also on the
    // card's line, which has no price.
    for (const int row : {2, 1})
        for (const bool secondDown : {false, true}) {
            SCOPED_TRACE(secondDown ? "second press reported" : "double click only");
            SCOPED_TRACE(row);
            Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) {
                const int32_t y = rowY(row);
                const MouseEvent down{MouseAction::Down, MouseButton::Left, colX(2), y,
                                      kHeldLeftButton};
                const MouseEvent up{MouseAction::Up, MouseButton::Left, colX(2), y, kHeldNone};
                p.OnMouse(w, down);
                p.OnMouse(w, up);
                if (secondDown)
                    p.OnMouse(w, down);
                p.OnMouse(
                    w, {MouseAction::DoubleClick, MouseButton::Left, colX(2), y, kHeldLeftButton});
                p.OnMouse(w, up);
            });
            EXPECT_TRUE(session().cfg().IsMarked(1));
            EXPECT_TRUE(session().cfg().IsMarked(2));
            EXPECT_FALSE(session().cfg().IsMarked(0));
            // A click unmarks it again for the next round.
            Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) {
                p.OnMouse(
                    w, {MouseAction::Down, MouseButton::Left, colX(2), rowY(row), kHeldLeftButton});
            });
        }
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) {
        p.OnMouse(w, {MouseAction::Down, MouseButton::Left, colX(2), rowY(2), kHeldLeftButton});
    });
    ASSERT_TRUE(session().cfg().IsMarked(2));
    const TextWindowParams* trace = windows_->TextWindow(TextWindowKind::PriceTrace);
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(trace->lines, cable);
    EXPECT_EQ(trace->caption, "Price Trace: line 3: CABLE");

    // Enter: every priced line of the marked group; the system's group is one line.
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) { p.OnKey(w, Key::Up, 0); });
    ASSERT_TRUE(session().cfg().IsMarked(0));
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) { p.OnKey(w, Key::Enter, 0); });
    const std::vector<std::string> system =
        withCells(LineTexts(TraceLine(session().texts(), session().pricing(), session().cfg(), 0)),
                  "unit price 2,000.00, line total 2,000.00");
    EXPECT_EQ(trace->lines, system);
    EXPECT_EQ(trace->caption, "Price Trace: line 1: T486");
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) { p.OnKey(w, Key::Down, 0); });
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) { p.OnKey(w, Key::Enter, 0); });
    EXPECT_EQ(trace->lines, cable) << "the card's heading line has no price";

    // The context menu from the keyboard offers the marked group's trace; dismissed, nothing.
    const int before = windows_->textWindowsShown();
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) {
        p.OnContextMenu(w, {-1, -1, true});
    });
    ASSERT_TRUE(windows_->lastPopup());
    ASSERT_EQ(windows_->lastPopup()->items.size(), 1u);
    EXPECT_EQ(windows_->lastPopup()->items[0].text, "&Trace Price...");
    EXPECT_EQ(windows_->textWindowsShown(), before);
    windows_->SetPopupAnswer(kTracePriceCommand);
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) {
        p.OnContextMenu(w, {-1, -1, true});
    });
    EXPECT_EQ(windows_->textWindowsShown(), before + 1);
    EXPECT_EQ(trace->lines, cable);

    // Nothing marked: Enter and a right click on the total row trace the total.
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) {
        p.OnMouse(w, {MouseAction::Down, MouseButton::Left, colX(2), rowY(2), kHeldLeftButton});
    });
    ASSERT_FALSE(session().cfg().IsMarked(2));
    const std::vector<std::string> total =
        withCells(LineTexts(TraceTotal(session().texts(), session().pricing(), session().cfg())),
                  "total 2,010.00");
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) { p.OnKey(w, Key::Enter, 0); });
    EXPECT_EQ(trace->lines, total);
    EXPECT_EQ(trace->caption, "Price Trace: total");
    Command(cmd::PriceInSelection);  // another window's trace replaces it below
    Send(WindowKind::PriceList, [&](WindowProc& p, WindowHost& w) {
        p.OnContextMenu(w, {colX(4), rowY(4), false});
    });
    EXPECT_EQ(windows_->lastPopup()->items[0].text, "&Trace Total...");
    EXPECT_EQ(trace->lines, total);
}

// An open trace window follows the configuration: a new number of systems shows in its
// quantities, a deleted line says that its part has gone, and the total is summed again.
TEST_F(WindowsTest, AnOpenTraceFollowsTheConfiguration) {
    Start(kTowerAndCard + "type 279 3\npress 402\npick CARD\nenter\nyes\n");
    Command(300);
    Command(302);
    ASSERT_EQ(session().areas().curline, 3);
    auto cells = [](std::vector<std::string> trace, const std::string& shown) {
        trace.push_back("in the list: " + shown);
        return trace;
    };
    program_->ShowLineTrace(2);
    const TextWindowParams* trace = windows_->TextWindow(TextWindowKind::PriceTrace);
    ASSERT_NE(trace, nullptr);
    const int shown = windows_->textWindowsShown();
    Command(cmd::NumSystems);  // 3 systems
    EXPECT_EQ(
        trace->lines,
        cells(LineTexts(TraceLine(session().texts(), session().pricing(), session().cfg(), 2)),
              "unit price 10.00, line total 30.00"));
    EXPECT_NE(trace->lines.back().find("line total 30.00"), std::string::npos);
    EXPECT_EQ(trace->caption, "Price Trace: line 3: CABLE");
    EXPECT_EQ(windows_->textWindowsShown(), shown);  // followed where it is, not shown again

    Command(cmd::Undo);  // the card and its cable go
    ASSERT_EQ(session().areas().curline, 1);
    EXPECT_EQ(trace->lines, std::vector<std::string>{
                                "line 3: CABLE is no longer on this line of the configuration"});
    EXPECT_EQ(trace->caption, "Price Trace: line 3: CABLE");

    program_->ShowTotalTrace();
    Command(302);  // the card again: its price is in the total now
    EXPECT_EQ(trace->lines,
              cells(LineTexts(TraceTotal(session().texts(), session().pricing(), session().cfg())),
                    "total 6,030.00"));
    EXPECT_EQ(trace->caption, "Price Trace: total");
}

}  // namespace
}  // namespace zemo

namespace zemo {
namespace {

TEST(Placement, AWindowIsMovedInsideItsAreaAndMadeSmallerOnlyWhereItMust) {
    const Rect area{0, 40, 800, 600};
    struct Case {
        const char* name;
        Rect place;
        Rect fitted;
    };
    const Case cases[] = {
        {"inside stays", {10, 50, 410, 350}, {10, 50, 410, 350}},
        {"over the top edge moves down", {10, 0, 410, 300}, {10, 40, 410, 340}},
        {"past the right edge moves left", {600, 50, 1000, 350}, {400, 50, 800, 350}},
        {"wider than the area is cut", {-20, 50, 1300, 350}, {0, 50, 800, 350}},
        {"taller than the area is cut", {10, 100, 410, 900}, {10, 40, 410, 600}},
        {"off to the lower right comes back", {2000, 2000, 2100, 2100}, {700, 500, 800, 600}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitInside(c.place, area), c.fitted) << c.name;
    EXPECT_EQ(FitInside(Rect{5, 5, 50, 50}, Rect{0, 40, 0, 30}), (Rect{0, 40, 0, 40}))
        << "an empty area";
}

TEST(Placement, ASideWindowNeverOpensOverMostOfTheOthersTable) {
    const Rect area{0, 0, 800, 600};
    const Rect other{10, 40, 490, 300};  // the other window, its table below its caption
    const Rect grid{14, 70, 486, 200};
    struct Case {
        const char* name;
        Rect place;
        Rect expected;
    };
    const Case cases[] = {
        {"beside it stays", {500, 70, 780, 300}, {500, 70, 780, 300}},
        {"over less than half stays", {300, 90, 700, 300}, {300, 90, 700, 300}},
        {"cascaded over it goes beside it", {26, 72, 306, 332}, {490, 72, 770, 332}},
        {"beside it, moved back over less than half", {26, 72, 526, 332}, {300, 72, 800, 332}},
        {"too wide to go beside goes below the table", {26, 72, 726, 332}, {26, 200, 726, 460}},
        {"no room anywhere stays", {26, 72, 726, 592}, {26, 72, 726, 592}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClearOf(c.place, grid, other, area), c.expected) << c.name;
    EXPECT_DOUBLE_EQ(CoveredShare(Rect{0, 0, 10, 10}, Rect{5, 0, 15, 10}), 0.5);
    EXPECT_DOUBLE_EQ(CoveredShare(Rect{0, 0, 10, 10}, Rect{20, 20, 30, 30}), 0.0);
    EXPECT_DOUBLE_EQ(CoveredShare(Rect{0, 0, 10, 10}, Rect{4, 4, 4, 9}), 0.0) << "an empty table";
}

}  // namespace
}  // namespace zemo
