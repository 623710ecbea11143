// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu_bar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace vantorel {

namespace {

// Builds the menus of the program's window and returns a pointer to each command, so that the
// caller can connect them; no command does anything until then. addMenus creates the menus from
// left to right and sends each command through addCommand, which names the action and gives it its
// keys. Commands that the desktop may have its own keys for get them from standardKeys. The menus
// belong to the bar and the actions to their menus, so the returned pointers hold only as long as
// the bar lives.
QAction* addCommand(QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& shortcuts = {}) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1StringView(name));
    action->setShortcuts(shortcuts);
    return action;
}

// The desktop's own keys for a standard command, and the usual one where it names none.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const char* usual) {
    // Qt may list several bindings for one command; all are kept. Where it lists none for SaveAs,
    // for example, the result is Ctrl+Shift+S alone.
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty()) {
        keys << QKeySequence(QLatin1StringView(usual));
    }
    return keys;
}

}  // namespace

MenuActions addMenus(QMenuBar* bar) {
    MenuActions a;
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    a.exportAirspaceFile = addCommand(file, "ExportAirspaceFile", QStringLiteral("&Export Airspace File..."));
    a.exportAs = addCommand(file, "ExportAs", QStringLiteral("Export &As..."),
                            standardKeys(QKeySequence::SaveAs, "Ctrl+Shift+S"));
    a.addToAirspaceFile = addCommand(file, "AddToAirspaceFile", QStringLiteral("A&dd to Airspace File..."));
    a.checkFlightLogs = addCommand(file, "CheckFlightLogs", QStringLiteral("C&heck Flight Logs..."),
                                   standardKeys(QKeySequence::Open, "Ctrl+O"));
    file->addSeparator();
    a.quit = addCommand(file, "Quit", QStringLiteral("&Quit"), standardKeys(QKeySequence::Quit, "Ctrl+Q"));
    // On macOS the role moves the command into the application menu, whatever its text says.
    a.quit->setMenuRole(QAction::QuitRole);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    // Not the standard Copy key, which text boxes use for their selected text.
    a.copyLine =
        addCommand(edit, "CopyLine", QStringLiteral("&Copy Line"), {QKeySequence(QStringLiteral("Ctrl+Shift+C"))});

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    a.pictureOfTheLine =
        addCommand(view, "PictureOfTheLine", QStringLiteral("&Picture of the Line"), {QKeySequence(Qt::Key_F6)});

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    a.whatYouCanType = addCommand(help, "WhatYouCanType", QStringLiteral("&What You Can Type"));
    a.aboutVantorel = addCommand(help, "AboutVantorel", QStringLiteral("&About Vantorel"));
    a.aboutVantorel->setMenuRole(QAction::AboutRole);
    a.aboutQt = addCommand(help, "AboutQt", QStringLiteral("About &Qt"));
    a.aboutQt->setMenuRole(QAction::AboutQtRole);
    return a;
}

}  // namespace vantorel
