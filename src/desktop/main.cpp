// zemow: the desktop program. The command line is the one of the scripted runs' data and
// settings directories, plus Qt's own options:
//
//     zemow [-C DATADIR | --user-data] [-s SETTINGSDIR] [-a] [--quit-after-first-paint] [FILE.CFF]
//
// A configuration file named on the command line is opened as Get Configuration opens one.
// --user-data is how the desktop menu starts the program: the user's data directory, seeded
// with the installed demo data on first start, becomes the data and working directory.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/session.h"
#include "common/filewriter.h"
#include "desktop/startupfailure.h"
#include "desktop/userdata.h"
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
    zemo::ShowPlainBox(nullptr, QMessageBox::Critical, QStringLiteral("ZEMO for Windows"),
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

// The desktop asks before it gives up a configuration that is not saved.
zemo::SessionOptions DesktopSessionOptions() {
    zemo::SessionOptions options;
    options.askToSaveChanges = true;
    return options;
}

struct Options {
    zemo::SessionOptions session = DesktopSessionOptions();
    bool quitAfterFirstPaint = false;
    bool userData = false;
    std::optional<std::string> configuration;
};

// Directories are taken as the file system spells them (UTF-8 bytes).
std::string PathOf(const QString& text) {
    const QByteArray bytes = QFile::encodeName(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// zemow's command line, for the parser of either application object.
struct CommandLine {
    QCommandLineParser parser;
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption data{
        QStringList{QStringLiteral("C"), QStringLiteral("data")},
        QStringLiteral("Read the data files from DIR (default: the working directory)."),
        QStringLiteral("DIR")};
    const QCommandLineOption settings{
        QStringList{QStringLiteral("s"), QStringLiteral("settings")},
        QStringLiteral("Keep the settings file ZEMOW.PRM in DIR (default: the data directory)."),
        QStringLiteral("DIR")};
    const QCommandLineOption alt{
        QStringList{QStringLiteral("a")},
        QStringLiteral("Also write the second export format (.CF2) on every save.")};
    const QCommandLineOption quit{
        QStringLiteral("quit-after-first-paint"),
        QStringLiteral("Quit once the main window has been painted (timing).")};
    const QCommandLineOption userData{
        QStringLiteral("user-data"),
        QStringLiteral("Work in the user's data directory ($XDG_DATA_HOME/zemow), seeded with the "
                       "installed demo data on first start; the settings file is kept in "
                       "$XDG_CONFIG_HOME/zemow.")};

    CommandLine() {
        parser.addHelpOption();
        parser.setApplicationDescription(
            QStringLiteral("A configurator and price calculator for computer systems."));
        parser.addOptions({data, settings, alt, quit, userData});
        parser.addPositionalArgument(QStringLiteral("file"),
                                     QStringLiteral("A saved configuration (.CFF) to open."),
                                     QStringLiteral("[FILE]"));
    }
};

// Whether an argument of its own asks for the help or the version (not the value of -C or -s,
// and not after "--"). They need no window system, which may not be there at all.
bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            return false;
        if (arg == "-C" || arg == "--data" || arg == "-s" || arg == "--settings") {
            ++i;
            continue;
        }
        if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
            arg == "--version")
            return true;
    }
    return false;
}

// The windows' icon, set once the main window is on the screen: the window system is handed
// every size of it (decoded from PNG), which took a tenth of the start-up's work when the first
// window was made, and no window needs it to be painted.
void SetWindowIcon() {
    QApplication::setWindowIcon(zemo::AppIcon());
}

void SetApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("zemow"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEMO_VERSION));
}

// Qt prints the help and the version itself and then ends the program with 0; at that exit, an
// output that did not arrive (a full disk, a closed pipe) turns it into a failure.
extern "C" void FailWhenStandardOutputIsLost() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("zemow: standard output cannot be written\n", stderr);
        std::_Exit(2);
    }
}

// Prints the help or the version and ends with 0 (2 when they cannot be written), before any
// window system is asked for:
// QApplication would end the program when it cannot reach a display. Other options on the line
// (Qt's own among them, which only QApplication knows) do not stop it.
[[noreturn]] void ShowHelpOrVersion(int argc, char** argv) {
    std::atexit(FailWhenStandardOutputIsLost);
    const QCoreApplication app(argc, argv);
    SetApplicationNames();
    CommandLine line;
    const QStringList args = QCoreApplication::arguments();
    static_cast<void>(line.parser.parse(args));
    if (line.parser.isSet(line.version))
        line.parser.showVersion();
    const bool all = line.parser.isSet(QStringLiteral("help-all"));
    line.parser.process(
        QStringList{args.value(0), all ? QStringLiteral("--help-all") : QStringLiteral("--help")});
    std::exit(0);
}

Options ParseCommandLine(const QApplication& app) {
    CommandLine line;
    QCommandLineParser& parser = line.parser;
    parser.process(app);
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(2);
    if (parser.isSet(line.userData) && parser.isSet(line.data)) {
        std::fprintf(stderr, "zemow: -C and --user-data name two data directories\n");
        std::exit(2);
    }
    Options o;
    o.userData = parser.isSet(line.userData);
    if (parser.isSet(line.data))
        o.session.dataDirectory = PathOf(parser.value(line.data));
    if (parser.isSet(line.settings))
        o.session.settingsDirectory = PathOf(parser.value(line.settings));
    o.session.altOutput = parser.isSet(line.alt);
    o.quitAfterFirstPaint = parser.isSet(line.quit);
    if (!parser.positionalArguments().isEmpty()) {
        // The program holds paths in the window character set; one it cannot hold is refused.
        // --user-data changes the working directory: a relative name is taken before it.
        const QString name = parser.positionalArguments().first();
        const QString full = o.userData ? QFileInfo(name).absoluteFilePath() : name;
        std::optional<std::string> path = zemo::FromQtTyped(full);
        if (!path) {
            std::fprintf(stderr,
                         "zemow: the file name holds the character %s, which this program cannot "
                         "store\n",
                         qPrintable(zemo::RefusedCharacter(full)));
            std::exit(2);
        }
        o.configuration = std::move(path);
    }
    return o;
}

// --user-data: seeds the user's data directory and makes it the working directory, so that
// saved quotations, reports and exports land there; the settings go to their own directory
// unless -s names one. What went wrong is returned for the start-up failure box.
std::string UseUserData(Options& o) {
    const zemo::UserDirs dirs =
        zemo::UserDirectories([](const char* name) -> const char* { return std::getenv(name); });
    if (!dirs.error.empty())
        return "The data directory of the user could not be found: " + dirs.error + ".";
    const std::filesystem::path exe = PathOf(QCoreApplication::applicationFilePath());
    const std::filesystem::path demo = zemo::InstalledDemoDirectory(exe);
    const zemo::SeedResult seed = zemo::SeedUserData(dirs.data, demo);
    std::string note;
    if (!seed.error.empty()) {
        note = "The data directory could not be filled with the demo data: " + seed.error + ".";
        std::fprintf(stderr, "zemow: %s\n", note.c_str());
    }
    o.session.dataDirectory = dirs.data.string();
    if (o.session.settingsDirectory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dirs.settings, ec);
        if (!ec)
            o.session.settingsDirectory = dirs.settings.string();
    }
    QDir::setCurrent(QFile::decodeName(dirs.data.string().c_str()));
    return note;
}

// The start-up failure box, naming the missing file and where it was looked for. File names
// are UTF-8, the box's text is in the window character set; a name it cannot hold stays as
// bytes.
void ShowStartupFailure(zemo::Ui& ui, zemo::Session& session, std::string_view note) {
    const std::string text = zemo::StartupFailureBoxText(session.texts(), session.status(),
                                                         session.startup().szDefPath, note);
    const std::optional<std::string> shown = zemo::FromQt(QString::fromUtf8(text.c_str()));
    ui.MessageBox(session.texts().Program(zemo::ProgramText::StartupCaption), shown ? *shown : text,
                  zemo::BoxButtons::Ok, zemo::BoxIcon::Stop);
}

// Price lists that read as other prices than written, told once in one box; the prices stay
// as read.
void ShowPriceListNotices(zemo::Ui& ui, zemo::Session& session) {
    const std::string text = zemo::PriceListNoticeBoxText(session.pricing().ListNotices());
    if (text.empty())
        return;
    const std::optional<std::string> shown = zemo::FromQt(QString::fromUtf8(text.c_str()));
    ui.MessageBox("zemow", shown ? *shown : text, zemo::BoxButtons::Ok, zemo::BoxIcon::Exclamation);
}

int Main(int argc, char** argv) {
    if (AsksForHelpOrVersion(argc, argv))
        ShowHelpOrVersion(argc, argv);
    GuardedApplication app(argc, argv);
    SetApplicationNames();
    // Qt's own dialogs (the file dialog's labels and buttons) in the desktop's language, from
    // Qt's translations where they are installed; the program's own texts are the catalogue's.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    QGuiApplication::setDesktopFileName(QStringLiteral("invalid.zemo.zemow"));
    Options options = ParseCommandLine(app);
    const std::string userDataNote = options.userData ? UseUserData(options) : std::string();

    zemo::QtFonts fonts;
    zemo::QtUi ui;
    zemo::QtWindowSystem windows(ui, fonts);
    zemo::QtEnvironment env;
    // Help from the help file of the data directory, in a help window of its own, made when help
    // is first shown (they outlive the program, whose session destroys the help instance).
    zemo::DeferredHelpWindow helpWindow(nullptr, QString::fromUtf8(zemo::kHelpWindowTitle));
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
        SetWindowIcon();
        ShowStartupFailure(ui, program.session(), userDataNote);
        return 1;
    }
    // Once the main window has been painted: the window icon; and, from the first paint after
    // the start-up's boxes and file, the end of a timing run (which the icon does not hold up).
    bool iconSet = false;
    bool quitOnPaint = false;
    windows.SetPaintObserver([&windows, &iconSet, &quitOnPaint](zemo::WindowKind kind) {
        if (kind != zemo::WindowKind::Main)
            return;
        if (quitOnPaint && !windows.QuitPosted())
            windows.PostQuit(0);
        if (!iconSet) {
            iconSet = true;
            // Windows about to close need none (a timing run ends at its first paint).
            QTimer::singleShot(0, qApp, [&windows] {
                if (!windows.QuitPosted())
                    SetWindowIcon();
            });
        }
    });
    ShowPriceListNotices(ui, program.session());
    if (options.configuration) {
        ui.AnswerNextFileDialog(*options.configuration);
        program.Command(zemo::cmd::GetConfig);
    }
    quitOnPaint = options.quitAfterFirstPaint;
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
