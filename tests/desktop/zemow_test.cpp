// zemow on the demo data, driven through its real widgets on Qt's offscreen platform: what a
// salesperson does with the keyboard and the mouse, and what the windows then show.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFontDialog>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <vector>

#include "commands/dispatcher.h"
#include "platform/qt/qtenvironment.h"
#include "platform/qt/qtfonts.h"
#include "platform/qt/qttext.h"
#include "platform/qt/qtui.h"
#include "platform/qt/qtwindows.h"
#include "platform/qt/textwindow.h"
#include "resources/dialogids.h"
#include "resources/menu.h"
#include "windows/program.h"
#include "zemow_driver.h"

namespace zemo {
namespace {

TEST(ZemowStartup, ShowsTheMainWindowWithItsButtonsMenuAndPriceList) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    QMainWindow* main = z.Main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZEMO for Windows"));
    // Only the base system button can be used before a system is chosen.
    for (int command : kUsBut) {
        QPushButton* b = z.Button(command);
        ASSERT_NE(b, nullptr) << command;
        EXPECT_EQ(b->isEnabled(), command == 300) << command;
        EXPECT_FALSE(b->text().trimmed().isEmpty()) << command;
    }
    // The first pricing option is checked, and the price list window is named after it.
    ASSERT_NE(z.ui.menu().Action(420), nullptr);
    EXPECT_TRUE(z.ui.menu().Action(420)->isChecked());
    QtWindowHost* list = z.Window(WindowKind::PriceList);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->frame()->windowTitle().isEmpty());
    EXPECT_EQ(z.windows.MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(z.Window(WindowKind::Startup), nullptr);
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

TEST(ZemowKeyboard, ABaseSystemAndAnOptionAreChosenByKeysAlone) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    const WorkAreas& a = z.session().areas();
    EXPECT_EQ(std::string(a.SysPartNum()).substr(0, 6), "D325SX");
    EXPECT_EQ(a.curline, 8);
    EXPECT_FLOAT_EQ(z.session().TotPrice(), 2340.0f);
    // A system is chosen: its button is off, the others on.
    for (int command : kUsBut) EXPECT_EQ(z.Button(command)->isEnabled(), command != 300) << command;
}

TEST(ZemowMouse, AGroupMarkedByAClickIsDeletedWithTheDeleteKey) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    ASSERT_EQ(z.session().areas().curline, 8);
    QtWindowHost* list = z.Window(WindowKind::PriceList);
    ASSERT_NE(list, nullptr);
    QApplication::processEvents();
    const PriceList& pl = z.session().list();
    const int lw = z.session().metrics().LineWidth;
    ASSERT_GT(lw, 0);

    // Below the rows a click marks nothing.
    QTest::mouseClick(list->client(), Qt::LeftButton, {},
                      QPoint(20, pl.layout().rcData.bottom - 2));
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(z.session().cfg().IsMarked(i)) << i;
    // The hard disk came with the system: a click on its row marks the whole choice.
    const int y = pl.layout().rcData.top + (7 - pl.TopLine()) * lw + lw / 2;
    QTest::mouseClick(list->client(), Qt::LeftButton, {}, QPoint(20, y));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(z.session().cfg().IsMarked(i)) << i;
    EXPECT_EQ(z.Main()->focusWidget(), list->client()) << "the click gives the list the keys";

    QTest::keyClick(list->client(), Qt::Key_Delete);
    EXPECT_EQ(z.session().areas().curline, 0);
    EXPECT_FLOAT_EQ(z.session().TotPrice(), 0.0f);
    EXPECT_TRUE(z.Button(300)->isEnabled());
}

TEST(ZemowMenu, SwitchingPricingMovesTheCheckMarkAndRenamesTheList) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    QAction* second = z.ui.menu().Action(421);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->isVisible()) << "the demo profile has a second pricing option";
    const QString before = z.Window(WindowKind::PriceList)->frame()->windowTitle();
    // The discount dialog of the new option is confirmed with Enter.
    WithModals({[](QWidget& m) { QTest::keyClick(Focused(m), Qt::Key_Return); }},
               [&] { second->trigger(); });
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(z.ui.menu().Action(420)->isChecked());
    EXPECT_EQ(z.session().PriceType(), 1);
    EXPECT_NE(z.Window(WindowKind::PriceList)->frame()->windowTitle(), before);
    // Items past the profile's options are not offered.
    for (int k = 420; k < 430; ++k) {
        if (QAction* item = z.ui.menu().Action(k); item && item->isVisible()) {
            EXPECT_FALSE(item->text().trimmed().isEmpty()) << k;
        }
    }
}

TEST(ZemowKeyboard, ControlEightOpensTheSlotWindow) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    QApplication::setActiveWindow(z.Main());
    QTest::keyClick(z.Main(), Qt::Key_8, Qt::ControlModifier);
    QtWindowHost* slots = z.Window(WindowKind::Slots);
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(z.windows.MdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(slots->frame()->isVisible());
}

// The usual desktop keys: every item shows its key, and the keys act from the main window as
// their items do.
TEST(ZemowKeyboard, TheUsualDesktopKeysShowInTheMenuAndAct) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    const struct {
        int command;
        QKeySequence key;
    } kBound[] = {{206, QKeySequence(Qt::CTRL | Qt::Key_O)},
                  {208, QKeySequence(Qt::CTRL | Qt::Key_S)},
                  {209, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                  {224, QKeySequence(Qt::CTRL | Qt::Key_P)},
                  {451, QKeySequence(Qt::CTRL | Qt::Key_Q)},
                  {cmd::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
                  {cmd::Copy, QKeySequence(Qt::CTRL | Qt::Key_C)}};
    for (const auto& [command, key] : kBound) {
        QAction* item = z.ui.menu().Action(command);
        ASSERT_NE(item, nullptr) << command;
        EXPECT_EQ(item->shortcut(), key) << command;
        EXPECT_FALSE(item->text().contains(u'\t')) << "the key is shown once: " << command;
    }
    // Delete belongs to the price list, which acts on it itself: the item only shows it.
    QAction* deleteMark = z.ui.menu().Action(225);
    ASSERT_NE(deleteMark, nullptr);
    EXPECT_TRUE(deleteMark->shortcut().isEmpty());
    EXPECT_TRUE(deleteMark->text().endsWith(QStringLiteral("\tDel")))
        << deleteMark->text().toStdString();

    ChooseDesktopByKeys(z);
    QApplication::setActiveWindow(z.Main());
    QApplication::clipboard()->clear();
    QTest::keyClick(z.Main(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("D325SX")));
    ASSERT_EQ(z.session().areas().curline, 8);
    QTest::keyClick(z.Main(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_LT(z.session().areas().curline, 8) << "Ctrl+Z undid the last choice";
}

// A save that fails names the file in its error box as the name stands: markup in the name is
// shown, never laid out.
TEST(ZemowSave, AFailedSaveNamesTheFileAsPlainText) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("<h1><u>BIG<img src=x.png>.CFF"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner));  // read-only, also for root
    z.ui.AnswerNextFileDialog(path.toStdString());
    Qt::TextFormat format = Qt::RichText;
    QString shown;
    WithModals({[&](QWidget& m) {
                   if (auto* box = qobject_cast<QMessageBox*>(&m)) {
                       format = box->textFormat();
                       shown = box->text();
                   }
                   QTest::keyClick(Focused(m), Qt::Key_Return);
               }},
               [&] { z.ui.menu().Action(209)->trigger(); });
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, path + QStringLiteral("\nPermission denied"));
}

TEST(ZemowSettings, SaveSettingsKeepsThePriceListsPlaceForTheNextRun) {
    QTemporaryDir settings;
    const QRect moved(24, 96, 520, 300);
    {
        Zemow z(settings.path());
        ASSERT_EQ(z.started, 0);
        // Where a user dragged and sized the window to.
        z.Window(WindowKind::PriceList)->frame()->setGeometry(moved);
        QApplication::processEvents();
        QAction* save = z.ui.menu().Action(277);
        ASSERT_NE(save, nullptr);
        save->trigger();
        ASSERT_TRUE(QFile::exists(settings.filePath(QStringLiteral("ZEMOW.PRM"))));
    }
    Zemow again(settings.path());
    ASSERT_EQ(again.started, 0);
    EXPECT_EQ(again.Window(WindowKind::PriceList)->frame()->geometry(), moved);
}

// Options > Fonts > Pricing Window: the font chosen in the font dialog becomes the price
// list's font (kept for Save Settings) and the list is laid out in it; Cancel keeps the font.
TEST(ZemowFonts, TheFontDialogSetsThePriceListsFont) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    QAction* fonts = z.ui.menu().Action(820);
    ASSERT_NE(fonts, nullptr);
    const LogFont before = z.session().settings().record().PriceListFont();
    const int lineBefore = z.session().metrics().LineWidth;

    WithModals({[](QWidget& m) {
                   auto* dialog = qobject_cast<QFontDialog*>(&m);
                   ASSERT_NE(dialog, nullptr) << m.metaObject()->className();
                   dialog->reject();
               }},
               [&] { fonts->trigger(); });
    EXPECT_EQ(z.session().settings().record().PriceListFont().Face(), before.Face());

    WithModals({[](QWidget& m) {
                   auto* dialog = qobject_cast<QFontDialog*>(&m);
                   ASSERT_NE(dialog, nullptr) << m.metaObject()->className();
                   QFont serif(QStringLiteral("Liberation Serif"));
                   serif.setPointSize(20);
                   serif.setBold(true);
                   dialog->setCurrentFont(serif);
                   dialog->accept();
               }},
               [&] { fonts->trigger(); });
    const LogFont after = z.session().settings().record().PriceListFont();
    EXPECT_EQ(after.Face(), "Liberation Serif");
    EXPECT_GE(after.Weight, 700);
    EXPECT_NE(after.Height, before.Height);
    EXPECT_GT(z.session().metrics().LineWidth, lineBefore);
}

TEST(ZemowClipboard, CopyPutsTheReportOnTheClipboard) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    QApplication::clipboard()->clear();
    QAction* copy = z.ui.menu().Action(cmd::Copy);
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    const QString text = QApplication::clipboard()->text();
    QString expected = ToQt(z.session().report().Report());
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(text.contains(QStringLiteral("D325SX")));
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
}

// The tooltip `widget` shows for the point `at` (empty when none), as a resting pointer asks.
QString ToolTipAt(QWidget* widget, const QPoint& at) {
    // A tooltip hides after a short delay.
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The text of the open text window of `kind`, or empty when there is none.
QString TextShown(Zemow& z, TextWindowKind kind) {
    TextWindow* w = z.windows.TextWindowOf(kind);
    return w && w->isVisible() ? w->text()->toPlainText() : QString();
}

// Closes the text window of `kind` with Escape, as a user would.
void EscapeTextWindow(Zemow& z, TextWindowKind kind) {
    QPointer<TextWindow> w = z.windows.TextWindowOf(kind);
    ASSERT_TRUE(w);
    QTest::keyClick(w->text(), Qt::Key_Escape);
    EXPECT_TRUE(!w || !w->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ZemowWhy, ARefusedChoiceIsExplainedFromTheMessageLineByTooltipKeyAndClick) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    ChooseThreeNetworkAdapters(z);
    ASSERT_EQ(z.session().info().MessageOnDisplay().value_or("").substr(0, 16), "Maximum quantity");
    QtWindowHost* main = z.Window(WindowKind::Main);
    const Rect line = z.session().info().InfoRect();
    const QPoint onLine(40, (line.top + line.bottom) / 2);

    const QString tip = ToolTipAt(main->client(), onLine);
    EXPECT_TRUE(tip.contains(QStringLiteral("refused: NET16"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("at most 2 lines may carry part number NET16")))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Shift+F1"))) << tip.toStdString();
    EXPECT_EQ(ToolTipAt(main->client(), QPoint(40, line.bottom + 40)), QString());

    // The key opens the whole explanation: the part, the rule with its record, the lines.
    QApplication::setActiveWindow(z.Main());
    QTest::keyClick(z.Main(), Qt::Key_F1, Qt::ShiftModifier);
    QString text = TextShown(z, TextWindowKind::Explanation);
    EXPECT_TRUE(text.contains(QStringLiteral("refused: NET16 \"Network adapter, 16-bit ISA\"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("rule: at most 2 lines may carry part number NET16 (entry 316 of NET16")))
        << text.toStdString();
    // The two lines that stay are named; the refused third is only counted.
    EXPECT_EQ(text.count(QStringLiteral("involved: line ")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("lines with NET16: 3 with this choice, at most 2")))
        << text.toStdString();
    TextWindow* window = z.windows.TextWindowOf(TextWindowKind::Explanation);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Why Was It Refused?"));
    EXPECT_TRUE(window->text()->isReadOnly());
    EXPECT_TRUE(window->text()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QApplication::clipboard()->clear();
    window->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    EscapeTextWindow(z, TextWindowKind::Explanation);

    // A click on the message line opens it again; so does the Edit menu's item.
    QTest::mouseClick(main->client(), Qt::LeftButton, {}, onLine);
    EXPECT_EQ(TextShown(z, TextWindowKind::Explanation), text);
    EscapeTextWindow(z, TextWindowKind::Explanation);
    QAction* item = z.ui.menu().Action(kExplainRefusalCommand);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->text().contains(QStringLiteral("Shift+F1")));
    item->trigger();
    EXPECT_EQ(TextShown(z, TextWindowKind::Explanation), text);
    EscapeTextWindow(z, TextWindowKind::Explanation);

    // Once the message has gone, there is nothing to explain: the item is grayed and the key
    // opens nothing.
    z.ui.menu().Action(cmd::PriceInSelection)->trigger();
    EXPECT_FALSE(item->isEnabled());
    QApplication::setActiveWindow(z.Main());
    QTest::keyClick(z.Main(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(TextShown(z, TextWindowKind::Explanation), QString());
    EXPECT_EQ(ToolTipAt(main->client(), onLine), QString());
}

// The value a trace line ends on ("... = 1795").
TEST(ZemowTrace, APriceLinesTraceOpensByTooltipDoubleClickAndKeyboard) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    QtWindowHost* list = z.Window(WindowKind::PriceList);
    ASSERT_NE(list, nullptr);
    QApplication::processEvents();
    const PriceList& pl = z.session().list();
    const int lw = z.session().metrics().LineWidth;
    const QPoint unitPrice(pl.layout().Col[2].Left + 4, pl.layout().rcData.top + lw / 2);
    const QString cell = ToQt(pl.Cell(0, 2).text);
    ASSERT_FALSE(cell.trimmed().isEmpty());

    const QString tip = ToolTipAt(list->client(), unitPrice);
    EXPECT_TRUE(tip.contains(QStringLiteral("line 1: D325SX"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("unit price: 1795"))) << tip.toStdString();

    // A double click on the system's unit price: its trace, ending on the price the list
    // shows; the group stays marked as the click marked it.
    QTest::mouseDClick(list->client(), Qt::LeftButton, {}, unitPrice);
    QString text = TextShown(z, TextWindowKind::PriceTrace);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.startsWith(QStringLiteral("line 1: D325SX"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("in the list: unit price ") + cell.trimmed() + ","))
        << text.toStdString();
    // The unit price the formula worked out (a formula that only takes P has no step).
    QString unitLine;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("unit price: ")))
            unitLine = l;
    const QString unit = unitLine.mid(12, unitLine.indexOf(QLatin1Char(',')) - 12);
    EXPECT_DOUBLE_EQ(unit.toDouble(), QString(cell).remove(QLatin1Char(',')).toDouble())
        << unitLine.toStdString() << " / " << cell.toStdString();
    EXPECT_TRUE(z.session().cfg().IsMarked(0));
    EscapeTextWindow(z, TextWindowKind::PriceTrace);

    // From the keyboard: Enter on the marked group.
    list->client()->setFocus();
    QTest::keyClick(list->client(), Qt::Key_Return);
    text = TextShown(z, TextWindowKind::PriceTrace);
    EXPECT_TRUE(text.startsWith(QStringLiteral("line 1: D325SX"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("in the list: unit price ") + cell.trimmed() + ","));
    EscapeTextWindow(z, TextWindowKind::PriceTrace);

    // Shift+F10: the context menu of the marked group, its trace item chosen with Enter.
    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Return);
    });
    QTest::keyClick(list->client(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(
        TextShown(z, TextWindowKind::PriceTrace).startsWith(QStringLiteral("line 1: D325SX")));
    EscapeTextWindow(z, TextWindowKind::PriceTrace);

    // Nothing marked: Enter traces the total, whose result is the total the list shows.
    QTest::mouseClick(list->client(), Qt::LeftButton, {}, unitPrice);
    ASSERT_FALSE(z.session().cfg().IsMarked(0));
    QTest::keyClick(list->client(), Qt::Key_Return);
    text = TextShown(z, TextWindowKind::PriceTrace);
    EXPECT_TRUE(text.contains(QStringLiteral("total: 1 x 2340 = 2340"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("in the list: total ") +
                              ToQt(z.session().list().TotalText()).trimmed()))
        << text.toStdString();
}

}  // namespace
}  // namespace zemo
