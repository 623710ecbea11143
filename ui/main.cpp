// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ui/program_window.h"

namespace {

// --help and --version print and end: they need no display, so they get a core application
// and work in a terminal without one (over ssh, in a build script).
bool onlyPrints(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char* word : {"-h", "--help", "--help-all", "-v", "--version", "-?"}) {
            if (std::strcmp(argv[i], word) == 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::unique_ptr<QCoreApplication> app = onlyPrints(argc, argv) ? std::make_unique<QCoreApplication>(argc, argv)
                                                                   : std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vantorel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTOREL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lays out a straight finish line on the earth from one endpoint or its centre, a true heading\n"
                       "and a length in feet, and writes it as an airspace file. The line is typed into the window."));
    parser.addHelpOption();
    // --version names the licence too, on a line of its own after the version.
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    // For the package's tests: open the window, let it draw once, and quit with status 0.
    QCommandLineOption quitAfterStart(QStringLiteral("quit-after-start"));
    quitAfterStart.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(quitAfterStart);
    parser.process(*app);  // prints and exits for --help and a wrong option
    if (parser.isSet(version)) {
        std::fputs("Vantorel " VANTOREL_VERSION "\n" VANTOREL_LICENCE_LINE "\n", stdout);
        return 0;
    }

    QApplication::setApplicationDisplayName(QStringLiteral("Vantorel"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vantorel.Vantorel"));
    // The controls have fixed pixel places; Fusion draws them the same on every desktop, so
    // the texts that fit in the tests fit on the user's screen too.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // The Windows build carries the window's narrow font, which Windows lacks, as a resource.
    QDirIterator fonts(QStringLiteral(":/fonts"));
    while (fonts.hasNext()) {
        QFontDatabase::addApplicationFont(fonts.next());
    }

    vantorel::ProgramWindow window;
    window.show();
    if (parser.isSet(quitAfterStart)) {
        QTimer::singleShot(0, app.get(), &QCoreApplication::quit);
    }
    return QCoreApplication::exec();
}
