#pragma once
// What each window procedure sees of the program: for every window a model, read only, that
// its paint and tooltip use, and the requests its other handlers may make. The procedures hold
// the model as a const reference and the requests through a const-propagating pointer, so
// that the compiler keeps a paint or a tooltip (const calls) from asking for anything but the
// model. Program implements them all.
//
//     PrcWndProc list(program, program);   // a PriceListModel and the PriceListRequests
//     list.OnPaint(host, surface, dirty);  // const: reads program.List() and nothing else

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/programtexts.h"
#include "display/dispdynam.h"
#include "display/fields.h"
#include "display/pricelist.h"
#include "engine/workcfg.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "pricing/pricing.h"
#include "pricing/settings.h"
#include "refdata/texts.h"

namespace zemo {

// The price list window's model: the rows to show, the layout the hit tests read, and what
// its tooltips trace.
class PriceListModel {
  public:
    virtual ~PriceListModel() = default;
    virtual const PriceList& List() const = 0;
    virtual const WorkConfig& Config() const = 0;
    virtual const Pricing& Prices() const = 0;
    // The list font's metrics, as settled.
    virtual const FontMetrics& Metrics() const = 0;
    // Whether the pointer is the information cursor (a click shows help instead of marking).
    virtual bool HelpCursorOn() const = 0;
    // The marked group's first line, or -1.
    virtual int MarkedLine() const = 0;
    // The catalogue's numbered texts (the program's own among them).
    virtual const Texts& Strings() const = 0;
    // The list window `w` was painted from the list as it is now. The paint changes nothing of
    // the list; the model only notes whether the window now shows something else than the
    // settling last asked for (then the next settling paints it whole again).
    virtual void ListPainted(const WindowHost& w) const = 0;
};

// What the price list window asks for; each request settles the windows afterwards.
class PriceListRequests {
  public:
    virtual ~PriceListRequests() = default;
    virtual void Command(int command) = 0;
    virtual void ScrollList(int bar, ScrollAction action, int pos) = 0;
    // A scroll key (Program::ScrollByKey): false for any other key.
    virtual bool ScrollByKey(Key key) = 0;
    virtual void ClickLine(int line) = 0;
    virtual void ClickPriceList(int32_t y) = 0;
    virtual void MarkNextGroup(int direction) = 0;
    virtual void MouseMovePriceList(int32_t x, int32_t y, CursorHost& cursor) = 0;
    virtual void ShowLineTrace(int line) = 0;
    virtual void ShowMarkedTrace() = 0;
    virtual void ShowTotalTrace() = 0;
    // F1: help for the marked group's part, else the extended help (Session::KeyHelp).
    virtual void KeyHelp() = 0;
    // The list window was made: its first layout is due.
    virtual void ListWindowCreated() = 0;
    // The list window `w` has a new size or place: kept in the settings and inside the main
    // window below the information area (a window too small to show anything made larger);
    // false when the main window does not exist yet.
    virtual bool KeepListPlace(WindowHost& w) = 0;
    // The list window has been sized: the main window painted again, the list laid out anew.
    virtual void ListWindowSized() = 0;
};

// The main window's model: the information area and the explanation the message line offers.
class MainWindowModel {
  public:
    virtual ~MainWindowModel() = default;
    virtual const InfoArea& Info() const = 0;
    virtual const FontMetrics& Metrics() const = 0;
    // The explanation of the refusal on display, or nothing.
    virtual std::optional<std::vector<KindLine>> ExplanationOnDisplay() const = 0;
    virtual const Texts& Strings() const = 0;
};

// What the main window asks for.
class MainWindowRequests {
  public:
    virtual ~MainWindowRequests() = default;
    virtual void Command(int command) = 0;
    virtual void ScrollList(int bar, ScrollAction action, int pos) = 0;
    virtual bool ScrollByKey(Key key) = 0;
    virtual void ExplainRefusal() = 0;
    // F1: help for the marked group's part, else the extended help (Session::KeyHelp).
    virtual void KeyHelp() = 0;
    // The main window was made (its buttons go on it), was sized, is closed, is gone.
    virtual void MainWindowCreated(WindowHost& main) = 0;
    virtual void MainWindowSized(int32_t width, int32_t height) = 0;
    virtual void CloseMainWindow() = 0;
    virtual void MainWindowDestroyed() = 0;
};

// The slot and bay windows' model: the resources and their occupants, the headings, the font.
class SideWindowModel {
  public:
    virtual ~SideWindowModel() = default;
    virtual const WorkConfig& Config() const = 0;
    virtual const Texts& Strings() const = 0;
    virtual const Settings& Fonts() const = 0;
};

// What the slot and bay windows ask for.
class SideWindowRequests {
  public:
    virtual ~SideWindowRequests() = default;
    // Counting the resources when a window opens: the count kept (TotSlots, TotBays), and the
    // message when there are none.
    virtual void SetResourceCount(WindowKind kind, int count) = 0;
    virtual void ShowMessage(int number) = 0;
    // Measuring the slot and bay font outside a paint.
    virtual TextMeasure& Measure() = 0;
    // Opens the window of `kind` asked for at `place` where SidePlace puts it; nullptr when it
    // cannot be made.
    virtual WindowHost* OpenSideWindow(WindowKind kind, std::string_view title, const Rect& place,
                                       WindowProc& proc) = 0;
    virtual WindowHost* FindWindow(WindowKind kind) = 0;
    // Button text `number` as a caption (GetButton).
    virtual std::string ButtonText(int number) = 0;
    // The window places of the settings (SlotsPos, BaysPos).
    virtual Prm& Places() = 0;
    // The slot (bay) details dialog for resource `index` of that kind.
    virtual void ShowResourceDetails(WindowKind kind, int index) = 0;
    // OK or the close box: the window closed, its place kept.
    virtual void CloseSideWindow(WindowKind kind) = 0;
    virtual void Settle() = 0;
};

}  // namespace zemo
