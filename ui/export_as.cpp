// SPDX-License-Identifier: GPL-3.0-or-later
// Export As: the choice of format and place in a save dialog, around the same builders that
// `vantorel-cli export` calls. The prompts and guards are the main window's own.

#include "ui/export_as.h"

#include <QDir>
#include <QFileInfo>
#include <string_view>
#include <vector>

#include "export/airspace_file.h"
#include "export/export_prompts.h"
#include "export/formats.h"
#include "export/line_name.h"
#include "picture/line_picture.h"
#include "solver/line_shapes.h"
#include "ui/export_folder.h"
#include "ui/main_window.h"

namespace vantorel {

namespace {

QString fromEngine(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The rows of the format table, as the dialog offers them: every build writes every format.
std::vector<const FormatRow*> writableRows() {
    std::vector<const FormatRow*> rows;
    for (const FormatRow& row : formatRows()) {
        rows.push_back(&row);
    }
    return rows;
}

// The row of the formats that an extension names when it names exactly one format: the first
// row of that format (the OpenAir ring for .air). ".txt" names two formats and so decides
// nothing.
const FormatRow* rowNamedBy(const QString& extension) {
    const FormatRow* named = nullptr;
    for (const FormatRow* row : saveChoices()) {
        if (!filterExtensions(*row).contains(extension)) {
            continue;
        }
        if (named != nullptr && named->format != row->format) {
            return nullptr;
        }
        if (named == nullptr) {
            named = row;
        }
    }
    return named;
}

}  // namespace

std::span<const FormatRow* const> saveChoices() {
    static const std::vector<const FormatRow*> rows = writableRows();
    return rows;
}

QString dialogFilter(const FormatRow& row) { return QString::fromStdString(row.dialogFilter()); }

QStringList filterExtensions(const FormatRow& row) {
    QStringList extensions;
    for (const std::string_view extension : row.extensions) {
        if (!extension.empty()) {
            extensions << QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
        }
    }
    return extensions;
}

const FormatRow& saveChoiceFor(const QString& fileName, const QString& chosenFilter) {
    const FormatRow* chosen = saveChoices().front();
    for (const FormatRow* row : saveChoices()) {
        if (chosenFilter == dialogFilter(*row)) {
            chosen = row;
        }
    }
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension.isEmpty() || filterExtensions(*chosen).contains(extension)) {
        return *chosen;
    }
    if (const FormatRow* named = rowNamedBy(extension)) {
        return *named;
    }
    return *chosen;
}

std::optional<double> MainWindow::askCorridorWidth() {
    for (;;) {
        const QString answer = ask(fromEngine(kCorridorPrompt), fromEngine(kOfferedCorridorFeet));
        if (answer.trimmed().isEmpty()) {
            return std::nullopt;
        }
        const Result<double> width = readCorridorWidth(answer.toStdString());
        if (width) {
            return *width;
        }
        tell(QString::fromStdString(width.refusal().message), QMessageBox::Warning);
    }
}

std::optional<std::string> MainWindow::askLineName(bool latin1Only) {
    for (;;) {
        const QString answer = ask(fromEngine(kLineNamePrompt), fromEngine(kDefaultLineName));
        if (answer.trimmed().isEmpty()) {
            return std::nullopt;
        }
        Result<std::string> name = readLineNameAnswer(answer.toStdString(), latin1Only);
        if (name) {
            return std::move(name).value();
        }
        tell(QString::fromStdString(name.refusal().message), QMessageBox::Warning);
    }
}

void MainWindow::ExportAs_Click() {
    if (!lineShownIsCurrent(QStringLiteral("Export"))) {
        return;
    }

    QStringList filters;
    for (const FormatRow* row : saveChoices()) {
        filters << dialogFilter(*row);
    }
    QFileDialog dialog(this, QStringLiteral("Export As"));
    dialog.setObjectName(QStringLiteral("ExportAsDialog"));
    dialog.setOptions(saveDialogOptions);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // The chosen filter's extension goes onto a name that has none; the dialog adds it before
    // it asks about replacing a file, so it asks about the file that will be written.
    const auto useExtensionOf = [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filterExtensions(saveChoiceFor(QString(), filter)).value(0));
    };
    connect(&dialog, &QFileDialog::filterSelected, &dialog, useExtensionOf);
    dialog.selectNameFilter(filters.front());
    useExtensionOf(filters.front());
    dialog.setDirectory(dialogStartFolder(lastSaveFolder));
    dialog.selectFile(fromEngine(kOfferedFileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    lastSaveFolder = QFileInfo(path).absolutePath();
    const FormatRow& choice = saveChoiceFor(path, dialog.selectedNameFilter());

    const LineTexts fields = lineTexts();
    // The keyword file's own checks come before its prompts, as for Export.
    if (choice.format == ExportFormat::KeywordFile) {
        if (const Result<void> checked = checkFields(fields); !checked) {
            tell(QString::fromStdString(checked.refusal().message), QMessageBox::Warning);
            return;
        }
    }
    const std::optional<std::string> name = askLineName(holdsLatin1Only(choice.format));
    if (!name) {
        return;
    }
    if (choice.isPicture()) {
        // The picture of a line nobody named keeps its own title.
        const std::string_view title = *name == kDefaultLineName ? std::string_view() : std::string_view(*name);
        writeAndTell(path, picture::buildLinePicture(choice.format, solved->result, picture::kDefaultWidthPx, title));
        return;
    }
    const Heights heights = askHeights();
    std::optional<double> corridorWidthFt;
    if (choice.corridor) {
        corridorWidthFt = askCorridorWidth();
        if (!corridorWidthFt) {
            return;
        }
    }
    writeAndTell(path, buildAirspaceExport(choice.format, fields, heights, ExportOptions{*name, corridorWidthFt}));
}

}  // namespace vantorel
