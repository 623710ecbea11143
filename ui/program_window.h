// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

#include "ui/menu_bar.h"

class QDialog;

namespace vantorel {

class MainWindow;
class PictureWindow;

// The program's top-level window: the menu bar above the main window's fixed client area,
// which keeps its size and layout (the window is the client area and the menu bar's
// height). It owns the picture window and the help dialog, and hands the menus' commands to
// the main window, the picture window and the help.
class ProgramWindow : public QMainWindow {
    Q_OBJECT

   public:
    explicit ProgramWindow(QWidget* parent = nullptr);

    [[nodiscard]] MainWindow* mainWindow() const { return panel; }
    [[nodiscard]] PictureWindow* pictureWindow() const { return picture; }
    [[nodiscard]] const MenuActions& actions() const { return menus; }

   public slots:
    // Shows the picture window (made again visible, raised and activated when open).
    void showPicture();
    void showWhatYouCanType();

   private:
    void updatePicture();

    MainWindow* panel = nullptr;
    PictureWindow* picture = nullptr;
    QDialog* whatYouCanType = nullptr;
    MenuActions menus;
};

}  // namespace vantorel
