// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "export/airspace_file.h"
#include "geodesy/line_state.h"
#include "solver/line_solution.h"

class QButtonGroup;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vantorel {

class CheckWindow;

// The client area of the program's window (ProgramWindow puts the menu bar above it): the
// inputs and outputs of a line, the option pair that says which point is given, Calculate
// and Export; and the commands of the menus that work on the line shown. Every control's
// objectName is its control name ("Elat1", "Label1", "Calculate", ...); the two options of
// Kpoint are "Kpoint0" (Endpoint Known) and "Kpoint1" (Center Known), and their button group
// is "Kpoint".
// The window only moves texts between its fields and calculateLine; it holds no maths.
class MainWindow : public QWidget {
    Q_OBJECT

   public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The text box of a field, and its text as it stands.
    [[nodiscard]] QLineEdit* textBox(Field field) const;
    [[nodiscard]] QString fieldText(Field field) const;

    // EndpointKnown exactly when option 0 of Kpoint is selected.
    [[nodiscard]] SolveMode solveMode() const;

    [[nodiscard]] const LineState& lineState() const { return state; }

    // The font of the labels, text boxes and options: narrow enough that every caption and
    // every coordinate text fits its control.
    [[nodiscard]] static QFont defaultFont();
    // The font of a push button at a size in points.
    [[nodiscard]] static QFont buttonFont(double points);

    // The texts that the airspace file copies, as the fields hold them now.
    [[nodiscard]] LineTexts lineTexts() const;

    // The line shown: the last successful Calculate, with its inputs as it read them (the
    // plain texts the fields then held); none at start-up, after a mode switch and after a
    // refused Calculate. lineShownChanged() says when it changes or is calculated again.
    struct SolvedLine {
        LineInput input;
        LineResult result;
    };
    [[nodiscard]] const std::optional<SolvedLine>& solvedLine() const { return solved; }

    // The options of Export As's save dialog; the tests ask for Qt's own dialog
    // (QFileDialog::DontUseNativeDialog), which they can drive through its widgets.
    void setSaveDialogOptions(QFileDialog::Options options) { saveDialogOptions = options; }

   signals:
    void lineShownChanged();

   public slots:
    void Calculate_Click();
    // Asks for the file name and the two heights, writes the airspace file into the
    // program's folder (the documents folder when that cannot be written, see exportFolder)
    // whole or not at all, and reports the path.
    void Export_Click();
    // Export with a choice of folder, name and format: the same guards as Export, a save
    // dialog with one filter per format, the heights as Export asks them (none for the
    // pictures) and the corridor width for the OpenAir corridor; then the bytes that
    // `vantorel-cli export --format` writes, whole or not at all.
    void ExportAs_Click();
    // Puts the line shown on the clipboard as labelled plain text (see copyLineText).
    void CopyLine_Click();
    // Adds the line shown to a contest's airspace file (the keyword file or OpenAir), or puts it
    // in place of the airspace of the same name: an open dialog, the line's name, the heights;
    // every other byte of the file stays as it was, and the file is replaced whole or not at all.
    void AddToAirspaceFile_Click();
    // The same guards as Export, then an open dialog for one or several flight logs (.igc),
    // checked against the line shown in the window of its own (ui/check_window.h), which
    // keeps its settings while the program runs.
    void CheckFlightLogs_Click();

   public:
    // The window of Check Flight Logs; none until it is first opened.
    [[nodiscard]] CheckWindow* checkWindow() const { return checkLogs; }

   private:
    void Form_Load();
    void Kpoint_Click(std::int16_t Index);

    // A modal text prompt titled "Vantorel"; Cancel gives the empty text.
    QString ask(const QString& message, const QString& initialText = QString());
    // A modal message box titled "Vantorel" with an OK button.
    void tell(const QString& message, QMessageBox::Icon icon);

    // Whether the line shown may be written or copied: one is shown and the inputs are still
    // those it was calculated from. Otherwise says why, naming the command to press after
    // Calculate, and gives false.
    bool lineShownIsCurrent(const QString& command);
    // The two height prompts; a height that reads as 0 (Cancel included) asks again and a
    // refused one is reported and asked again, so they always give two heights.
    Heights askHeights();
    // Writes the file's bytes whole to `path` and says so, or says why it was refused or not
    // written.
    void writeAndTell(const QString& path, const Result<std::string>& file);
    // The corridor's total width in feet; empty when the prompt is cancelled or emptied.
    std::optional<double> askCorridorWidth();
    // The line's name in the file, VANTOREL offered; a refused name is reported and asked
    // again. Empty when the prompt is cancelled or emptied.
    std::optional<std::string> askLineName(bool latin1Only);

    CheckWindow* checkLogs = nullptr;
    QString lastLogFolder;

    // Where Add to Airspace File's dialog opens: the folder of the file chosen last in this run.
    QString lastAirspaceFolder;

    QLineEdit* addTextBox(Field field, std::string_view text, int left, int top, int width, int height, bool locked);
    QLabel* addFieldLabel(Field field, int left, int top, int width, int height);
    QPushButton* addButton(const char* name, const char* caption, int left, int top, int width, int height,
                           double points);
    QRadioButton* addOption(int index, const char* caption, int left, int top, int width, int height);

    // The inputs that the line shown was calculated from, as the fields held them after
    // that Calculate; none while no line is shown (at start-up, after a mode switch, after
    // a refused Calculate). Export writes only the line shown, and only while the inputs
    // still say what it was calculated from.
    struct CalculatedFrom {
        SolveMode mode;
        QString lat, lon, heading, length;
        bool operator==(const CalculatedFrom&) const = default;
    };
    [[nodiscard]] CalculatedFrom inputsNow() const;
    std::optional<CalculatedFrom> shownLine;
    std::optional<SolvedLine> solved;

    // Where Export As's dialog opens: the folder chosen last in this run, at first none
    // (the documents folder). Nothing is kept between runs.
    QString lastSaveFolder;
    QFileDialog::Options saveDialogOptions;

    LineState state;

    QButtonGroup* Kpoint = nullptr;
    std::array<QRadioButton*, 2> KpointOption{};
    QLineEdit* Elat1 = nullptr;
    QLineEdit* Elon1 = nullptr;
    QLineEdit* FTdir = nullptr;
    QLineEdit* Lwidth = nullptr;
    QLineEdit* NSlat1 = nullptr;
    QLineEdit* NSlon1 = nullptr;
    QLineEdit* CenterLat = nullptr;
    QLineEdit* CenterLon = nullptr;
    QLineEdit* NSlat2 = nullptr;
    QLineEdit* NSlon2 = nullptr;
    QLineEdit* Elat2 = nullptr;
    QLineEdit* Elon2 = nullptr;
    QLabel* Headlabel = nullptr;
    QPushButton* Calculate = nullptr;
    QPushButton* Export = nullptr;
};

}  // namespace vantorel
