/*
 * Runs the program's windows on Qt widgets: Qt events come in through small forwarding widgets and
 * event filters, a QtWindowHost turns them into calls on its window procedure, and what the
 * procedure asks for (painting, scrolling, controls, timers) goes back through the host to the
 * widgets. QtWindowSystem makes at most one window of a kind at a time, owns the hosts and finds
 * them by kind. A handler may destroy its own window, so a host leaves the lookup at once but is
 * deleted later from the event loop; alive() is tested after many procedure calls for this reason.
 * Scroll positions are held by the host, and the bars follow them.
 */
#include "platform/qt/qtwindows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <type_traits>

#include "platform/qt/dialog/scrollaction.h"
#include "platform/qt/help/helpwindow.h"
#include "platform/qt/keysback.h"
#include "platform/qt/qttext.h"
#include "resources/menu.h"

namespace zemo {

namespace {

// Rect's right and bottom lie one past the last pixel, so its width and height can be handed over
// unchanged.
QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// QRect::right() is left + width - 1, so the edges are worked out from the size instead. A QRect
// at 10, 20 of 100 x 50 has right() 109 but gives right 110 and bottom 70 here, which ToQRect
// turns back into the same rectangle.
Rect FromQRect(const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Buttons beyond these three become None; Mouse still reports their events to the procedure.
MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::None;
    }
}

// A widget whose paint, size, mouse, key and close events go to a window's host.
template <class Base>
class Forwarding : public Base {
  public:
    // Base is constructed first, so a scroll area already has its viewport when PaintTarget() is
    // called below.
    template <class... Args>
    explicit Forwarding(QtWindowHost* host, Args&&... args)
        : Base(std::forward<Args>(args)...), host_(host) {
        // Qt does not erase the background before a paint event, so OnPaint has to cover the whole
        // rectangle it is given; what it leaves out keeps old pixels.
        PaintTarget()->setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt sends moves only while a button is down, and the procedure would
        // not see the mouse passing over.
        PaintTarget()->setMouseTracking(true);
    }
    // From here on Live() is false and events take the base class's way, so the widget can outlive
    // its link to the host.
    void Detach() { host_ = nullptr; }

  protected:
    // A scroll area shows its contents in its viewport, and a painter for them must be opened
    // there, not on the area itself. Sizes are taken from the same widget, so painting and OnSize
    // agree on the client area.
    QWidget* PaintTarget() {
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>)
            return this->viewport();
        else
            return this;
    }
    // Asked before each use of host_: the pointer is null after Detach(), and a destroyed window's
    // widgets exist for a while longer and can still get events.
    bool Live() const { return host_ && host_->alive(); }

    // The rectangle is the bounds of what needs painting, so it can take in parts that were still
    // good. Without a live host nothing is drawn at all.
    void paintEvent(QPaintEvent* event) override {
        if (Live())
            host_->Paint(*PaintTarget(), event->rect());
    }
    // Base comes first so that a scroll area has done its own work on the new size before the
    // procedure hears of it. The size passed is the paint target's, not the one in the event.
    void resizeEvent(QResizeEvent* event) override {
        Base::resizeEvent(event);
        if (Live())
            host_->Resized(PaintTarget()->size());
    }
    void mousePressEvent(QMouseEvent* event) override { Mouse(event, MouseAction::Down); }
    void mouseReleaseEvent(QMouseEvent* event) override { Mouse(event, MouseAction::Up); }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        Mouse(event, MouseAction::DoubleClick);
    }
    void mouseMoveEvent(QMouseEvent* event) override { Mouse(event, MouseAction::Move); }
    // A wheel turn the host has no bar for goes to Base, which by default ignores it so that the
    // parent widget gets it.
    void wheelEvent(QWheelEvent* event) override {
        if (!Live() || !host_->Wheel(*event))
            Base::wheelEvent(event);
    }
    // Tab and Shift+Tab go to the window's procedure like any key, before Qt would move the
    // focus within the widget's own window (a child window's frame keeps it).
    bool event(QEvent* event) override {
        // A frame that is a window of its own is left out: there Tab keeps Qt's usual meaning.
        // Among child windows, combinations with Ctrl or Alt are also left to Qt.
        if (event->type() == QEvent::KeyPress && Live() && host_->frame() &&
            !host_->frame()->isWindow()) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // Called directly, which goes round the focus change QWidget::event() makes for
                // Tab. KeyDown moves the focus itself if the procedure does not want the key.
                keyPressEvent(key);
                return true;
            }
        }
        return Base::event(event);
    }
    // A window shows whether it has the keys: painted again when the focus comes or goes.
    void focusInEvent(QFocusEvent* event) override {
        Base::focusInEvent(event);
        PaintTarget()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        Base::focusOutEvent(event);
        PaintTarget()->update();
    }
    // A key that KeyDown turns down goes to Base, whose default is to ignore it and so pass it up
    // to the parent widget.
    void keyPressEvent(QKeyEvent* event) override {
        if (!Live() || !host_->KeyDown(*event))
            Base::keyPressEvent(event);
    }
    // Ignoring the event keeps the widget open; the window goes away only if the procedure's
    // OnClose destroys it. Destroy() deletes nothing at once, so this widget still exists when
    // CloseRequested() returns. Once the host is detached or destroyed, Qt's own close applies.
    void closeEvent(QCloseEvent* event) override {
        if (!Live())
            return Base::closeEvent(event);
        event->ignore();
        host_->CloseRequested();
    }

  private:
    // An ignored mouse event is offered to the parent widget, as if this widget had not handled
    // it.
    void Mouse(QMouseEvent* event, MouseAction action) {
        if (Live())
            host_->Mouse(*event, action);
        else
            event->ignore();
    }

    QtWindowHost* host_;
};

// A frame whose close box asks the window's procedure instead of closing.
template <class Base>
class Closing : public Base {
  public:
    // The host is needed for closing alone; painting and input reach it through the client widget
    // inside the frame.
    explicit Closing(QtWindowHost* host) : host_(host) {}
    void Detach() { host_ = nullptr; }

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (!host_ || !host_->alive())
            return Base::closeEvent(event);
        event->ignore();
        host_->CloseRequested();
    }

  private:
    QtWindowHost* host_;
};

using ClientWidget = Forwarding<QWidget>;
using MainArea = Forwarding<QMdiArea>;
using MainFrame = Closing<QMainWindow>;
using ChildFrame = Closing<QMdiSubWindow>;

// Calls `release` when the mouse button goes up over a scroll bar (the end of a run of
// scroll actions).
class ReleaseWatcher : public QObject {
  public:
    // An event filter runs before the bar handles the release itself. For a thumb drag,
    // BarReleased() therefore comes before SliderReleased(); it finds endPending false then and
    // sends nothing, and SliderReleased() ends the run.
    explicit ReleaseWatcher(std::function<void()> release) : release_(std::move(release)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            release_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> release_;
};

// Keeps the side windows in front of the price list: whenever the list's frame is raised (a
// click in it, its activation, a window above it closing), they are raised over it again.
class SidesInFront : public QObject {
  public:
    explicit SidesInFront(QtWindowSystem& system) : system_(system) {}
    // The event is only watched, not stopped. Raising the side windows can bring further order
    // changes; RaiseSideWindows() guards itself against being entered again.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange)
            system_.RaiseSideWindows();
        return QObject::eventFilter(watched, event);
    }

  private:
    QtWindowSystem& system_;
};

// The whole main window, its frame included, on the screen it is on: made smaller and moved
// only as far as it must be. The frame a window manager adds is known only once the window is
// on the screen.
void FitFrameOnScreen(QWidget& frame) {
    // Works on the outer frame and takes the frame's share off for resize(). With a free area of
    // 1280 x 984 at 0, 0, a frame of 1200 x 1000 at 200, 10 and an inside of 1192 x 962, the outer
    // size becomes 1200 x 984 and the place 80, 0, so resize() gets 1192 x 946. A maximized, full
    // screen or minimized window is left to the window manager.
    const QScreen* screen = frame.screen();
    if (!screen || frame.isMaximized() || frame.isFullScreen() || frame.isMinimized())
        return;
    const QRect avail = screen->availableGeometry();
    const QRect outer = frame.frameGeometry();
    const QRect inner = frame.geometry();
    const int width = std::min(outer.width(), avail.width());
    const int height = std::min(outer.height(), avail.height());
    // The upper bound cannot fall below the lower one, which std::clamp requires, because width
    // was limited to the free area just above; the same holds for the height.
    const int left = std::clamp(outer.left(), avail.left(), avail.left() + avail.width() - width);
    const int top = std::clamp(outer.top(), avail.top(), avail.top() + avail.height() - height);
    // A window that already fits gets no resize or move, so no needless events follow.
    if (QRect(left, top, width, height) == outer)
        return;
    frame.resize(std::max(1, width - (outer.width() - inner.width())),
                 std::max(1, height - (outer.height() - inner.height())));
    frame.move(left, top);
}

// Fits the main window on its screen once the window manager has framed it (its first move or
// resize with a frame), and again whenever its screen or that screen's free area changes; a
// place the user gives it afterwards is left alone.
class FrameOnScreen : public QObject {
  public:
    // windowHandle() is null until the widget has a native window, and without it a change of
    // screen would go unnoticed. CreateWindow makes this object after show() for that reason.
    explicit FrameOnScreen(QWidget& frame) : frame_(frame) {
        if (QWindow* window = frame.windowHandle())
            QObject::connect(window, &QWindow::screenChanged, this,
                             [this](QScreen* s) { Watch(s); });
        Watch(frame.screen());
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        // The outer and inner sizes are equal as long as no frame is known; the first difference
        // shows that the window manager has added it. framed_ then stays set, so later moves by
        // the user do not come back here.
        if (!framed_ && (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show) &&
            frame_.frameGeometry().size() != frame_.geometry().size()) {
            framed_ = true;
            // Put off to the event loop so that the window is not resized from within its own move
            // or resize event.
            QTimer::singleShot(0, this, [this] { FitFrameOnScreen(frame_); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    // The connection to the former screen is dropped first, or a change on a screen the window has
    // left would still move it. A new screen is also fitted to at once, without waiting for its
    // free area to change.
    void Watch(QScreen* screen) {
        QObject::disconnect(screenArea_);
        if (!screen)
            return;
        screenArea_ = QObject::connect(screen, &QScreen::availableGeometryChanged, this,
                                       [this] { FitFrameOnScreen(frame_); });
        FitFrameOnScreen(frame_);
    }

    QWidget& frame_;
    QMetaObject::Connection screenArea_;
    bool framed_ = false;
};

// Hands a client area's tooltip and context menu events to its host.
class ClientEvents : public QObject {
  public:
    explicit ClientEvents(QtWindowHost& host) : host_(host) {}
    // The host's answer is the filter's: true keeps the event from the widget, false lets Qt
    // handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip || event->type() == QEvent::ContextMenu)
            return host_.ClientEvent(*event);
        return QObject::eventFilter(watched, event);
    }

  private:
    QtWindowHost& host_;
};

// The program's command keys (CommandKeys): wherever the focus is, also in a dialog, the key
// sends its command to the main window.
class CommandKeyFilter : public QObject {
  public:
    // The parent is the main frame, so the filter is deleted with it and Qt takes it off the
    // application; main_ has to stay valid until then. The keys are read in the portable form,
    // whose names do not depend on the user's language.
    CommandKeyFilter(QObject* parent, QtWindowHost& main) : QObject(parent), main_(main) {
        for (const CommandKey& k : CommandKeys())
            keys_.emplace_back(
                QKeySequence(QString::fromLatin1(k.key.data(), static_cast<int>(k.key.size())),
                             QKeySequence::PortableText),
                k.command);
    }
    // Installed on the application, it sees a key before the widget that has the focus does;
    // returning true keeps the key from being typed there as well. The match is exact: the same
    // key with Shift added is another sequence and passes through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(key->keyCombination());
            for (const auto& [sequence, command] : keys_)
                if (sequence == pressed && main_.alive()) {
                    main_.Command(command);
                    return true;
                }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QtWindowHost& main_;
    std::vector<std::pair<QKeySequence, int>> keys_;
};

// A tooltip text (window character set bytes, lines separated by "\n") as plain text that
// keeps its lines: catalogue texts are never read as markup.
QString ToolTipHtml(std::string_view text) {
    // Escaping comes before the line ends are replaced; the other way round the inserted breaks
    // would be escaped too and shown as text. The pre style keeps runs of spaces and stops Qt from
    // wrapping long lines.
    QString html = ToQt(text).toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>") + html + QStringLiteral("</p>");
}

}  // namespace

// Both Enter keys give Key::Enter. Qt reports Shift+Tab as Key_Backtab, which has no case here and
// so arrives as Key::Other with kHeldShift; KeyDown tests for it by Qt's own code.
Key KeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Down:
            return Key::Down;
        case Qt::Key_PageUp:
            return Key::PageUp;
        case Qt::Key_PageDown:
            return Key::PageDown;
        case Qt::Key_Home:
            return Key::Home;
        case Qt::Key_End:
            return Key::End;
        case Qt::Key_Insert:
            return Key::Insert;
        case Qt::Key_Delete:
            return Key::Delete;
        case Qt::Key_Backspace:
            return Key::Backspace;
        case Qt::Key_Tab:
            return Key::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_Escape:
            return Key::Escape;
        case Qt::Key_Space:
            return Key::Space;
        case Qt::Key_F1:
            return Key::F1;
        default:
            return Key::Other;
    }
}

// The flags are combined, so Shift with the left button down gives kHeldShift | kHeldLeftButton.
// Keys without a flag here, such as the keypad modifier, are dropped.
unsigned HeldOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    unsigned held = kHeldNone;
    if (modifiers & Qt::ShiftModifier)
        held |= kHeldShift;
    if (modifiers & Qt::ControlModifier)
        held |= kHeldControl;
    if (modifiers & Qt::AltModifier)
        held |= kHeldAlt;
    if (buttons & Qt::LeftButton)
        held |= kHeldLeftButton;
    if (buttons & Qt::RightButton)
        held |= kHeldRightButton;
    if (buttons & Qt::MiddleButton)
        held |= kHeldMiddleButton;
    return held;
}

// ---- QtWindowHost

QtWindowHost::QtWindowHost(QtWindowSystem& system, WindowKind kind, WindowProc& proc)
    : system_(system), kind_(kind), proc_(proc) {}

// Timers and the mouse grab are ended while their widgets still exist. One delete at the end is
// enough: the client area, controls, bars and timers are descendants of the frame. The event
// filters in helpers_ are members and go after this body, so they outlast the widgets they watch.
QtWindowHost::~QtWindowHost() {
    for (auto& [id, timer] : timers_)
        if (timer)
            timer->stop();
    if (captured_ && client_)
        client_->releaseMouse();
    // The widgets go with the host; they must not call back while they are deleted.
    if (auto* c = dynamic_cast<ClientWidget*>(client_.data()))
        c->Detach();
    if (auto* a = dynamic_cast<MainArea*>(client_.data()))
        a->Detach();
    if (auto* f = dynamic_cast<MainFrame*>(frame_.data()))
        f->Detach();
    if (auto* f = dynamic_cast<ChildFrame*>(frame_.data()))
        f->Detach();
    delete frame_.data();
}

// Nothing is painted yet: Qt gathers the requests and paints from the event loop, or at once in
// Update(). pendingPaint_ stays set until Paint() runs.
void QtWindowHost::Invalidate() {
    if (!client_)
        return;
    pendingPaint_ = true;
    client_->update();
}

void QtWindowHost::InvalidateRect(const Rect& rect) {
    if (!client_)
        return;
    pendingPaint_ = true;
    client_->update(ToQRect(rect));
}

// Moves the pixels already on the screen and has only the uncovered strip painted: a band 200 high
// with dy -20 moves up, and its lowest 20 rows are painted. While a paint is still due, the pixels
// may be out of date and moving them would carry the old picture along, so the whole band is
// painted instead. A second scroll before a paint therefore takes the slower way.
void QtWindowHost::ScrollRect(const Rect& band, int32_t dy) {
    if (!client_)
        return;
    if (pendingPaint_ || dy == 0) {
        InvalidateRect(band);
        return;
    }
    pendingPaint_ = true;
    client_->scroll(0, dy, ToQRect(band));
}

// repaint() calls Paint() before it returns. With nothing asked for since the last paint the call
// costs nothing.
void QtWindowHost::Update() {
    if (client_ && pendingPaint_)
        client_->repaint();
}

void QtWindowHost::SetCaption(std::string_view text) {
    if (frame_)
        frame_->setWindowTitle(ToQt(text));
    // The widget that takes the window's keys is known by its caption.
    QWidget* keys = kind_ == WindowKind::Main && client_ ? client_->parentWidget() : client_.data();
    if (keys)
        keys->setAccessibleName(AccessibleText(text));
}

// A title that cannot be converted back to the window character set gives an empty string, as does
// a host without a frame.
std::string QtWindowHost::Caption() const {
    return frame_ ? FromQt(frame_->windowTitle()).value_or("") : std::string();
}

// A top-level window is measured with its desktop frame, a child window in the coordinates of the
// widget that holds it. Move() takes the same measure, so a place read here can be given back
// there.
Rect QtWindowHost::Place() const {
    if (!frame_)
        return {};
    return FromQRect(frame_->isWindow() ? frame_->frameGeometry() : frame_->geometry());
}

void QtWindowHost::Move(const Rect& place) {
    if (!frame_)
        return;
    if (!frame_->isWindow()) {
        frame_->setGeometry(ToQRect(place));
        return;
    }
    // A top-level window is placed by its frame; the desktop adds the frame around the size.
    const QRect outer = frame_->frameGeometry();
    // Example: an outer size of 1016 x 638 around an inner one of 1000 x 600 gives dw 16 and dh
    // 38, so a place of 800 x 600 resizes the inside to 784 x 562. Before the desktop has framed
    // the window both differences are 0. The lower limit of 1 covers a place smaller than the
    // frame.
    const QRect inner = frame_->geometry();
    const int dw = outer.width() - inner.width();
    const int dh = outer.height() - inner.height();
    frame_->move(place.left, place.top);
    frame_->resize(std::max(1, place.Width() - dw), std::max(1, place.Height() - dh));
}

Rect QtWindowHost::ClientRect() const {
    if (!client_)
        return {};
    return Rect{0, 0, client_->width(), client_->height()};
}

void QtWindowHost::BringToTop() {
    // Raised only: the keyboard focus stays where it is (SetFocus moves it).
    if (frame_)
        frame_->raise();
    // Raising the list puts it over the side windows too; they are brought back in front here.
    if (kind_ == WindowKind::PriceList)
        system_.RaiseSideWindows();
}

// The flag is set before OnDestroy, so a procedure that calls Destroy() again from there returns
// at once. Timers stop first so that no tick reaches a procedure that has cleaned up. The window
// is only hidden here; Forget() leaves the deletion to the event loop because the caller may be
// one of this host's own event handlers.
void QtWindowHost::Destroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    for (auto& [id, timer] : timers_)
        if (timer)
            timer->stop();
    proc_.OnDestroy(*this);
    if (frame_)
        frame_->hide();
    system_.Forget(this);
}

// Null for an id that was never created and also for one whose widget Qt has deleted in the
// meantime.
QWidget* QtWindowHost::Control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.data();
}

// Knows the window's own two bars as well as those made by CreateScrollBar, since WireBar() enters
// both kinds in bars_.
QScrollBar* QtWindowHost::Bar(int bar) const {
    auto it = bars_.find(bar);
    return it == bars_.end() ? nullptr : it->second.bar.data();
}

// NoFocus leaves the keys with the client area when a bar is clicked. The bar is the context of
// both connections, so they end with it. Installing a filter does not hand it over, hence helpers_
// keeps the watcher.
void QtWindowHost::WireBar(int id, QScrollBar* bar) {
    bar->setFocusPolicy(Qt::NoFocus);
    bars_[id].bar = bar;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                     [this, id](int action) { BarAction(id, action); });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                     [this, id] { SliderReleased(id); });
    auto watcher = std::make_unique<ReleaseWatcher>([this, id] { BarReleased(id); });
    bar->installEventFilter(watcher.get());
    helpers_.push_back(std::move(watcher));
}

// Qt sends actionTriggered after it has moved the slider position but before it takes that over as
// the value. This is the moment at which the step can be replaced by the position the program
// chooses.
void QtWindowHost::BarAction(int id, int action) {
    BarState& s = bars_[id];
    if (!alive() || !s.bar)
        return;
    if (action == QAbstractSlider::SliderNoAction)
        return;
    if (action == QAbstractSlider::SliderMove) {
        // While this is set, SetScrollPos() records positions but leaves the bar alone, so the
        // thumb is not pulled from under the mouse.
        s.dragging = true;
        proc_.OnScroll(*this, id, ScrollAction::ThumbTrack, s.bar->sliderPosition());
        return;
    }
    // Marks a run of steps, which repeats while the button is held; BarReleased() ends it with one
    // EndScroll. The position passed with a step is 0, as the program works out the new one from
    // the action.
    s.endPending = true;
    proc_.OnScroll(*this, id, ScrollActionOf(action).value_or(ScrollAction::ThumbTrack), 0);
    // The program moves the thumb itself (SetScrollPos); the bar does not move on its own.
    if (s.bar)
        s.bar->setSliderPosition(bars_[id].pos);
}

// Called for a release of any mouse button over the bar. The flag lets through only one that ends
// a run of steps, so each run gets a single EndScroll.
void QtWindowHost::BarReleased(int id) {
    BarState& s = bars_[id];
    if (!alive() || !s.endPending)
        return;
    s.endPending = false;
    proc_.OnScroll(*this, id, ScrollAction::EndScroll, 0);
}

// The position is read before the procedure runs, since a handler may change it. dragging is
// cleared first so that SetScrollPos() moves the bar again from within the handler, and endPending
// so that BarReleased() does not send a second EndScroll.
void QtWindowHost::SliderReleased(int id) {
    BarState& s = bars_[id];
    if (!alive() || !s.bar)
        return;
    const int pos = s.bar->sliderPosition();
    s.dragging = false;
    s.endPending = false;
    proc_.OnScroll(*this, id, ScrollAction::ThumbPosition, pos);
    if (alive() && bars_[id].bar) {
        // The recorded position wins over where the thumb was dropped: if the procedure rounds or
        // refuses it, the thumb jumps to what it did set. Signals are blocked so that this
        // correction is not taken for a further scroll.
        QSignalBlocker block(bars_[id].bar);
        bars_[id].bar->setSliderPosition(bars_[id].pos);
        bars_[id].bar->setValue(bars_[id].pos);
    }
    if (alive())
        proc_.OnScroll(*this, id, ScrollAction::EndScroll, 0);
}

// Taken from the current style at each call and not stored, so a change of style is followed at
// the next layout.
int32_t QtWindowSystem::ScrollBarSize() const {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// Each bar stops short of the corner, whether or not the other is shown. In a client area of 400 x
// 300 with bars 16 thick, the vertical one is at 384, 0 with 16 x 284 and the horizontal one at 0,
// 284 with 384 x 16.
void QtWindowHost::LayoutBars() {
    if (!client_)
        return;
    const int size = system_.ScrollBarSize();
    const int w = client_->width();
    const int h = client_->height();
    if (QScrollBar* v = Bar(kWindowVScroll))
        v->setGeometry(w - size, 0, size, h - size);
    if (QScrollBar* hb = Bar(kWindowHScroll))
        hb->setGeometry(0, h - size, w - size, size);
}

void QtWindowHost::SetScrollRange(int bar, int min, int max) {
    QScrollBar* b = Bar(bar);
    if (!b)
        return;
    QSignalBlocker block(b);
    // The window's own bars disappear when there is nothing to scroll; a bar made as a control
    // stays visible. Wheel() turns down events for a hidden bar.
    if (bar == kWindowVScroll || bar == kWindowHScroll)
        b->setVisible(min < max);
    b->setRange(min, std::max(min, max));
    // A page is an eighth of the positions, at least 1: a range of 0 to 99 gives 100 / 8 = 12. A
    // max below min counts as a range holding min alone.
    b->setPageStep(std::max(1, (std::max(min, max) - min + 1) / 8));
    // Changing the range can make Qt limit the value, so the recorded position is set again. Qt
    // keeps the bar within the range; the record itself is not limited.
    b->setValue(bars_[bar].pos);
}

// The record is kept even during a drag or when no bar exists yet; the bar catches up in
// SliderReleased() or SetScrollRange(). Blocked signals keep a position set by the program from
// looking like one set by the user.
void QtWindowHost::SetScrollPos(int bar, int pos) {
    BarState& s = bars_[bar];
    s.pos = pos;
    if (s.bar && !s.dragging) {
        QSignalBlocker block(s.bar);
        s.bar->setValue(pos);
    }
}

// Gives the program's recorded position, not the widget's, which can differ during a drag. An
// unknown bar is at 0.
int QtWindowHost::ScrollPos(int bar) const {
    auto it = bars_.find(bar);
    return it == bars_.end() ? 0 : it->second.pos;
}

// An id in use is taken over: the old button is deleted and its enabled state passed on, so making
// the buttons anew with other texts or places does not enable a command that was switched off.
void QtWindowHost::CreateButton(int id, std::string_view text, const Rect& place) {
    if (!client_)
        return;
    bool enabled = true;
    if (QWidget* old = Control(id)) {
        enabled = old->isEnabled();
        delete old;
    }
    auto* button = new QPushButton(MnemonicText(text), client_);
    button->setAccessibleName(AccessibleText(text));
    // The main window's buttons have accelerators (Ctrl+1 to Ctrl+8): the tooltip says which.
    if (kind_ == WindowKind::Main)
        for (const Accelerator& a : Accelerators())
            if (a.command == id)
                button->setToolTip(QStringLiteral("Ctrl+%1").arg(QLatin1Char(a.key)));
    button->setGeometry(ToQRect(place));
    button->setEnabled(enabled);
    button->setAutoDefault(false);
    // Clicks go through Command(), as menu entries and shortcuts do, so the focus handling after a
    // dialog applies to them too.
    QObject::connect(button, &QPushButton::clicked, button, [this, id] { Command(id); });
    controls_[id] = button;
    button->show();
}

// As with buttons, an existing control of this id is replaced and its enabled state kept. The
// recorded position also survives, but the new bar shows it only after the next SetScrollRange()
// or SetScrollPos().
void QtWindowHost::CreateScrollBar(int id, const Rect& place) {
    if (!client_)
        return;
    bool enabled = true;
    if (QWidget* old = Control(id)) {
        enabled = old->isEnabled();
        delete old;
    }
    auto* bar = new QScrollBar(Qt::Vertical, client_);
    bar->setGeometry(ToQRect(place));
    bar->setEnabled(enabled);
    controls_[id] = bar;
    WireBar(id, bar);
    bar->show();
}

// An unknown id does no harm, as deleting null is allowed. The recorded scroll position goes too,
// so ScrollPos() gives 0 afterwards.
void QtWindowHost::DestroyControl(int id) {
    delete Control(id);
    controls_.erase(id);
    bars_.erase(id);
}

void QtWindowHost::EnableControl(int id, bool enabled) {
    if (QWidget* c = Control(id))
        c->setEnabled(enabled);
}

// False for an unknown id, and also while a widget that holds the control is disabled.
bool QtWindowHost::IsControlEnabled(int id) const {
    const QWidget* c = Control(id);
    return c && c->isEnabled();
}

// Changes push buttons alone; for a scroll bar or an unknown id the cast gives null and nothing
// happens.
void QtWindowHost::SetControlText(int id, std::string_view text) {
    if (auto* button = qobject_cast<QPushButton*>(Control(id))) {
        button->setText(MnemonicText(text));
        button->setAccessibleName(AccessibleText(text));
    }
}

void QtWindowHost::SetFocus() {
    if (client_)
        client_->setFocus(Qt::OtherFocusReason);
}

bool QtWindowHost::HasFocus() const {
    return client_ && client_->hasFocus();
}

// The timer repeats until KillTimer(). Calling this again for the same id restarts the one timer
// with the new interval and adds no second one. A negative interval becomes 0, which fires on each
// pass of the event loop.
void QtWindowHost::SetTimer(int id, int milliseconds) {
    if (!client_)
        return;
    QPointer<QTimer>& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(client_);
        QObject::connect(timer, &QTimer::timeout, client_, [this, id] {
            if (alive())
                proc_.OnTimer(*this, id);
        });
    }
    timer->start(std::max(0, milliseconds));
}

void QtWindowHost::KillTimer(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    delete it->second.data();
    timers_.erase(it);
}

void QtWindowHost::SetCursor(CursorShape shape) {
    if (!client_)
        return;
    switch (shape) {
        case CursorShape::Arrow:
            client_->setCursor(Qt::ArrowCursor);
            break;
        case CursorShape::Wait:
            client_->setCursor(Qt::WaitCursor);
            break;
        case CursorShape::Info:
            client_->setCursor(InfoCursor());
            break;
        case CursorShape::Link:
            client_->setCursor(Qt::PointingHandCursor);
            break;
    }
}

// captured_ makes repeated calls harmless and tells the destructor whether a grab is still held.
void QtWindowHost::CaptureMouse(bool capture) {
    if (!client_ || capture == captured_)
        return;
    captured_ = capture;
    if (capture)
        client_->grabMouse();
    else
        client_->releaseMouse();
}

// The flag is cleared before OnPaint, so an Invalidate() made while painting counts as a new
// request and is not lost. Clipping keeps the procedure from drawing over parts that were not
// asked for.
void QtWindowHost::Paint(QPaintDevice& device, const QRect& dirty) {
    pendingPaint_ = false;
    QPainter painter(&device);
    painter.setClipRect(dirty);
    QtSurface surface(painter, system_.fonts());
    proc_.OnPaint(*this, surface, FromQRect(dirty));
    if (system_.paintObserver_)
        system_.paintObserver_(kind_);
}

// The bars are placed first, so the procedure finds them at their new places when it sets ranges
// for the new size. CreateWindow also calls this once for the first size.
void QtWindowHost::Resized(const QSize& client) {
    LayoutBars();
    proc_.OnSize(*this, client.width(), client.height());
}

// A move has no button of its own; what is down during a drag is in held. Qt counts a button as
// down in its own press event but no longer in its release, and held shows the same.
void QtWindowHost::Mouse(const QMouseEvent& event, MouseAction action) {
    MouseEvent m;
    m.action = action;
    m.button = action == MouseAction::Move ? MouseButton::None : ButtonOf(event.button());
    const QPoint at = event.position().toPoint();
    m.x = at.x();
    m.y = at.y();
    m.held = HeldOf(event.modifiers(), event.buttons());
    proc_.OnMouse(*this, m);
}

bool QtWindowHost::Wheel(const QWheelEvent& event) {
    // The wheel scrolls as the window's own bars do: rows up and down, sideways with Shift
    // or a sideways wheel.
    QPoint delta = event.angleDelta();
    if (event.modifiers() & Qt::ShiftModifier)
        delta = QPoint(delta.y(), delta.x());
    // A slanted turn follows the larger part, and equal parts scroll the rows.
    const bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
    const int bar = vertical ? kWindowVScroll : kWindowHScroll;
    QScrollBar* b = Bar(bar);
    // False sends the event on to the base class and so to the parent.
    if (!b || !b->isVisible())
        return false;
    // Fine wheels send parts of a notch, which are collected until a whole one (120) is reached:
    // turns of 50, 50 and 50 make 150, so one notch is used and 30 is kept. Division cuts toward
    // zero, so -150 likewise gives -1 and keeps -30.
    wheelRest_ += vertical ? delta.y() : delta.x();
    const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    const int lines = notches * QApplication::wheelScrollLines();
    // At 3 lines a notch, one notch away from the user sends three LineUp steps. The procedure may
    // destroy the window at any step, so each turn of the loop asks alive() again.
    for (int i = 0; i < std::abs(lines) && alive(); ++i)
        proc_.OnScroll(*this, bar, lines > 0 ? ScrollAction::LineUp : ScrollAction::LineDown, 0);
    if (lines != 0 && alive())
        proc_.OnScroll(*this, bar, ScrollAction::EndScroll, 0);
    // Taken even when no whole notch came together, or the parent would scroll on the same turn.
    return true;
}

// True means the key is used up; false gives it to the base class. Clearing the flag on each key
// press keeps an old Menu key from swallowing a later context menu event.
bool QtWindowHost::KeyDown(const QKeyEvent& event) {
    menuKeyHandled_ = false;
    // The Menu key and Shift+F10 ask for the context menu, as a right click does.
    const bool shiftF10 = event.key() == Qt::Key_F10 &&
                          (event.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    if (event.key() == Qt::Key_Menu || shiftF10) {
        // The desktop can send a context menu event of its own for the Menu key, which would open
        // the menu twice; ClientEvent() drops one such event when this is set.
        menuKeyHandled_ = event.key() == Qt::Key_Menu;
        ContextMenuRequest request{-1, -1, true};
        if (client_) {
            // The menu is asked for at the mouse pointer, in client coordinates; these can be
            // negative or beyond the client area when the pointer is elsewhere. The third value
            // marks the keyboard as the source.
            const QPoint at = client_->mapFromGlobal(QCursor::pos());
            request.x = at.x();
            request.y = at.y();
        }
        proc_.OnContextMenu(*this, request);
        return true;
    }
    const unsigned held = HeldOf(event.modifiers(), Qt::NoButton);
    if (proc_.OnKey(*this, KeyOf(event.key()), held))
        return true;
    // Tab and Shift+Tab that the procedure leaves alone take the focus out of a child window
    // to the next control of the main window, as in a dialog: a child window is a focus chain
    // of its own for Qt, which would keep it.
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    // After OnKey the window may be gone, so alive() is asked before the widgets are used.
    if (!tab || !alive() || !frame_ || frame_->isWindow() || (held & (kHeldControl | kHeldAlt)))
        return false;
    const bool forward = event.key() == Qt::Key_Tab && !(held & kHeldShift);
    // Qt's focus chain is a ring, so coming back to client_ means that no widget fits, and the key
    // is left unused. Hidden and disabled widgets, those not reached by Tab and those of other
    // top-level windows are passed over.
    for (QWidget* w = forward ? client_->nextInFocusChain() : client_->previousInFocusChain();
         w && w != client_; w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // The main window's background takes keys but shows no focus: its buttons come next.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            w->window() == frame_->window() && w != system_.MdiArea()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool QtWindowHost::ClientEvent(QEvent& event) {
    if (!alive() || !client_)
        return false;
    // An empty tip takes down one still shown for another spot; ignoring the event tells Qt that
    // there is nothing to show here.
    if (event.type() == QEvent::ToolTip) {
        const auto& help = static_cast<QHelpEvent&>(event);
        const std::string tip = proc_.ToolTip(*this, help.pos().x(), help.pos().y());
        if (tip.empty()) {
            QToolTip::hideText();
            event.ignore();
        } else {
            QToolTip::showText(help.globalPos(), ToolTipHtml(tip), client_);
        }
        return true;
    }
    const auto& menu = static_cast<QContextMenuEvent&>(event);
    const bool keyboard = menu.reason() == QContextMenuEvent::Keyboard;
    // The flag is good for one event, so the next keyboard request is served again.
    if (keyboard && menuKeyHandled_) {
        menuKeyHandled_ = false;
        return true;
    }
    proc_.OnContextMenu(*this, {menu.pos().x(), menu.pos().y(), keyboard});
    return true;
}

// Returns the command of the chosen entry, or 0 when the menu is closed without a choice; an entry
// with command 0 could not be told from that. The place is in client coordinates.
int QtWindowHost::PopupMenu(const std::vector<PopupItem>& items, int32_t x, int32_t y) {
    if (!client_ || items.empty())
        return 0;
    QMenu menu(client_);
    menu.setAccessibleName(QStringLiteral("Context menu"));
    for (const PopupItem& item : items) {
        QAction* action = menu.addAction(ToQt(item.text));
        action->setData(item.command);
        action->setEnabled(item.enabled);
    }
    // Opens with the first entry that can be chosen marked, so Enter works at once for a menu
    // asked for by key.
    for (QAction* action : menu.actions())
        if (action->isEnabled()) {
            menu.setActiveAction(action);
            break;
        }
    // exec() runs an event loop of its own, in which a timer, say, can destroy the window; a
    // choice made after that is dropped.
    const QPointer<QWidget> client = client_;
    QAction* chosen = menu.exec(client_->mapToGlobal(QPoint(x, y)));
    if (!chosen || !client || !alive())
        return 0;
    return chosen->data().toInt();
}

void QtWindowHost::CloseRequested() {
    if (alive())
        proc_.OnClose(*this);
}

// Buttons, the menu bar, shortcuts and the command keys all end here, so the alive() test covers
// them together.
void QtWindowHost::Command(int id) {
    if (!alive())
        return;
    // Commands of other windows, and those sent while a dialog is still open, leave the focus
    // alone.
    if (kind_ != WindowKind::Main || QApplication::activeModalWidget()) {
        proc_.OnCommand(*this, id);
        return;
    }
    // A side window takes the keys as it opens, and a dialog gives them back where they were
    // when it closes. After a dialog of a main window command (a parts list, say) the user goes
    // on in the main window, though: the list takes the keys from the side window then.
    const std::optional<WindowKind> side = system_.SideWithKeys();
    const int modals = system_.ui().ModalsRun();
    proc_.OnCommand(*this, id);
    // The list gets the keys only if a side window had them before, the counter shows that a
    // dialog or box ran during the command, and the same side window has them still. A command
    // that opened no dialog, or moved the focus itself, changes nothing here.
    if (side && alive() && system_.ui().ModalsRun() != modals && system_.SideWithKeys() == side)
        if (QtWindowHost* list = system_.Host(WindowKind::PriceList))
            list->SetFocus();
}

// ---- QtWindowSystem

QtWindowSystem::QtWindowSystem(QtUi& ui, QtFonts& fonts)
    : ui_(ui), fonts_(fonts), measure_(fonts), context_(std::make_unique<QObject>()) {
    // The parent is looked up at each use, so boxes shown before the main window exists, or after
    // it has gone, get none.
    ui_.SetParent([this] { return MainWidget(); });
}

QtWindowSystem::~QtWindowSystem() {
    // The function given in the constructor holds this object, so it is taken back before anything
    // is torn down.
    ui_.SetParent({});
    // Children before the main window that holds them.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) it->reset();
}

// Null once Destroy() has run, even though the host object itself lives on until the event loop
// deletes it.
QtWindowHost* QtWindowSystem::Host(WindowKind kind) const {
    auto it = windows_.find(kind);
    return it == windows_.end() ? nullptr : it->second;
}

WindowHost* QtWindowSystem::Find(WindowKind kind) {
    return Host(kind);
}

QWidget* QtWindowSystem::MainWidget() const {
    QtWindowHost* main = Host(WindowKind::Main);
    return main ? main->frame() : nullptr;
}

// quitPosted_ is set at once, while the exit waits for the next pass of the event loop so that the
// handler now running can finish. exit() does nothing when no loop runs, so a quit posted before
// the loop starts also works this way.
void QtWindowSystem::PostQuit(int code) {
    quitPosted_ = true;
    QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
}

TextWindow* QtWindowSystem::TextWindowOf(TextWindowKind kind) const {
    auto it = textWindows_.find(kind);
    return it == textWindows_.end() ? nullptr : it->second.data();
}

void QtWindowSystem::ShowText(const TextWindowParams& params) {
    // Over a dialog that is open (the main window does not take input then), else beside the
    // main window; a window left over a dialog that has closed is gone with it.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = MainWidget();
    QPointer<TextWindow>& window = textWindows_[params.kind];
    // Closed and made anew instead of moved, since a window beside the main window would be
    // blocked by a dialog that has opened since.
    if (window && window->parentWidget() != parent) {
        window->close();
        window = nullptr;
    }
    if (!window)
        window = new TextWindow(parent, params.kind == TextWindowKind::Explanation
                                            ? QStringLiteral("explanationWindow")
                                            : QStringLiteral("priceTraceWindow"));
    window->SetButtons(ui_.words().copy, ui_.words().close);
    window->SetText(params);
    window->show();
    window->raise();
    window->activateWindow();
    // The keys go to the text rather than to a button.
    window->text()->setFocus(Qt::OtherFocusReason);
}

// Refreshes a window that is open; unlike ShowText() it opens none and takes no focus.
void QtWindowSystem::UpdateText(const TextWindowParams& params) {
    if (TextWindow* window = TextWindowOf(params.kind); window && window->isVisible())
        window->SetText(params);
}

// Stacking order runs from back to front, so the higher index is in front. A frame that is not a
// child window, such as the main one, casts to null, is not found (-1) and gives false.
bool QtWindowSystem::Above(WindowKind upper, WindowKind lower) const {
    const QtWindowHost* u = Host(upper);
    const QtWindowHost* l = Host(lower);
    if (!area_ || !u || !l)
        return false;
    const QList<QMdiSubWindow*> order = area_->subWindowList(QMdiArea::StackingOrder);
    const qsizetype up = order.indexOf(qobject_cast<QMdiSubWindow*>(u->frame()));
    const qsizetype low = order.indexOf(qobject_cast<QMdiSubWindow*>(l->frame()));
    return up >= 0 && low >= 0 && up > low;
}

// Asks the main window, not the application: Qt remembers a window's focus widget while another
// window is active, so the answer also holds with a dialog in front. Focus on a control inside a
// side window counts as that window's.
std::optional<WindowKind> QtWindowSystem::SideWithKeys() const {
    const QWidget* main = MainWidget();
    const QWidget* keys = main ? main->focusWidget() : nullptr;
    if (!keys)
        return std::nullopt;
    for (WindowKind kind : {WindowKind::Slots, WindowKind::Bays}) {
        const QtWindowHost* side = Host(kind);
        const QWidget* client = side ? side->client() : nullptr;
        if (client && (keys == client || client->isAncestorOf(keys)))
            return kind;
    }
    return std::nullopt;
}

// With Bays, Slots, PriceList from back to front, Bays is raised and then Slots, giving PriceList,
// Bays, Slots: both are in front and keep their order. The list is a copy taken beforehand, so
// raising does not disturb the loop. The flag stops the order changes made here from starting it
// again.
void QtWindowSystem::RaiseSideWindows() {
    if (!area_ || raisingSides_)
        return;
    raisingSides_ = true;
    // In the order they have among themselves, back to front.
    const QList<QMdiSubWindow*> order = area_->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* sub : order)
        for (WindowKind kind : {WindowKind::Slots, WindowKind::Bays})
            if (const QtWindowHost* side = Host(kind); side && side->frame() == sub)
                sub->raise();
    raisingSides_ = false;
}

// The kind is free at once, so a new window of it can be created before the old host is deleted.
void QtWindowSystem::Forget(QtWindowHost* host) {
    for (auto it = windows_.begin(); it != windows_.end(); ++it)
        if (it->second == host) {
            windows_.erase(it);
            break;
        }
    // The host goes once the handler that destroyed it has returned.
    QTimer::singleShot(0, context_.get(), [this, host] {
        // The pointer is only compared, not followed. The timer hangs on context_, so a deletion
        // still waiting when the system is destroyed is cancelled, and owned_ frees the host
        // itself.
        for (auto it = owned_.begin(); it != owned_.end(); ++it)
            if (it->get() == host) {
                owned_.erase(it);
                return;
            }
    });
}

// One widget is both frame and client area here, so deleting the frame covers both.
void QtWindowSystem::MakeStartup(QtWindowHost& host, const WindowParams& params) {
    auto* w = new ClientWidget(&host);
    w->setWindowFlags(Qt::Window);
    w->setWindowTitle(ToQt(params.caption));
    w->setGeometry(ToQRect(params.place));
    host.frame_ = w;
    host.client_ = w;
}

// Apart from building the widgets, this ties the menu, the command keys and the accelerators to
// host.Command(). The client area is the viewport of the MDI area; the child windows are added to
// the same area later, so the main window has to be created before them.
void QtWindowSystem::MakeMain(QtWindowHost& host, const WindowParams& params) {
    auto* frame = new MainFrame(&host);
    frame->setWindowTitle(ToQt(params.caption));
    auto* area = new MainArea(&host);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::StrongFocus);
    area->setAccessibleName(AccessibleText(params.caption));
    frame->setCentralWidget(area);
    area_ = area;

    ui_.menu().Attach(frame->menuBar());
    // The frame owns both filters, so they are active exactly as long as the main window's widgets
    // exist.
    qApp->installEventFilter(new CommandKeyFilter(frame, host));
    qApp->installEventFilter(new KeysBack(frame));
    ui_.menu().SetSink([&host](int command) { host.Command(command); });
    for (const Accelerator& a : Accelerators()) {
        auto* action = new QAction(frame);
        // Turns a digit character into its Qt key: '3' - '0' is 3, which gives Key_3.
        const int key = Qt::Key_0 + (a.key - '0');
        action->setShortcut(QKeySequence(a.control ? (Qt::CTRL | Qt::Key(key)) : Qt::Key(key)));
        // The shortcut works while the main window is active, whichever child in it has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        const int command = a.command;
        QObject::connect(action, &QAction::triggered, frame,
                         [&host, command] { host.Command(command); });
        frame->addAction(action);
    }
    host.frame_ = frame;
    host.client_ = area->viewport();
    // The place is the whole window's; the desktop adds its frame where it has one.
    // A place off the screen (settings from a larger screen) is brought onto it.
    QRect place = ToQRect(params.place);
    // The smallest size is applied before the screen's limit, so on a very small screen the limit
    // wins.
    place.setWidth(std::max(200, place.width()));
    place.setHeight(std::max(150, place.height()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        place.setWidth(std::min(place.width(), avail.width()));
        place.setHeight(std::min(place.height(), avail.height()));
        // right() is the last pixel inside, hence the + 1. On a screen 1280 wide, a window 800
        // wide saved at 1800 goes to 1279 - 800 + 1 = 480. Width and height were limited first, so
        // the clamp bounds are in order.
        place.moveLeft(std::clamp(place.left(), avail.left(), avail.right() - place.width() + 1));
        place.moveTop(std::clamp(place.top(), avail.top(), avail.bottom() - place.height() + 1));
    }
    frame->move(place.topLeft());
    frame->resize(place.size());
}

// Fails without the main window's area, in which child windows live; CreateWindow then returns
// null and drops the host.
bool QtWindowSystem::MakeChild(QtWindowHost& host, const WindowParams& params) {
    if (!area_)
        return false;
    auto* frame = new ChildFrame(&host);
    // CustomizeWindowHint leaves just the title bar parts that are named. The price list gets a
    // title but neither system menu nor close button; the side windows get both.
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (params.kind != WindowKind::PriceList)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    auto* client = new ClientWidget(&host);
    client->setFocusPolicy(Qt::StrongFocus);
    // The list paints every pixel of what it is asked to (white first): Qt need not erase it,
    // and may move its pixels when it scrolls (ScrollRect).
    if (params.kind == WindowKind::PriceList)
        client->setAttribute(Qt::WA_OpaquePaintEvent);
    client->setAccessibleName(AccessibleText(params.caption));
    if (params.kind == WindowKind::PriceList) {
        // The window's own bars lie inside its client area, along its right and bottom edges
        // (the list keeps room for them).
        auto* v = new QScrollBar(Qt::Vertical, client);
        auto* h = new QScrollBar(Qt::Horizontal, client);
        // Hidden until SetScrollRange() finds something to scroll.
        v->hide();
        h->hide();
        host.WireBar(kWindowVScroll, v);
        host.WireBar(kWindowHScroll, h);
    }
    if (params.kind == WindowKind::PriceList) {
        auto keep = std::make_unique<SidesInFront>(*this);
        frame->installEventFilter(keep.get());
        host.helpers_.push_back(std::move(keep));
    }
    frame->setWidget(client);
    // The host deletes its frame; a frame that deleted itself on closing would go before OnDestroy
    // and Forget() have run.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    area_->addSubWindow(frame, flags);
    frame->setWindowTitle(ToQt(params.caption));
    // Placed after it has joined the area, as the coordinates are the area's.
    frame->setGeometry(ToQRect(params.place));
    host.frame_ = frame;
    host.client_ = client;
    return true;
}

// Returns null if the kind is already open, if a child has no area to go into, or if the window
// was destroyed again while being created.
WindowHost* QtWindowSystem::CreateWindow(const WindowParams& params, WindowProc& proc) {
    if (Host(params.kind))
        return nullptr;
    auto owned = std::make_unique<QtWindowHost>(*this, params.kind, proc);
    QtWindowHost& host = *owned;
    switch (params.kind) {
        case WindowKind::Startup:
            MakeStartup(host, params);
            break;
        case WindowKind::Main:
            MakeMain(host, params);
            break;
        case WindowKind::PriceList:
        case WindowKind::Slots:
        case WindowKind::Bays:
            if (!MakeChild(host, params))
                return nullptr;
            break;
    }
    auto events = std::make_unique<ClientEvents>(host);
    host.client_->installEventFilter(events.get());
    host.helpers_.push_back(std::move(events));
    // The host is owned and entered under its kind before OnCreate, so the procedure can already
    // find its window, or destroy it through Forget(). OnCreate comes before show() so that
    // controls and contents exist when the window first appears.
    owned_.push_back(std::move(owned));
    windows_[params.kind] = &host;
    proc.OnCreate(host);
    host.frame_->show();
    // Made after show(), when the native window exists whose change of screen is to be followed.
    if (params.kind == WindowKind::Main && host.alive()) {
        auto onScreen = std::make_unique<FrameOnScreen>(*host.frame_);
        host.frame_->installEventFilter(onScreen.get());
        host.helpers_.push_back(std::move(onScreen));
    }
    // Gives the procedure the first size and places the bars, whether or not Qt has sent a resize
    // event by now; the procedure can therefore get the same size twice.
    if (host.alive())
        host.Resized(host.client_->size());
    return host.alive() ? &host : nullptr;
}

}  // namespace zemo
