// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QMenuBar;

namespace vantorel {

// The menu bar's commands. Each is a QAction named after its command ("ExportAs",
// "CopyLine", ...), with its mnemonic in the text and its shortcut; whoever builds the bar
// connects them.
struct MenuActions {
    QAction* exportAirspaceFile = nullptr;  // File > &Export Airspace File...
    QAction* exportAs = nullptr;            // File > Export &As...        Ctrl+Shift+S
    QAction* addToAirspaceFile = nullptr;   // File > A&dd to Airspace File...
    QAction* checkFlightLogs = nullptr;     // File > C&heck Flight Logs...  Ctrl+O
    QAction* quit = nullptr;                // File > &Quit                Ctrl+Q
    QAction* copyLine = nullptr;            // Edit > &Copy Line           Ctrl+Shift+C
    QAction* pictureOfTheLine = nullptr;    // View > &Picture of the Line F6
    QAction* whatYouCanType = nullptr;      // Help > &What You Can Type
    QAction* aboutVantorel = nullptr;       // Help > &About Vantorel
    QAction* aboutQt = nullptr;             // Help > About &Qt
};

// Fills `bar` with the menus &File, &Edit, &View and &Help and their commands.
MenuActions addMenus(QMenuBar* bar);

}  // namespace vantorel
