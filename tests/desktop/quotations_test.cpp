// zemow's quotation commands through its real widgets: Edit > Which Systems Fit... shows every
// base system for the configuration's parts, a refused one's explanation under the table, and
// a system chosen from it builds the configuration again;
// File > Export... writes the type chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/trim.h"
#include "platform/qt/qttext.h"
#include "resources/menu.h"
#include "zemow_driver.h"

namespace zemo {
namespace {

QPushButton* ButtonNamed(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')) == text)
            return b;
    return nullptr;
}

TEST(ZemowQuotations, WhichSystemsFitExplainsTheRefusedAndBuildsOnTheOneChosen) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    ChooseThreeNetworkAdapters(z);
    const std::string before(TrimPadding(z.session().areas().SysPartNum()));
    ASSERT_EQ(before, "D325SX");
    const int lines = z.session().areas().curline;

    QString chosen;
    WithModals({[&](QWidget& m) {
                   ASSERT_EQ(m.objectName(), QStringLiteral("rowChoice"));
                   EXPECT_EQ(m.windowTitle(), QStringLiteral("Which Systems Fit"));
                   auto* table = m.findChild<QTableWidget*>(QStringLiteral("rowChoiceTable"));
                   auto* why = m.findChild<QPlainTextEdit*>(QStringLiteral("rowChoiceWhy"));
                   QPushButton* build = ButtonNamed(m, QStringLiteral("Build on This System"));
                   ASSERT_TRUE(table && why && build);
                   ASSERT_EQ(table->rowCount(), 7);  // the demo's base systems
                   // The systems that fit first, cheapest first; a refused one shows why.
                   int refused = -1;
                   double last = 0;
                   for (int r = 0; r < table->rowCount(); ++r) {
                       const bool fits = table->item(r, 0)->text() == QStringLiteral("Yes");
                       if (!fits) {
                           if (refused < 0)
                               refused = r;
                           continue;
                       }
                       EXPECT_LT(refused, 0) << "a fitting row after a refused one";
                       const double total =
                           table->item(r, 3)->text().remove(QLatin1Char(',')).toDouble();
                       EXPECT_GE(total, last);
                       last = total;
                   }
                   ASSERT_GE(refused, 0);
                   table->setCurrentCell(refused, 1);
                   EXPECT_TRUE(why->toPlainText().startsWith(QStringLiteral("refused: ")))
                       << why->toPlainText().toStdString();
                   EXPECT_TRUE(why->toPlainText().contains(QStringLiteral("rule: ")));
                   EXPECT_FALSE(build->isEnabled());
                   // The picture of the window, in the build tree.
                   m.grab().save(QStringLiteral(ZEMO_BINARY_DIR "/which-systems-fit.png"));
                   // Another system that fits, chosen with its button.
                   for (int r = 0; r < refused; ++r) {
                       if (table->item(r, 1)->text() != QString::fromStdString(before)) {
                           table->setCurrentCell(r, 1);
                           chosen = table->item(r, 1)->text();
                           break;
                       }
                   }
                   EXPECT_TRUE(why->toPlainText().isEmpty());
                   ASSERT_TRUE(build->isEnabled());
                   build->click();
               }},
               [&] { z.program.Command(kWhichSystemsFitCommand); });
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_EQ(std::string(TrimPadding(z.session().areas().SysPartNum())), chosen.toStdString());
    // The same parts on the other system: its own lines and its own standard equipment, the
    // disk and the two network cards.
    EXPECT_GT(z.session().areas().curline, 3);
    EXPECT_LE(std::abs(z.session().areas().curline - lines), 2);
}

TEST(ZemowQuotations, ExportWritesTheTypeOfTheFileChosen) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& name : {QStringLiteral("offer.csv"), QStringLiteral("offer.json")}) {
        const QString path = dir.filePath(name);
        z.ui.AnswerNextFileDialog(*FromQt(path));
        z.program.Command(kExportCommand);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        if (name.endsWith(QStringLiteral(".csv")))
            EXPECT_TRUE(bytes.startsWith("line,part_number,description,"));
        else
            EXPECT_TRUE(bytes.startsWith("{\n  \"program_version\""));
    }
}

}  // namespace
}  // namespace zemo
