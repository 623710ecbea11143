// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program_window.h"

#include <QAction>
#include <QDialog>
#include <QLayout>
#include <QMenuBar>

#include "ui/help_dialogs.h"
#include "ui/main_window.h"
#include "ui/picture_window.h"

namespace vantorel {

// Joins the client area, the menus and the picture window into one program window. The constructor
// needs its order: the panel, the menus and the picture must exist before their signals and
// actions are connected. A menu command runs a slot of the panel or of this window; when the panel
// reports a change of its line, updatePicture reads that line and passes it on. The help dialog is
// made on first use and then kept.
ProgramWindow::ProgramWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("ProgramWindow"));
    setWindowTitle(QStringLiteral("Vantorel"));
    panel = new MainWindow(this);
    setCentralWidget(panel);
    menus = addMenus(menuBar());
    // The client area has a fixed size, and so has the window around it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    picture = new PictureWindow(this);
    connect(panel, &MainWindow::lineShownChanged, this, &ProgramWindow::updatePicture);
    // The commands that concern the line shown keep their keys while the picture is in front.
    picture->addActions({menus.exportAs, menus.copyLine, menus.quit});

    connect(menus.exportAirspaceFile, &QAction::triggered, panel, &MainWindow::Export_Click);
    connect(menus.exportAs, &QAction::triggered, panel, &MainWindow::ExportAs_Click);
    connect(menus.addToAirspaceFile, &QAction::triggered, panel, &MainWindow::AddToAirspaceFile_Click);
    connect(menus.checkFlightLogs, &QAction::triggered, panel, &MainWindow::CheckFlightLogs_Click);
    // By default Qt ends the program when the last visible window without a parent closes, so an
    // open picture window, a child of this one, does not keep it running.
    connect(menus.quit, &QAction::triggered, this, &QWidget::close);
    connect(menus.copyLine, &QAction::triggered, panel, &MainWindow::CopyLine_Click);
    connect(menus.pictureOfTheLine, &QAction::triggered, this, &ProgramWindow::showPicture);
    connect(menus.whatYouCanType, &QAction::triggered, this, &ProgramWindow::showWhatYouCanType);
    connect(menus.aboutVantorel, &QAction::triggered, this, [this] { showAboutVantorel(this); });
    connect(menus.aboutQt, &QAction::triggered, this, [this] { showAboutQt(this); });
}

void ProgramWindow::updatePicture() {
    // An empty solvedLine clears the picture, so a line that is no longer shown does not stay
    // drawn.
    if (const auto& solved = panel->solvedLine()) {
        picture->showLine(solved->result);
    } else {
        picture->clearLine();
    }
}

void ProgramWindow::showPicture() {
    picture->show();
    picture->raise();
    picture->activateWindow();
}

void ProgramWindow::showWhatYouCanType() {
    // The pointer is not reset here, so the dialog must survive being closed.
    if (whatYouCanType == nullptr) {
        whatYouCanType = makeWhatYouCanTypeDialog(this);
    }
    whatYouCanType->show();
    whatYouCanType->raise();
    whatYouCanType->activateWindow();
}

}  // namespace vantorel
