#pragma once
// The windows of the Qt host: the program's five windows as Qt widgets, each forwarding its
// events to the window procedure the program gave for it and offering the WindowHost services.
//
//   start-up window   a plain top-level widget
//   main window       a QMainWindow: the menu bar of menu 900, the accelerators Ctrl+1 to
//                     Ctrl+8, and as its client area a QMdiArea whose background the main
//                     window's procedure paints (buttons and information line); the child
//                     windows float above it, placed in its coordinates
//   price list        a QMdiSubWindow with caption, sizing border and both scroll bars
//   slot, bay         QMdiSubWindows with caption, close box and sizing border, kept in
//                     front of the price list
//
//     QtFonts fonts; QtUi ui; QtWindowSystem windows(ui, fonts);
//     WindowHost* main = windows.CreateWindow({WindowKind::Main, "ZEMO for Windows", r}, proc);

#include <QMdiArea>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/qtfonts.h"
#include "platform/qt/qtsurface.h"
#include "platform/qt/qtui.h"
#include "platform/qt/textwindow.h"
#include "platform/window.h"

class QMdiArea;
class QScrollBar;
class QTimer;
class QMouseEvent;
class QKeyEvent;
class QWheelEvent;

namespace zemo {

class QtWindowSystem;

// The key of a Qt key code, and the keys and buttons held of an event's modifiers and buttons.
Key KeyOf(int qtKey);
unsigned HeldOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

class QtWindowHost : public WindowHost {
  public:
    QtWindowHost(QtWindowSystem& system, WindowKind kind, WindowProc& proc);
    ~QtWindowHost() override;
    QtWindowHost(const QtWindowHost&) = delete;
    QtWindowHost& operator=(const QtWindowHost&) = delete;

    WindowKind Kind() const override { return kind_; }
    void Invalidate() override;
    void InvalidateRect(const Rect& rect) override;
    // QWidget::scroll: the backing store's pixels are moved and only what is left free is
    // painted, unless a paint is still due (which may lie in the band) or the window system
    // cannot move them (a window over the band), when Qt paints the band again.
    void ScrollRect(const Rect& band, int32_t dy) override;
    void Update() override;
    void SetCaption(std::string_view text) override;
    std::string Caption() const override;
    Rect Place() const override;
    void Move(const Rect& place) override;
    Rect ClientRect() const override;
    void BringToTop() override;
    void Destroy() override;
    void SetScrollRange(int bar, int min, int max) override;
    void SetScrollPos(int bar, int pos) override;
    int ScrollPos(int bar) const override;
    void CreateButton(int id, std::string_view text, const Rect& place) override;
    void CreateScrollBar(int id, const Rect& place) override;
    void DestroyControl(int id) override;
    void EnableControl(int id, bool enabled) override;
    bool IsControlEnabled(int id) const override;
    void SetControlText(int id, std::string_view text) override;
    void SetFocus() override;
    bool HasFocus() const override;
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    void SetCursor(CursorShape shape) override;
    void CaptureMouse(bool capture) override;
    // A QMenu at (x, y) of the client area, run until an item is chosen or it is dismissed.
    int PopupMenu(const std::vector<PopupItem>& items, int32_t x, int32_t y) override;

    // What the widgets call with their events.
    bool alive() const { return !destroyed_; }
    void Paint(QPaintDevice& device, const QRect& dirty);
    void Resized(const QSize& client);
    void Mouse(const QMouseEvent& event, MouseAction action);
    bool KeyDown(const QKeyEvent& event);
    // The wheel over a window with its own scroll bar on show: true when it scrolled it.
    bool Wheel(const QWheelEvent& event);
    void CloseRequested();
    void Command(int id);
    // The client area's tooltip and context menu events (an event filter on it).
    bool ClientEvent(QEvent& event);

    // The widget of the whole window and the one of its client area.
    QWidget* frame() const { return frame_; }
    QWidget* client() const { return client_; }
    // A child control by id (buttons, scroll bar controls), nullptr when there is none.
    QWidget* Control(int id) const;
    QScrollBar* Bar(int bar) const;

  private:
    friend class QtWindowSystem;
    struct BarState {
        QPointer<QScrollBar> bar;
        int pos = 0;
        bool dragging = false;
        bool endPending = false;
    };
    void WireBar(int id, QScrollBar* bar);
    void LayoutBars();
    void BarAction(int id, int action);
    void BarReleased(int id);
    void SliderReleased(int id);

    QtWindowSystem& system_;
    WindowKind kind_;
    WindowProc& proc_;
    QPointer<QWidget> frame_;
    QPointer<QWidget> client_;
    std::map<int, QPointer<QWidget>> controls_;
    std::map<int, BarState> bars_;
    std::map<int, QPointer<QTimer>> timers_;
    std::vector<std::unique_ptr<QObject>> helpers_;
    bool destroyed_ = false;
    bool pendingPaint_ = false;
    bool captured_ = false;
    int wheelRest_ = 0;  // wheel turns short of a notch, from fine-grained wheels
    // The Menu key was handled as a key: the context menu event Qt may make of it follows.
    bool menuKeyHandled_ = false;
};

class QtWindowSystem : public WindowSystem {
  public:
    QtWindowSystem(QtUi& ui, QtFonts& fonts);
    ~QtWindowSystem() override;
    QtWindowSystem(const QtWindowSystem&) = delete;
    QtWindowSystem& operator=(const QtWindowSystem&) = delete;

    WindowHost* CreateWindow(const WindowParams& params, WindowProc& proc) override;
    WindowHost* Find(WindowKind kind) override;
    TextMeasure& Measure() override { return measure_; }
    int WidthsMeasured() const { return measure_.widthsMeasured(); }
    // The style's scroll bar width.
    int32_t ScrollBarSize() const override;
    // In the main window's stacking order of its child windows.
    bool Above(WindowKind upper, WindowKind lower) const override;
    // The slot and bay windows raised over the price list, keeping their order among
    // themselves.
    void RaiseSideWindows();
    // Ends the event loop with `code` once control is back in it (also when asked before the
    // loop runs).
    void PostQuit(int code) override;
    bool QuitPosted() const { return quitPosted_; }
    // Over the open dialog while one is open, else beside the main window.
    void ShowText(const TextWindowParams& params) override;
    void UpdateText(const TextWindowParams& params) override;
    // The text window of `kind` while it is open, else nullptr.
    TextWindow* TextWindowOf(TextWindowKind kind) const;

    // Called after every paint of a window (the start-up benchmark quits after the first one
    // of the main window).
    void SetPaintObserver(std::function<void(WindowKind)> observer) {
        paintObserver_ = std::move(observer);
    }

    QtFonts& fonts() { return fonts_; }
    QtUi& ui() { return ui_; }
    // The main window's widget (nullptr before it exists), the parent of boxes and dialogs.
    QWidget* MainWidget() const;
    QMdiArea* MdiArea() const { return area_; }
    QtWindowHost* Host(WindowKind kind) const;

  private:
    friend class QtWindowHost;
    void MakeStartup(QtWindowHost& host, const WindowParams& params);
    void MakeMain(QtWindowHost& host, const WindowParams& params);
    bool MakeChild(QtWindowHost& host, const WindowParams& params);
    void Forget(QtWindowHost* host);
    // The side window (slots or bays) that the main window's keys are in, if any: the one that
    // has them, or would have them once the main window is active again.
    std::optional<WindowKind> SideWithKeys() const;

    QtUi& ui_;
    QtFonts& fonts_;
    QtMeasure measure_;
    std::map<WindowKind, QtWindowHost*> windows_;
    std::vector<std::unique_ptr<QtWindowHost>> owned_;
    QPointer<QMdiArea> area_;
    // Deferred work (deleting destroyed hosts) is dropped with the system.
    std::unique_ptr<QObject> context_;
    std::function<void(WindowKind)> paintObserver_;
    std::map<TextWindowKind, QPointer<TextWindow>> textWindows_;
    bool quitPosted_ = false;
    bool raisingSides_ = false;
};

}  // namespace zemo
