/*
 * Starts the program against a named data directory and works its modal dialogs with synthetic key
 * presses. The constructor starts the program and activates its main window, and a test then
 * passes an action and a list of steps to WithModals. While the action blocks in a dialog's own
 * event loop, a polling timer there hands each new dialog to the next step. The steps find an
 * entry by its text with KeyToEntry and confirm or dismiss through whichever widget Focused
 * returns.
 */
#include "zemow_driver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "help/contexthelp.h"

namespace zemo {

Zemow::Zemow(const QString& settings, ScreenSize screen, const std::string& data)
    : windows(ui, fonts),
      env(screen),
      help(nullptr, QString::fromUtf8(kHelpWindowTitle)),
      helpLibrary(std::string(ZEMO_BINARY_DIR) + "/data/" + data + "/", help),
      program(ui, env, windows, &fonts) {
    program.session().SetHelpLibrary(&helpLibrary);
    SessionOptions options;
    options.dataDirectory = std::string(ZEMO_BINARY_DIR) + "/data/" + data;
    options.settingsDirectory = (settings.isEmpty() ? settingsDir.path() : settings).toStdString();
    started = program.Start(options);
    // A start that leaves no main widget is not reported here; the result stays in `started`,
    // which a test has to check before using the windows.
    if (QWidget* main = windows.MainWidget()) {
        main->show();
        QApplication::setActiveWindow(main);
        (void)QTest::qWaitForWindowActive(main);
    }
}

// Null when there is no main window, or when the control with this number is not a push button.
QPushButton* Zemow::Button(int command) const {
    QtWindowHost* main = Window(WindowKind::Main);
    return main ? qobject_cast<QPushButton*>(main->Control(command)) : nullptr;
}

void WithModals(std::vector<ModalStep> steps, const std::function<void()>& action) {
    // The lambdas below hold references to these locals and to `steps`, so `action` must not
    // return before its dialogs are done.
    size_t next = 0;
    // Every dialog answered so far: one that is active again after a dialog it opened has
    // closed is still waiting for its own step to finish, not a new dialog.
    std::vector<QPointer<QWidget>> answered;
    int ticksOnAnswered = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A destroyed dialog's QPointer turns null, so a new dialog that reuses its address still
        // counts as new.
        const bool seen = std::any_of(answered.begin(), answered.end(),
                                      [modal](const QPointer<QWidget>& w) { return w == modal; });
        if (seen) {
            // At 10 ms a tick this allows about ten seconds. The count restarts only when a new
            // dialog is answered, so an outer dialog carries on from the count its inner one
            // reached.
            if (++ticksOnAnswered < 1000)
                return;
            ADD_FAILURE() << "a dialog stayed open: " << modal->windowTitle().toStdString();
        } else if (next < steps.size()) {
            answered.emplace_back(modal);
            ticksOnAnswered = 0;
            // Answered from a call of its own: a step that opens the next dialog runs that
            // dialog's loop, in which this timer must fire again.
            QPointer<QWidget> target = modal;
            ModalStep& step = steps[next++];
            // `step` may be held by reference because `steps` is never resized. With `modal` as
            // context, the call is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, modal, [target, &step] {
                if (target)
                    step(*target);
            });
            return;
        } else {
            ADD_FAILURE() << "no step for the dialog " << modal->windowTitle().toStdString();
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer.start();
    action();
    timer.stop();
    // Catches the opposite case too: fewer dialogs opened than there are steps.
    EXPECT_EQ(next, steps.size()) << "dialogs answered";
}

QWidget* Focused(QWidget& modal) {
    QWidget* f = QApplication::focusWidget();
    return f ? f : &modal;
}

void KeyToEntry(QWidget& modal, int listId, const QString& text) {
    auto* list = modal.findChild<QAbstractItemView*>(QStringLiteral("control%1").arg(listId));
    ASSERT_NE(list, nullptr) << "list " << listId;
    int row = -1;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        if (list->model()->index(r, 0).data().toString().contains(text)) {
            row = r;
            break;
        }
    // Listing the entries shows whether the text or the data differs from what the test expects.
    if (row < 0) {
        QStringList entries;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            entries << list->model()->index(r, 0).data().toString();
        FAIL() << text.toStdString()
               << " is not among: " << entries.join(QStringLiteral(" | ")).toStdString();
    }
    list->setFocus();
    // Home makes the starting row known, so an entry at row 3 takes exactly three Downs.
    QTest::keyClick(list, Qt::Key_Home);
    for (int r = 0; r < row; ++r) QTest::keyClick(list, Qt::Key_Down);
}

void ChooseDesktopByKeys(Zemow& z) {
    WithModals({[](QWidget& m) {
                    KeyToEntry(m, partsdlg::List, QStringLiteral("D325SX"));
                    QTest::keyClick(Focused(m), Qt::Key_Return);
                },
                [](QWidget& m) {
                    KeyToEntry(m, optiondlg::List, QStringLiteral("210MB IDE hard disk"));
                    QTest::keyClick(Focused(m), Qt::Key_Return);
                },
                [](QWidget& m) { QTest::keyClick(Focused(m), Qt::Key_Escape); }},
               [&] { QTest::keyClick(z.Main(), Qt::Key_1, Qt::ControlModifier); });
}

void ChooseThreeNetworkAdapters(Zemow& z) {
    WithModals({[](QWidget& m) {
                   KeyToEntry(m, partsdlg::List, QStringLiteral("Network adapter, 16-bit ISA"));
                   // Focus is looked up anew for each Enter, since handling the previous one may
                   // have moved it.
                   for (int i = 0; i < 3; ++i) QTest::keyClick(Focused(m), Qt::Key_Return);
               }},
               [&] {
                   QApplication::setActiveWindow(z.Main());
                   QTest::keyClick(z.Main(), Qt::Key_4, Qt::ControlModifier);
               });
}

}  // namespace zemo
