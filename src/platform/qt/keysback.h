#pragma once
// The keys come back to the program when one of its windows closes. Window managers differ in
// where they put the keyboard focus when a dialog over another dialog closes: some leave it on
// the window that is gone, and then no window takes keys until the user clicks one. Once a
// dialog or window of the program that had the keys hides, and neither has a window opened
// since nor has any window the keys a moment later, the open modal dialog is given them, else the
// main window: where the keys were before that window opened.
//
//     qApp->installEventFilter(new KeysBack(mainWindow));

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zemo {

class KeysBack : public QObject {
  public:
    // `main` is the main window, which also owns the filter.
    explicit KeysBack(QWidget* main);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void GiveKeys();

    QPointer<QWidget> main_;
    unsigned opened_ = 0;  // dialogs and windows shown so far
};

}  // namespace zemo
