#pragma once
// The scripted host's windows: every window of the window contract kept in memory (caption,
// place, scroll bars, controls, focus, timers, whether it waits for a paint), painted on a
// recording HeadlessSurface when the host asks, and events sent to the window procedures the
// way a window system would send them.
//
//     HeadlessWindowSystem windows;
//     Program program(ui, env, windows);        // the core creates its windows here
//     windows.Send(WindowKind::Main, [](WindowProc& p, WindowHost& w) { p.OnCommand(w, 301); });
//     windows.PaintInvalid();                   // what a window system does when idle

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_surface.h"
#include "platform/window.h"

namespace zemo {

class HeadlessWindowSystem;

class HeadlessWindow : public WindowHost {
  public:
    struct ScrollBar {
        int min = 0;
        int max = 0;
        int pos = 0;
    };
    struct Control {
        bool button = true;  // else a scroll bar control
        std::string text;
        Rect place;
        bool enabled = true;
    };

    HeadlessWindow(HeadlessWindowSystem& system, const WindowParams& params, WindowProc& proc);

    WindowKind Kind() const override { return kind_; }
    void Invalidate() override {
        invalid_ = true;
        whole_ = true;
        ++invalidations_;
    }
    void InvalidateRect(const Rect& rect) override {
        invalid_ = true;
        invalidRects_.push_back(rect);
        ++invalidations_;
    }
    // Nothing on the screen to move: the band is painted again.
    void ScrollRect(const Rect& band, int32_t dy) override {
        scrolls_.push_back({band, dy});
        InvalidateRect(band);
    }
    void Update() override;
    void SetCaption(std::string_view text) override { caption_ = std::string(text); }
    std::string Caption() const override { return caption_; }
    Rect Place() const override { return place_; }
    void Move(const Rect& place) override;
    Rect ClientRect() const override { return Rect{0, 0, place_.Width(), place_.Height()}; }
    void BringToTop() override;
    void Destroy() override;
    void SetScrollRange(int bar, int min, int max) override;
    void SetScrollPos(int bar, int pos) override { bars_[bar].pos = pos; }
    int ScrollPos(int bar) const override;
    void CreateButton(int id, std::string_view text, const Rect& place) override;
    void CreateScrollBar(int id, const Rect& place) override;
    void DestroyControl(int id) override { controls_.erase(id); }
    void EnableControl(int id, bool enabled) override;
    bool IsControlEnabled(int id) const override;
    void SetControlText(int id, std::string_view text) override;
    void SetFocus() override;
    bool HasFocus() const override;
    void SetTimer(int id, int milliseconds) override { timers_[id] = milliseconds; }
    void KillTimer(int id) override { timers_.erase(id); }
    void SetCursor(CursorShape shape) override { cursor_ = shape; }
    void CaptureMouse(bool capture) override { captured_ = capture; }
    // Records the menu and answers with the system's popup answer (0: dismissed).
    int PopupMenu(const std::vector<PopupItem>& items, int32_t x, int32_t y) override;

    // What tests and the scripted runs look at.
    bool invalid() const { return invalid_; }
    // How often the window was invalidated.
    int invalidations() const { return invalidations_; }
    // What waits for the next paint: the whole window, or these rectangles (the bands that
    // ScrollRect was asked to move among them, also listed in scrolls()).
    bool wholeInvalid() const { return invalid_ && whole_; }
    const std::vector<Rect>& invalidRects() const { return invalidRects_; }
    struct Scroll {
        Rect band;
        int32_t dy = 0;
    };
    const std::vector<Scroll>& scrolls() const { return scrolls_; }
    // The paint: the procedure draws on `surface` (when the system draws at all); the window no
    // longer waits for one.
    void Paint(Surface& surface);
    WindowProc& proc() { return proc_; }
    const ScrollBar* scrollBar(int bar) const;
    const Control* control(int id) const;
    const std::map<int, int>& timers() const { return timers_; }
    CursorShape cursor() const { return cursor_; }
    int raised() const { return raised_; }
    bool destroyed() const { return destroyed_; }

  private:
    HeadlessWindowSystem& system_;
    WindowKind kind_;
    WindowProc& proc_;
    std::string caption_;
    Rect place_;
    std::map<int, ScrollBar> bars_;
    std::map<int, Control> controls_;
    std::map<int, int> timers_;
    CursorShape cursor_ = CursorShape::Arrow;
    bool captured_ = false;
    bool invalid_ = true;
    bool whole_ = true;
    std::vector<Rect> invalidRects_;
    std::vector<Scroll> scrolls_;
    bool destroyed_ = false;
    int raised_ = 0;
    int invalidations_ = 0;
};

class HeadlessWindowSystem : public WindowSystem {
  public:
    HeadlessWindowSystem();
    ~HeadlessWindowSystem() override;

    WindowHost* CreateWindow(const WindowParams& params, WindowProc& proc) override;
    WindowHost* Find(WindowKind kind) override { return Get(kind); }
    TextMeasure& Measure() override { return measure_; }
    void PostQuit(int code) override {
        quit_ = true;
        quitCode_ = code;
    }
    // Keeps the text window's last text by kind (what a screen would show) and tells
    // TextShown.
    void ShowText(const TextWindowParams& params) override;
    // The text of a window shown before is replaced; it was never closed.
    void UpdateText(const TextWindowParams& params) override;
    // Called for every text window opened (zemo run prints it).
    std::function<void(const TextWindowParams&)> TextShown;

    // The child windows of the main window, back to front; the price list stays behind the
    // side windows.
    bool Above(WindowKind upper, WindowKind lower) const override;
    const std::vector<WindowKind>& order() const { return order_; }
    void Raise(WindowKind kind);

    HeadlessWindow* Get(WindowKind kind);
    // Sends one event to the window of `kind` (nothing when there is none), as the window
    // system's dispatch does; windows destroyed by earlier events are gone first.
    void Send(WindowKind kind, const std::function<void(WindowProc&, WindowHost&)>& event);
    // Paints every window that waits for a paint, in the order of the kinds, on surface(),
    // whose record then holds that round's drawing only.
    void PaintInvalid();
    // Whether any window waits for a paint.
    bool AnyInvalid() const;
    // Whether a paint draws (the default). A scripted run prints what its windows show from
    // the program's state, never from a paint's drawing, and painting only reads that state:
    // it turns drawing off, and a paint then only marks its window as painted.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    bool PaintsShown() const override { return drawing_; }

    HeadlessSurface& surface() { return surface_; }
    bool QuitPosted() const { return quit_; }
    int quitCode() const { return quitCode_; }
    // The window with the keyboard focus, if any.
    HeadlessWindow* focus() { return focus_; }
    // A window that gains or loses the focus waits for a paint, as it shows the focus.
    void SetFocusTo(HeadlessWindow* w);
    void Destroyed(HeadlessWindow& w);

    // The text windows opened so far, the latest text of each kind (nullptr: never opened),
    // and how many times any was opened.
    const TextWindowParams* TextWindow(TextWindowKind kind) const;
    int textWindowsShown() const { return textShown_; }
    // Context menus: the command the next ones answer with, and the last one shown.
    struct Popup {
        std::vector<PopupItem> items;
        int32_t x = 0;
        int32_t y = 0;
    };
    void SetPopupAnswer(int command) { popupAnswer_ = command; }
    int popupAnswer() const { return popupAnswer_; }
    void NotePopup(Popup popup) { lastPopup_ = std::move(popup); }
    const std::optional<Popup>& lastPopup() const { return lastPopup_; }

  private:
    std::map<TextWindowKind, TextWindowParams> texts_;
    int textShown_ = 0;
    int popupAnswer_ = 0;
    std::optional<Popup> lastPopup_;
    std::map<WindowKind, std::unique_ptr<HeadlessWindow>> windows_;
    std::vector<std::unique_ptr<HeadlessWindow>> gone_;
    std::vector<WindowKind> order_;
    HeadlessSurface surface_;
    HeadlessSurface measure_;
    HeadlessWindow* focus_ = nullptr;
    bool quit_ = false;
    int quitCode_ = 0;
    bool drawing_ = true;
};

}  // namespace zemo
