// SPDX-License-Identifier: GPL-3.0-or-later
// Add to Airspace File: the line shown into a contest's own airspace file, around the same
// builder and merge that `vantorel-cli export --into` calls. The prompts and guards are the
// main window's own.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <string>

#include "edge/file_output.h"
#include "export/airspace_merge.h"
#include "export/formats.h"
#include "ui/export_as.h"
#include "ui/export_folder.h"
#include "ui/main_window.h"

namespace vantorel {

namespace {

// The two formats a contest's airspace file is in, as the dialog offers them.
const FormatRow* const kAirspaceRows[] = {&formatRow(ExportFormat::KeywordFile), &formatRow(ExportFormat::OpenAir)};

// The file's format: an extension that names one (".air") decides; otherwise the filter chosen.
const FormatRow& rowFor(const QString& path, const QString& chosenFilter) {
    const FormatRow* chosen = kAirspaceRows[0];
    for (const FormatRow* row : kAirspaceRows) {
        if (chosenFilter == dialogFilter(*row)) {
            chosen = row;
        }
    }
    if (QFileInfo(path).suffix().toLower() == QStringLiteral("air")) {
        return *kAirspaceRows[1];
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
    QStringList filters;
    for (const FormatRow* row : kAirspaceRows) {
        filters << dialogFilter(*row);
    }
    dialog.setNameFilters(filters);
    dialog.setDirectory(dialogStartFolder(lastAirspaceFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    lastAirspaceFolder = QFileInfo(path).absolutePath();
    const FormatRow& row = rowFor(path, dialog.selectedNameFilter());

    const AirspaceFields fields = airspaceFields();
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
