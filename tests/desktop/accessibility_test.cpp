// zemow's windows and dialogs as a screen reader and a keyboard user meet them, on the demo
// data: every control that takes the focus, and every button, has a name that an assistive tool
// reads (its own, or the text of the label that names it); a button is known by the text it
// shows; and no two controls of one window, nor two items of one menu, answer to the same
// Alt+letter. What falls short is listed as a table: window, control, what is missing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "commands/dispatcher.h"
#include "help/contexthelp.h"
#include "platform/qt/help/helpwindow.h"
#include "platform/qt/textwindow.h"
#include "resources/dialogids.h"
#include "zemow_driver.h"

namespace zemo {
namespace {

// A text with Qt's mnemonic marks as it reads: "&&" is "&", a single "&" goes.
QString WithoutMarks(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain.trimmed();
}

// The Alt+letter a text answers to, empty when it has none.
QString MnemonicOf(const QString& text) {
    return QKeySequence::mnemonic(text).toString(QKeySequence::PortableText).toUpper();
}

QString Describe(const QWidget& w) {
    QString text = QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty())
        text += QLatin1Char(' ') + w.objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        text += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    return text;
}

// The window a control is seen in: the child window of the main window it stands in, else
// its own top-level window.
QString WindowOf(const QWidget& control, const QWidget& top) {
    for (const QWidget* w = &control; w && w != &top; w = w->parentWidget())
        if (const auto* child = qobject_cast<const QMdiSubWindow*>(w))
            return top.windowTitle() + QStringLiteral(" > ") + child->windowTitle();
    QString name = top.windowTitle();
    if (!top.objectName().isEmpty())
        name += QStringLiteral(" (") + top.objectName() + QLatin1Char(')');
    return name;
}

class Audit {
  public:
    // Looks at every control of the top-level window `window` as it is now, and at the items
    // of its menu bar's menus.
    void Look(QWidget& window) {
        seen_.insert(window.objectName().isEmpty() ? window.windowTitle() : window.objectName());
        std::map<QString, QString> mnemonics;  // Alt+letter -> the control that has it
        auto mnemonic = [&](const QString& text, const QString& where, const QString& control) {
            const QString key = MnemonicOf(text);
            if (key.isEmpty())
                return;
            auto [it, fresh] = mnemonics.emplace(key, control);
            if (!fresh)
                Note(where, control, key + QStringLiteral(" is also ") + it->second);
        };
        // In a dialog every button, and every label that names a field, answers an Alt+letter.
        const bool dialog = qobject_cast<QDialog*>(&window) != nullptr;
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&window))
                continue;
            const QString where = WindowOf(*w, window);
            auto* label = qobject_cast<QLabel*>(w);
            auto* button = qobject_cast<QAbstractButton*>(w);
            const bool names =
                label && label->buddy() && label->buddy()->focusPolicy() != Qt::NoFocus;
            if (dialog && (button || names) &&
                MnemonicOf(button ? button->text() : label->text()).isEmpty())
                Note(where, Describe(*w), QStringLiteral("no Alt+letter"));
            if (label && label->buddy())
                mnemonic(label->text(), where, Describe(*w));
            if (!button && w->focusPolicy() == Qt::NoFocus)
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            const QString name = a ? a->text(QAccessible::Name).trimmed() : QString();
            if (name.isEmpty())
                Note(where, Describe(*w), QStringLiteral("no accessible name"));
            if (button) {
                const QString shown = WithoutMarks(button->text());
                if (!shown.isEmpty() && !name.isEmpty() && name != shown)
                    Note(where, Describe(*w),
                         QStringLiteral("named \"%1\", shows \"%2\"").arg(name, shown));
                mnemonic(button->text(), where, Describe(*w));
            }
        }
        if (auto* main = qobject_cast<QMainWindow*>(&window)) {
            for (QAction* title : main->menuBar()->actions()) {
                if (!title->isVisible())
                    continue;
                const QString item = QStringLiteral("menu \"%1\"").arg(title->text());
                mnemonic(title->text(), window.windowTitle(), item);
                if (title->menu())
                    LookAtMenu(*title->menu(), window.windowTitle() + QStringLiteral(" > ") +
                                                   WithoutMarks(title->text()));
            }
        }
    }

    // Each window named (by object name, else title) was looked at.
    void ExpectSeen(const std::vector<QString>& windows) const {
        for (const QString& w : windows)
            EXPECT_TRUE(seen_.count(w)) << "not reached: " << w.toStdString();
    }

    // Nothing was found; else the table of what was, one row each.
    void ExpectNothingFound() const {
        QString table;
        for (const auto& row : rows_)
            table += QStringLiteral("| %1 | %2 | %3 |\n").arg(row[0], row[1], row[2]);
        EXPECT_TRUE(rows_.empty()) << "| window | control | what is missing |\n"
                                   << table.toStdString();
    }

  private:
    void LookAtMenu(QMenu& menu, const QString& where) {
        std::map<QString, QString> mnemonics;
        for (QAction* item : menu.actions()) {
            if (!item->isVisible() || item->isSeparator())
                continue;
            const QString control = QStringLiteral("item \"%1\"").arg(item->text());
            if (WithoutMarks(item->text()).isEmpty())
                Note(where, control, QStringLiteral("no text"));
            const QString key = MnemonicOf(item->text());
            if (key.isEmpty())
                continue;
            auto [it, fresh] = mnemonics.emplace(key, control);
            if (!fresh)
                Note(where, control, key + QStringLiteral(" is also ") + it->second);
            if (item->menu())
                LookAtMenu(*item->menu(),
                           where + QStringLiteral(" > ") + WithoutMarks(item->text()));
        }
    }

    void Note(const QString& window, const QString& control, const QString& missing) {
        const std::array<QString, 3> row{window, control, missing};
        if (std::find(rows_.begin(), rows_.end(), row) == rows_.end())
            rows_.push_back(row);
    }

    std::set<QString> seen_;
    std::vector<std::array<QString, 3>> rows_;
};

// Looks at the modal dialog, then leaves it with Escape.
ModalStep LookAndEscape(Audit& audit) {
    return [&audit](QWidget& m) {
        audit.Look(m);
        QTest::keyClick(Focused(m), Qt::Key_Escape);
    };
}

// Enter in a slot or bay window opens the details of its first row, as a click on it does.
void EnterOnFirstRow(QtWindowHost& window) {
    window.client()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window.client(), Qt::Key_Return);
}

TEST(ZemowAccessibility, EveryControlIsNamedAndEveryMnemonicIsItsWindowsOwn) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    Audit audit;
    QtWindowHost* main = z.Window(WindowKind::Main);
    ASSERT_NE(main, nullptr);
    audit.Look(*z.Main());

    // The parts list, the exclusive options and the optional component, each looked at before
    // it is answered.
    WithModals({[&audit](QWidget& m) {
                    audit.Look(m);
                    KeyToEntry(m, partsdlg::List, QStringLiteral("D325SX"));
                    QTest::keyClick(Focused(m), Qt::Key_Return);
                },
                [&audit](QWidget& m) {
                    audit.Look(m);
                    KeyToEntry(m, optiondlg::List, QStringLiteral("210MB IDE hard disk"));
                    QTest::keyClick(Focused(m), Qt::Key_Return);
                },
                LookAndEscape(audit)},
               [&] { QTest::keyClick(z.Main(), Qt::Key_1, Qt::ControlModifier); });
    audit.Look(*z.Main());  // the buttons enabled now

    for (int command : {cmd::NumSystems, cmd::CustomerInfo, cmd::About, cmd::SelectPrinter})
        WithModals({LookAndEscape(audit)}, [&] { main->Command(command); });
    // The second pricing option asks for its discount.
    WithModals({LookAndEscape(audit)}, [&] { main->Command(cmd::FirstPricing + 1); });

    // The program's boxes, each kind of button row.
    for (BoxButtons buttons :
         {BoxButtons::Ok, BoxButtons::OkCancel, BoxButtons::YesNo, BoxButtons::YesNoCancel})
        WithModals({LookAndEscape(audit)}, [&] {
            z.ui.MessageBox("Box " + std::to_string(static_cast<int>(buttons)), "Text", buttons,
                            BoxIcon::Question);
        });

    // The slot and bay windows beside the price list, and the details of their first rows,
    // reached from the keyboard.
    for (auto [command, kind] :
         {std::pair{cmd::Slots, WindowKind::Slots}, std::pair{cmd::Bays, WindowKind::Bays}}) {
        main->Command(command);
        QtWindowHost* window = z.Window(kind);
        ASSERT_NE(window, nullptr) << command;
        QApplication::processEvents();
        audit.Look(*z.Main());
        WithModals({LookAndEscape(audit)}, [&] { EnterOnFirstRow(*window); });
    }

    // The text windows: why a choice was refused, and how a price came about.
    ChooseThreeNetworkAdapters(z);
    QApplication::setActiveWindow(z.Main());
    QTest::keyClick(z.Main(), Qt::Key_F1, Qt::ShiftModifier);
    if (TextWindow* why = z.windows.TextWindowOf(TextWindowKind::Explanation))
        audit.Look(*why);
    QtWindowHost* list = z.Window(WindowKind::PriceList);
    ASSERT_NE(list, nullptr);
    list->client()->setFocus();
    QTest::keyClick(list->client(), Qt::Key_Return);
    if (TextWindow* trace = z.windows.TextWindowOf(TextWindowKind::PriceTrace))
        audit.Look(*trace);

    audit.ExpectSeen({z.Main()->windowTitle(), QStringLiteral("dialog%1").arg(kPartsDialog),
                      QStringLiteral("dialog%1").arg(kExOptionDialog),
                      QStringLiteral("dialog%1").arg(kOptionDialog),
                      QStringLiteral("dialog%1").arg(kSystemsDialog),
                      QStringLiteral("dialog%1").arg(kCustomerDialog),
                      QStringLiteral("dialog%1").arg(kAboutDialog),
                      QStringLiteral("dialog%1").arg(kPrinterDialog),
                      QStringLiteral("dialog%1").arg(kDiscountDialog),
                      QStringLiteral("dialog%1").arg(kSlotsDialog),
                      QStringLiteral("dialog%1").arg(kBaysDialog),
                      QStringLiteral("explanationWindow"), QStringLiteral("priceTraceWindow"),
                      QStringLiteral("Box 0"), QStringLiteral("Box 3")});
    audit.ExpectNothingFound();
}

TEST(ZemowAccessibility, TheHelpWindowIsNamedAndItsPageKnownByItsTitle) {
    HelpWindow help(nullptr, QString::fromUtf8(kHelpWindowTitle));
    help.ShowPage({"index", "Contents", {{"See ", ""}, {"Choosing a system", "12"}}}, {});
    Audit audit;
    audit.Look(help);
    audit.ExpectNothingFound();
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(help.browser());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(QAccessible::Name), QStringLiteral("Contents"));
}

}  // namespace
}  // namespace zemo
