// The price list window paints again only what a change changed: after each change the window
// as it stands on the screen (Qt's backing store, pixels moved by a scroll and the rows painted
// again) equals a paint of the whole window, and what was painted again is the changed rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "commands/dispatcher.h"
#include "display/listpicture.h"
#include "zemow_driver.h"

namespace zemo {
namespace {

constexpr int kPacks = 40;  // the base system and 40 software packs of three lines each

// A quotation of 121 lines, made by the command-line twin on the demo data; its path.
QString MakeQuotation(const QTemporaryDir& dir) {
    QString script = QStringLiteral("command 300\npick D325SX\nenter\ntake HD210\nyes\nbutton 5\n");
    for (int i = 0; i < kPacks; ++i) script += QStringLiteral("pick NETPK5\nenter\n");
    script += QStringLiteral("cancel\nsave-as LONG.CFF\n");
    QFile f(dir.filePath(QStringLiteral("long.zrun")));
    if (!f.open(QIODevice::WriteOnly) || f.write(script.toUtf8()) < 0)
        return {};
    f.close();
    QProcess zemo;
    zemo.setWorkingDirectory(dir.path());
    zemo.start(QStringLiteral(ZEMO_BINARY_DIR "/bin/zemo"),
               {QStringLiteral("run"), QStringLiteral("-C"),
                QStringLiteral(ZEMO_BINARY_DIR "/data/demo"), f.fileName()});
    if (!zemo.waitForFinished(60000) || zemo.exitCode() != 0)
        return {};
    return dir.filePath(QStringLiteral("LONG.CFF"));
}

// The regions of the paint events a widget gets.
class PaintRegions : public QObject {
  public:
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

int Area(const QRegion& region) {
    int area = 0;
    for (const QRect& r : region) area += r.width() * r.height();
    return area;
}

class ListRepaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(z.started, 0);
        const QString quotation = MakeQuotation(work);
        ASSERT_FALSE(quotation.isEmpty()) << "zemo run did not make the quotation";
        z.ui.AnswerNextFileDialog(quotation.toStdString());
        z.program.Command(cmd::GetConfig);
        ASSERT_GT(z.session().areas().curline, 3 * kPacks) << "the quotation's lines";
        list = z.Window(WindowKind::PriceList);
        ASSERT_NE(list, nullptr);
        client = list->client();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(z.Main()));
        client->installEventFilter(&regions);
        Settle();
    }

    // The events handled, the paints done.
    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // The list window as it stands in the main window's backing store.
    QImage OnScreen() const {
        const QPoint at = client->mapTo(z.Main(), QPoint(0, 0));
        return z.Main()
            ->screen()
            ->grabWindow(z.Main()->winId(), at.x(), at.y(), client->width(), client->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The list window painted whole, from the list as it is.
    QImage PaintedWhole() const {
        return client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRect Row(int line) {
        const PriceList& l = z.session().list();
        const Rect r = RowRect(l.layout(), z.session().metrics().LineWidth, line - l.TopLine());
        return QRect(r.left, r.top, r.Width(), r.Height());
    }
    // Runs `change`, and what was painted again after it.
    QRegion PaintedBy(const std::function<void()>& change) {
        Settle();
        regions.painted = QRegion();
        change();
        Settle();
        return regions.painted;
    }

    QTemporaryDir work;
    Zemow z;
    QtWindowHost* list = nullptr;
    QWidget* client = nullptr;
    PaintRegions regions;
};

TEST_F(ListRepaintTest, EachChangePaintsWhatAWholePaintShows) {
    Program& p = z.program;
    const int clientArea = client->width() * client->height();
    struct Step {
        const char* what;
        std::function<void()> change;
        double mostOfTheWindow;  // the share of the window at most painted again
    };
    const auto markFirstPackOnView = [&] {
        const int top = z.session().list().TopLine();
        const int line = std::max(1, top + 1 - (top % 3) + 3);  // a pack's first line
        p.ClickLine(line);
    };
    const std::vector<Step> steps = {
        {"Page Up", [&] { p.ScrollByKey(Key::PageUp); }, 1.0},
        {"a row down", [&] { p.ScrollByKey(Key::Down); }, 0.25},
        {"Page Down", [&] { p.ScrollByKey(Key::PageDown); }, 1.0},
        {"a group marked", markFirstPackOnView, 0.25},
        {"Delete Mark", [&] { p.Command(cmd::DeleteMark); }, 1.0},
        {"Undo", [&] { p.Command(cmd::Undo); }, 1.0},
        {"a row up", [&] { p.ScrollByKey(Key::Up); }, 0.25},
        {"End", [&] { p.ScrollByKey(Key::End); }, 1.0},
    };
    for (const Step& step : steps) {
        const int linesBefore = z.session().areas().curline;
        const int topBefore = z.session().list().TopLine();
        const QRegion painted = PaintedBy(step.change);
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(linesBefore != z.session().areas().curline ||
                    topBefore != z.session().list().TopLine() ||
                    std::string(step.what) == "a group marked")
            << "the step changed nothing";
        EXPECT_EQ(OnScreen(), PaintedWhole());
        EXPECT_LE(Area(painted), step.mostOfTheWindow * clientArea)
            << "painted again: " << Area(painted) << " of " << clientArea;
    }
}

TEST_F(ListRepaintTest, AChangedLinePaintsItsRowAndTheTotalAlone) {
    // A line's quantity as the engine writes it, then the settling after the command.
    Session& s = z.session();
    const int line = s.list().TopLine() + 2;
    char* text = s.cfg().Line(line);
    const ListCell before = s.list().Cell(line, 3);
    text[42] = text[42] == '2' ? '3' : '2';
    const QRegion painted = PaintedBy([&] {
        z.program.InvalidatePriceList();
        z.program.Settle();
    });
    ASSERT_NE(s.list().Cell(line, 3).text, before.text);
    EXPECT_EQ(OnScreen(), PaintedWhole());
    const int totalRow = s.areas().curline + 1;
    EXPECT_TRUE(painted.contains(Row(line))) << "the changed row is painted";
    EXPECT_TRUE((QRegion(Row(line)) + Row(totalRow)).contains(painted.boundingRect()) ||
                (painted - QRegion(Row(line)) - Row(totalRow)).isEmpty())
        << "nothing but the row and the total is painted";
}

}  // namespace
}  // namespace zemo
