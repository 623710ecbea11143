// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/check_window.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>
#include <charconv>
#include <cmath>
#include <fstream>
#include <span>
#include <sstream>

#include "batch/csv.h"
#include "edge/file_output.h"
#include "export/text_positions.h"
#include "flight/check_settings.h"
#include "flight/check_table.h"
#include "geodesy/constants.h"
#include "picture/check_drawing.h"
#include "picture/line_picture.h"
#include "picture/svg_drawing.h"
#include "typed/typed_text.h"

namespace vantorel {

namespace {

using namespace vantorel::flight;

const QString kTitle = QStringLiteral("Vantorel");

QString fromEngine(const std::string& text) { return QString::fromStdString(text); }

// Formats with std::to_chars, so the decimal mark is a point whatever the locale and no exponent
// appears: fixed(239.6, 0) gives "240". to_chars writes no terminating null, which is why the
// string is built from the two pointers.
std::string fixed(double value, int decimals) {
    char text[64];
    const auto done = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return {text, done.ptr};
}

// Rounds to whole feet, then puts in commas from the right, so that the positions still to be
// handled do not shift. 1234567.4 becomes "1234567", then "1234,567", then "1,234,567"; three
// digits or fewer get no comma.
std::string grouped(double feet) {
    const auto whole = static_cast<long long>(std::llround(feet));
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    // The sign goes on last because the loop counts characters: "-123" has four and would come out
    // as "-,123". The sign is taken from the rounded number, so -0.4 gives "0".
    return (whole < 0 ? "-" : "") + digits;
}

// One log read and judged, as the command line does it.
FlightReport checkPath(const std::string& path, const JudgedLine& line, const CheckSettings& settings) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A log that cannot be opened still gives a report, with only the error filled in. It
        // keeps its row in the table, and the other logs of the run are checked as usual.
        FlightReport report;
        report.error = "Flight log \"" + path + "\": it cannot be read; give an IGC file.";
        return report;
    }
    return checkFlight(in, path, line, settings);
}

// A crossing as the list under the table shows it.
QString crossingText(std::size_t index, const Crossing& c, bool counts) {
    std::string text = std::to_string(index + 1) + ". " + centisecondText(c.centiseconds) + " UTC";
    if (c.direction != Direction::None) {
        text += ", " + std::string(directionName(c.direction)) + " the direction";
    }
    text += ", course " + fixed(c.courseDeg, 0) + ", height " + (c.heightFt ? grouped(*c.heightFt) + " ft" : "unknown");
    if (c.window != Window::None) {
        text += " (" + std::string(windowName(c.window)) + ")";
    }
    // The sign of alongFt becomes a choice of endpoint and the distance is shown without it: -250
    // reads "250 ft from the centre toward endpoint 1", while 250, and 0 too, name endpoint 2. The
    // end margin keeps its sign.
    text += ", " + grouped(std::abs(c.alongFt)) + " ft from the centre toward endpoint " +
            (c.alongFt >= 0 ? "2" : "1") + ", " + grouped(c.endMarginFt) + " ft inside the nearer end; fixes " +
            clockText(c.fixBefore) + "-" + clockText(c.fixAfter) + " (" + std::to_string(c.fixAfter - c.fixBefore) +
            " s apart)";
    if (counts) {
        text += "  <- counts";
    }
    return fromEngine(text);
}

}  // namespace

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(360, 260);
    setAccessibleName(QStringLiteral("Picture of the tracks at the line"));
}

// An empty drawing is allowed and leaves the view blank. update() only schedules the painting, so
// several calls in a row may cost a single repaint.
void DrawingView::setDrawing(std::optional<picture::Drawing> drawing) {
    drawing_ = std::move(drawing);
    update();
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!drawing_) {
        return;
    }
    // The smaller ratio makes the whole drawing fit without distortion. A 500 by 300 drawing in a
    // 1000 by 900 widget has ratios 2 and 3, is drawn at 2 as 1000 by 600, and is moved down by
    // 150 to stand in the middle.
    const double scale = std::min(width() / drawing_->widthPx, height() / drawing_->heightPx);
    // The shift comes before the scaling because it is worked out in the widget's own pixels;
    // after scale() it would be multiplied by the scale as well.
    painter.translate((width() - drawing_->widthPx * scale) / 2.0, (height() - drawing_->heightPx * scale) / 2.0);
    painter.scale(scale, scale);
    picture::paintDrawing(painter, *drawing_);
}

// Builds the widgets first and connects them last, so that filling the combo boxes starts no
// check. Nothing is checked here: recheck() returns at once until checkLogs() has given a line.
CheckWindow::CheckWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("CheckWindow"));
    setWindowTitle(QStringLiteral("Vantorel - Check Flight Logs"));
    resize(1280, 820);

    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1StringView(name));
        return w;
    };
    kind_ = new QComboBox(this);
    named(kind_, "Kind");
    const auto addNames = [](QComboBox* box, std::span<const std::string_view> names) {
        for (const std::string_view name : names) {
            box->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        }
    };
    // The order of these names matters: textsNow() and the bound's label take index 0 as the kind
    // whose bound is an "after", and each other index as a "before".
    addNames(kind_, kLineKindNames);
    direction_ = new QLineEdit(this);
    named(direction_, "Direction");
    direction_->setPlaceholderText(QStringLiteral("degrees true, or task"));
    bound_ = new QLineEdit(this);
    named(bound_, "Bound");
    bound_->setPlaceholderText(QStringLiteral("HH:MM:SS UTC, or task"));
    altitude_ = new QComboBox(this);
    named(altitude_, "Altitude");
    // Here too the position counts: textsNow() passes the field elevation on only when index 1 is
    // chosen.
    addNames(altitude_, kAltitudeNames);
    field_ = new QLineEdit(this);
    named(field_, "FieldElevation");
    field_->setPlaceholderText(QStringLiteral("feet, or metres with m"));
    judged_ = new QComboBox(this);
    named(judged_, "Judge");
    addNames(judged_, kJudgedEndsNames);
    base_ = new QLineEdit(this);
    named(base_, "Base");
    base_->setPlaceholderText(QStringLiteral("feet MSL"));
    tops_ = new QLineEdit(this);
    named(tops_, "Tops");
    tops_->setPlaceholderText(QStringLiteral("feet MSL"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Direction (--direction)"), direction_);
    form->addRow(QStringLiteral("Kind (--kind)"), kind_);
    boundLabel_ = new QLabel(QStringLiteral("After (--after)"), this);
    form->addRow(boundLabel_, bound_);
    form->addRow(QStringLiteral("Altitude (--altitude)"), altitude_);
    form->addRow(QStringLiteral("Field elevation (--field-elevation)"), field_);
    form->addRow(QStringLiteral("Line judged (--judge)"), judged_);
    form->addRow(QStringLiteral("Minimum finish height (--base)"), base_);
    form->addRow(QStringLiteral("Maximum finish height (--tops)"), tops_);

    status_ = new QLabel(this);
    named(status_, "Status");
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    named(progress_, "Progress");
    progress_->setVisible(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    named(cancel_, "Cancel");
    cancel_->setVisible(false);
    auto* saveTable = new QPushButton(QStringLiteral("Save Table As..."), this);
    named(saveTable, "SaveTableAs");
    auto* savePicture = new QPushButton(QStringLiteral("Save Picture As..."), this);
    named(savePicture, "SavePictureAs");

    table_ = new QTableWidget(this);
    named(table_, "Table");
    QStringList headers;
    // finished() fills the cells by position from the CSV records, so these headings have to stand
    // in the same order as the fields that checkCsv() writes.
    for (const char* column : flight::kCheckColumns) {
        headers << QLatin1StringView(column);
    }
    table_->setColumnCount(static_cast<int>(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are a view of csv_ and shown_. Text edited in place would reach neither the saved
    // table nor the picture.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    crossings_ = new QPlainTextEdit(this);
    named(crossings_, "Crossings");
    crossings_->setReadOnly(true);
    crossings_->setAccessibleName(QStringLiteral("Crossings of the flight selected"));
    picture_ = new DrawingView(this);
    named(picture_, "Picture");

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveTable);
    buttons->addWidget(savePicture);
    buttons->addStretch();
    leftLayout->addLayout(buttons);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progress_);
    progressRow->addWidget(cancel_);
    leftLayout->addLayout(progressRow);
    leftLayout->addWidget(status_);
    leftLayout->addWidget(table_, 3);
    leftLayout->addWidget(crossings_, 1);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    splitter->addWidget(picture_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // One watcher serves every run, and it is connected before it is given a future, so no signal
    // is missed. Its signals arrive in the window's own thread, which lets finished() touch the
    // widgets while the logs are read in the pool.
    watcher_ = new QFutureWatcher<FlightReport>(this);
    connect(watcher_, &QFutureWatcher<FlightReport>::progressValueChanged, progress_, &QProgressBar::setValue);
    connect(watcher_, &QFutureWatcher<FlightReport>::progressRangeChanged, progress_, &QProgressBar::setRange);
    connect(watcher_, &QFutureWatcher<FlightReport>::finished, this, &CheckWindow::finished);
    connect(cancel_, &QPushButton::clicked, this, &CheckWindow::cancel);
    connect(saveTable, &QPushButton::clicked, this, &CheckWindow::SaveTableAs_Click);
    connect(savePicture, &QPushButton::clicked, this, &CheckWindow::SavePictureAs_Click);
    for (QComboBox* box : {kind_, altitude_, judged_}) {
        connect(box, &QComboBox::currentIndexChanged, this, &CheckWindow::recheck);
    }
    for (QLineEdit* edit : {direction_, bound_, field_, base_, tops_}) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // editingFinished also comes when the field merely loses the focus. The modified flag
            // lets only a real edit start a new check, and clearing it keeps Return followed by
            // Tab from checking the same text twice.
            if (edit->isModified()) {
                edit->setModified(false);
                recheck();
            }
        });
    }
    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int index) {
        boundLabel_->setText(index == 0 ? QStringLiteral("After (--after)") : QStringLiteral("Before (--before)"));
    });
    connect(table_, &QTableWidget::itemSelectionChanged, this, &CheckWindow::showPicked);
}

// Logs not yet begun are dropped, and the wait lasts until those already being read are done, so
// no check is still at work when the window's members go.
CheckWindow::~CheckWindow() {
    watcher_->cancel();
    watcher_->waitForFinished();
}

bool CheckWindow::busy() const { return watcher_->isRunning(); }

QString CheckWindow::status() const { return status_->text(); }

// The line and the files are kept, so that a later change in any of the settings can check the
// same logs again. They must be set before recheck(), which does nothing without a line.
void CheckWindow::checkLogs(const LineResult& line, const QStringList& files) {
    line_ = line;
    files_ = files;
    recheck();
}

CheckTexts CheckWindow::textsNow() const {
    // A field left empty or holding only blanks counts as not given, which readCheckSettings() can
    // tell apart from a text that was typed.
    const auto typed = [](const QLineEdit* edit) -> std::optional<std::string> {
        const QString text = edit->text().trimmed();
        return text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
    };
    CheckTexts texts;
    texts.direction = typed(direction_);
    texts.kind = kind_->currentText().toStdString();
    // One field for the bound, which the kind makes an after or a before.
    (kind_->currentIndex() == 0 ? texts.after : texts.before) = typed(bound_);
    texts.altitude = altitude_->currentText().toStdString();
    // The field elevation is asked only for the pressure altitude.
    if (altitude_->currentIndex() == 1) {
        texts.fieldElevation = typed(field_);
    }
    texts.judge = judged_->currentText().toStdString();
    texts.base = typed(base_);
    texts.tops = typed(tops_);
    return texts;
}

// Starts a new check of the kept files with the settings as they now stand. It runs after each
// change of a setting, so it first stops a check still under way, then validates, and only then
// hands the logs to the pool.
void CheckWindow::recheck() {
    if (!line_) {
        return;
    }
    // The old run has to be over before pending_ is replaced below, because finished() joins
    // pending_ with the results of the run that it belongs to.
    cancel();
    const CheckTexts texts = textsNow();
    // The three steps depend on each other: the ends come from the settings, and the direction is
    // tested against the line made from those ends. The first refusal ends the chain and becomes
    // the status text; judged is set only when all three pass.
    const Result<CheckSetup> setup = readCheckSettings(texts);
    std::optional<JudgedLine> judged;
    QString why;
    if (!setup) {
        why = fromEngine(setup.refusal().message);
    } else if (const Result<JudgedLine> line = judgedLineOf(*line_, setup->ends); !line) {
        why = fromEngine(line.refusal().message);
    } else if (const Result<void> across = directionAcross(*line, texts, setup->settings); !across) {
        why = fromEngine(across.refusal().message);
    } else {
        judged = *line;
    }
    // On a refusal only the status changes. The table, the picture and csv_ stay as they were, and
    // no log is read.
    if (!judged) {
        status_->setText(why);
        return;
    }
    // The inputs of the run are stored apart from shown_, so the table and the picture go on
    // describing the last finished check until finished() swaps the new one in whole.
    pending_ = Outcome{judged, {}, {}, setup->settings, setup->ends};
    for (const QString& file : files_) {
        pending_.files.push_back(file.toStdString());
    }
    status_->setText(QString());
    // An empty csv_ makes Save Table As refuse; it is filled again when a check runs to its end.
    csv_.clear();
    progress_->setRange(0, static_cast<int>(pending_.files.size()));
    progress_->setValue(0);
    progress_->setVisible(true);
    cancel_->setVisible(true);
    // Each log on a thread of the pool; the engine's call holds no state between logs.
    const JudgedLine line = *pending_.line;
    const CheckSettings checkSettings = pending_.settings;
    // The line and the settings are captured by value, so the pool's threads do not read the
    // window's members. mapped() keeps the order of its input whichever log is done first, so
    // result i belongs to file i.
    watcher_->setFuture(QtConcurrent::mapped(pending_.files, [line, checkSettings](const std::string& path) {
        return checkPath(path, line, checkSettings);
    }));
}

// Called by the Cancel button and by recheck(). A log already being read is not broken off, so the
// call blocks until such logs are done; finished() then hears of the cancelled run through the
// event loop.
void CheckWindow::cancel() {
    if (watcher_->isRunning()) {
        watcher_->cancel();
        watcher_->waitForFinished();
    }
}

// Runs after a complete check and after a cancelled one, and emits checked() in both cases. Only a
// complete check replaces shown_ and the table.
void CheckWindow::finished() {
    progress_->setVisible(false);
    cancel_->setVisible(false);
    const QFuture<FlightReport> future = watcher_->future();
    if (future.isCanceled()) {
        status_->setText(QStringLiteral("Check cancelled: the table shows the last finished check."));
        emit checked();
        return;
    }
    const QList<FlightReport> results = future.results();
    pending_.reports.assign(results.begin(), results.end());
    // shown_ is replaced before the table is touched, so a selection change signalled while the
    // rows are rebuilt makes showPicked() read the new reports.
    shown_ = std::move(pending_);
    pending_ = Outcome{};
    csv_ = flight::checkCsv(shown_.files, shown_.reports);

    table_->clearContents();
    table_->setRowCount(static_cast<int>(shown_.files.size()));
    // The table is read back from the very text that Save Table As writes, so both hold the same
    // values in the same form. The loops stop at whichever ends first, the table's size or the
    // CSV's records and fields.
    std::istringstream in(csv_);
    std::vector<std::string> fields;
    static_cast<void>(csv::readRecord(in, fields));  // the header
    std::size_t failed = 0;
    for (int row = 0; row < table_->rowCount() && !csv::atEnd(csv::readRecord(in, fields)); ++row) {
        for (int column = 0; column < table_->columnCount() && column < static_cast<int>(fields.size()); ++column) {
            table_->setItem(row, column, new QTableWidgetItem(fromEngine(fields[static_cast<std::size_t>(column)])));
        }
        // The row number serves as the index into shown_.reports here, in drawingNow() and in
        // showPicked(). Sorting the table would break that match.
        failed += shown_.reports[static_cast<std::size_t>(row)].error.empty() ? 0 : 1;
    }
    table_->resizeColumnsToContents();
    status_->setText(failed == 0 ? QString()
                                 : QStringLiteral("%1 of %2 logs could not be read: the error column says why.")
                                       .arg(failed)
                                       .arg(shown_.files.size()));
    // Called directly because the reports have changed even where the selection has not, and then
    // the table sends no signal.
    showPicked();
    emit checked();
}

// Describes the last finished check, with the selected flight picked out, for both the view and
// the saved picture. Without a finished check there is nothing to draw and the result is empty.
std::optional<picture::Drawing> CheckWindow::drawingNow() const {
    if (!shown_.line || !line_) {
        return std::nullopt;
    }
    picture::CheckPicture what;
    // Points into shown_ instead of copying, so shown_ must not change before checkDrawing() has
    // returned.
    what.line = &*shown_.line;
    what.computed = shown_.ends == JudgedEnds::Computed;
    const JudgedEndTexts ends = judgedEndTexts(line_->texts, shown_.ends);
    what.end1Text = ends.end1;
    what.end2Text = ends.end2;
    what.baseFt = shown_.settings.baseFt;
    what.topsFt = shown_.settings.topsFt;
    for (std::size_t i = 0; i < shown_.files.size(); ++i) {
        what.names.push_back(picture::trackName(shown_.files[i], shown_.reports[i]));
    }
    what.reports = shown_.reports;
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    if (!selected.isEmpty()) {
        what.picked = static_cast<std::size_t>(selected.front()->row());
    }
    return picture::checkDrawing(what);
}

// The picture is redrawn even when no flight is selected, since it shows the tracks of all the
// logs; the text below the table needs a selection.
void CheckWindow::showPicked() {
    picture_->setDrawing(drawingNow());
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    if (selected.isEmpty() || static_cast<std::size_t>(selected.front()->row()) >= shown_.reports.size()) {
        crossings_->setPlainText(QStringLiteral("Select a flight to list its crossings."));
        return;
    }
    const FlightReport& r = shown_.reports[static_cast<std::size_t>(selected.front()->row())];
    QStringList lines;
    if (!r.error.empty()) {
        lines << fromEngine(r.error);
    } else {
        // counts holds the index of the crossing that counts, or nothing. An empty one equals no
        // index, so in the loop below no crossing gets the "counts" mark.
        lines << fromEngine((r.counts ? "Picked as " : "None counts: ") + r.why);
        if (r.crossings.empty()) {
            QString none = QStringLiteral("No crossing of the line");
            if (r.closest) {
                none += fromEngine("; closest approach " + grouped(r.closest->distanceFt) + " ft " +
                                   r.closest->bearingWord + " of the centre at " + clockText(r.closest->time));
            }
            lines << none;
        }
        for (std::size_t i = 0; i < r.crossings.size(); ++i) {
            lines << crossingText(i, r.crossings[i], r.counts == i);
        }
        for (const std::string& note : r.notes) {
            lines << QStringLiteral("Note: ") + fromEngine(note);
        }
    }
    crossings_->setPlainText(lines.join(QLatin1Char('\n')));
}

// Returns false when the dialog is dismissed, leaving path, filter and the remembered folder as
// they were. The filters must not be empty, and each needs the form "name (*.ext)", from which the
// default suffix is cut.
bool CheckWindow::askPath(const QString& title, const QStringList& filters, QString& path, QString& filter) {
    QFileDialog dialog(this, title);
    dialog.setOptions(dialogOptions_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    const auto suffixOf = [&dialog](const QString& chosen) {
        // In "SVG picture (*.svg)" the "*." stands at 13 and the ")" at 18, so three characters
        // are taken from 15 on: "svg".
        const qsizetype dot = chosen.indexOf(QStringLiteral("*."));
        dialog.setDefaultSuffix(chosen.mid(dot + 2, chosen.indexOf(QLatin1Char(')')) - dot - 2));
    };
    connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixOf);
    // The signal comes only when the user changes the filter, so the suffix of the first filter is
    // set by hand.
    suffixOf(filters.front());
    if (!lastFolder_.isEmpty()) {
        dialog.setDirectory(lastFolder_);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    path = dialog.selectedFiles().constFirst();
    filter = dialog.selectedNameFilter();
    lastFolder_ = QFileInfo(path).absolutePath();
    return true;
}

void CheckWindow::SaveTableAs_Click() {
    if (csv_.empty()) {
        QMessageBox::warning(this, kTitle, QStringLiteral("No table yet: wait for the check to finish."));
        return;
    }
    QString path;
    QString filter;
    if (!askPath(QStringLiteral("Save Table As"), {QStringLiteral("CSV table (*.csv)")}, path, filter)) {
        return;
    }
    if (const Result<void> written = writeFileWhole(path, csv_); !written) {
        QMessageBox::warning(this, kTitle, fromEngine(written.refusal().message));
    }
}

void CheckWindow::SavePictureAs_Click() {
    // Taken before the dialog opens, so the file gets the picture as it was when the button was
    // pressed, the selected flight included.
    const std::optional<picture::Drawing> drawing = drawingNow();
    if (!drawing) {
        QMessageBox::warning(this, kTitle, QStringLiteral("No picture yet: wait for the check to finish."));
        return;
    }
    QString path;
    QString filter;
    if (!askPath(QStringLiteral("Save Picture As"),
                 {QStringLiteral("SVG picture (*.svg)"), QStringLiteral("PNG picture (*.png)")}, path, filter)) {
        return;
    }
    // The ending of the path decides, not the filter, which acts only through the default suffix.
    // "a.PNG" gives a PNG, and any other ending an SVG.
    const bool png = path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
    const int width = picture::kPictureWidthPx;
    // Both formats get the same width and a height worked out from the drawing for that width, so
    // the size of the view on the screen has no effect on the file.
    const Result<std::string> bytes =
        png ? picture::buildDrawingPng(*drawing, width, picture::checkPictureHeightFor(*drawing, width))
            : picture::drawingSvg(*drawing, width, picture::checkPictureHeightFor(*drawing, width));
    if (!bytes) {
        QMessageBox::warning(this, kTitle, fromEngine(bytes.refusal().message));
        return;
    }
    if (const Result<void> written = writeFileWhole(path, *bytes); !written) {
        QMessageBox::warning(this, kTitle, fromEngine(written.refusal().message));
    }
}

}  // namespace vantorel
