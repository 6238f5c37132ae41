#pragma once
// The program over the window contract: one run's Session, its five windows as window
// procedures, and the main window that the commands see (captions, buttons, side windows,
// invalidation) made of them. A host (the Qt program, zemo run, the tests) builds one around
// its Ui, Environment and WindowSystem, starts it, and from then on only forwards the events
// of the windows it was asked to create to their procedures.
//
//     Program program(ui, env, windows, &fonts);
//     if (program.Start(options) != 0) { program.ShowStartupFailure(); return 1; }
//     // host event loop until WindowSystem::PostQuit; zemo run instead sends commands:
//     program.Command(301);
//
// After every event the core handles, Settle brings what the next paints show up to date from
// the one set of changes noted since (WorkConfig::changes, engine/changes.h): the price list
// window's place inside the main window, the list's first row, total and layout, the
// information area, the side windows; the events of a dialog too, so that the windows behind
// it follow the choices made in it. A
// paint itself only reads, so the window system may paint at any time, also while a dialog
// is open in the middle of a command.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/mainwindow.h"
#include "commands/session.h"
#include "display/listpicture.h"
#include "platform/environment.h"
#include "platform/font.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "windows/mainwndproc.h"
#include "windows/prcwndproc.h"
#include "windows/resourcewndproc.h"
#include "windows/settlingui.h"
#include "windows/startwndproc.h"
#include "windows/windowbuttons.h"
#include "windows/windowviews.h"

namespace zemo {

// Program is also every window procedure's model and the requests it may make
// (windowviews.h): each procedure is handed only those two of its own.
class Program : public MainWindow,
                public PriceListModel,
                public PriceListRequests,
                public MainWindowModel,
                public MainWindowRequests,
                public SideWindowModel,
                public SideWindowRequests {
  public:
    Program(Ui& ui, const Environment& env, WindowSystem& windows, FontHost* fonts = nullptr);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The start-up window, then Session::Start (which makes the main windows once the data
    // is read); the windows settled for their first paints. 0, or 8 when start-up failed.
    [[nodiscard]] int Start(const SessionOptions& options);
    // The start-up failure box, for a failed Start.
    void ShowStartupFailure() { session_->ShowStartupFailure(); }

    // A command as the main window receives it (menu item, accelerator, button), then Settle.
    void Command(int command) override;
    // A click on configuration line `line` of the price list: marked or unmarked, then Settle.
    void ClickLine(int line) override;
    // The next or previous group marked from the keyboard (Session::MarkNextGroup), then Settle.
    void MarkNextGroup(int direction) override;
    // A left click at height y of the price list window: the help panel under the information
    // cursor, or else the line there marked or unmarked; then Settle.
    void ClickPriceList(int32_t y) override;
    // A scroll request to the price list window, as its scroll bars or the main window's keys
    // send it.
    void ScrollList(int bar, ScrollAction action, int pos) override;
    // The keys that scroll the price list, in the main window and in the list alike: Page Up
    // and Page Down by a window, Up and Down by a row, Home to the first row and End to the
    // total row, Left and Right by a character; each followed by the end of the scroll. False
    // for any other key.
    bool ScrollByKey(Key key) override;
    // Brings what the next paints show up to date after an event (see the top of this file).
    void Settle() override;
    // The main window has a new size: its buttons and the information area follow it, and the
    // price list window is fitted into it again.
    void MainWindowSized(int32_t width, int32_t height) override;
    // Where the price list window may lie: the main window's client area below the
    // information area (whose height follows the list font). Empty before the main window.
    Rect ListArea();
    // Where side window `kind` opens when asked for `place`: inside the main window's client
    // area, and never over most of the other side window's table (placement.h, ClearOf).
    Rect SidePlace(WindowKind kind, const Rect& place);

    // The explanation of the refusal that the message line shows: its lines, or nothing when
    // the message on display reports no refusal (or none explained).
    std::optional<std::vector<KindLine>> ExplanationOnDisplay() const override;
    // Opens the explanation window with it (Why Refused, Shift+F1, a click on the message
    // line); a beep when the message line shows none.
    void ExplainRefusal() override;
    // The price trace window for configuration line `line` (from 0), for the priced lines of
    // the marked group or, when nothing is marked, for the total; and for the total. Each
    // trace ends with what the list shows ("in the list: unit price 1,795.00, ..."). While the
    // window is open its text follows the configuration and its prices: it is made again
    // whenever the price list changes.
    void ShowLineTrace(int line) override;
    void ShowMarkedTrace() override;
    void ShowTotalTrace() override;
    // F1 in the main window or the list: the help panel of the marked group's part, else the
    // extended help (Session::KeyHelp).
    void KeyHelp() override;
    // The marked group's first line, or -1 when nothing is marked.
    int MarkedLine() const override;

    Session& session() { return *session_; }
    // Refusals beep or not (SettlingUi::SetBeepsMuted).
    void SetBeepsMuted(bool muted) { ui_.SetBeepsMuted(muted); }
    WindowSystem& windows() { return windows_; }
    // The side window procedure of kind Slots or Bays.
    ResourceWndProc& SideWindow(WindowKind kind) {
        return kind == WindowKind::Slots ? slotsProc_ : baysProc_;
    }
    // Where the price list's layout is made: the list window's client area and scroll bars.
    PriceListGeometry ListGeometry(const WindowHost& list) const;

    // MainWindow.
    bool CreateWindows() override;
    void SetTitle(std::string_view title) override;
    std::string Title() const override;
    void SetPriceListTitle(std::string_view title) override;
    MainButtons& Buttons() override { return buttons_; }
    void PostQuit() override { windows_.PostQuit(0); }
    std::optional<WindowGeometry> Geometry() const override;
    TextMeasure& Measure() override { return windows_.Measure(); }

    // PriceListModel, MainWindowModel, SideWindowModel.
    const PriceList& List() const override { return session_->list(); }
    const WorkConfig& Config() const override { return session_->cfg(); }
    const Pricing& Prices() const override { return session_->pricing(); }
    const FontMetrics& Metrics() const override { return session_->metrics(); }
    bool HelpCursorOn() const override { return session_->help().bHelpOn; }
    const InfoArea& Info() const override { return session_->info(); }
    const Texts& Strings() const override { return session_->texts(); }
    const Settings& Fonts() const override { return session_->settings(); }
    void ListPainted(const WindowHost& w) const override;

    // PriceListRequests.
    void MouseMovePriceList(int32_t x, int32_t y, CursorHost& cursor) override {
        session_->MouseMovePriceList(x, y, cursor);
    }
    void ListWindowCreated() override;
    bool KeepListPlace(WindowHost& w) override;
    void ListWindowSized() override;

    // MainWindowRequests.
    void MainWindowCreated(WindowHost& main) override;
    void CloseMainWindow() override { session_->CloseMainWindow(); }
    void MainWindowDestroyed() override { buttons_.Detach(); }

    // SideWindowRequests.
    void SetResourceCount(WindowKind kind, int count) override;
    void ShowMessage(int number) override { session_->texts().ZEMOGetMessage(number); }
    WindowHost* OpenSideWindow(WindowKind kind, std::string_view title, const Rect& place,
                               WindowProc& proc) override;
    WindowHost* FindWindow(WindowKind kind) override { return windows_.Find(kind); }
    std::string ButtonText(int number) override { return GetButton(session_->texts(), number); }
    Prm& Places() override { return session_->settings().record(); }
    void ShowResourceDetails(WindowKind kind, int index) override;
    void CloseSideWindow(WindowKind kind) override { ExitSide(kind); }

    // EngineWindows.
    bool SlotsWindowOpen() const override;
    bool BaysWindowOpen() const override;
    void ExitSlots() override { ExitSide(WindowKind::Slots); }
    // A configuration without slots (bays) gets message 42 (43) and no window.
    void CreateSlotsWindow() override { static_cast<void>(slotsProc_.Create()); }
    void ExitBays() override { ExitSide(WindowKind::Bays); }
    void CreateBaysWindow() override { static_cast<void>(baysProc_.Create()); }
    void InvalidatePriceList() override;
    bool RaiseCoveredSlots() override { return RaiseCovered(WindowKind::Slots); }
    bool RaiseCoveredBays() override { return RaiseCovered(WindowKind::Bays); }

  private:
    // Side window `kind` brought to the front (and given the keys) when the other one lies
    // over it; false when it is not open or nothing covers it.
    bool RaiseCovered(WindowKind kind);
    // The price list window moved (or made smaller) into ListArea when it reaches outside.
    void FitListWindow();
    // The open side windows moved into the main window's client area when they reach outside
    // it (a main window made smaller), so that they stay within reach.
    void FitSideWindows();
    void ExitSide(WindowKind kind);
    void SetListScrollBars(WindowHost& list);
    // The list window asked to paint what changed since it was last settled: the rows that
    // changed, the pixels of rows that moved together moved (listpicture.h), or all of it.
    void RepaintList(WindowHost& list);
    // Settle, after an event of the main windows or, with `inDialog`, of an open dialog: the
    // side windows are then painted again when changed but not raised, and stay due for the
    // command's own settling.
    void SettleWindows(bool inDialog);
    void SettleSideWindow(WindowKind kind, ChangeBits changed, bool inDialog);
    // The information area changed: a message that has just gone on display is paired with
    // the refusal recorded with it, and the Edit menu's two items follow.
    void AreaChanged();
    // Line `line`'s trace, ended by its cells as the list shows them.
    std::vector<KindLine> LineTrace(int line);
    // What the price trace window was opened for: the total, or configuration lines with the
    // part numbers they held then; and the caption it was given then.
    struct TraceTarget {
        bool total = false;
        std::vector<std::pair<int, std::string>> lines;
        std::string caption;
    };
    // The trace window's text for `target` as the configuration stands now.
    TextWindowParams TraceWindow(const TraceTarget& target);
    void ShowTrace(TraceTarget target);
    // Whether configuration line `line` still holds `part`, the part it held when its trace
    // opened (a line beyond the areas only ever says so), and what its trace says when not.
    bool StillTraced(int line, const std::string& part) const;
    std::string LineChanged(int line, const std::string& part) const;
    // What the caption names: the first line traced.
    std::string TraceHeadingOf(const TraceTarget& target) const;
    // The open trace window made again after a change of the price list.
    void FollowTrace();

    WindowSystem& windows_;
    SettlingUi ui_;  // the host's Ui, settling after each dialog event
    WindowButtons buttons_;
    std::unique_ptr<Session> session_;
    StartWndProc startProc_;
    MainWndProc mainProc_;
    PrcWndProc listProc_;
    ResourceWndProc slotsProc_;
    ResourceWndProc baysProc_;
    std::string title_;
    std::string listTitle_;
    std::optional<TraceTarget> trace_;  // the last trace shown, which an open window follows
    // What the list window shows once the paints asked for are done; unknown after a paint of
    // something else (the list changed in the middle of a command, a scroll being dragged).
    // (Noted by the const ListPainted of a paint: what the screen shows, not the list's state.)
    ListPicture listShown_;
    mutable bool listShownKnown_ = false;
    Rect infoShown_;           // where the information area was last asked to be painted
    bool starting_ = false;    // Start runs: the windows settle once it has finished
    bool settling_ = false;    // a Settle runs: what it causes is taken by it
    bool movingList_ = false;  // KeepListPlace is moving the list window
    // Pairing the message on display with the refusal recorded for it.
    uint64_t messagesSeen_ = 0;     // MessageLine::Shows() at the last AreaChanged
    uint64_t serialAtMessage_ = 0;  // the refusal log's serial when the last message showed
    uint64_t explainedSerial_ = 0;  // the serial of the refusal the message on display reports
    int whyItems_ = -1;             // the Edit items' enabled states last set (bits), -1: none
};

}  // namespace zemo
