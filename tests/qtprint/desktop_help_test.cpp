// Help in zemow itself, on the demo data through its real widgets: the Help menu opens its
// panels in the help window, and over a part number of the price list the information cursor
// shows and a click opens the part's panel.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "commands/session.h"
#include "help/helplibrary.h"
#include "platform/qt/help/helpwindow.h"
#include "platform/qt/qtenvironment.h"
#include "platform/qt/qtfonts.h"
#include "platform/qt/qtui.h"
#include "platform/qt/qtwindows.h"
#include "windows/program.h"

namespace zemo {
namespace {

const std::string kDemo = std::string(ZEMO_BINARY_DIR) + "/data/demo/";

// zemow as its main wires it, help included, on the demo data.
class ZemowWithHelp {
  public:
    ZemowWithHelp()
        : windows(ui, fonts),
          helpWindow(nullptr, kHelpWindowTitle),
          library(kDemo, helpWindow),
          program(ui, env, windows, &fonts),
          session(program.session()) {
        session.SetHelpLibrary(&library);
        ui.menu().SetHelpSink(
            [this](int item) { session.help().MenuItemHelp(static_cast<uint16_t>(item)); });
        SessionOptions options;
        options.dataDirectory = kDemo;
        options.settingsDirectory = settingsDir.path().toStdString();
        started = program.Start(options);
    }

    QTemporaryDir settingsDir;
    QtFonts fonts;
    QtUi ui;
    QtWindowSystem windows;
    QtEnvironment env{ScreenSize{1024, 768}};
    HelpWindow helpWindow;
    HelpFileLibrary library;
    Program program;
    Session& session;
    int started = -1;
};

// A saved quotation opened by Get Configuration, the desktop D325SX on the first line of the
// price list: the list window, or nullptr when it did not open.
QtWindowHost* OpenQuotation(ZemowWithHelp& z) {
    z.ui.AnswerNextFileDialog(std::string(ZEMO_SOURCE_DIR) +
                              "/tests/golden/quotation.files/QUOTE.CFF");
    z.program.Command(206);
    if (z.session.areas().curline <= 1)
        return nullptr;
    return z.windows.Host(WindowKind::PriceList);
}

TEST(ZemowHelp, TheHelpMenuAndThePartNumbersOpenTheirPanels) {
    ZemowWithHelp z;
    ASSERT_EQ(z.started, 0);
    ASSERT_TRUE(z.session.help().HasHelp()) << z.library.LastError();
    QAction* keys = z.ui.menu().Action(722);
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->isEnabled());
    ASSERT_NE(z.ui.menu().Action(723), nullptr);
    EXPECT_FALSE(z.ui.menu().Action(723)->isEnabled());
    keys->trigger();
    EXPECT_TRUE(z.helpWindow.isVisible());
    EXPECT_EQ(z.helpWindow.shownKey(), "722");
    z.ui.menu().Action(721)->trigger();
    EXPECT_EQ(z.helpWindow.shownKey(), "index");
    // F1 in the File menu: the highlighted item's panel, or the menu's own.
    QMenu* file = z.ui.menu().Action(200)->menu();
    ASSERT_NE(file, nullptr);
    file->setActiveAction(z.ui.menu().Action(224));
    QTest::keyClick(file, Qt::Key_F1);
    EXPECT_EQ(z.helpWindow.shownKey(), "224");
    file->setActiveAction(nullptr);
    QTest::keyClick(file, Qt::Key_F1);
    EXPECT_EQ(z.helpWindow.shownKey(), "200");

    QtWindowHost* list = OpenQuotation(z);
    ASSERT_NE(list, nullptr);
    QWidget* area = list->client();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area->window()));
    QApplication::processEvents();
    list->Invalidate();
    QApplication::processEvents();
    ASSERT_EQ(z.session.list().TopLine(), 0);
    const PlWin& pl = z.session.list().layout();
    const int lw = z.session.metrics().LineWidth;
    ASSERT_GT(lw, 0);
    const QPoint overPartNumber(pl.Col[0].Right - 2, pl.rcData.top + lw / 2);
    const QPoint overPrice(pl.Col[4].Left + 2, pl.rcData.top + lw / 2);

    QTest::mouseMove(area, overPrice);
    EXPECT_EQ(z.session.help().bHelpOn, 0);
    EXPECT_EQ(area->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(area, overPartNumber);
    ASSERT_EQ(z.session.help().bHelpOn, 1);
    EXPECT_EQ(area->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, overPartNumber);
    EXPECT_EQ(z.helpWindow.shownKey(), "D325SX");
    QTest::mouseMove(area, overPrice);
    QTest::mouseMove(area, overPrice);
}

// F1 reaches the same help from the keyboard, in the list and in the main window: the marked
// group's part, else the extended help.
TEST(ZemowHelp, FOneShowsTheMarkedPartsPanelElseTheExtendedHelp) {
    ZemowWithHelp z;
    ASSERT_EQ(z.started, 0);
    ASSERT_TRUE(z.session.help().HasHelp()) << z.library.LastError();
    QtWindowHost* list = OpenQuotation(z);
    ASSERT_NE(list, nullptr);
    QWidget* area = list->client();
    ASSERT_EQ(z.program.MarkedLine(), -1);
    QTest::keyClick(area, Qt::Key_F1);
    EXPECT_TRUE(z.helpWindow.isVisible());
    EXPECT_EQ(z.helpWindow.shownKey(), "1");

    z.helpWindow.hide();
    QTest::keyClick(area, Qt::Key_Down);
    ASSERT_EQ(z.program.MarkedLine(), 0) << "Down marks the system's group";
    QTest::keyClick(area, Qt::Key_F1);
    EXPECT_EQ(z.helpWindow.shownKey(), "D325SX");

    z.helpWindow.hide();
    QTest::keyClick(z.windows.Host(WindowKind::Main)->client(), Qt::Key_F1);
    EXPECT_TRUE(z.helpWindow.isVisible());
    EXPECT_EQ(z.helpWindow.shownKey(), "D325SX");
}

}  // namespace
}  // namespace zemo
