/*
 * Follows the show and hide events of modal dialogs through an application-wide filter and hangs
 * one window on the dialog opened last. The filter keeps the visible dialogs in open_, takes the
 * last one or else the window of the parent, and leaves the change to StandOver. It consumes no
 * event.
 */
#include "platform/qt/help/overmodaldialogs.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>
#include <algorithm>

namespace zemo {

OverModalDialogs::OverModalDialogs(QWidget& window) : QObject(&window), window_(window) {
    qApp->installEventFilter(this);
}

OverModalDialogs::~OverModalDialogs() {
    qApp->removeEventFilter(this);
}

void OverModalDialogs::StandOver(QWidget& window, QWidget* owner) {
    QWindow* over = owner && owner != &window ? owner->windowHandle() : nullptr;
    window.winId();  // the window exists from here on
    QWindow* own = window.windowHandle();
    // Without this return a visible window would be hidden and shown again for nothing.
    if (!own || own->transientParent() == over)
        return;
    const bool shown = window.isVisible();
    if (shown)
        window.hide();
    own->setTransientParent(over);
    if (shown) {
        // Shown again where it was, the keys left with the window that has them.
        const bool quiet = window.testAttribute(Qt::WA_ShowWithoutActivating);
        window.setAttribute(Qt::WA_ShowWithoutActivating, true);
        window.show();
        window.setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
}

bool OverModalDialogs::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto* dialog = static_cast<QWidget*>(watched);
    // The window's own hide and show, which StandOver causes, must not be handled as a dialog's.
    if (dialog == &window_ || !dialog->isWindow() || !dialog->isModal())
        return false;
    // Removing first keeps a dialog from being listed twice; null entries are dialogs deleted
    // meanwhile.
    std::erase_if(open_, [dialog](const QPointer<QWidget>& d) { return !d || d == dialog; });
    if (type == QEvent::Show)
        open_.emplace_back(dialog);
    // A window that belongs to the closing dialog goes with it.
    const QWidget* parent = window_.parentWidget();
    // Tested after open_ is updated, so dialogs that open while the window is hidden still count
    // later.
    if (!window_.isVisible() || (parent && parent->window() == dialog))
        return false;
    QWidget* owner = open_.empty() ? nullptr : open_.back().data();
    if (!owner && parent)
        owner = parent->window();
    StandOver(window_, owner);
    return false;
}

}  // namespace zemo
