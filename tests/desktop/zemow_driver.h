#pragma once
// zemow on the demo data for the desktop tests: one run of the program with its Qt host on the
// offscreen platform, and what a user does to get through its modal dialogs by keys.

#include <QMainWindow>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "help/helplibrary.h"
#include "platform/qt/help/helpwindow.h"
#include "platform/qt/qtenvironment.h"
#include "platform/qt/qtfonts.h"
#include "platform/qt/qtui.h"
#include "platform/qt/qtwindows.h"
#include "windows/program.h"

namespace zemo {

// One zemow run on the demo data, its settings in a directory of its own, with the demo's help
// file in a help window as zemow has it.
class Zemow {
  public:
    // `settings`: where ZEMOW.PRM is kept (empty: a directory of this run's own); `screen`:
    // the screen size the program's scale factors follow; `data`: the data directory's name
    // in the build's data folder.
    explicit Zemow(const QString& settings = {}, ScreenSize screen = ScreenSize{1024, 768},
                   const std::string& data = "demo");

    QMainWindow* Main() const { return qobject_cast<QMainWindow*>(windows.MainWidget()); }
    QtWindowHost* Window(WindowKind kind) const { return windows.Host(kind); }
    QPushButton* Button(int command) const;
    Session& session() { return program.session(); }

    QTemporaryDir settingsDir;
    QtFonts fonts;
    QtUi ui;
    QtWindowSystem windows;
    QtEnvironment env;
    HelpWindow help;
    HelpFileLibrary helpLibrary;
    Program program;
    int started = -1;
};

// What to do in a modal dialog or box: called once for each new one that opens, in order.
using ModalStep = std::function<void(QWidget& modal)>;

// Runs `action` (which opens modal dialogs) while `steps` answer them; every step must run. A
// dialog that no step answers, or that stays open long after its step, fails the test and is
// rejected, so that a broken step never hangs the run.
void WithModals(std::vector<ModalStep> steps, const std::function<void()>& action);

// The focused widget, else `modal`.
QWidget* Focused(QWidget& modal);

// Moves the focused list of `modal` to the entry whose text holds `text`, by Home and Down.
void KeyToEntry(QWidget& modal, int listId, const QString& text);

// The demo's desktop with its hard disk chosen from the keyboard: Ctrl+1, the system, Enter;
// the hard disk among the exclusive options, Enter; no to the optional component (Escape).
void ChooseDesktopByKeys(Zemow& z);

// A third network adapter, where the demo's catalogue allows two (the parts list closes
// with the refusal).
void ChooseThreeNetworkAdapters(Zemow& z);

}  // namespace zemo
