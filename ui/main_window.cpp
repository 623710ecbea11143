// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <string>

#include "edge/file_output.h"
#include "export/export_prompts.h"
#include "export/format_builders.h"
#include "geodesy/constants.h"
#include "solver/line_fields.h"
#include "solver/line_messages.h"
#include "ui/check_window.h"
#include "ui/export_folder.h"
#include "ui/twips.h"

namespace vantorel {

namespace {

const QString kTitle = QStringLiteral("Vantorel");

// 11 pixels of Liberation Sans Narrow (or a metric twin) keep "180:00.000W" inside a
// 65-pixel text box and "Endpoint 1 of line Longitude (ddd:mm.sssW)" inside its label.
constexpr int kDefaultFontPixels = 11;

QString fromEngine(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string toEngine(const QString& text) { return text.toStdString(); }

}  // namespace

QFont MainWindow::defaultFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"),
                      QStringLiteral("Nimbus Sans Narrow")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kDefaultFontPixels);
    return font;
}

QFont MainWindow::buttonFont(double points) {
    QFont font;
    // "MS Sans Serif" where it is installed, else a sans serif of similar width.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(kTitle);
    setFont(defaultFont());
    setFixedSize(twips(4524), twips(7296));

    // Controls from top to bottom, at their places in twips, with their initial texts and
    // locked states (the state that the mode switch for Endpoint Known produces).
    addOption(0, "Endpoint Known", 528, 48, 1548, 300);
    addOption(1, "Center Known", 2544, 48, 1548, 300);
    Elat1 = addTextBox(Field::Elat1, kSampleEndpoint.lat, 3264, 384, 972, 300, false);
    addFieldLabel(Field::Elat1, 336, 432, 2892, 300)->setBuddy(Elat1);
    Elon1 = addTextBox(Field::Elon1, kSampleEndpoint.lon, 3264, 864, 972, 300, false);
    addFieldLabel(Field::Elon1, 48, 912, 3132, 300)->setBuddy(Elon1);
    FTdir = addTextBox(Field::FTdir, kSampleHeading, 3264, 1344, 972, 300, false);
    Headlabel = addFieldLabel(Field::FTdir, 96, 1392, 3132, 300);
    Headlabel->setBuddy(FTdir);
    Lwidth = addTextBox(Field::Lwidth, kSampleLength, 3264, 1776, 972, 300, false);
    addFieldLabel(Field::Lwidth, 528, 1824, 2700, 300)->setBuddy(Lwidth);
    Calculate = addButton("Calculate", "Calculate", 1056, 2304, 2316, 444, 13.8);
    NSlat1 = addTextBox(Field::NSlat1, "", 3264, 2880, 972, 300, true);
    addFieldLabel(Field::NSlat1, 528, 2928, 2700, 300)->setBuddy(NSlat1);
    NSlon1 = addTextBox(Field::NSlon1, "", 3264, 3312, 972, 300, true);
    addFieldLabel(Field::NSlon1, 288, 3360, 2940, 300)->setBuddy(NSlon1);
    CenterLat = addTextBox(Field::CenterLat, "", 3264, 3888, 972, 300, true);
    addFieldLabel(Field::CenterLat, 528, 3936, 2700, 300)->setBuddy(CenterLat);
    CenterLon = addTextBox(Field::CenterLon, "", 3264, 4320, 972, 300, true);
    addFieldLabel(Field::CenterLon, 528, 4368, 2700, 300)->setBuddy(CenterLon);
    NSlat2 = addTextBox(Field::NSlat2, "", 3264, 4896, 972, 300, true);
    addFieldLabel(Field::NSlat2, 528, 4944, 2700, 300)->setBuddy(NSlat2);
    NSlon2 = addTextBox(Field::NSlon2, "", 3264, 5328, 972, 300, true);
    addFieldLabel(Field::NSlon2, 288, 5376, 2940, 300)->setBuddy(NSlon2);
    Elat2 = addTextBox(Field::Elat2, "", 3264, 5904, 972, 300, true);
    addFieldLabel(Field::Elat2, 528, 5952, 2700, 300)->setBuddy(Elat2);
    Elon2 = addTextBox(Field::Elon2, "", 3264, 6336, 972, 300, true);
    addFieldLabel(Field::Elon2, 528, 6384, 2700, 300)->setBuddy(Elon2);
    Export = addButton("Export", "Export Airspace File", 768, 6816, 2844, 444, 12.0);

    // Each label is its box's buddy, so a screen reader names the box by the caption.

    // Tab order: labels take no focus; the option pair comes last.
    const std::array<QWidget*, 16> tabOrder = {Elat1,  Elon1,  FTdir,           Lwidth,         CenterLat, CenterLon,
                                               Elat2,  Elon2,  Calculate,       NSlat1,         NSlon1,    NSlat2,
                                               NSlon2, Export, KpointOption[0], KpointOption[1]};
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    }

    // A choice in the option pair runs the mode switch: Qt reports it when an option
    // becomes selected, whether by a click, the arrow keys or from code. Choosing the
    // option that is already selected changes nothing and runs nothing.
    connect(Kpoint, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            Kpoint_Click(static_cast<std::int16_t>(id));
        }
    });
    connect(Calculate, &QPushButton::clicked, this, &MainWindow::Calculate_Click);
    connect(Export, &QPushButton::clicked, this, &MainWindow::Export_Click);

    Elat1->setFocus();
    Form_Load();
}

QLineEdit* MainWindow::addTextBox(Field field, std::string_view text, int left, int top, int width, int height,
                                  bool locked) {
    auto* box = new QLineEdit(fromEngine(text), this);
    box->setObjectName(fromEngine(fieldRow(field).name));
    box->setGeometry(twips(left), twips(top), twips(width), twips(height));
    box->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    box->setTextMargins(0, 0, 0, 0);
    box->setReadOnly(locked);
    return box;
}

QLabel* MainWindow::addFieldLabel(Field field, int left, int top, int width, int height) {
    const FieldRow& row = fieldRow(field);
    auto* label = new QLabel(fromEngine(row.caption), this);
    label->setObjectName(fromEngine(row.labelName));
    label->setGeometry(twips(left), twips(top), twips(width), twips(height));
    // Right-aligned and set at the top, so that with the label 48 twips below its box the
    // caption stands on the line of the box's text.
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

QPushButton* MainWindow::addButton(const char* name, const char* caption, int left, int top, int width, int height,
                                   double points) {
    auto* button = new QPushButton(QString::fromLatin1(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(twips(left), twips(top), twips(width), twips(height));
    button->setFont(buttonFont(points));
    // Neither button answers Enter: the window has no default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QRadioButton* MainWindow::addOption(int index, const char* caption, int left, int top, int width, int height) {
    if (Kpoint == nullptr) {
        Kpoint = new QButtonGroup(this);
        Kpoint->setObjectName(QStringLiteral("Kpoint"));
        Kpoint->setExclusive(true);
    }
    auto* option = new QRadioButton(QString::fromLatin1(caption), this);
    option->setObjectName(QStringLiteral("Kpoint%1").arg(index));
    option->setGeometry(twips(left), twips(top), twips(width), twips(height));
    Kpoint->addButton(option, index);
    KpointOption.at(static_cast<std::size_t>(index)) = option;
    return option;
}

QLineEdit* MainWindow::textBox(Field field) const {
    return findChild<QLineEdit*>(fromEngine(fieldRow(field).name), Qt::FindDirectChildrenOnly);
}

QString MainWindow::fieldText(Field field) const {
    const QLineEdit* box = textBox(field);
    return box != nullptr ? box->text() : QString();
}

SolveMode MainWindow::solveMode() const {
    return KpointOption[0]->isChecked() ? SolveMode::EndpointKnown : SolveMode::CenterKnown;
}

void MainWindow::Form_Load() {
    state.Pi = kPi;
    // Selecting option 0 runs the mode switch for Endpoint Known.
    KpointOption[0]->setChecked(true);
}

void MainWindow::Kpoint_Click([[maybe_unused]] std::int16_t Index) {
    if (solveMode() == SolveMode::EndpointKnown) {
        CenterLat->setReadOnly(true);
        CenterLon->setReadOnly(true);
        CenterLat->clear();
        CenterLon->clear();
        Elat1->setText(fromEngine(kSampleEndpoint.lat));
        Elon1->setText(fromEngine(kSampleEndpoint.lon));
        Elat1->setReadOnly(false);
        Elon1->setReadOnly(false);
        Headlabel->setText(fromEngine(headingCaption(SolveMode::EndpointKnown)));
    } else {
        CenterLat->setReadOnly(false);
        CenterLon->setReadOnly(false);
        CenterLat->setText(fromEngine(kSampleCenter.lat));
        CenterLon->setText(fromEngine(kSampleCenter.lon));
        Elat1->clear();
        Elon1->clear();
        Elat1->setReadOnly(true);
        Elon1->setReadOnly(true);
        Headlabel->setText(fromEngine(headingCaption(SolveMode::CenterKnown)));
    }
    for (QLineEdit* output : {NSlat1, NSlon1, NSlat2, NSlon2, Elat2, Elon2}) {
        output->clear();
    }
    shownLine.reset();
    solved.reset();
    emit lineShownChanged();
}

MainWindow::CalculatedFrom MainWindow::inputsNow() const {
    const bool endpointKnown = solveMode() == SolveMode::EndpointKnown;
    return CalculatedFrom{solveMode(), endpointKnown ? Elat1->text() : CenterLat->text(),
                          endpointKnown ? Elon1->text() : CenterLon->text(), FTdir->text(), Lwidth->text()};
}

void MainWindow::Calculate_Click() {
    const SolveMode mode = solveMode();
    const bool endpointKnown = mode == SolveMode::EndpointKnown;
    const Field givenLat = endpointKnown ? Field::Elat1 : Field::CenterLat;
    const Field givenLon = endpointKnown ? Field::Elon1 : Field::CenterLon;

    const LineInput input{mode, toEngine(fieldText(givenLat)), toEngine(fieldText(givenLon)), toEngine(FTdir->text()),
                          toEngine(Lwidth->text())};
    const LineResult result = calculateLine(input, state);

    // The inputs as they were read: a text in another notation is replaced by the plain
    // text it was read as, so the person sees what was understood. A refused input leaves
    // every input as typed.
    for (Field given : {givenLat, givenLon, Field::FTdir, Field::Lwidth}) {
        const QString understood = fromEngine(textOf(result.texts, given));
        if (textBox(given)->text() != understood) {
            textBox(given)->setText(understood);
        }
    }

    // Every output of the mode, in the order the line is solved. After a refused input the
    // result holds only what was computed before the fault, and every other output is
    // emptied, so no point of an earlier line is left standing.
    const Field otherLat = endpointKnown ? Field::CenterLat : Field::Elat1;
    const Field otherLon = endpointKnown ? Field::CenterLon : Field::Elon1;
    for (Field output :
         {otherLat, otherLon, Field::Elat2, Field::Elon2, Field::NSlat1, Field::NSlon1, Field::NSlat2, Field::NSlon2}) {
        textBox(output)->setText(fromEngine(textOf(result.texts, output)));
    }

    if (result.ok()) {
        shownLine = inputsNow();
        solved = SolvedLine{LineInput{mode, toEngine(fieldText(givenLat)), toEngine(fieldText(givenLon)),
                                      toEngine(FTdir->text()), toEngine(Lwidth->text())},
                            result};
    } else {
        shownLine.reset();
        solved.reset();
    }
    emit lineShownChanged();

    if (!result.ok()) {
        QMessageBox::warning(this, kTitle, fromEngine(result.refusal().message));
        // Back to the field at fault where the user can mend it.
        QLineEdit* culprit = textBox(result.fieldAtFault());
        if (culprit != nullptr && !culprit->isReadOnly()) {
            culprit->setFocus(Qt::OtherFocusReason);
            culprit->selectAll();
        }
    }
}

QString MainWindow::ask(const QString& message, const QString& initialText) {
    bool accepted = false;
    const QString answer = QInputDialog::getText(this, kTitle, message, QLineEdit::Normal, initialText, &accepted);
    // Cancel gives the empty text, like an emptied field.
    return accepted ? answer : QString();
}

void MainWindow::tell(const QString& message, QMessageBox::Icon icon) {
    QMessageBox box(icon, kTitle, message, QMessageBox::Ok, this);
    box.exec();
}

LineTexts MainWindow::lineTexts() const {
    LineTexts texts;
    for (const FieldRow& row : kFieldRows) {
        texts.*row.text = toEngine(fieldText(row.field));
    }
    return texts;
}

bool MainWindow::lineShownIsCurrent(const QString& command) {
    if (!shownLine) {
        tell(fromEngine(kNoLineShown), QMessageBox::Warning);
        return false;
    }
    if (*shownLine != inputsNow()) {
        tell(fromEngine(inputsChangedMessage(toEngine(command))), QMessageBox::Warning);
        return false;
    }
    return true;
}

void MainWindow::Export_Click() {
    // The file says what was calculated: only the line shown, and only while the inputs
    // are those it was calculated from.
    if (!lineShownIsCurrent(QStringLiteral("Export"))) {
        return;
    }

    const QString folder = QCoreApplication::applicationDirPath();

    // A length the file cannot state, or a text it cannot hold, is reported before anything
    // is asked or opened: the fields cannot change while the prompts are open.
    if (const Result<void> fields = checkFields(lineTexts()); !fields) {
        tell(fromEngine(fields.refusal().message), QMessageBox::Warning);
        return;
    }

    const QString name = ask(fromEngine(kFileNamePrompt), fromEngine(kOfferedFileName));
    if (name.isEmpty()) {
        return;
    }

    const Heights heights = askHeights();

    const QString path = exportPath(exportFolder(folder), name);
    writeAndTell(path, buildAirspaceFile(lineTexts(), heights));
}

void MainWindow::CheckFlightLogs_Click() {
    if (!lineShownIsCurrent(QStringLiteral("Check Flight Logs")) || !solved) {
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Check Flight Logs"));
    dialog.setObjectName(QStringLiteral("CheckFlightLogsDialog"));
    dialog.setOptions(saveDialogOptions);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({QStringLiteral("Flight logs (*.igc *.IGC)"), QStringLiteral("All files (*)")});
    if (!lastLogFolder.isEmpty()) {
        dialog.setDirectory(lastLogFolder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QStringList files = dialog.selectedFiles();
    lastLogFolder = QFileInfo(files.constFirst()).absolutePath();
    if (checkLogs == nullptr) {
        checkLogs = new CheckWindow(this);
    }
    checkLogs->setSaveDialogOptions(saveDialogOptions);
    checkLogs->show();
    checkLogs->raise();
    checkLogs->checkLogs(solved->result, files);
}

void MainWindow::writeAndTell(const QString& path, const Result<std::string>& file) {
    if (!file) {
        tell(fromEngine(file.refusal().message), QMessageBox::Warning);
        return;
    }
    if (const Result<void> written = writeFileWhole(path, *file); !written) {
        tell(fromEngine(written.refusal().message), QMessageBox::Warning);
        return;
    }
    // The path as the system writes paths: C:\Users\...\line.txt on Windows.
    tell(QStringLiteral("File written as ") + QDir::toNativeSeparators(path), QMessageBox::NoIcon);
}

Heights MainWindow::askHeights() {
    // A height that reads as 0 (Cancel included) asks again; a refused one is reported and
    // asked again: the prompts cannot abandon the export.
    Heights heights;
    for (;;) {
        const Result<std::optional<double>> answer = readMinimumHeight(toEngine(ask(fromEngine(kMinimumHeightPrompt))));
        if (!answer) {
            tell(fromEngine(answer.refusal().message), QMessageBox::Warning);
        } else if (answer->has_value()) {
            heights.minimumFt = **answer;
            break;
        }
    }
    for (;;) {
        // A maximum below the minimum is refused like any other answer, and asked again.
        const Result<std::optional<std::int16_t>> answer =
            readMaximumHeight(toEngine(ask(fromEngine(kMaximumHeightPrompt))), heights.minimumFt);
        if (!answer) {
            tell(fromEngine(answer.refusal().message), QMessageBox::Warning);
        } else if (answer->has_value()) {
            heights.maximumFt = **answer;
            break;
        }
    }
    return heights;
}

void MainWindow::CopyLine_Click() {
    if (!lineShownIsCurrent(QStringLiteral("Copy Line"))) {
        return;
    }
    QGuiApplication::clipboard()->setText(fromEngine(copyLineText(solved->result.texts)));
}

}  // namespace vantorel
