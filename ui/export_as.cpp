// SPDX-License-Identifier: GPL-3.0-or-later
// Export As: the choice of format and place in a save dialog, around the same builders that
// `vantorel-cli export` calls. The prompts and guards are the main window's own.

#include "ui/export_as.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <array>

#include "export/airspace_file.h"
#include "picture/line_picture.h"
#include "solver/line_shapes.h"
#include "ui/main_window.h"

namespace vantorel {

namespace {

constexpr std::array<SaveChoice, 9> kChoices{{
    {ExportFormat::KeywordFile, false, "Airspace keyword file (*.txt)"},
    {ExportFormat::OpenAir, false, "OpenAir (*.air *.txt)"},
    {ExportFormat::OpenAir, true, "OpenAir corridor (*.air *.txt)"},
    {ExportFormat::GeoJson, false, "GeoJSON (*.geojson)"},
    {ExportFormat::Kml, false, "KML (*.kml)"},
    {ExportFormat::Gpx, false, "GPX (*.gpx)"},
    {ExportFormat::Cup, false, "SeeYou CUP waypoints (*.cup)"},
    {ExportFormat::Svg, false, "Picture SVG (*.svg)"},
    {ExportFormat::Png, false, "Picture PNG (*.png)"},
}};

// The extensions that name one format each; ".txt" names two (the keyword file and OpenAir)
// and so decides nothing.
constexpr struct {
    const char* extension;
    std::size_t choice;  // index into kChoices
} kExtensionFormats[] = {
    {"air", 1}, {"geojson", 3}, {"kml", 4}, {"gpx", 5}, {"cup", 6}, {"svg", 7}, {"png", 8},
};

// The corridor prompt offers a width that strict readers take as a real polygon and that
// still looks like a line on a map.
const QString kOfferedCorridorFt = QStringLiteral("100");

}  // namespace

std::span<const SaveChoice> saveChoices() { return kChoices; }

QStringList filterExtensions(const SaveChoice& choice) {
    QStringList extensions;
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    for (const QRegularExpressionMatch& match : pattern.globalMatch(QLatin1StringView(choice.filter))) {
        extensions << match.captured(1);
    }
    return extensions;
}

const SaveChoice& saveChoiceFor(const QString& fileName, const QString& chosenFilter) {
    const SaveChoice* chosen = &kChoices.front();
    for (const SaveChoice& choice : kChoices) {
        if (chosenFilter == QLatin1StringView(choice.filter)) {
            chosen = &choice;
        }
    }
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension.isEmpty() || filterExtensions(*chosen).contains(extension)) {
        return *chosen;
    }
    for (const auto& named : kExtensionFormats) {
        if (extension == QLatin1StringView(named.extension)) {
            return kChoices.at(named.choice);
        }
    }
    return *chosen;
}

std::optional<double> MainWindow::askCorridorWidth() {
    for (;;) {
        const QString answer = ask(QStringLiteral("What is the corridor's total width in feet"), kOfferedCorridorFt);
        if (answer.trimmed().isEmpty()) {
            return std::nullopt;
        }
        const CorridorWidth width = readCorridorWidth(answer.toStdString());
        switch (width.status) {
            case CorridorWidth::Status::Accepted: return width.feet;
            case CorridorWidth::Status::Refused:
                tell(QStringLiteral("Corridor width: %1.").arg(QString::fromStdString(width.refusal)),
                     QMessageBox::Warning);
                break;
            case CorridorWidth::Status::OutOfRange:
                tell(QStringLiteral("Corridor width: \"%1\" is no width; give the total width in feet, more than 0 "
                                    "and at most %2.")
                         .arg(answer)
                         .arg(static_cast<int>(kMaxCorridorWidthFt)),
                     QMessageBox::Warning);
                break;
        }
    }
}

void MainWindow::ExportAs_Click() {
    if (!lineShownIsCurrent(QStringLiteral("Export"))) {
        return;
    }

    QStringList filters;
    for (const SaveChoice& choice : kChoices) {
        // A build without an SVG writer (Windows) offers no SVG picture.
        if (choice.format == ExportFormat::Svg && !picture::kCanWriteSvg) {
            continue;
        }
        filters << QLatin1StringView(choice.filter);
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
        const SaveChoice& choice = saveChoiceFor(QString(), filter);
        dialog.setDefaultSuffix(filterExtensions(choice).value(0));
    };
    connect(&dialog, &QFileDialog::filterSelected, &dialog, useExtensionOf);
    dialog.selectNameFilter(filters.front());
    useExtensionOf(filters.front());
    QString folder = lastSaveFolder;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QDir(folder).exists()) {
            folder = QDir::homePath();
        }
    }
    dialog.setDirectory(folder);
    dialog.selectFile(QStringLiteral("Vantorel"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    lastSaveFolder = QFileInfo(path).absolutePath();
    const SaveChoice& choice = saveChoiceFor(path, dialog.selectedNameFilter());

    const AirspaceFields fields = airspaceFields();
    FileBytes file;
    if (isPictureFormat(choice.format)) {
        file = picture::buildLinePicture(choice.format, solved->result, solved->input);
    } else {
        // The keyword file's own checks come before its prompts, as for Export.
        if (choice.format == ExportFormat::KeywordFile) {
            if (const QString problem = checkFields(fields); !problem.isEmpty()) {
                tell(problem, QMessageBox::Warning);
                return;
            }
        }
        const Heights heights = askHeights();
        std::optional<double> corridorWidthFt;
        if (choice.corridor) {
            corridorWidthFt = askCorridorWidth();
            if (!corridorWidthFt) {
                return;
            }
        }
        file = buildAirspaceExport(choice.format, fields, heights, corridorWidthFt);
    }
    writeAndTell(path, file);
}

}  // namespace vantorel
