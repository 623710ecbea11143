#include <QApplication>
#include <QStyleFactory>

#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantorel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantorel"));
    // The controls have fixed pixel places; Fusion draws them the same on every desktop, so
    // the texts that fit in the tests fit on the user's screen too.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    vantorel::MainWindow window;
    window.show();
    return QApplication::exec();
}
