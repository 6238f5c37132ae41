// The windows that open over a modal dialog (the help window from a dialog's Help button or F1,
// the explanation of a refusal from Shift+F1): each belongs to the dialog while it shows, so it
// stands in front of it, takes the keys while the dialog waits, and closes with Escape. Keys
// reach them as the window system delivers them, where a window that the dialog blocks gets
// none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "commands/dispatcher.h"
#include "platform/qt/textwindow.h"
#include "resources/dialogids.h"
#include "zemow_driver.h"

namespace zemo {
namespace {

// Whether `window` comes to have the window system's keyboard focus, which it takes once the
// window system has shown it.
bool TakesTheKeys(QWidget& window) {
    return QTest::qWaitFor(
        [&window] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

// `window` is shown in front of `dialog` (its transient child, which a window manager keeps
// above it) and has the keyboard.
void ExpectInFrontOf(QWidget& window, QWidget& dialog) {
    ASSERT_TRUE(window.isVisible());
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->transientParent(), dialog.windowHandle());
    EXPECT_TRUE(TakesTheKeys(window));
}

// Escape as the window system delivers it to `window`; it must close (a text window is gone
// then), the dialog staying open.
void EscapeOver(QWidget& window, QWidget& dialog) {
    const QPointer<QWidget> closing = &window;
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(!closing || !closing->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    // Back to the dialog, as a window manager hands the keyboard back (the offscreen platform
    // has none).
    dialog.activateWindow();
    EXPECT_TRUE(TakesTheKeys(dialog));
}

TEST(ZemowOverDialog, HelpFromAPartsListStandsInFrontOfItAndClosesWithEscape) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    WithModals({[&z](QWidget& m) {
                   auto* help =
                       m.findChild<QPushButton*>(QStringLiteral("control%1").arg(partsdlg::Help));
                   ASSERT_NE(help, nullptr);
                   ASSERT_TRUE(help->isEnabled());  // the first system has a help panel
                   QWidget* list = Focused(m);
                   // The Help button by Tab and Space.
                   for (int i = 0; i < 3 && Focused(m) != help; ++i)
                       QTest::keyClick(Focused(m), Qt::Key_Tab);
                   ASSERT_EQ(Focused(m), help);
                   QTest::keyClick(help, Qt::Key_Space);
                   ExpectInFrontOf(z.help, m);
                   const std::string panel = z.help.shownKey();
                   EXPECT_FALSE(panel.empty());
                   EscapeOver(z.help, m);

                   // F1 from the list: the same panel.
                   list->setFocus();
                   QTest::keyClick(list, Qt::Key_F1);
                   ExpectInFrontOf(z.help, m);
                   EXPECT_EQ(z.help.shownKey(), panel);
                   // Its Index button (Alt+I) while the dialog waits.
                   QTest::keyClick(z.help.windowHandle(), Qt::Key_I, Qt::AltModifier);
                   EXPECT_TRUE(QTest::qWaitFor([&z] { return z.help.shownKey() == "index"; }));
                   EscapeOver(z.help, m);
                   QTest::keyClick(Focused(m), Qt::Key_Escape);
               }},
               [&] { QTest::keyClick(z.Main(), Qt::Key_1, Qt::ControlModifier); });
    // Help asked for from the main window stands on its own again.
    z.session().Command(cmd::KeysHelp);
    ASSERT_TRUE(z.help.isVisible());
    EXPECT_EQ(z.help.windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(TakesTheKeys(z.help));
    QTest::keyClick(z.help.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(z.help.isVisible());
}

// Help and a price line's trace that were open before a dialog opened stay usable while it
// waits: they stand over it as the windows opened from it do, the dialog keeping the keys, and
// stand on their own again once it has closed.
TEST(ZemowOverDialog, WindowsOpenBeforeADialogStayUsableWhileItWaits) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    QApplication::setActiveWindow(z.Main());
    // The system's trace (Enter on its marked group), then the help on the keys.
    z.session().ClickLine(0);
    QtWindowHost* list = z.Window(WindowKind::PriceList);
    list->client()->setFocus();
    QTest::keyClick(list->client(), Qt::Key_Return);
    const QPointer<TextWindow> trace = z.windows.TextWindowOf(TextWindowKind::PriceTrace);
    ASSERT_TRUE(trace && trace->isVisible());
    z.session().Command(cmd::KeysHelp);
    ASSERT_TRUE(z.help.isVisible());
    WithModals({[&](QWidget& m) {
                   for (QWidget* window :
                        {static_cast<QWidget*>(&z.help), static_cast<QWidget*>(trace.data())}) {
                       ASSERT_TRUE(window->isVisible());
                       EXPECT_EQ(window->windowHandle()->transientParent(), m.windowHandle());
                   }
                   EXPECT_TRUE(TakesTheKeys(m)) << "the dialog keeps the keys";
                   // The help chosen, as a click on it chooses it, and its Index button (Alt+I)
                   // while the dialog waits.
                   z.help.activateWindow();
                   EXPECT_TRUE(TakesTheKeys(z.help));
                   QTest::keyClick(z.help.windowHandle(), Qt::Key_I, Qt::AltModifier);
                   EXPECT_TRUE(QTest::qWaitFor([&z] { return z.help.shownKey() == "index"; }));
                   // The trace chosen: Escape closes it.
                   trace->activateWindow();
                   EXPECT_TRUE(TakesTheKeys(*trace));
                   EscapeOver(*trace, m);
                   QTest::keyClick(Focused(m), Qt::Key_Escape);
               }},
               [&] {
                   QApplication::setActiveWindow(z.Main());
                   QTest::keyClick(z.Main(), Qt::Key_4, Qt::ControlModifier);
               });
    ASSERT_TRUE(z.help.isVisible()) << "the help stays open after the dialog";
    EXPECT_EQ(z.help.windowHandle()->transientParent(), nullptr);
    z.help.activateWindow();
    EXPECT_TRUE(TakesTheKeys(z.help));
    QTest::keyClick(z.help.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(z.help.isVisible());
}

// A dialog without a Help button: F1 only beeps. Shift+F1 explains the refusal on the message
// line over the dialog.
TEST(ZemowOverDialog, TheExplanationOpensOverTheOpenDialogAndClosesWithEscape) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    ChooseThreeNetworkAdapters(z);
    WithModals({[&z](QWidget& m) {
                   QTest::keyClick(Focused(m), Qt::Key_F1);
                   EXPECT_FALSE(z.help.isVisible());
                   QTest::keyClick(Focused(m), Qt::Key_F1, Qt::ShiftModifier);
                   TextWindow* why = z.windows.TextWindowOf(TextWindowKind::Explanation);
                   ASSERT_NE(why, nullptr);
                   ExpectInFrontOf(*why, m);
                   EXPECT_TRUE(why->text()->toPlainText().contains(QStringLiteral("NET16")));
                   EscapeOver(*why, m);
                   QTest::keyClick(Focused(m), Qt::Key_Escape);
               }},
               [&] { z.Window(WindowKind::Main)->Command(cmd::NumSystems); });
}

}  // namespace
}  // namespace zemo
