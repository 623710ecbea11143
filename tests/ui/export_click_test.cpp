// SPDX-License-Identifier: GPL-3.0-or-later
// Export from the window: the real prompts and message boxes, answered from timers that find
// the active modal dialog, and the file written next to the executable.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "tests/ui/dialog_script.h"
#include "ui/main_window.h"

using vantorel::MainWindow;
using vantorel::testing::cancelPrompt;
using vantorel::testing::DialogScript;
using vantorel::testing::message;
using vantorel::testing::prompt;
using vantorel::testing::Seen;
using vantorel::testing::Step;

namespace {

// Drives the main window through its Export button and checks both the dialogs shown and the text
// file left on disk. Each test starts from a fresh window whose line has already been calculated,
// then hands a list of answers to the export helper. The helper clicks the button and returns what
// the dialogs showed, in the order they appeared. The tests compare those texts by index, then
// read the file back as bytes and pick out lines by position. Any edit to an input needs another
// Calculate before Export goes ahead.
const QString kNamePrompt = QStringLiteral("File Name (do not include the .txt extension)");
const QString kMinimumPrompt = QStringLiteral("What is the minimun finish height in feet MSL");
const QString kMaximumPrompt = QStringLiteral("What is the maximum finish height in feet MSL");

// A file that can't be opened reads as empty bytes, the same as an empty file, so a test that
// compares contents must first rule out empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    // The text ends with a line break, so splitting leaves an empty last piece, dropped here.
    // Empty input splits into one empty piece and so yields an empty list, which a size check then
    // reports as 0 lines.
    lines.removeLast();
    for (QByteArray& line : lines) {
        line.chop(1);  // the CR of CR LF
    }
    return lines;
}

}  // namespace

// The window is shared state between the helpers and the test slots: init() builds it and
// cleanup() destroys it around each data row, so no field text or calculated line carries over
// from one row to the next.
class ExportClickTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // Read when the test object is constructed, which needs the application object to exist
    // already; QTEST_MAIN creates it first.
    const QString folder = QCoreApplication::applicationDirPath();

    // Builds the path the same way the window words it in its success message, so one helper
    // serves both the message checks and the file checks. The name may hold a sub-folder, as in
    // "export-test-sub/line".
    QString pathOf(const QString& name) const { return folder + QLatin1Char('/') + name + QStringLiteral(".txt"); }

    void calculate() { QTest::mouseClick(window->findChild<QPushButton*>("Calculate"), Qt::LeftButton); }

    // Presses Export and answers its dialogs with the script; returns what they showed.
    QList<Seen> exportWith(const QList<Step>& steps) {
        // Must exist before the click: the dialogs are modal and run inside it, so control comes
        // back here after they have been answered.
        DialogScript script(steps);
        QTest::mouseClick(window->findChild<QPushButton*>("Export"), Qt::LeftButton);
        // QVERIFY2 leaves its function with a bare return, which a function returning a list can't
        // contain. The lambda takes that return; the failure is still recorded and the caller
        // still gets its list.
        [&] { QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected)); }();
        return script.seen;
    }

    // Runs before and after each test, so files left by an interrupted run can't satisfy an
    // existence check. Names used by the tests must start with "export-test" to be caught here.
    void removeTestFiles() {
        QDir dir(folder);
        for (const QString& f : dir.entryList({"export-test*"}, QDir::Files)) {
            QFile::remove(dir.filePath(f));
        }
        // The file listing above leaves out folders, so the sub-folder is removed on its own, with
        // its contents.
        QDir(dir.filePath("export-test-sub")).removeRecursively();
    }

   private slots:
    void init() {
        removeTestFiles();
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        calculate();  // Export writes the line shown, so each export here follows a Calculate
    }
    void cleanup() {
        window.reset();
        removeTestFiles();
    }

    void writesTheSampleLineNextToTheExecutable() {
        calculate();
        const QList<Seen> seen = exportWith({prompt("export-test"), prompt("1500"), prompt("3000"), message()});
        QCOMPARE(seen.size(), 4);
        for (const Seen& s : seen) {
            QCOMPARE(s.title, QStringLiteral("Vantorel"));
        }
        QCOMPARE(seen[0].text, kNamePrompt);
        // The name prompt comes prefilled, while both height prompts start empty.
        QCOMPARE(seen[0].initialText, QStringLiteral("Vantorel"));
        QCOMPARE(seen[1].text, kMinimumPrompt);
        QCOMPARE(seen[1].initialText, QString());
        QCOMPARE(seen[2].text, kMaximumPrompt);
        QCOMPARE(seen[2].initialText, QString());
        QCOMPARE(seen[3].text, QStringLiteral("File written as ") + pathOf("export-test"));
        QCOMPARE(seen[3].icon, QMessageBox::NoIcon);

        const QList<QByteArray> lines = linesOf(readAll(pathOf("export-test")));
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines[4], QByteArray("#     IS CENTERED ON 42:07.037N 076:54.423W"));
        QCOMPARE(lines[6], QByteArray("#     Endpoint 2 is 42:06.902N 076:54.740W"));
        // The window starts with a length of 3300 feet, and 3300 / 5280 = 0.625 miles.
        QCOMPARE(lines[7], QByteArray("#     IS 0.625 MILES WIDE"));
        QCOMPARE(lines[12], QByteArray("BASE=1500"));
        QCOMPARE(lines[13], QByteArray("TOPS=3000"));
        QCOMPARE(lines[14], QByteArray("POINT=N420710 W0765407"));
        QCOMPARE(lines[15], QByteArray("POINT=N420655 W0765444"));
    }

    // The file's numbers have a full stop whatever the regional settings: ctest runs this also
    // under a comma locale and under one whose decimal mark is two bytes long.
    void numbersHaveAFullStopInEveryLocale() {
        exportWith({prompt("export-test"), prompt("500 m"), prompt("3000"), message()});
        const QList<QByteArray> lines = linesOf(readAll(pathOf("export-test")));
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines[7], QByteArray("#     IS 0.625 MILES WIDE"));
        // 500 m is converted to feet: 500 / 0.3048 = 1640.42, written with one decimal as 1640.4.
        // This gives the locale check a fraction in a height as well as in the miles.
        QCOMPARE(lines[12], QByteArray("BASE=1640.4"));
    }

    // The command line writes the same bytes for the same field texts and answers.
    void theCommandLineWritesTheSameBytes_data() {
        QTest::addColumn<bool>("centreKnown");
        QTest::newRow("endpoint known") << false;
        QTest::newRow("centre known") << true;
    }
    void theCommandLineWritesTheSameBytes() {
        QFETCH(bool, centreKnown);
        if (centreKnown) {
            // Switches to centre mode. This drops the line calculated in init(), so the
            // calculate() below is needed here as well as for the edited fields.
            QTest::mouseClick(window->findChild<QWidget*>("Kpoint1"), Qt::LeftButton);
        }
        window->textBox(vantorel::Field::FTdir)->setText("30");
        window->textBox(vantorel::Field::Lwidth)->setText("5000.5");
        calculate();
        exportWith({prompt("export-test"), prompt("-250.5"), prompt("12000.5"), message()});
        const QByteArray written = readAll(pathOf("export-test"));
        // Without this check, a missing file and a silent command line would compare equal.
        QVERIFY(!written.isEmpty());

        // The command line gets the coordinates as the window's own field texts, taken from the
        // pair that is the input in the chosen mode.
        const vantorel::Field lat = centreKnown ? vantorel::Field::CenterLat : vantorel::Field::Elat1;
        const vantorel::Field lon = centreKnown ? vantorel::Field::CenterLon : vantorel::Field::Elon1;
        QProcess cli;
        cli.start(
            QStringLiteral(VANTOREL_CLI_PATH),
            {"export", centreKnown ? "--mode=center" : "--mode=endpoint", "--lat=" + window->fieldText(lat),
             "--lon=" + window->fieldText(lon), "--heading=30", "--length=5000.5", "--base=-250.5", "--tops=12000.5"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(cli.readAllStandardOutput(), written);
    }

    void endingTheNameWithTxtGivesTheExtensionTwice() {
        exportWith({prompt("export-test.txt"), prompt("1500"), prompt("3000"), message()});
        // pathOf() adds its own extension, so the file looked for is export-test.txt.txt.
        QVERIFY(QFile::exists(pathOf("export-test.txt")));
    }

    void aNameWithAFolderWritesIntoThatSubFolder() {
        // The folder has to be there beforehand; a name pointing into a missing folder ends in an
        // error message instead.
        QVERIFY(QDir(folder).mkdir("export-test-sub"));
        const QList<Seen> seen =
            exportWith({prompt("export-test-sub/line"), prompt("1500"), prompt("3000"), message()});
        QCOMPARE(seen[3].text, QStringLiteral("File written as ") + pathOf("export-test-sub/line"));
        QCOMPARE(linesOf(readAll(pathOf("export-test-sub/line"))).size(), 17);
    }

    void cancelOrAnEmptiedNameWritesNothing_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("OK on an emptied name") << false;
    }
    void cancelOrAnEmptiedNameWritesNothing() {
        QFETCH(bool, cancel);
        const QList<Seen> seen = exportWith({cancel ? cancelPrompt() : prompt("")});
        QCOMPARE(seen.size(), 1);
        // Lets the event loop run for a moment, so that a dialog opened late would be on screen
        // for the next check.
        QTest::qWait(50);  // no message box follows
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(QDir(folder).entryList({"export-test*"}, QDir::Files).isEmpty());
    }

    // A height that reads as 0 is asked again; one that is no height in feet MSL is refused
    // with a message and asked again; neither is ever written as another number.
    void heightsThatReadAsZeroOrAreRefusedAreAskedAgain() {
        // Minimum: "0" and Cancel both bring the prompt back without a message, "1,500" brings a
        // message first, and 0.4 is accepted. Maximum: 0.4 rounds to 0 and is asked again
        // silently, "3000 AGL" and 40000 each bring a message, and 3.5 is accepted. With the name
        // prompt and the final message that makes 13 dialogs.
        const QList<Seen> seen = exportWith({prompt("export-test"), prompt("0"), cancelPrompt(), prompt("1,500"),
                                             message(), prompt("0.4"), prompt("0.4"), prompt("3000 AGL"), message(),
                                             prompt("40000"), message(), prompt("3.5"), message()});
        QCOMPARE(seen.size(), 13);
        for (int i : {1, 2, 3, 5}) {
            QCOMPARE(seen[i].text, kMinimumPrompt);
        }
        QVERIFY2(seen[4].text.contains("\"1,500\" uses digit grouping; type 1500"), qPrintable(seen[4].text));
        for (int i : {6, 7, 9, 11}) {
            QCOMPARE(seen[i].text, kMaximumPrompt);
        }
        QVERIFY2(seen[8].text.contains("above the ground"), qPrintable(seen[8].text));
        QVERIFY2(seen[10].text.contains("-32768 to 32767"), qPrintable(seen[10].text));
        const QList<QByteArray> lines = linesOf(readAll(pathOf("export-test")));
        // The minimum keeps its decimal, while the maximum is written as a whole number: 3.5
        // becomes 4.
        QCOMPARE(lines[12], QByteArray("BASE=0.4"));
        QCOMPARE(lines[13], QByteArray("TOPS=4"));
    }

    // A maximum below the minimum is refused with both heights named and asked again, like
    // any refused height; equal heights are written.
    void aMaximumBelowTheMinimumIsAskedAgain_data() {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<bool>("refused");
        QTest::newRow("below") << "3000"
                               << "1500" << true;
        QTest::newRow("equal") << "1500"
                               << "1500" << false;
        QTest::newRow("above") << "1500"
                               << "3000" << false;
    }
    void aMaximumBelowTheMinimumIsAskedAgain() {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(bool, refused);
        QList<Step> steps{prompt("export-test"), prompt(minimum), prompt(maximum)};
        if (refused) {
            // The second answer for the maximum equals the minimum, the smallest value accepted.
            // In the "below" row 1500 is refused against 3000, then 3000 is given, so the file
            // ends up with TOPS=3000.
            steps << message() << prompt(minimum);
        }
        steps << message();
        const QList<Seen> seen = exportWith(steps);
        QCOMPARE(seen.size(), steps.size());
        if (refused) {
            // The heights are spelled out, so this text fits the "below" row; another refused row
            // would need its own wording.
            QCOMPARE(seen[3].text, QStringLiteral("Maximum finish height: \"1500\" lies below the minimum finish "
                                                  "height, 3000 feet; give a maximum of at least the minimum."));
            QCOMPARE(seen[4].text, kMaximumPrompt);
        }
        QCOMPARE(seen.last().text, QStringLiteral("File written as ") + pathOf("export-test"));
        const QList<QByteArray> lines = linesOf(readAll(pathOf("export-test")));
        QCOMPARE(lines[12], "BASE=" + minimum.toLatin1());
        QCOMPARE(lines[13], "TOPS=" + (refused ? minimum : maximum).toLatin1());
    }

    // The file says what was calculated: Export refuses before the first prompt when no line
    // is shown or when an input differs from the one the line shown was calculated from.
    void exportRefusesALineThatIsNotTheOneShown_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        const QString first = QStringLiteral("Press Calculate first");
        const QString changed =
            QStringLiteral("The inputs changed since the last Calculate: press Calculate, then Export");
        QTest::newRow("after a mode switch") << "mode" << first;
        QTest::newRow("after a refused Calculate") << "refused" << first;
        QTest::newRow("length edited") << "Lwidth=5000" << changed;
        QTest::newRow("heading edited") << "FTdir=250" << changed;
        QTest::newRow("endpoint edited") << "Elat1=42:07.174N" << changed;
        // An empty refusal means Export goes ahead: the current text is what counts, not whether
        // the field was touched.
        QTest::newRow("edited and typed back") << "Lwidth=3300" << QString();
    }
    void exportRefusesALineThatIsNotTheOneShown() {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        if (change == "mode") {
            QTest::mouseClick(window->findChild<QWidget*>("Kpoint1"), Qt::LeftButton);
        } else if (change == "refused") {
            window->textBox(vantorel::Field::Lwidth)->setText("3,300");
            // This script hides the QString of the same name until the block ends. It answers the
            // message that Calculate shows for "3,300", and must be in place before the click.
            DialogScript refusal({Step{Step::Kind::Message, {}, false}});
            calculate();
            QCOMPARE(refusal.seen.size(), 1);
        } else {
            const QStringList parts = change.split('=');
            // Passing through "x" makes sure the field really changes, even in the row that ends
            // on the text it started with.
            window->findChild<QLineEdit*>(parts[0])->setText("x");
            window->findChild<QLineEdit*>(parts[0])->setText(parts[1]);
        }
        if (refusal.isEmpty()) {
            QCOMPARE(exportWith({prompt("export-test"), prompt("1500"), prompt("3000"), message()}).size(), 4);
            QVERIFY(QFile::exists(pathOf("export-test")));
            return;
        }
        const QList<Seen> seen = exportWith({Step{Step::Kind::Message, {}, false}});
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].title, QStringLiteral("Vantorel"));
        QCOMPARE(seen[0].text, refusal);
        QTest::qWait(50);  // no prompt follows
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(QDir(folder).entryList({"export-test*"}, QDir::Files).isEmpty());
    }

    void aFileThatCannotBeWrittenIsReportedAndTheOldOneKept() {
        // The dialogs run to the end as usual; the failure appears in the fourth one, in place of
        // the success message.
        const QList<Seen> missing =
            exportWith({prompt("export-test-missing/line"), prompt("1500"), prompt("3000"), message()});
        QVERIFY2(missing[3].text.contains(pathOf("export-test-missing/line")), qPrintable(missing[3].text));
        QVERIFY(!missing[3].text.startsWith("File written as"));

        exportWith({prompt("export-test"), prompt("1500"), prompt("3000"), message()});
        const QByteArray before = readAll(pathOf("export-test"));
        QFile::setPermissions(pathOf("export-test"), QFileDevice::ReadOwner);
        // The minimum differs from the first export, so an overwritten file would show BASE=2000
        // and fail the byte comparison.
        const QList<Seen> readOnly = exportWith({prompt("export-test"), prompt("2000"), prompt("3000"), message()});
        QVERIFY2(readOnly[3].text.contains("read-only"), qPrintable(readOnly[3].text));
        QCOMPARE(readAll(pathOf("export-test")), before);
        // Restores write permission, so the file is ordinary again for cleanup().
        QFile::setPermissions(pathOf("export-test"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void aSecondExportReplacesTheFirst() {
        exportWith({prompt("export-test"), prompt("1500"), prompt("3000"), message()});
        window->textBox(vantorel::Field::Lwidth)->setText("1000");
        // The length was edited, so without this Export would refuse. The new width is 1000 / 5280
        // = 0.189393939393939 miles.
        calculate();
        // 2.5 is below the minimum and asked again; 300.5 rounds to the even 300.
        exportWith({prompt("export-test"), prompt("250.5"), prompt("2.5"), message(), prompt("300.5"), message()});
        const QList<QByteArray> lines = linesOf(readAll(pathOf("export-test")));
        QCOMPARE(lines[7], QByteArray("#     IS 0.189393939393939 MILES WIDE"));
        QCOMPARE(lines[12], QByteArray("BASE=250.5"));
        QCOMPARE(lines[13], QByteArray("TOPS=300"));
    }
};

QTEST_MAIN(ExportClickTest)
#include "export_click_test.moc"
