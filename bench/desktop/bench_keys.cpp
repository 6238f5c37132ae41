// A key press to its painted result in zemow, on the display there is (xvfb-run): the keys
// go through the Qt host as a user's do, and each is timed until the price list window has
// painted what it changed. The configuration is a quotation of 489 lines (the base system and
// 160 software packs of three lines each), made by `zemo run` and opened with Get. Each round:
//
//   Page Up, then Page Down                  in the main window (the list opens at its end)
//   Delete on a marked group                 in the price list window (3 lines out)
//   Enter in the software list               the pack chosen again (3 lines in), list open
//   Edit > Undo                              the menu item (3 lines out)
//   Enter in the software list               again
//
// Every step is checked to have done what it says (the first row moved, the lines gone or
// back). Prints the median, 95th and 99th percentiles of each kind against the goal of half a
// frame at 60 Hz (8 ms) and their ratio to it; exits 1 when a step did not do its work.
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_desktop_keys [ROUNDS]
//                                                          (default 100 rounds)

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/dispatcher.h"
#include "platform/qt/qtenvironment.h"
#include "platform/qt/qtfonts.h"
#include "platform/qt/qtui.h"
#include "platform/qt/qtwindows.h"
#include "resources/dialogids.h"
#include "windows/program.h"

namespace zemo {
namespace {

constexpr double kGoalMs = 8.0;
constexpr int kPacks = 160;
constexpr int kLinesPerPack = 3;
constexpr qint64 kPaintTimeoutMs = 2000;

// The quotation, made by the command-line twin on the demo data; its path, or empty.
QString MakeQuotation(const QTemporaryDir& dir) {
    QString script = QStringLiteral("command 300\npick D325SX\nenter\ntake HD210\nyes\nbutton 5\n");
    for (int i = 0; i < kPacks; ++i) script += QStringLiteral("pick NETPK5\nenter\n");
    script += QStringLiteral("cancel\nsave-as LONG.CFF\n");
    const QString scriptPath = dir.filePath(QStringLiteral("long.zrun"));
    QFile f(scriptPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(script.toUtf8()) < 0)
        return {};
    f.close();
    QProcess zemo;
    zemo.setWorkingDirectory(dir.path());
    zemo.start(QStringLiteral(ZEMO_BINARY_DIR "/bin/zemo"),
               {QStringLiteral("run"), QStringLiteral("-C"),
                QStringLiteral(ZEMO_BINARY_DIR "/data/demo"), scriptPath});
    if (!zemo.waitForFinished(60000) || zemo.exitCode() != 0) {
        std::fprintf(stderr, "keys: zemo run did not make the quotation:\n%s\n",
                     zemo.readAllStandardError().constData());
        return {};
    }
    return dir.filePath(QStringLiteral("LONG.CFF"));
}

class KeyRig {
  public:
    KeyRig() : windows(ui, fonts), program(ui, env, windows, &fonts) {
        const QString quotation = MakeQuotation(work);
        if (quotation.isEmpty())
            return;
        SessionOptions options;
        options.dataDirectory = ZEMO_BINARY_DIR "/data/demo";
        options.settingsDirectory = work.path().toStdString();
        if (program.Start(options) != 0)
            return;
        ui.AnswerNextFileDialog(quotation.toStdString());
        program.Command(cmd::GetConfig);
        list = windows.Host(WindowKind::PriceList);
        main = qobject_cast<QMainWindow*>(windows.MainWidget());
        client =
            windows.Host(WindowKind::Main) ? windows.Host(WindowKind::Main)->client() : nullptr;
        if (!list || !main || !client || Lines() < kPacks * kLinesPerPack)
            return;
        main->show();
        QApplication::setActiveWindow(main);
        (void)QTest::qWaitForWindowExposed(main);
        windows.SetPaintObserver([this](WindowKind kind) {
            if (kind == WindowKind::PriceList)
                painted = true;
        });
        for (QAction* a : main->menuBar()->findChildren<QAction*>())
            if (a->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Undo")))
                undo = a;
        ok = undo != nullptr;
    }

    int Lines() { return program.session().areas().curline; }
    int TopRow() const { return list->ScrollPos(kWindowVScroll); }

    // Milliseconds from the start of `press` to the price list's next paint; negative when no
    // paint came.
    double KeyToPaint(const std::function<void()>& press) {
        QApplication::processEvents();  // nothing left over from the set-up
        painted = false;
        QElapsedTimer clock;
        clock.start();
        press();
        while (!painted && clock.elapsed() < kPaintTimeoutMs)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        return painted ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : -1.0;
    }

    // Runs `inDialog` inside the software list (button 5) with the 5-user network pack
    // selected, then closes the list.
    bool InSoftwareList(const std::function<void(QWidget& dialog)>& inDialog) {
        bool ran = false;
        QTimer::singleShot(0, main, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* entries = dialog ? dialog->findChild<QAbstractItemView*>(
                                         QStringLiteral("control%1").arg(partsdlg::List))
                                   : nullptr;
            if (entries) {
                for (int r = 0; r < entries->model()->rowCount(); ++r)
                    if (entries->model()->index(r, 0).data().toString().contains(
                            QStringLiteral("Network client 5-user pack"))) {
                        entries->setCurrentIndex(entries->model()->index(r, 0));
                        entries->setFocus();
                        inDialog(*dialog);
                        ran = true;
                        break;
                    }
            }
            if (auto* parts = qobject_cast<QDialog*>(dialog))
                parts->reject();
        });
        // Opened by its button (untimed): a shortcut needs the main window active, which a
        // window manager may give back late after the previous list closed.
        auto* button = qobject_cast<QAbstractButton*>(windows.Host(WindowKind::Main)->Control(314));
        if (!button)
            return false;
        button->click();
        return ran;
    }

    QTemporaryDir work;
    QtFonts fonts;
    QtUi ui;
    QtWindowSystem windows;
    QtEnvironment env{ScreenSize{1280, 1024}};
    Program program;
    QtWindowHost* list = nullptr;
    QMainWindow* main = nullptr;
    QWidget* client = nullptr;  // the main window's client area, which takes its keys
    QAction* undo = nullptr;
    bool painted = false;
    bool ok = false;
};

struct Figures {
    std::vector<double> ms;
    int failures = 0;
    void Add(double t, bool did) {
        if (t < 0 || !did)
            ++failures;
        else
            ms.push_back(t);
    }
    double Percentile(double p) {
        if (ms.empty())
            return 0;
        std::sort(ms.begin(), ms.end());
        const size_t k = std::min(ms.size() - 1, static_cast<size_t>(p * (ms.size() - 1) + 0.5));
        return ms[k];
    }
};

int Run(int rounds) {
    KeyRig rig;
    if (!rig.ok) {
        std::printf("keys: zemow did not start with the quotation of %d software packs\n", kPacks);
        return 1;
    }
    std::map<std::string, Figures> kinds;
    auto press = [&](const char* kind, const std::function<void()>& key,
                     const std::function<bool()>& did) {
        const double t = rig.KeyToPaint(key);
        kinds[kind].Add(t, did());
    };
    const int full = rig.Lines();
    for (int i = 0; i < rounds; ++i) {
        const int top = rig.TopRow();
        press(
            "Page Up", [&] { QTest::keyClick(rig.client, Qt::Key_PageUp); },
            [&] { return rig.TopRow() < top; });
        press(
            "Page Down", [&] { QTest::keyClick(rig.client, Qt::Key_PageDown); },
            [&] { return rig.TopRow() == top; });
        rig.program.ClickLine(full - 2);  // the last pack's group, marked
        press(
            "Delete Mark", [&] { QTest::keyClick(rig.list->client(), Qt::Key_Delete); },
            [&] { return rig.Lines() == full - kLinesPerPack; });
        auto addOne = [&] {
            bool added = false;
            const bool ran = rig.InSoftwareList([&](QWidget& dialog) {
                press(
                    "add a part (Enter)",
                    [&] {
                        QTest::keyClick(
                            QApplication::focusWidget() ? QApplication::focusWidget() : &dialog,
                            Qt::Key_Return);
                    },
                    [&] { return added = rig.Lines() == full; });
            });
            return ran && added;
        };
        if (!addOne())
            ++kinds["add a part (Enter)"].failures;
        press(
            "Undo", [&] { rig.undo->trigger(); },
            [&] { return rig.Lines() == full - kLinesPerPack; });
        if (!addOne())
            ++kinds["add a part (Enter)"].failures;
    }

    int failures = 0;
    std::printf(
        "key press to painted price list, %d lines, %d rounds (goal: 99th percentile "
        "<= %.0f ms)\n",
        full, rounds, kGoalMs);
    std::printf("%-20s %6s %8s %8s %8s %8s  %s\n", "key", "n", "p50 ms", "p95 ms", "p99 ms",
                "x_goal", "");
    for (auto& [kind, f] : kinds) {
        const double p99 = f.Percentile(0.99);
        std::printf("%-20s %6zu %8.2f %8.2f %8.2f %8.2f  %s%s\n", kind.c_str(), f.ms.size(),
                    f.Percentile(0.50), f.Percentile(0.95), p99, p99 / kGoalMs,
                    p99 <= kGoalMs ? "met" : "not met",
                    f.failures ? " (SOME STEPS DID NOT DO THEIR WORK)" : "");
        failures += f.failures;
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace zemo

int main(int argc, char** argv) {
    // A real window system: Qt's offscreen platform does not paint a window that a modal
    // dialog blocks, so the choices made in an open parts list would never be seen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_desktop_keys: needs a display; run it under xvfb-run -a\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    return zemo::Run(rounds);
}
