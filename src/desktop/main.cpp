// zemow: the desktop program. The command line is the one of the scripted runs' data and
// settings directories, plus Qt's own options:
//
//     zemow [-C DATADIR] [-s SETTINGSDIR] [-a] [--quit-after-first-paint] [FILE.CFF]
//
// A configuration file named on the command line is opened as Get Configuration opens one.

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>

#include "commands/session.h"
#include "common/filewriter.h"
#include "help/helplibrary.h"
#include "platform/qt/help/helpwindow.h"
#include "platform/qt/qtenvironment.h"
#include "platform/qt/qtfonts.h"
#include "platform/qt/qticon.h"
#include "platform/qt/qttext.h"
#include "platform/qt/qtui.h"
#include "platform/qt/qtwindows.h"
#include "windows/program.h"

namespace {

// The exit status of a program that cannot go on (an exception that nothing caught).
constexpr int kCannotGoOn = 4;

// Says why the program ends, on standard error and in a box, and ends it.
[[noreturn]] void CannotGoOn(const char* why) {
    std::fprintf(stderr, "zemow: %s\n", why);
    QMessageBox::critical(
        nullptr, QStringLiteral("ZEMO for Windows"),
        QStringLiteral("The program cannot go on: %1").arg(QString::fromUtf8(why)));
    std::exit(kCannotGoOn);
}

// An exception that escapes an event handler ends the program with its reason, instead of
// unwinding through the event loop (which Qt does not allow).
class GuardedApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            CannotGoOn("out of memory");
        } catch (const std::exception& e) {
            CannotGoOn(e.what());
        } catch (...) {
            CannotGoOn("an internal error");
        }
    }
};

struct Options {
    zemo::SessionOptions session;
    bool quitAfterFirstPaint = false;
    std::optional<std::string> configuration;
};

// Directories are taken as the file system spells them (UTF-8 bytes).
std::string PathOf(const QString& text) {
    const QByteArray bytes = QFile::encodeName(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

Options ParseCommandLine(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A configurator and price calculator for computer systems."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption data(
        QStringList{QStringLiteral("C"), QStringLiteral("data")},
        QStringLiteral("Read the data files from DIR (default: the working directory)."),
        QStringLiteral("DIR"));
    const QCommandLineOption settings(
        QStringList{QStringLiteral("s"), QStringLiteral("settings")},
        QStringLiteral("Keep the settings file ZEMOW.PRM in DIR (default: the data directory)."),
        QStringLiteral("DIR"));
    const QCommandLineOption alt(
        QStringList{QStringLiteral("a")},
        QStringLiteral("Also write the second export format (.CF2) on every save."));
    const QCommandLineOption quit(
        QStringLiteral("quit-after-first-paint"),
        QStringLiteral("Quit once the main window has been painted (timing)."));
    parser.addOptions({data, settings, alt, quit});
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A saved configuration (.CFF) to open."),
                                 QStringLiteral("[FILE]"));
    parser.process(app);
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(2);
    Options o;
    if (parser.isSet(data))
        o.session.dataDirectory = PathOf(parser.value(data));
    if (parser.isSet(settings))
        o.session.settingsDirectory = PathOf(parser.value(settings));
    o.session.altOutput = parser.isSet(alt);
    o.quitAfterFirstPaint = parser.isSet(quit);
    if (!parser.positionalArguments().isEmpty()) {
        // The program holds paths in the window character set; one it cannot hold is refused.
        std::optional<std::string> path = zemo::FromQt(parser.positionalArguments().first());
        if (!path) {
            std::fprintf(stderr,
                         "zemow: the file name holds a character this program cannot store\n");
            std::exit(2);
        }
        o.configuration = std::move(path);
    }
    return o;
}

int Main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zemow"));
    QApplication::setApplicationVersion(QStringLiteral(ZEMO_VERSION));
    QApplication::setWindowIcon(zemo::AppIcon());
    const Options options = ParseCommandLine(app);

    zemo::QtFonts fonts;
    zemo::QtUi ui;
    zemo::QtWindowSystem windows(ui, fonts);
    zemo::QtEnvironment env;
    // Help from the help file of the data directory, in a help window of its own (they outlive
    // the program, whose session destroys the help instance).
    zemo::HelpWindow helpWindow(nullptr, QString::fromUtf8(zemo::kHelpWindowTitle));
    const std::string& data = options.session.dataDirectory;
    zemo::HelpFileLibrary helpLibrary(data.empty() ? std::string() : zemo::WithTrailingSlash(data),
                                      helpWindow);
    zemo::Program program(ui, env, windows, &fonts);
    program.session().SetHelpLibrary(&helpLibrary);
    // F1 on a highlighted menu item: its panel from the help table.
    ui.menu().SetHelpSink([&program](int item) {
        program.session().help().MenuItemHelp(static_cast<uint16_t>(item));
    });
    if (program.Start(options.session) != 0) {
        program.ShowStartupFailure();
        return 1;
    }
    if (options.configuration) {
        ui.AnswerNextFileDialog(*options.configuration);
        program.Command(zemo::cmd::GetConfig);
    }
    if (options.quitAfterFirstPaint)
        windows.SetPaintObserver([&windows](zemo::WindowKind kind) {
            if (kind == zemo::WindowKind::Main && !windows.QuitPosted())
                windows.PostQuit(0);
        });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    zemo::RemoveTemporaryFilesOnSignals();
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("zemow: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zemow: internal error: %s\n", e.what());
    } catch (...) {
        std::fputs("zemow: internal error\n", stderr);
    }
    return kCannotGoOn;
}
