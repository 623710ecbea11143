// SPDX-License-Identifier: GPL-3.0-or-later
// Export As from the real window: File > Export As, Qt's own save dialog driven through its
// widgets, the window's prompts answered from timers, and the file compared byte for byte
// with what the built vantorel-cli writes for the same texts and answers.

#include "ui/export_as.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "tests/ui/dialog_script.h"
#include "ui/main_window.h"
#include "ui/program_window.h"

using vantorel::Field;
using vantorel::MainWindow;
using vantorel::ProgramWindow;
using vantorel::testing::cancelPrompt;
using vantorel::testing::cancelSave;
using vantorel::testing::DialogScript;
using vantorel::testing::message;
using vantorel::testing::openFile;
using vantorel::testing::prompt;
using vantorel::testing::question;
using vantorel::testing::saveAs;
using vantorel::testing::Seen;
using vantorel::testing::Step;

namespace {

// These labels are used in two ways: DialogScript looks them up in the dialog's type list by exact
// text, and theDialogOffersEveryFormatAndRemembersTheFolder compares the whole list with them in
// order. A changed label has to change here too, or the lookup reports that the type is not
// offered. The OpenAir and corridor entries have the same patterns, so only the label tells them
// apart.
const QString kKeywordFile = QStringLiteral("Airspace keyword file (*.txt)");
const QString kOpenAir = QStringLiteral("OpenAir (*.air *.txt)");
const QString kCorridor = QStringLiteral("OpenAir corridor (*.air *.txt)");
const QString kGeoJson = QStringLiteral("GeoJSON (*.geojson)");
const QString kKml = QStringLiteral("KML (*.kml)");
const QString kGpx = QStringLiteral("GPX (*.gpx)");
const QString kCup = QStringLiteral("SeeYou CUP waypoints (*.cup)");
const QString kSvg = QStringLiteral("Picture SVG (*.svg)");
const QString kPng = QStringLiteral("Picture PNG (*.png)");

const QString kNamePrompt = QStringLiteral("Name of the line in the file");
// Typing the offered name back leaves it at its default, so the command line needs no --title to
// give the same bytes.
const QString kNoName = QStringLiteral("VANTOREL");  // the name offered, kept as it is
// Compared letter for letter with what the prompt shows, so the spelling here has to follow the
// window's string exactly.
const QString kMinimumPrompt = QStringLiteral("What is the minimun finish height in feet MSL");
const QString kMaximumPrompt = QStringLiteral("What is the maximum finish height in feet MSL");
const QString kCorridorPrompt = QStringLiteral("What is the corridor's total width in feet");

// A file that cannot be opened gives the same empty result as an empty file. Tests that compare
// two byte arrays therefore also check that the content is there.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two lines of these tests, as typed into the window and given to vantorel-cli.
struct Line {
    // Chooses what lat and lon mean: true puts them in the centre boxes and passes --mode=center,
    // false puts them in the first end point's boxes and passes --mode=endpoint.
    bool centreKnown;
    // Kept as text rather than numbers, so the window and the command line each parse exactly the
    // same characters.
    QString lat, lon, heading, length;
};
// This has to equal the values a new window starts with: several tests only press Calculate,
// without enter(), and then compare the file with cliBytes(kSample, ...).
const Line kSample{false, "42:07.173N", "076:54.106W", "240", "3300"};
const Line kOther{true, "33:51.200S", "151:12.500E", "30", "5000.5"};

}  // namespace

// Lets Line travel through QTest's data tables as a column type. It has to stand outside any
// namespace and before the first addColumn<Line> or QFETCH of a Line.
Q_DECLARE_METATYPE(Line)

class ExportAsTest : public QObject {
    Q_OBJECT

    QTemporaryDir work;
    // Set once in initTestCase and only read afterwards; it is the folder that the first save
    // dialog of a new window must show.
    QString documents;
    std::unique_ptr<ProgramWindow> program;
    // Taken from program in init, so it changes with every test row and must not be used once
    // cleanup has destroyed the program window.
    MainWindow* window = nullptr;

    // Puts files under out, which init empties before each row, so a listing of that folder shows
    // only what the current row made. An empty name gives the folder itself.
    QString pathOf(const QString& name) const { return work.filePath(QStringLiteral("out/") + name); }

    // A refused input brings up a message box during the click, so a test that expects a refusal
    // must have a DialogScript alive before it calls this.
    void calculate() { QTest::mouseClick(window->findChild<QPushButton*>("Calculate"), Qt::LeftButton); }

    // Fills the window as a user would and ends with Calculate, because an export is refused while
    // there is no result or while the inputs differ from the last one. It expects a fresh window:
    // only the centre mode is clicked, and the end point mode is taken to be the one already set.
    void enter(const Line& line) {
        if (line.centreKnown) {
            QTest::mouseClick(window->findChild<QRadioButton*>("Kpoint1"), Qt::LeftButton);
        }
        // The mode is already switched by now. A switch made after Calculate would discard the
        // result, as the "after a mode switch" row of the guards test shows.
        window->textBox(line.centreKnown ? Field::CenterLat : Field::Elat1)->setText(line.lat);
        window->textBox(line.centreKnown ? Field::CenterLon : Field::Elon1)->setText(line.lon);
        window->textBox(Field::FTdir)->setText(line.heading);
        window->textBox(Field::Lwidth)->setText(line.length);
        calculate();
    }

    // File > Export As from the keyboard, its dialogs answered by the script.
    QList<Seen> exportAsWith(const QList<Step>& steps) {
        // Shortcuts reach the active window; after a dialog the offscreen platform gives the
        // focus back only when asked, as a person's click would.
        program->activateWindow();
        // QVERIFY leaves its function with a plain return, which does not compile in a function
        // that returns a list. Inside the lambda it compiles, but a failure only marks the test as
        // failed and the lines below still run.
        [&] { QVERIFY(QTest::qWaitForWindowActive(program.get())); }();
        DialogScript script(steps);
        // The script has to exist before this key press, because the dialogs run their own event
        // loops inside it and only the script's timers can answer them there. By the time the call
        // returns the dialogs are done, so script.seen can be read directly.
        QTest::keyClick(program.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // This catches a dialog of the wrong kind or one too many. A step that no dialog used up
        // is not reported here; comparing seen.size() with the length of the script finds that.
        [&] { QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected)); }();
        return script.seen;
    }

    // Runs the command line tool on the same text that was typed into the window and returns its
    // standard output, the reference the written files are compared with. A failed run logs the
    // tool's error text and returns empty bytes.
    QByteArray cliBytes(const Line& line, const QStringList& more) {
        QProcess cli;
        // The arguments go over as a list and not through a shell, so an option such as
        // --title=Finish A stays one argument in spite of its space.
        cli.start(QStringLiteral(VANTOREL_CLI_PATH),
                  QStringList{"export", line.centreKnown ? "--mode=center" : "--mode=endpoint", "--lat=" + line.lat,
                              "--lon=" + line.lon, "--heading=" + line.heading, "--length=" + line.length} +
                      more);
        // waitForFinished is also false when the program could not be started, so a wrong path
        // ends here as well as a run longer than 60 seconds.
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
            qWarning() << "vantorel-cli failed:" << cli.readAllStandardError();
            return {};
        }
        return cli.readAllStandardOutput();
    }

   private slots:
    void initTestCase() {
        QVERIFY(work.isValid());
        // The documents folder is $HOME/Documents when no user-dirs.dirs names another.
        qputenv("HOME", work.filePath("home").toLocal8Bit());
        // This variable would name another folder to look for user-dirs.dirs in. Without it the
        // lookup falls back to .config under the HOME set above, which lies in the temporary
        // folder.
        qunsetenv("XDG_CONFIG_HOME");
        documents = work.filePath("home/Documents");
        QVERIFY(QDir().mkpath(documents));
        // Checks the redirection itself, so that a platform which finds its documents folder in
        // another way fails here and not later in the folder test.
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);
    }

    // Runs before each data row, not just once per test function. An empty out folder means that
    // no save meets an old file and its replace question unless the test made that file itself.
    void init() {
        QDir(work.filePath("out")).removeRecursively();
        QVERIFY(QDir().mkpath(work.filePath("out")));
        // A new window for each row brings back the starting inputs, mode and folder, so no row
        // depends on the one before it.
        program = std::make_unique<ProgramWindow>();
        window = program->mainWindow();
        // DialogScript finds the name box, the button box and the type list as child widgets of
        // the dialog. A native dialog has no such children, and the script would report that the
        // dialog is not Qt's own.
        window->setSaveDialogOptions(QFileDialog::DontUseNativeDialog);
        program->show();
        QVERIFY(QTest::qWaitForWindowActive(program.get()));
    }
    // QTest calls this after a failed row too, so a window left over from a failure does not take
    // the focus from the next one.
    void cleanup() { program.reset(); }

    // Every format of the save dialog writes what `vantorel-cli export --format` writes for the
    // same line and answers; the pictures ask no heights.
    void eachFormatWritesTheCommandLinesBytes_data() {
        QTest::addColumn<Line>("line");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("answers");  // the prompts after the dialog, in order
        QTest::addColumn<QStringList>("cliOptions");
        QTest::addColumn<QString>("written");  // the file's name after the dialog added the extension
        // The heights typed into the prompts and the options below must state the same numbers, as
        // the two are kept as separate lists.
        const QStringList sampleHeights{"1500", "3000"};
        const QStringList otherHeights{"250.5", "12000.5"};
        const QStringList sampleCli{"--base=1500", "--tops=3000"};
        const QStringList otherCli{"--base=250.5", "--tops=12000.5"};
        struct Row {
            const char* tag;
            QString filter;
            QStringList answers;
            QStringList cli;
            const char* written;
        };
        // Both tuples have to be of one type for the list to compile; they are, because std::tuple
        // takes the tags as const char* whatever their length. Two lines times ten formats make 20
        // rows.
        for (const auto& [line, tag, heights, cli] :
             {std::tuple{kSample, "sample line", sampleHeights, sampleCli},
              std::tuple{kOther, "centre known, south and east", otherHeights, otherCli}}) {
            // Built inside the loop because the rows use the current line's heights and options.
            // The corridor adds a third answer, and "250 ft" must give the same bytes as
            // --corridor=250. The two picture rows have no answers, since pictures ask no heights.
            const Row rows[] = {
                {"keyword file", kKeywordFile, heights, cli + QStringList{"--format=tnp"}, "line.txt"},
                {"OpenAir", kOpenAir, heights, cli + QStringList{"--format=openair"}, "line.air"},
                {"OpenAir corridor", kCorridor, heights + QStringList{"100"},
                 cli + QStringList{"--format=openair", "--corridor=100"}, "line.air"},
                {"OpenAir corridor 250 ft", kCorridor, heights + QStringList{"250 ft"},
                 cli + QStringList{"--format=openair", "--corridor=250"}, "line.air"},
                {"GeoJSON", kGeoJson, heights, cli + QStringList{"--format=geojson"}, "line.geojson"},
                {"KML", kKml, heights, cli + QStringList{"--format=kml"}, "line.kml"},
                {"GPX", kGpx, heights, cli + QStringList{"--format=gpx"}, "line.gpx"},
                {"CUP", kCup, heights, cli + QStringList{"--format=cup"}, "line.cup"},
                {"SVG", kSvg, {}, {"--format=svg"}, "line.svg"},
                {"PNG", kPng, {}, {"--format=png"}, "line.png"},
            };
            for (const Row& row : rows) {
                // The two tags form the row's name, for example "sample line, KML", which can be
                // used to run that row alone.
                QTest::addRow("%s, %s", tag, row.tag) << line << row.filter << row.answers << row.cli << row.written;
            }
        }
    }
    void eachFormatWritesTheCommandLinesBytes() {
        QFETCH(Line, line);
        QFETCH(QString, filter);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, cliOptions);
        QFETCH(QString, written);
        enter(line);
        // The name is typed without an extension, so the dialog has to add the one of the chosen
        // type: "line" under KML becomes line.kml.
        QList<Step> steps{saveAs(pathOf("line"), filter), prompt(kNoName)};
        for (const QString& answer : answers) {
            steps << prompt(answer);
        }
        steps << message();
        const QList<Seen> seen = exportAsWith(steps);
        // Comes before the indexing below, which needs the entries to be there. A corridor row has
        // six: the save dialog, the name, two heights, the width and the closing message.
        QCOMPARE(seen.size(), steps.size());
        QCOMPARE(seen[1].text, kNamePrompt);
        QCOMPARE(seen[1].initialText, kNoName);
        // Entries 0 and 1 are the save dialog and the name, so the heights are 2 and 3 and the
        // corridor width is 4. Picture rows have no answers and skip both blocks.
        if (answers.size() >= 2) {
            QCOMPARE(seen[2].text, kMinimumPrompt);
            QCOMPARE(seen[3].text, kMaximumPrompt);
        }
        if (answers.size() == 3) {
            QCOMPARE(seen[4].text, kCorridorPrompt);
            QCOMPARE(seen[4].initialText, QStringLiteral("100"));
        }
        QCOMPARE(seen.last().text, QStringLiteral("File written as ") + pathOf(written));
        // Success is shown in a box without an icon; a refusal such as the one at the end of
        // replacingAndFailing carries the warning icon.
        QCOMPARE(seen.last().icon, QMessageBox::NoIcon);

        const QByteArray bytes = readAll(pathOf(written));
        // A missing file and a failed command line run both give empty bytes, which would compare
        // as equal without this check.
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(bytes, cliBytes(line, cliOptions));
        // The written file must be the only one in the folder, so a leftover under another name or
        // extension fails the row.
        QCOMPARE(QDir(work.filePath("out")).entryList(QDir::Files), QStringList{written});
    }

    // The window's SVG is the bytes of `vantorel-cli export --format svg` (and of the page's
    // picture: web/tests/engine.test.js holds the same table), and its PNG is the size of the
    // command line's, for a table of lines.
    void thePictureIsTheCommandLinesForEveryLine_data() {
        QTest::addColumn<Line>("line");
        QTest::newRow("the sample") << kSample;
        QTest::newRow("the centre known") << Line{true, "42:07.037N", "076:54.423W", "240", "3300"};
        QTest::newRow("south and east") << Line{false, "33:51.200S", "151:12.500E", "30", "5000.5"};
        // The centre lies on the 180th meridian itself and the heading is due west, so the two
        // ends have longitudes of opposite sign.
        QTest::newRow("across the 180th meridian") << Line{true, "10:00.000S", "180:00.000W", "270", "3300"};
        QTest::newRow("across the equator") << Line{false, "00:00.010S", "010:00.000E", "0", "3300"};
        // Same start and heading as the sample, with a length about 150 times as great.
        QTest::newRow("a long line") << Line{false, "42:07.173N", "076:54.106W", "240", "500000"};
    }
    void thePictureIsTheCommandLinesForEveryLine() {
        QFETCH(Line, line);
        enter(line);
        exportAsWith({saveAs(pathOf("line.svg"), kSvg), prompt(kNoName), message()});
        const QByteArray svg = readAll(pathOf("line.svg"));
        // Also rules out an empty file, which would otherwise equal the empty result of a failed
        // command line run.
        QVERIFY(svg.startsWith("<?xml"));
        QCOMPARE(svg, cliBytes(line, {"--format=svg"}));
        exportAsWith({saveAs(pathOf("line.png"), kPng), prompt(kNoName), message()});
        const QImage png = QImage::fromData(readAll(pathOf("line.png")), "PNG");
        // Data that is not a PNG loads as a null image of size 0 by 0, so this line also proves
        // that the file could be decoded.
        QCOMPARE(png.size(), QSize(1200, 900));
        QCOMPARE(png.size(), QImage::fromData(cliBytes(line, {"--format=png"}), "PNG").size());
    }

    // The dialog offers the nine formats, the keyword file first; it opens in the documents
    // folder and then in the folder used last in this run.
    void theDialogOffersEveryFormatAndRemembersTheFolder() {
        calculate();
        // With the save dialog cancelled there must be neither a name prompt nor a message, hence
        // a single entry.
        const QList<Seen> first = exportAsWith({cancelSave()});
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].title, QStringLiteral("Export As"));
        QCOMPARE(first[0].filters,
                 QStringList({kKeywordFile, kOpenAir, kCorridor, kGeoJson, kKml, kGpx, kCup, kSvg, kPng}));
        // For a save dialog, Seen.text holds the file type selected when it opened and initialText
        // holds its folder.
        QCOMPARE(first[0].text, kKeywordFile);
        // Earlier tests in the same process saved into out, so this holds only as long as the
        // remembered folder belongs to the window that init builds anew.
        QCOMPARE(first[0].initialText, documents);
        QTest::qWait(50);  // nothing follows a cancelled dialog
        QCOMPARE(QApplication::activeModalWidget(), nullptr);

        QVERIFY(QDir().mkpath(pathOf("sub")));
        // No file type is chosen here, so the keyword file stays selected. The typed .svg decides
        // the format, which is why no height prompts are in the script.
        exportAsWith({saveAs(pathOf("sub/line.svg")), prompt(kNoName), message()});
        // value(0) gives an empty Seen when no dialog came up, so the comparison fails in the
        // normal way where an index would stop the program.
        QCOMPARE(exportAsWith({cancelSave()}).value(0).initialText, pathOf("sub"));
        QCOMPARE(QDir(documents).entryList(QDir::Files), QStringList());
    }

    // The format follows a typed extension that names one format; otherwise the chosen file
    // type decides, and its extension is added to a name without one.
    void theTypedExtensionOrTheFileTypeDecides_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("cliOptions");
        const QStringList heights{"1500", "3000"};
        const QStringList cli{"--base=1500", "--tops=3000"};
        // The .kml pattern belongs to one type only, so it overrides the chosen keyword file.
        QTest::newRow(".kml under the keyword file") << kKeywordFile << "line.kml"
                                                     << "line.kml" << heights << cli + QStringList{"--format=kml"};
        QTest::newRow(".air under the keyword file") << kKeywordFile << "line.air"
                                                     << "line.air" << heights << cli + QStringList{"--format=openair"};
        QTest::newRow(".svg under PNG, no heights") << kPng << "line.svg"
                                                    << "line.svg" << QStringList{} << QStringList{"--format=svg"};
        // The .txt pattern is shared by the keyword file, OpenAir and corridor types, so it does
        // not settle the format and the chosen type does.
        QTest::newRow(".txt under OpenAir stays OpenAir")
            << kOpenAir << "line.txt"
            << "line.txt" << heights << cli + QStringList{"--format=openair"};
        // OpenAir and the corridor both list .air. The chosen type has to win, or the width prompt
        // would never come and the last scripted answer would meet the message box.
        QTest::newRow(".air under the corridor stays a corridor")
            << kCorridor << "line.air"
            << "line.air" << heights + QStringList{"100"} << cli + QStringList{"--format=openair", "--corridor=100"};
        // KML does not list .txt, yet the type decides the content and the typed name is kept
        // without a second extension.
        QTest::newRow(".txt under KML is KML") << kKml << "line.txt"
                                               << "line.txt" << heights << cli + QStringList{"--format=kml"};
        // The extension is matched without regard to case, and the file keeps the capitals as
        // typed.
        QTest::newRow("upper-case .KML") << kGpx << "LINE.KML"
                                         << "LINE.KML" << heights << cli + QStringList{"--format=kml"};
        QTest::newRow("no extension under CUP") << kCup << "line"
                                                << "line.cup" << heights << cli + QStringList{"--format=cup"};
    }
    void theTypedExtensionOrTheFileTypeDecides() {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, cliOptions);
        // The inputs are left as the window starts with them, which is why the comparison below
        // uses kSample.
        calculate();
        QList<Step> steps{saveAs(pathOf(typed), filter), prompt(kNoName)};
        for (const QString& answer : answers) {
            steps << prompt(answer);
        }
        steps << message();
        const QList<Seen> seen = exportAsWith(steps);
        QCOMPARE(seen.last().text, QStringLiteral("File written as ") + pathOf(written));
        QCOMPARE(readAll(pathOf(written)), cliBytes(kSample, cliOptions));
    }

    // Export As writes only the line shown, like Export: it refuses before the dialog opens.
    void theGuardsRefuseBeforeAnyDialog_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        // Two refusals are told apart: this one when there is no result to export, the one below
        // when there is a result but the inputs no longer match it.
        const QString first = QStringLiteral("Press Calculate first");
        const QString changed =
            QStringLiteral("The inputs changed since the last Calculate: press Calculate, then Export");
        QTest::newRow("before any Calculate") << "none" << first;
        QTest::newRow("after a mode switch") << "mode" << first;
        QTest::newRow("after a refused Calculate") << "refused" << first;
        QTest::newRow("length edited") << "Lwidth" << changed;
    }
    void theGuardsRefuseBeforeAnyDialog() {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        if (change == "mode") {
            calculate();
            // Clicked after a successful Calculate, so the refusal shows that the mode switch
            // threw that result away.
            QTest::mouseClick(window->findChild<QRadioButton*>("Kpoint1"), Qt::LeftButton);
        } else if (change == "refused") {
            window->textBox(Field::Lwidth)->setText("3,300");
            QList<Seen> refused;
            {
                // The inner block ends this script before exportAsWith starts its own. Two scripts
                // alive at once would both try to answer the next dialog.
                DialogScript script({message()});
                calculate();
                refused = script.seen;
            }
            QCOMPARE(refused.size(), 1);
        } else if (change == "Lwidth") {
            calculate();
            window->textBox(Field::Lwidth)->setText("5000");
        }
        // A single message step is enough to prove the order: if the save dialog opened first, the
        // script would close it and record it as unexpected.
        const QList<Seen> seen = exportAsWith({message()});
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].kind, Step::Kind::Message);
        QCOMPARE(seen[0].title, QStringLiteral("Vantorel"));
        QCOMPARE(seen[0].text, refusal);
        QTest::qWait(50);  // no dialog follows
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(QDir(work.filePath("out")).isEmpty());
    }

    // The heights are read, refused and asked again by Export's own prompts; the corridor
    // width is refused and asked again, and Cancel there ends the export without a file.
    void refusedAnswersAreAskedAgain() {
        calculate();
        // The 19 steps are one export: a refused name and its second try, a refused minimum and
        // its second try, two maximum prompts, four refused widths with a message each, the width
        // 150 and the closing message.
        QList<Seen> seen = exportAsWith(
            {saveAs(pathOf("line"), kCorridor), prompt("A \u20AC line"), message(), prompt(kNoName), prompt("1,500"),
             message(), prompt("1500"), prompt("0"), prompt("3000"), prompt("1,000"), message(), prompt("0"), message(),
             prompt("30 yd"), message(), prompt("20000"), message(), prompt("150"), message()});
        QCOMPARE(seen.size(), 19);
        QVERIFY2(seen[2].text.contains("Name of the line: the name \"A \u20AC line\" holds the character \"\u20AC\" "
                                       "(U+20AC), which the file cannot carry"),
                 qPrintable(seen[2].text));
        QCOMPARE(seen[3].text, kNamePrompt);
        // Takes out entries 1 to 3, the refused name, its message and the second name prompt, so
        // the later entries move down by three and the closing message goes from 18 to 15.
        seen.remove(1, 3);  // the refused name; what follows is as without it
        QVERIFY2(seen[2].text.contains("\"1,500\" uses digit grouping; type 1500"), qPrintable(seen[2].text));
        QCOMPARE(seen[3].text, kMinimumPrompt);
        QCOMPARE(seen[4].text, kMaximumPrompt);
        // The maximum prompt appears twice in a row with no message between: the answer 0 is
        // simply asked again, unlike the refused minimum.
        QCOMPARE(seen[5].text, kMaximumPrompt);
        QCOMPARE(seen[6].text, kCorridorPrompt);
        QCOMPARE(seen[7].text, QStringLiteral("Corridor width: \"1,000\" uses digit grouping; type 1000."));
        // The width 0 lies just outside the range, whose lower end is excluded and whose upper
        // end, 10000, is included.
        QVERIFY2(seen[9].text.contains("more than 0 and at most 10000"), qPrintable(seen[9].text));
        // The number 30 would be within the range, so it is the unit that is refused; "250 ft" is
        // accepted in the format test.
        QVERIFY2(seen[11].text.contains("\"yd\" after the number is not a unit of length"), qPrintable(seen[11].text));
        QVERIFY2(seen[13].text.contains("\"20000\""), qPrintable(seen[13].text));
        QCOMPARE(seen[15].text, QStringLiteral("File written as ") + pathOf("line.air"));
        // Only the last accepted answers may reach the file, so it has to equal a command line run
        // with 1500, 3000 and 150.
        QCOMPARE(readAll(pathOf("line.air")),
                 cliBytes(kSample, {"--base=1500", "--tops=3000", "--format=openair", "--corridor=150"}));

        const QList<Seen> cancelled = exportAsWith(
            {saveAs(pathOf("other"), kCorridor), prompt(kNoName), prompt("1500"), prompt("3000"), cancelPrompt()});
        // The save dialog, the name, two heights and the cancelled width, with no message box
        // after them.
        QCOMPARE(cancelled.size(), 5);
        QTest::qWait(50);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(!QFile::exists(pathOf("other.air")));
        // Cancel on the name ends the export too, before the heights are asked.
        QCOMPARE(exportAsWith({saveAs(pathOf("other"), kKml), cancelPrompt()}).size(), 2);
        QTest::qWait(50);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(!QFile::exists(pathOf("other.air")));
    }

    // The line's name names it in every format, as --title does on the command line.
    void aNameNamesTheLineInEveryFormat_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("cliOptions");
        const QStringList heights{"1500", "3000"};
        // The title has no spaces around it while the test types " Finish A ", so the bytes agree
        // only if the window trims the name.
        const QStringList cli{"--base=1500", "--tops=3000", "--title=Finish A"};
        QTest::newRow("keyword file") << kKeywordFile << "line.txt" << heights << cli + QStringList{"--format=tnp"};
        QTest::newRow("OpenAir") << kOpenAir << "line.air" << heights << cli + QStringList{"--format=openair"};
        QTest::newRow("KML") << kKml << "line.kml" << heights << cli + QStringList{"--format=kml"};
        QTest::newRow("CUP") << kCup << "line.cup" << heights << cli + QStringList{"--format=cup"};
        QTest::newRow("SVG, no heights") << kSvg << "line.svg" << QStringList{}
                                         << QStringList{"--title=Finish A", "--format=svg"};
    }
    void aNameNamesTheLineInEveryFormat() {
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, cliOptions);
        calculate();
        QList<Step> steps{saveAs(pathOf("line"), filter), prompt(QStringLiteral(" Finish A "))};
        for (const QString& answer : answers) {
            steps << prompt(answer);
        }
        steps << message();
        const QList<Seen> seen = exportAsWith(steps);
        QCOMPARE(seen.last().text, QStringLiteral("File written as ") + pathOf(written));
        const QByteArray bytes = readAll(pathOf(written));
        // Shows that the name really is in the file; the comparison below alone would also pass if
        // both programs left it out.
        QVERIFY(bytes.contains("Finish A"));
        QCOMPARE(bytes, cliBytes(kSample, cliOptions));
    }

    // File > Add to Airspace File puts the line into a contest's own file, or in place of the
    // airspace of its name, and keeps every other byte; a file of the wrong format is refused
    // and kept.
    void addToAirspaceFile() {
        calculate();
        QVERIFY(QDir().mkpath(pathOf("")));
        // Ends with a line break after its last point, and uses CRLF like the block that is added,
        // so the expected result can be put together by plain joining.
        const QByteArray contest =
            "* Contest\r\n\r\nAC D\r\nAY TMA\r\nAN TMA\r\nAL GND\r\nAH FL65\r\nDP 42:00:00 N 076:00:00 W\r\n"
            "DP 42:10:00 N 076:00:00 W\r\nDP 42:10:00 N 076:10:00 W\r\n";
        QFile file(pathOf("contest.air"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contest);
        // Closed before the window opens the file, so that the buffered bytes are on disk by then.
        file.close();
        const QByteArray block =
            cliBytes(kSample, {"--base=1500", "--tops=3000", "--title=Finish A", "--format=openair"});
        QVERIFY(!block.isEmpty());
        const auto addWith = [this](const QList<Step>& steps) {
            program->activateWindow();
            DialogScript script(steps);
            // Triggers the action directly and not by a shortcut, so unlike exportAsWith this does
            // not have to wait until the window is active.
            program->findChild<QAction*>(QStringLiteral("AddToAirspaceFile"))->trigger();
            [&] { QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected)); }();
            return script.seen;
        };
        const QList<Seen> added = addWith(
            {openFile(pathOf("contest.air"), kOpenAir), prompt("Finish A"), prompt("1500"), prompt("3000"), message()});
        QCOMPARE(added.first().title, QStringLiteral("Add to Airspace File"));
        QCOMPARE(added.last().text, QStringLiteral("Added to ") + pathOf("contest.air"));
        // The extra CRLF is the empty line that separates the new block from the old content.
        QCOMPARE(readAll(pathOf("contest.air")), contest + "\r\n" + block);

        const QList<Seen> replaced = addWith(
            {openFile(pathOf("contest.air"), kOpenAir), prompt("Finish A"), prompt("1500"), prompt("3000"), message()});
        QCOMPARE(replaced.last().text, QStringLiteral("Replaced \"Finish A\" in ") + pathOf("contest.air"));
        // The same name and heights produce the same block, so a replacement in place leaves the
        // file byte for byte as after the first run; a second copy would make it longer.
        QCOMPARE(readAll(pathOf("contest.air")), contest + "\r\n" + block);

        // OpenAir in a .txt file taken as a keyword file is no airspace file: refused before
        // anything is asked, and kept.
        QVERIFY(QFile::copy(pathOf("contest.air"), pathOf("contest.txt")));
        // The script ends after the file dialog with one message, so a name or height prompt
        // before the refusal would be recorded as unexpected.
        const QList<Seen> wrong = addWith({openFile(pathOf("contest.txt"), kKeywordFile), message()});
        QVERIFY2(wrong.last().text.contains("is no airspace keyword file"), qPrintable(wrong.last().text));
        QVERIFY2(wrong.last().text.contains("The file is unchanged"), qPrintable(wrong.last().text));
        QCOMPARE(readAll(pathOf("contest.txt")), contest + "\r\n" + block);
    }

    // A keyword file in the form that navigation software ships (blocks that begin at TYPE= or
    // TITLE= without End, an INCLUDE=NO section, a circle, LF line ends): the line goes after
    // its last block, without End and with LF as the file has them, and is replaced in place;
    // the file's own airspace of a name is refused and kept.
    void addToAKeywordFileWithoutEnd() {
        calculate();
        QVERIFY(QDir().mkpath(pathOf("")));
        const QByteArray contest =
            "# Made-up zones\n#\nTYPE=CTA/CTR\nTITLE=Corvane CTR\nBASE=SFC\nTOPS=3500 ft\nRADIO=118.705\n"
            "POINT=N420000 W0760000\nPOINT=N421000 W0760000\nPOINT=N421000 W0761000\n"
            "INCLUDE=NO\nTITLE=Brindle Ridge\nTYPE=DANGER\nBASE=1000 ft\nTOPS=FL65\n"
            "CIRCLE RADIUS=5 CENTRE=N421530 W0763000\nINCLUDE=YES\n";
        QFile file(pathOf("zones.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contest);
        file.close();
        // Turns the command line's keyword output into the form of this file. The End lines have
        // to go first, because that search still needs the CRLF that the second replacement
        // removes.
        const QByteArray block = cliBytes(kSample, {"--base=1500", "--tops=3000", "--title=Finish A"})
                                     .replace("End\r\n", "")
                                     .replace("\r\n", "\n");
        QVERIFY(block.startsWith("INCLUDE = YES\nTYPE=CTA/CTR\n"));
        const auto addWith = [this](const QList<Step>& steps) {
            program->activateWindow();
            DialogScript script(steps);
            program->findChild<QAction*>(QStringLiteral("AddToAirspaceFile"))->trigger();
            [&] { QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected)); }();
            return script.seen;
        };
        // The first pass adds the block and the second finds it by name and replaces it. Both must
        // leave the same bytes, so one expected value serves for the two.
        for (const char* said : {"Added to ", "Replaced \"Finish A\" in "}) {
            const QList<Seen> seen = addWith({openFile(pathOf("zones.txt"), kKeywordFile), prompt("Finish A"),
                                              prompt("1500"), prompt("3000"), message()});
            QCOMPARE(seen.last().text, QString::fromUtf8(said) + pathOf("zones.txt"));
            QCOMPARE(readAll(pathOf("zones.txt")), contest + block);
        }
        // Unlike a file of the wrong format, a name clash can only be found once the name is
        // known; here the refusal comes after the heights as well.
        const QList<Seen> clash = addWith({openFile(pathOf("zones.txt"), kKeywordFile), prompt("Corvane CTR"),
                                           prompt("1500"), prompt("3000"), message()});
        QCOMPARE(clash.last().text, QStringLiteral("The line cannot be added to ") + pathOf("zones.txt") +
                                        QStringLiteral(": the airspace \"Corvane CTR\" at line 4 is not a line that "
                                                       "Vantorel wrote, so it is not replaced; give the line another "
                                                       "name. The file is unchanged."));
        QCOMPARE(readAll(pathOf("zones.txt")), contest + block);
    }

    // The dialog asks before replacing a file; a file that cannot be replaced, or a line the
    // format cannot state, is reported with the reason and the old file stays as it was.
    void replacingAndFailing() {
        calculate();
        exportAsWith({saveAs(pathOf("line.kml")), prompt(kNoName), prompt("1500"), prompt("3000"), message()});
        const QByteArray before = readAll(pathOf("line.kml"));
        QVERIFY(!before.isEmpty());

        // Answering No returns to the save dialog, which the script meets as a new modal widget
        // because the question came between. It therefore needs its own cancelSave step, and the
        // list has three entries.
        const QList<Seen> kept = exportAsWith({saveAs(pathOf("line.kml")), question(false), cancelSave()});
        QCOMPARE(kept.size(), 3);
        QVERIFY2(kept[1].text.contains("already exists"), qPrintable(kept[1].text));
        QCOMPARE(readAll(pathOf("line.kml")), before);

        // The minimum is 2000 and no longer 1500, so a real replacement has to change the content.
        const QList<Seen> replaced = exportAsWith(
            {saveAs(pathOf("line.kml")), question(true), prompt(kNoName), prompt("2000"), prompt("3000"), message()});
        QCOMPARE(replaced.last().text, QStringLiteral("File written as ") + pathOf("line.kml"));
        const QByteArray after = readAll(pathOf("line.kml"));
        QVERIFY(after != before);
        QVERIFY(after.contains("2000"));

        // Only the file loses its write permission; the folder stays writable, so the refusal has
        // to come from the state of the file itself.
        QFile::setPermissions(pathOf("line.kml"), QFileDevice::ReadOwner);
        // The replace question still comes first and is answered with yes. The read-only file is
        // reported only after the name and heights are given.
        const QList<Seen> readOnly = exportAsWith(
            {saveAs(pathOf("line.kml")), question(true), prompt(kNoName), prompt("1500"), prompt("3000"), message()});
        QVERIFY2(readOnly.last().text.contains(pathOf("line.kml")), qPrintable(readOnly.last().text));
        QVERIFY2(readOnly.last().text.contains("read-only"), qPrintable(readOnly.last().text));
        QCOMPARE(readAll(pathOf("line.kml")), after);
        QFile::setPermissions(pathOf("line.kml"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // OpenAir heights carry no sign: below sea level is refused, and nothing is written.
        const QList<Seen> below =
            exportAsWith({saveAs(pathOf("low"), kOpenAir), prompt(kNoName), prompt("-200"), prompt("3000"), message()});
        QVERIFY2(below.last().text.contains("sea level"), qPrintable(below.last().text));
        QCOMPARE(below.last().icon, QMessageBox::Warning);
        // The dialog would have added .air to the typed name, so this is the file that a wrongly
        // accepted height would have left.
        QVERIFY(!QFile::exists(pathOf("low.air")));
    }
};

// Supplies a main function with a QApplication, which the widgets need. The moc include has to
// follow because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ExportAsTest)
#include "export_as_test.moc"
