// zemow on the demo data, driven through its real widgets on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "commands/session.h"
#include "platform/qt/qtenvironment.h"
#include "platform/qt/qtfonts.h"
#include "platform/qt/qtui.h"
#include "platform/qt/qtwindows.h"
#include "resources/menu.h"
#include "windows/program.h"

namespace zemo {
namespace {

// One zemow run on the demo data, its settings in a directory of its own.
class Zemow {
  public:
    Zemow() : windows(ui, fonts), program(ui, env, windows, &fonts) {
        SessionOptions options;
        options.dataDirectory = std::string(ZEMO_BINARY_DIR) + "/data/demo";
        options.settingsDirectory = settingsDir.path().toStdString();
        started = program.Start(options);
    }

    QMainWindow* Main() const { return qobject_cast<QMainWindow*>(windows.MainWidget()); }
    QPushButton* Button(int command) const {
        QtWindowHost* main = windows.Host(WindowKind::Main);
        return main ? qobject_cast<QPushButton*>(main->Control(command)) : nullptr;
    }

    QTemporaryDir settingsDir;
    QtFonts fonts;
    QtUi ui;
    QtWindowSystem windows;
    QtEnvironment env{ScreenSize{1024, 768}};
    Program program;
    int started = -1;
};

TEST(ZemowStartup, ShowsTheMainWindowWithItsButtonsMenuAndPriceList) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    QMainWindow* main = z.Main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZEMO for Windows"));

    // Only the base system button can be used before a system is chosen.
    for (int command : kUsBut) {
        QPushButton* b = z.Button(command);
        ASSERT_NE(b, nullptr) << command;
        EXPECT_EQ(b->isEnabled(), command == 300) << command;
        EXPECT_FALSE(b->text().trimmed().isEmpty()) << command;
    }
    // The first pricing option is checked, and the price list window is named after it.
    EXPECT_TRUE(z.ui.menu().IsChecked(420));
    ASSERT_NE(z.ui.menu().Action(420), nullptr);
    EXPECT_TRUE(z.ui.menu().Action(420)->isChecked());
    QtWindowHost* list = z.windows.Host(WindowKind::PriceList);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->frame()->windowTitle().isEmpty());
    EXPECT_EQ(z.windows.MdiArea()->subWindowList().size(), 1);
}

TEST(ZemowStartup, MenuShowsTheCatalogueTextsAndOnlyTheProfilesPricingOptions) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    // Popup titles and items carry the catalogue's texts with their mnemonics.
    ASSERT_NE(z.ui.menu().Action(200), nullptr);
    EXPECT_EQ(z.ui.menu().Action(200)->text(), QStringLiteral("&File"));
    ASSERT_NE(z.ui.menu().Action(220), nullptr);
    EXPECT_EQ(z.ui.menu().Action(220)->text(), QStringLiteral("&Pricing"));
    // Each pricing item is named after its option; those past the profile's options are gone.
    const int options = z.program.session().pricing().TotPriceDescs();
    ASSERT_GT(options, 1);
    ASSERT_LT(options, kPricingCommands);
    for (int k = 0; k < kPricingCommands; ++k) {
        QAction* item = z.ui.menu().Action(kFirstPricingCommand + k);
        ASSERT_NE(item, nullptr) << k;
        EXPECT_EQ(item->isVisible(), k < options) << k;
        if (k < options) {
            const std::string heading(z.program.session().pricing().Desc(k).HeadingText());
            EXPECT_EQ(item->text().toStdString(),
                      heading.substr(0, heading.find_last_not_of(" ") + 1))
                << k;
        }
    }
}

}  // namespace
}  // namespace zemo
