// zemow: the desktop program. The command line is the one of the scripted runs' data and
// settings directories, plus Qt's own options:
//
//     zemow [-C DATADIR] [-s SETTINGSDIR] [-a] [--quit-after-first-paint]

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "commands/session.h"
#include "desktop/sessionhost.h"
#include "platform/qt/qtenvironment.h"
#include "platform/qt/qtfonts.h"
#include "platform/qt/qtui.h"
#include "platform/qt/qtwindows.h"

namespace {

struct Options {
    zemo::SessionOptions session;
    bool quitAfterFirstPaint = false;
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
    parser.process(app);
    Options o;
    if (parser.isSet(data))
        o.session.dataDirectory = PathOf(parser.value(data));
    if (parser.isSet(settings))
        o.session.settingsDirectory = PathOf(parser.value(settings));
    o.session.altOutput = parser.isSet(alt);
    o.quitAfterFirstPaint = parser.isSet(quit);
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zemow"));
    QApplication::setApplicationVersion(QStringLiteral(ZEMO_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("ZEMO for Windows"));
    const Options options = ParseCommandLine(app);

    zemo::QtFonts fonts;
    zemo::QtUi ui;
    zemo::QtWindowSystem windows(ui, fonts);
    zemo::QtEnvironment env;
    zemo::SessionHost host(windows);
    zemo::Session session(ui, env, host, &fonts);
    host.Attach(session);
    if (host.Start(options.session) != 0)
        return 1;
    if (options.quitAfterFirstPaint)
        QTimer::singleShot(0, &app, [&] { windows.PostQuit(0); });
    return QApplication::exec();
}
