#include "platform/qt/keysback.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace zemo {

namespace {
constexpr int kSettleMs = 150;

// Dialogs and windows; menus, tooltips and the like never had the keys in the same way.
bool IsDialogOrWindow(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && (type == Qt::Dialog || type == Qt::Window);
}
}  // namespace

KeysBack::KeysBack(QWidget* main) : QObject(main), main_(main) {}

bool KeysBack::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Hide || type == QEvent::Show) && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget == main_ || !IsDialogOrWindow(*widget))
            return QObject::eventFilter(watched, event);
        if (type == QEvent::Show) {
            // A window opened since takes the keys itself; one shown again without taking them
            // (a help window that moves over a dialog, OverModalDialogs) does not.
            if (!widget->testAttribute(Qt::WA_ShowWithoutActivating))
                ++opened_;
        } else if (widget->windowHandle() &&
                   widget->windowHandle() == QGuiApplication::focusWindow()) {
            // Qt has already named another window active by the time the hide arrives; the
            // window system's focus still tells which window had the keys. Whether the window
            // manager gave them to another window is known a moment later.
            const unsigned opened = opened_;
            QTimer::singleShot(kSettleMs, this, [this, opened] {
                if (opened == opened_)
                    GiveKeys();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeysBack::GiveKeys() {
    // An open menu has the keys, and activating a window would close it.
    if (!main_ || !main_->isVisible() || QApplication::activePopupWidget())
        return;
    // A window that has the keys by now (the window manager's choice) keeps them.
    if (const QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
        return;
    QWidget* next = QApplication::activeModalWidget();
    if (!next || !next->isVisible())
        next = main_;
    next->raise();
    next->activateWindow();
}

}  // namespace zemo
