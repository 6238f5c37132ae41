#pragma once
// A window of the program that stays usable while modal dialogs open and close: a window stands
// over a dialog (is its transient child) to be exempt from its modality, so each dialog that
// opens while the window shows takes it over, and when the dialog closes the window goes back to
// the dialog below it, else to its own owner. The help window and the text windows (the
// explanation of a refusal, a price line's trace) keep one each.
//
//     auto* keep = new OverModalDialogs(*this);   // a child of the window, gone with it

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace zemo {

class OverModalDialogs : public QObject {
  public:
    explicit OverModalDialogs(QWidget& window);
    ~OverModalDialogs() override;

    // Makes `window` the transient child of `owner`'s window (none: of no window); a window on
    // view is hidden for the change and shown again, so that the window system takes the new
    // owner and the program the new modal state.
    static void StandOver(QWidget& window, QWidget* owner);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    std::vector<QPointer<QWidget>> open_;  // the modal dialogs on view, the latest last
};

}  // namespace zemo
