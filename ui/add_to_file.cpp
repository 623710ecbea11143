// SPDX-License-Identifier: GPL-3.0-or-later
// Add to Airspace File: the line shown into a contest's own airspace file, around the same
// builder and merge that `vantorel-cli export --into` calls. The prompts and guards are the
// main window's own.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <string>
#include <vector>

#include "edge/file_output.h"
#include "export/airspace_merge.h"
#include "export/formats.h"
#include "ui/export_as.h"
#include "ui/export_folder.h"
#include "ui/main_window.h"

namespace vantorel {

namespace {

// The formats a line can be added into (their rows say so), as the dialog offers them.
std::vector<const FormatRow*> airspaceRows() {
    std::vector<const FormatRow*> rows;
    for (const FormatRow& row : formatRows()) {
        if (row.addsIntoFile && !row.corridor) {
            rows.push_back(&row);
        }
    }
    return rows;
}

// The file's format: an extension that only one of them has as its first (".air") decides;
// otherwise the filter chosen.
const FormatRow& rowFor(const std::vector<const FormatRow*>& rows, const QString& path, const QString& chosenFilter) {
    const FormatRow* chosen = rows.front();
    for (const FormatRow* row : rows) {
        if (chosenFilter == dialogFilter(*row)) {
            chosen = row;
        }
    }
    const std::string suffix = QFileInfo(path).suffix().toLower().toStdString();
    for (const FormatRow* row : rows) {
        if (row->extensions[0] == suffix && row->format != rows.front()->format) {
            return *row;
        }
    }
    return *chosen;
}

}  // namespace

void MainWindow::AddToAirspaceFile_Click() {
    if (!lineShownIsCurrent(QStringLiteral("Add to Airspace File"))) {
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Add to Airspace File"));
    dialog.setObjectName(QStringLiteral("AddToAirspaceFileDialog"));
    dialog.setOptions(saveDialogOptions);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const std::vector<const FormatRow*> rows = airspaceRows();
    QStringList filters;
    for (const FormatRow* row : rows) {
        filters << dialogFilter(*row);
    }
    dialog.setNameFilters(filters);
    dialog.setDirectory(dialogStartFolder(lastAirspaceFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    lastAirspaceFolder = QFileInfo(path).absolutePath();
    const FormatRow& row = rowFor(rows, path, dialog.selectedNameFilter());

    const LineTexts fields = lineTexts();
    if (const Result<void> checked = checkFields(fields); !checked) {
        tell(QString::fromStdString(checked.refusal().message), QMessageBox::Warning);
        return;
    }
    // The file is read before anything is asked, so that a file that is no airspace file of
    // its format is refused at once.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("Could not read %1: %2.").arg(QDir::toNativeSeparators(path), file.errorString()),
             QMessageBox::Warning);
        return;
    }
    const QByteArray existing = file.readAll();
    file.close();
    const std::string_view existingBytes(existing.constData(), static_cast<std::size_t>(existing.size()));
    const auto cannotAdd = [&](const std::string& reason) {
        tell(QStringLiteral("The line cannot be added to %1: %2. The file is unchanged.")
                 .arg(QDir::toNativeSeparators(path), QString::fromStdString(reason)),
             QMessageBox::Warning);
    };
    if (const Result<void> readable = checkAirspaceFile(existingBytes, row.format); !readable) {
        cannotAdd(readable.refusal().message);
        return;
    }
    const std::optional<std::string> name = askLineName(true);
    if (!name) {
        return;
    }
    const Heights heights = askHeights();
    const Result<std::string> block = buildAirspaceExport(row.format, fields, heights, ExportOptions{*name, {}});
    if (!block) {
        tell(QString::fromStdString(block.refusal().message), QMessageBox::Warning);
        return;
    }
    const Result<MergedFile> merged = mergeIntoAirspaceFile(existingBytes, row.format, *name, *block);
    if (!merged) {
        cannotAdd(merged.refusal().message);
        return;
    }
    if (const Result<void> written = writeFileWhole(path, merged->bytes); !written) {
        tell(QString::fromStdString(written.refusal().message), QMessageBox::Warning);
        return;
    }
    const QString shownPath = QDir::toNativeSeparators(path);
    tell(merged->replaced ? QStringLiteral("Replaced \"%1\" in %2").arg(QString::fromStdString(*name), shownPath)
                          : QStringLiteral("Added to %1").arg(shownPath),
         QMessageBox::NoIcon);
}

}  // namespace vantorel
