#pragma once
// The window contract: what a window host (the Qt program, the scripted runs, the tests)
// provides for the five windows of the program, and what the program's window procedures
// receive from it. The core owns one WindowProc per window; the host creates the real window,
// turns its events into the calls of WindowProc and offers the services of WindowHost to it.
// Nothing is drawn outside OnPaint: a procedure that wants something shown invalidates and
// draws it at the next paint.
//
//     // the core, opening the slot window:
//     WindowHost* w = system.CreateWindow({WindowKind::Slots, "System Slots", place}, slotsProc);
//     if (!w) return 0;                         // could not be created: no window, no message
//     w->CreateButton(402, "OK", okPlace);
//     w->Invalidate();                          // drawn by slotsProc.OnPaint at the next paint
//
//     // the host, on a paint event of that window:
//     QtSurface surface(painter, fonts);
//     proc.OnPaint(host, surface, dirtyRect);
//
// Coordinates are pixels. A window's client area starts at (0, 0). Places of child windows are
// in the main window's client coordinates; those of the start-up and the main window in screen
// coordinates. Texts are window character set bytes; the host converts at its boundary.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "platform/surface.h"

namespace zemo {

// The five windows of the program. The kind fixes the window's style:
//
// | Kind      | Parent | Id   | Style                                                         |
// |-----------|--------|------|---------------------------------------------------------------|
// | Startup   | none   | 0    | plain top-level window, no caption bar decorations needed     |
// | Main      | none   | 0    | top-level: caption, system menu, sizing border, min/max boxes,|
// |           |        |      | the menu (Ui::Menu) and the accelerators; clips its children  |
// | PriceList | Main   | 1000 | child: caption, sizing border, horizontal and vertical bars   |
// | Slots     | Main   | 1001 | child: caption, system menu (Close), sizing border            |
// | Bays      | Main   | 1004 | child: caption, system menu (Close), sizing border            |
//
// Every window's background is white; child windows clip their siblings. The slot and bay
// windows stay in front of the price list while they are open: a click in the list, or the
// list becoming the active window, never brings it over them.
enum class WindowKind { Startup, Main, PriceList, Slots, Bays };

// What CreateWindow is given.
struct WindowParams {
    WindowKind kind = WindowKind::Main;
    std::string caption;
    // Left, top, right, bottom of the whole window (frame included).
    Rect place;
};

// Scroll bars are addressed by number: the window's own two bars, or a scroll bar control
// created with CreateScrollBar under its control identifier (> 0).
inline constexpr int kWindowVScroll = kIdDialogScrollBar;  // 0
inline constexpr int kWindowHScroll = -1;

// The keys the window procedures act on; every other key arrives as Other.
enum class Key {
    Other,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Insert,
    Delete,
    Backspace,
    Tab,
    Enter,
    Escape,
    Space,
    F1,
};

// Keys and mouse buttons held during a key or mouse event (bits, combined with |).
enum KeysHeld : unsigned {
    kHeldNone = 0,
    kHeldShift = 1u << 0,
    kHeldControl = 1u << 1,
    kHeldAlt = 1u << 2,
    kHeldLeftButton = 1u << 3,
    kHeldRightButton = 1u << 4,
    kHeldMiddleButton = 1u << 5,
};

enum class MouseButton { None, Left, Right, Middle };
enum class MouseAction { Down, Up, DoubleClick, Move };

// One mouse event in the window's client coordinates. A double click arrives as Down, Up,
// DoubleClick, Up, as a window system reports it. For Move, `button` is None.
struct MouseEvent {
    MouseAction action = MouseAction::Move;
    MouseButton button = MouseButton::None;
    int32_t x = 0;
    int32_t y = 0;
    unsigned held = kHeldNone;  // KeysHeld bits
};

// A context menu asked for: a right click at (x, y), or the keyboard (the Menu key, Shift+F10),
// for which the procedure chooses the place itself (x and y are then the pointer's, or -1).
struct ContextMenuRequest {
    int32_t x = 0;
    int32_t y = 0;
    bool keyboard = false;
};

// One item of a context menu: the command it returns, its text ("&" before the mnemonic).
struct PopupItem {
    int command = 0;
    std::string text;
    bool enabled = true;
};

// The small windows of text that the program opens beside its own: one of each kind at a time,
// a new text replacing the old. The user reads, selects and copies the text, and closes the
// window with Escape; the program goes on meanwhile.
enum class TextWindowKind {
    Explanation,  // why a choice was refused
    PriceTrace,   // how a price was made
};

struct TextWindowParams {
    TextWindowKind kind = TextWindowKind::Explanation;
    std::string caption;
    std::vector<std::string> lines;
};

// The shapes of the mouse pointer over a window. Info is the program's own pointer over a part
// number that has a help panel; Link the pointing hand over something a click opens.
enum class CursorShape { Arrow, Wait, Info, Link };

// The services of the host for one window. A WindowHost lives from CreateWindow until its
// window is destroyed (Destroy, or the end of the run); after WindowProc::OnDestroy it must not
// be used.
class WindowHost {
  public:
    virtual ~WindowHost() = default;

    virtual WindowKind Kind() const = 0;

    // Marks the whole window (or `rect` of its client area) as needing a paint. The paint
    // comes later, from the host's event loop (or at once with Update); many invalidations
    // make one paint. The procedures paint their whole area, so the host need not erase.
    //     w.Invalidate();
    //     w.InvalidateRect(Rect{0, top, width, bottom});
    virtual void Invalidate() = 0;
    virtual void InvalidateRect(const Rect& rect) = 0;
    // Moves the pixels inside `band` of the client area by dy (down when positive), within the
    // band; what the move leaves free is painted at the next paint. A host that cannot move
    // what is on the screen (or that has a paint still due) paints the band again instead.
    //     w.ScrollRect(Rect{0, rowsTop, width, rowsBottom}, -3 * rowHeight);
    virtual void ScrollRect(const Rect& band, int32_t dy) = 0;
    // Paints now what is invalid (nothing when nothing is).
    virtual void Update() = 0;

    // The window's caption.
    //     w.SetCaption("System Slots");
    virtual void SetCaption(std::string_view text) = 0;
    virtual std::string Caption() const = 0;

    // Where the whole window is (left, top, right, bottom, frame included; see the top of this
    // file for the coordinates), moving and sizing it, and the size of its client area.
    //     Rect r = w.Place();                 // ExitSlots keeps r.left, r.top in the settings
    //     w.Move(Rect{x, y, x + cx, y + cy}); // OnSize follows when the client size changed
    virtual Rect Place() const = 0;
    virtual void Move(const Rect& place) = 0;
    virtual Rect ClientRect() const = 0;  // (0, 0, width, height)

    // Raises the window above its siblings without moving or sizing it.
    virtual void BringToTop() = 0;
    // Destroys the window: OnDestroy is called, then the window goes. Safe inside any event
    // handler of this window's procedure; the host deletes the WindowHost once that handler
    // has returned.
    virtual void Destroy() = 0;

    // The window's own scroll bars (kWindowHScroll, kWindowVScroll) or a scroll bar control.
    // A range with min >= max hides the window's own bar.
    //     w.SetScrollRange(kWindowVScroll, 0, lines - 1);
    //     w.SetScrollPos(kWindowVScroll, top);
    virtual void SetScrollRange(int bar, int min, int max) = 0;
    virtual void SetScrollPos(int bar, int pos) = 0;
    virtual int ScrollPos(int bar) const = 0;

    // Child controls: push buttons (a click arrives as OnCommand(id)) and vertical scroll bar
    // controls (their actions arrive as OnScroll(id, ...)), placed in the client area. A second
    // Create with the same id replaces the control and keeps its enabled state.
    //     w.CreateButton(402, "OK", Rect{cx, 7 * cy, 10 * cx, 7 * cy + 7 * cy / 4 + 2});
    //     w.CreateScrollBar(415, Rect{46 * cx, 2 * cy, 49 * cx, 7 * cy});
    //     w.EnableControl(301, false);
    virtual void CreateButton(int id, std::string_view text, const Rect& place) = 0;
    virtual void CreateScrollBar(int id, const Rect& place) = 0;
    virtual void DestroyControl(int id) = 0;
    virtual void EnableControl(int id, bool enabled) = 0;
    virtual bool IsControlEnabled(int id) const = 0;  // false for an unknown id
    virtual void SetControlText(int id, std::string_view text) = 0;

    // The keyboard focus: key events go to the window that has it. A window that gains or
    // loses it is painted again (it may show the focus).
    //     list.SetFocus();   // a click into the price list: only Delete acts there now
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;

    // Timer `id` calls OnTimer(id) every `milliseconds` until killed; setting it again
    // restarts it.
    //     w.SetTimer(1, 500);
    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;

    // The mouse pointer while it is over this window's client area.
    //     w.SetCursor(onPanel ? CursorShape::Info : CursorShape::Arrow);
    virtual void SetCursor(CursorShape shape) = 0;
    // While captured, mouse events go to this window wherever the pointer is.
    virtual void CaptureMouse(bool capture) = 0;

    // Shows a context menu at (x, y) of the client area and waits for the user: the command
    // of the item chosen, or 0 when the menu was dismissed. The procedure acts on the result.
    //     if (w.PopupMenu({{kTraceCommand, "&Trace Price..."}}, x, y) == kTraceCommand) ...
    virtual int PopupMenu(const std::vector<PopupItem>& items, int32_t x, int32_t y) = 0;
};

// A window procedure: the events of one window. Every handler runs on the one user interface
// thread, also from inside a modal dialog's loop (paints and scrolls arrive then too).
// Unhandled events get the host's default processing.
class WindowProc {
  public:
    virtual ~WindowProc() = default;

    // The window exists; called once, inside CreateWindow, before it returns. OnSize with the
    // first client size follows.
    virtual void OnCreate(WindowHost& /*w*/) {}
    // Draws the window. `dirty` is the part of the client area that needs it; the surface is
    // clipped to it, and drawing more is harmless. A paint reads the program's state and never
    // changes it: it is a const call that sees the window const too.
    //     void OnPaint(const WindowHost& w, Surface& s, const Rect&) const override {
    //         s.FillRect(w.ClientRect(), kWhite); ... }
    virtual void OnPaint(const WindowHost& w, Surface& surface, const Rect& dirty) const = 0;
    // The client area has a new size.
    virtual void OnSize(WindowHost& /*w*/, int32_t /*width*/, int32_t /*height*/) {}
    // A scroll bar acted: `bar` is kWindowHScroll, kWindowVScroll or a control's id. For the
    // horizontal bar LineUp and PageUp mean left. `pos` is the thumb position for
    // ThumbPosition and ThumbTrack, else 0. EndScroll follows every run of other actions.
    //     proc.OnScroll(w, kWindowVScroll, ScrollAction::PageDown, 0);
    //     proc.OnScroll(w, kWindowVScroll, ScrollAction::EndScroll, 0);
    virtual void OnScroll(WindowHost& /*w*/, int /*bar*/, ScrollAction /*action*/, int /*pos*/) {}
    virtual void OnMouse(WindowHost& /*w*/, const MouseEvent& /*event*/) {}
    // A key went down in the window that has the focus. True: handled, no default processing
    // (the host's accelerators and shortcuts still run before it for the main window).
    //     if (!proc.OnKey(w, Key::PageDown, kHeldNone)) /* default processing */;
    virtual bool OnKey(WindowHost& /*w*/, Key /*key*/, unsigned /*held*/) { return false; }
    // The tooltip for the point (x, y) of the client area, asked when the pointer rests there;
    // empty: none. Reads only, a const call like a paint. Lines are separated by "\n".
    virtual std::string ToolTip(const WindowHost& /*w*/, int32_t /*x*/, int32_t /*y*/) const {
        return {};
    }
    // A context menu is asked for (see ContextMenuRequest); the procedure may show one with
    // WindowHost::PopupMenu.
    virtual void OnContextMenu(WindowHost& /*w*/, const ContextMenuRequest& /*request*/) {}
    // A command: a menu item or accelerator (main window), or a button of the window.
    //     mainProc.OnCommand(mainHost, 301);   // button 2, Ctrl+2 alike
    virtual void OnCommand(WindowHost& /*w*/, int /*id*/) {}
    virtual void OnTimer(WindowHost& /*w*/, int /*id*/) {}
    // The close box or the system menu's Close. The window stays unless the procedure
    // destroys it.
    virtual void OnClose(WindowHost& /*w*/) {}
    // The window is going: the last call for this WindowHost.
    virtual void OnDestroy(WindowHost& /*w*/) {}
};

// The host's side for all windows: creating them, measuring, and the end of the event loop.
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // Creates and shows a window of `params.kind` whose events go to `proc` (which must outlive
    // the window). Child kinds get the main window as their parent; there is at most one window
    // of each kind. OnCreate and OnSize run before it returns. nullptr when it cannot be
    // created (no main window yet for a child kind, or the window system refuses).
    //     WindowHost* list = system.CreateWindow(
    //         {WindowKind::PriceList, title, Rect{x, y, x + cx, y + cy}}, priceListProc);
    virtual WindowHost* CreateWindow(const WindowParams& params, WindowProc& proc) = 0;

    // The window of `kind` while it exists, else nullptr.
    virtual WindowHost* Find(WindowKind kind) = 0;

    // Metrics and widths in the host's fonts, outside any paint.
    //     TextMeasure& m = system.Measure();
    //     m.SelectFont(bayFont);
    //     int cx = m.GetTextMetrics().aveCharWidth;
    virtual TextMeasure& Measure() = 0;

    // The width of a vertical scroll bar and the height of a horizontal one, in pixels: the
    // price list keeps room for both.
    virtual int32_t ScrollBarSize() const { return 16; }

    // Whether what the windows paint is seen. A host that shows nothing (a scripted run, which
    // prints what its windows show from the program's state) answers false: a change then
    // marks the whole window for its next paint instead of working out which parts changed.
    virtual bool PaintsShown() const { return true; }

    // Whether the child window of kind `upper` lies above the child window of kind `lower` in
    // the window order (false when either is not open).
    //     if (system.Above(WindowKind::Bays, WindowKind::Slots)) ...   // the bays hide the slots
    virtual bool Above(WindowKind upper, WindowKind lower) const = 0;

    // The event loop ends once the current event handler has returned.
    virtual void PostQuit(int code) = 0;

    // Opens (or brings up with the new text) the text window of `params.kind`; it does not
    // wait for the user. Also usable while a dialog is open.
    //     system.ShowText({TextWindowKind::PriceTrace, "Price Trace", TraceLine(p, cfg, 0)});
    virtual void ShowText(const TextWindowParams& params) = 0;
    // The text window of `params.kind`, while it is open, takes the new text where it is (not
    // raised, the focus left where it was); nothing when it is not open.
    virtual void UpdateText(const TextWindowParams& params) = 0;
};

}  // namespace zemo
