// SPDX-License-Identifier: GPL-3.0-or-later
// File > Check Flight Logs from the real window: Export's guard before a Calculate; after one,
// the logs chosen in Qt's own open dialog checked in the window of their own, whose table holds
// what the built `vantorel-cli check --format csv` prints for the same logs and settings, and
// whose Save Table As writes those bytes; a long check shows its progress, leaves the window
// answering and can be cancelled.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <memory>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "solver/line_solution.h"
#include "tests/ui/dialog_script.h"
#include "ui/check_window.h"
#include "ui/main_window.h"
#include "ui/program_window.h"

using vantorel::CheckWindow;
using vantorel::Field;
using vantorel::MainWindow;
using vantorel::ProgramWindow;
using vantorel::testing::DialogScript;
using vantorel::testing::message;
using vantorel::testing::openFile;
using vantorel::testing::saveAs;
using vantorel::testing::Seen;
using vantorel::testing::Step;

namespace {

const QString kLogs = QStringLiteral(VANTOREL_SOURCE_DIR "/tests/flight/logs/");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray cliCsv(const QStringList& more) {
    QProcess cli;
    cli.start(QStringLiteral(VANTOREL_CLI_PATH),
              QStringList{"check", "--mode=endpoint", "--lat=42:07.173N", "--lon=076:54.106W", "--heading=240",
                          "--length=3300", "--format=csv"} +
                  more);
    if (!cli.waitForFinished(60000)) {
        return {};
    }
    return cli.readAllStandardOutput();
}

vantorel::LineResult sampleLine() {
    vantorel::LineInput input;
    input.lat = "42:07.173N";
    input.lon = "076:54.106W";
    input.heading = "240";
    input.length = "3300";
    vantorel::LineState state;
    state.Pi = vantorel::kPi;
    return vantorel::calculateLine(input, state);
}

}  // namespace

class CheckLogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramWindow> program;
    MainWindow* window = nullptr;

    QList<Seen> checkLogsWith(const QList<Step>& steps) {
        DialogScript script(steps);
        program->findChild<QAction*>(QStringLiteral("CheckFlightLogs"))->trigger();
        [&] { QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected)); }();
        return script.seen;
    }

    void calculate() {
        window->textBox(Field::Elat1)->setText(QStringLiteral("42:07.173N"));
        window->textBox(Field::Elon1)->setText(QStringLiteral("076:54.106W"));
        window->textBox(Field::FTdir)->setText(QStringLiteral("240"));
        window->textBox(Field::Lwidth)->setText(QStringLiteral("3300"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Calculate")), Qt::LeftButton);
    }

   private slots:
    void init() {
        program = std::make_unique<ProgramWindow>();
        window = program->findChild<MainWindow*>();
        QVERIFY(window != nullptr);
        window->setSaveDialogOptions(QFileDialog::DontUseNativeDialog);
        program->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.get()));
    }
    void cleanup() { program.reset(); }

    // Before a Calculate, Export's own message, and nothing opened.
    void beforeCalculateSaysSoAndOpensNothing() {
        const QList<Seen> seen = checkLogsWith({message()});
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, QStringLiteral("Press Calculate first"));
        QCOMPARE(seen[0].icon, QMessageBox::Warning);
        QVERIFY(window->checkWindow() == nullptr);

        // A changed input after a Calculate: Export's sentence, naming this command.
        calculate();
        window->textBox(Field::FTdir)->setText(QStringLiteral("241"));
        const QList<Seen> changed = checkLogsWith({message()});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(
            changed[0].text,
            QStringLiteral("The inputs changed since the last Calculate: press Calculate, then Check Flight Logs"));
        QVERIFY(window->checkWindow() == nullptr);
    }

    // The table holds the command line's CSV for the same logs, before and after a setting
    // changes; Save Table As writes those bytes.
    void theTableIsTheCommandLinesCsv() {
        calculate();
        const QString log = kLogs + QStringLiteral("sample-finish.igc");
        checkLogsWith({openFile(log)});
        CheckWindow* checks = window->checkWindow();
        QVERIFY(checks != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!checks->busy() && !checks->csv().empty(), 20000);
        QCOMPARE(QByteArray::fromStdString(checks->csv()), cliCsv({log}));
        auto* table = checks->findChild<QTableWidget*>(QStringLiteral("Table"));
        QCOMPARE(table->columnCount(), 13);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("file"));
        QCOMPARE(table->horizontalHeaderItem(12)->text(), QStringLiteral("error"));
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), log);

        // A direction typed: checked again at once, as --direction is.
        auto* direction = checks->findChild<QLineEdit*>(QStringLiteral("Direction"));
        direction->setFocus();
        QTest::keyClicks(direction, QStringLiteral("task"));
        QTest::keyClick(direction, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!checks->busy() && !checks->csv().empty(), 20000);
        const QByteArray expected = cliCsv({"--direction=task", log});
        QCOMPARE(QByteArray::fromStdString(checks->csv()), expected);
        QVERIFY(!table->item(0, 4)->text().isEmpty());  // a crossing counts

        // Selecting the row lists its crossings.
        table->selectRow(0);
        QVERIFY(checks->findChild<QPlainTextEdit*>(QStringLiteral("Crossings"))
                    ->toPlainText()
                    .contains(QStringLiteral("<- counts")));

        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("table.csv"));
        {
            DialogScript script({saveAs(path)});
            QTest::mouseClick(checks->findChild<QPushButton*>(QStringLiteral("SaveTableAs")), Qt::LeftButton);
            QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected));
            QCOMPARE(readAll(path), expected);
        }

        // Save Picture As, no row selected: the bytes of check --picture.
        table->clearSelection();
        const QString svg = out.filePath(QStringLiteral("picture.svg"));
        DialogScript pictureScript({saveAs(svg)});
        QTest::mouseClick(checks->findChild<QPushButton*>(QStringLiteral("SavePictureAs")), Qt::LeftButton);
        QVERIFY2(pictureScript.unexpected.isEmpty(), qPrintable(pictureScript.unexpected));
        QCOMPARE(pictureScript.seen.size(), 1);
        const QString cliSvg = out.filePath(QStringLiteral("cli.svg"));
        QVERIFY(!cliCsv({"--direction=task", "--picture=" + cliSvg, log}).isEmpty());
        QVERIFY2(readAll(svg).startsWith("<?xml"), readAll(svg).left(80).constData());
        QCOMPARE(readAll(svg), readAll(cliSvg));
    }

    // A day of many logs, checked again with one more that is still being written (a named pipe,
    // held open, so that the check cannot end before the test lets it): the progress moves, the
    // window keeps answering, and Cancel stops the check at once, the table keeping the day's
    // last finished check; the late log's outcome changes nothing.
    void aLongCheckShowsProgressAndCanBeCancelled() {
#ifndef Q_OS_UNIX
        QSKIP("the log still being written is a named pipe");
#else
        QTemporaryDir day;
        QVERIFY(day.isValid());
        const QByteArray log = readAll(kLogs + QStringLiteral("sample-finish.igc"));
        QVERIFY(!log.isEmpty());
        QStringList files;
        for (int i = 0; i < 60; ++i) {
            const QString path = day.filePath(QStringLiteral("pilot-%1.igc").arg(i, 2, 10, QLatin1Char('0')));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(log) == log.size());
            files << path;
        }
        const vantorel::LineResult line = sampleLine();
        QVERIFY(line.ok());
        CheckWindow checks;
        checks.show();
        QVERIFY(QTest::qWaitForWindowExposed(&checks));
        auto* table = checks.findChild<QTableWidget*>(QStringLiteral("Table"));
        auto* progress = checks.findChild<QProgressBar*>(QStringLiteral("Progress"));
        auto* cancel = checks.findChild<QPushButton*>(QStringLiteral("Cancel"));
        checks.checkLogs(line, files);
        QTRY_VERIFY_WITH_TIMEOUT(!checks.busy(), 60000);
        const std::string dayCsv = checks.csv();
        QCOMPARE(table->rowCount(), 60);
        QVERIFY(!progress->isVisible());

        const QString pipe = day.filePath(QStringLiteral("still-coming.igc"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Held open for writing here, so that the check's read waits for the log's bytes.
        // Closed on every way out, so that the check's read ends.
        struct Writer {
            int fd;
            ~Writer() {
                if (fd >= 0) {
                    ::close(fd);
                }
            }
        } writer{::open(QFile::encodeName(pipe).constData(), O_RDWR)};
        QVERIFY(writer.fd >= 0);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(1);
        QSignalSpy checked(&checks, &CheckWindow::checked);

        checks.checkLogs(line, QStringList{pipe} + files);
        QVERIFY(checks.busy());
        QVERIFY(progress->isVisible() && cancel->isVisible());
        QCOMPARE(progress->maximum(), 61);
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 60000);
        QVERIFY2(progress->text().endsWith(QStringLiteral(" of 61 logs")), qPrintable(progress->text()));
        const int ticksBefore = ticks;
        QTRY_VERIFY_WITH_TIMEOUT(ticks > ticksBefore + 3, 20000);
        QVERIFY(checks.busy());
        QVERIFY(checks.csv().empty());

        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!checks.busy());
        QCOMPARE(checked.count(), 1);
        QCOMPARE(checks.status(), QStringLiteral("Check cancelled: the table shows the last finished check."));
        QVERIFY(!progress->isVisible() && !cancel->isVisible());
        QCOMPARE(table->rowCount(), 60);
        QCOMPARE(checks.csv(), dayCsv);
        // Answering still, while the log being read has not ended.
        const int ticksAfter = ticks;
        QTRY_VERIFY_WITH_TIMEOUT(ticks > ticksAfter + 3, 20000);

        QCOMPARE(::write(writer.fd, log.constData(), static_cast<size_t>(log.size())), log.size());
        QCOMPARE(::close(std::exchange(writer.fd, -1)), 0);
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        QCOMPARE(checked.count(), 1);
        QCOMPARE(checks.csv(), dayCsv);
        QCOMPARE(table->rowCount(), 60);
        QCOMPARE(checks.status(), QStringLiteral("Check cancelled: the table shows the last finished check."));
#endif
    }

    // The screenshot of docs/check-flight-logs.png: VANTOREL_SCREENSHOT_LOGS names a folder of
    // made-up logs, VANTOREL_SCREENSHOT the picture to write. Skipped otherwise.
    void screenshot() {
        const QString logs = qEnvironmentVariable("VANTOREL_SCREENSHOT_LOGS");
        const QString shot = qEnvironmentVariable("VANTOREL_SCREENSHOT");
        if (logs.isEmpty() || shot.isEmpty()) {
            QSKIP("VANTOREL_SCREENSHOT_LOGS and VANTOREL_SCREENSHOT are not set");
        }
        calculate();
        QStringList names;
        for (const QString& name : QDir(logs).entryList({QStringLiteral("*.igc")}, QDir::Files, QDir::Name)) {
            names << QLatin1Char('"') + name + QLatin1Char('"');
        }
        checkLogsWith({openFile(logs + QLatin1Char('/') + names.join(QLatin1Char(' ')))});
        CheckWindow* checks = window->checkWindow();
        QVERIFY(checks != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!checks->busy() && !checks->csv().empty(), 20000);
        auto* direction = checks->findChild<QLineEdit*>(QStringLiteral("Direction"));
        QTest::keyClicks(direction, QStringLiteral("330"));
        QTest::keyClick(direction, Qt::Key_Return);
        for (const auto& [name, text] : {std::pair{"Base", "2500"}, std::pair{"Tops", "4000"}}) {
            auto* edit = checks->findChild<QLineEdit*>(QLatin1StringView(name));
            QTest::keyClicks(edit, QLatin1StringView(text));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!checks->busy() && !checks->csv().empty(), 20000);
        checks->findChild<QTableWidget*>(QStringLiteral("Table"))->selectRow(2);
        checks->resize(1500, 860);
        QVERIFY(checks->grab().save(shot));
    }
};

QTEST_MAIN(CheckLogsTest)
#include "check_logs_test.moc"
