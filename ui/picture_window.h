// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "solver/line_solution.h"

class QLabel;

namespace vantorel {

// A separate, resizable window titled "Vantorel - Picture of the Line" that draws the line
// shown with the drawing of `vantorel-cli export --format png`, fitted into the window with
// its proportions kept, on white. Without a line it says "Press Calculate to draw the line".
// It holds the line it was given until it is given another or cleared, so closing and
// opening it again shows the same line.
class PictureWindow : public QWidget {
    Q_OBJECT

   public:
    explicit PictureWindow(QWidget* parent = nullptr);

    // Draws this line (a successful calculateLine) from now on.
    void showLine(const LineResult& line);
    // Back to "Press Calculate to draw the line".
    void clearLine();

    // What the window says instead of a picture; empty while it draws one.
    [[nodiscard]] QString message() const;

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    std::optional<LineResult> drawn;
    QLabel* note = nullptr;
};

}  // namespace vantorel
