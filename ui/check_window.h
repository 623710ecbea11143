// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QFutureWatcher>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "flight/check_settings.h"
#include "flight/crossing.h"
#include "picture/drawing.h"
#include "solver/line_solution.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace vantorel {

// Draws a drawing fitted into the widget, its proportions kept, on white.
class DrawingView : public QWidget {
   public:
    explicit DrawingView(QWidget* parent = nullptr);
    void setDrawing(std::optional<picture::Drawing> drawing);

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    std::optional<picture::Drawing> drawing_;
};

// "Vantorel - Check Flight Logs": the flight logs chosen, checked against the line shown by the
// engine's checkFlight as `vantorel-cli check` checks them, in a table of exactly the columns
// of `check --format csv` with the picture of `check --picture` beside it. Selecting a row
// picks that track out in the picture and lists its crossings. The direction, the kind,
// after or before, the altitude, the field elevation, the line judged and the minimum and
// maximum finish heights are asked here, kept while the program runs, and a change checks
// again at once. The logs are read on other threads, with progress, and can be cancelled.
class CheckWindow : public QWidget {
    Q_OBJECT

   public:
    explicit CheckWindow(QWidget* parent = nullptr);
    ~CheckWindow() override;

    // Checks `files` (paths) against `line` (a successful calculateLine) from now on.
    void checkLogs(const LineResult& line, const QStringList& files);

    // The table's bytes, as `vantorel-cli check --format csv` prints them for the same logs
    // and the same settings; empty while a check runs or none was made.
    [[nodiscard]] const std::string& csv() const { return csv_; }
    [[nodiscard]] bool busy() const;
    // What the window says of the settings or the check ("" when all is well).
    [[nodiscard]] QString status() const;

    // The options of the save dialogs (the tests ask for Qt's own).
    void setSaveDialogOptions(QFileDialog::Options options) { dialogOptions_ = options; }

   signals:
    // A check has finished (or was cancelled) and the table shows its outcome.
    void checked();

   public slots:
    void recheck();
    void cancel();
    void SaveTableAs_Click();
    void SavePictureAs_Click();

   private:
    struct Outcome {
        std::optional<flight::JudgedLine> line;
        std::vector<std::string> files;
        std::vector<flight::FlightReport> reports;
        flight::CheckSettings settings;
        flight::JudgedEnds ends = flight::JudgedEnds::Published;
    };
    // The settings' texts as the fields hold them, for the engine's reader of them.
    [[nodiscard]] flight::CheckTexts textsNow() const;
    void finished();
    void showPicked();
    [[nodiscard]] std::optional<picture::Drawing> drawingNow() const;
    bool askPath(const QString& title, const QStringList& filters, QString& path, QString& filter);

    std::optional<LineResult> line_;
    QStringList files_;
    Outcome shown_;
    Outcome pending_;
    std::string csv_;
    QFileDialog::Options dialogOptions_;
    QString lastFolder_;

    QFutureWatcher<flight::FlightReport>* watcher_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLineEdit* direction_ = nullptr;
    QLineEdit* bound_ = nullptr;
    QLabel* boundLabel_ = nullptr;
    QComboBox* altitude_ = nullptr;
    QLineEdit* field_ = nullptr;
    QComboBox* judged_ = nullptr;
    QLineEdit* base_ = nullptr;
    QLineEdit* tops_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPlainTextEdit* crossings_ = nullptr;
    DrawingView* picture_ = nullptr;
};

}  // namespace vantorel
