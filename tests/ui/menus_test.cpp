// SPDX-License-Identifier: GPL-3.0-or-later
// The window around the client area: the menu bar and its commands driven from the keyboard,
// Copy Line, the picture window, the help, and the names a screen reader gives the boxes.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <memory>

#include "tests/ui/dialog_script.h"
#include "ui/main_window.h"
#include "ui/picture_window.h"
#include "ui/program_window.h"

using vantorel::Field;
using vantorel::MainWindow;
using vantorel::PictureWindow;
using vantorel::ProgramWindow;
using vantorel::testing::DialogScript;
using vantorel::testing::message;
using vantorel::testing::Seen;

namespace {

const QString kNoLine = QStringLiteral("Press Calculate to draw the line");

int px(int twips) { return qRound(twips / 15.0); }

// The share of pixels that are not white.
double inkOf(const QImage& image) {
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += (image.pixel(x, y) & 0xffffff) != 0xffffff ? 1 : 0;
        }
    }
    return static_cast<double>(ink) / (static_cast<double>(image.width()) * image.height());
}

}  // namespace

class MenusTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<ProgramWindow> program;
    MainWindow* window = nullptr;

    QLineEdit* box(const char* name) { return window->findChild<QLineEdit*>(name); }
    void calculate() { QTest::mouseClick(window->findChild<QPushButton*>("Calculate"), Qt::LeftButton); }
    void choose(int option) {
        QTest::mouseClick(window->findChild<QRadioButton*>(QStringLiteral("Kpoint%1").arg(option)), Qt::LeftButton);
    }
    QMenu* menu(const char* name) { return program->menuBar()->findChild<QMenu*>(name); }

    // Opens a menu with Alt and its mnemonic and picks an item by its mnemonic, as a person
    // at the keyboard does.
    void pick(char menuKey, char itemKey) {
        backToTheWindow();
        QTest::keyClick(program.get(), menuKey, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY2(popup != nullptr, "no menu opened");
        QTest::keyClick(popup, itemKey);
    }
    // Shortcuts reach the active window; after a dialog or another window the offscreen
    // platform gives the focus back only when asked, as a person's click would.
    // (QTest::qWaitForWindowActive counts the picture window as the main window's own.)
    void backToTheWindow() {
        program->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), program.get());
    }
    // Ctrl+Shift+C in a box of the window.
    void copyFrom(const char* name) {
        backToTheWindow();
        QTest::keyClick(box(name), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Runs `act` with its dialogs answered by a script of their own, and gives what they showed.
    template <typename Act>
    QList<Seen> answering(const QList<vantorel::testing::Step>& steps, Act act) {
        DialogScript script(steps);
        act();
        [&] { QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected)); }();
        return script.seen;
    }
    // Runs `then` on the next modal dialog, as soon as it is shown.
    template <typename Then>
    void whenModal(Then then) {
        QTimer::singleShot(20, this, [this, then] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) {
                whenModal(then);
                return;
            }
            then(modal);
        });
    }
    QImage pictureNow() { return program->pictureWindow()->grab().toImage(); }

   private slots:
    void initTestCase() {
        // A home of the test's own, whose documents folder Export As opens in, with a file
        // written earlier.
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        QVERIFY(QDir().mkpath(home.filePath("Documents")));
        QFile earlier(home.filePath("Documents/Vantorel.txt"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
    }

    void init() {
        program = std::make_unique<ProgramWindow>();
        window = program->mainWindow();
        program->show();
        QVERIFY(QTest::qWaitForWindowActive(program.get()));
    }
    void cleanup() { program.reset(); }

    // Every menu and command with its mnemonic and shortcut, in order.
    void theMenus_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");  // text, then shortcut, per item; "-" a separator
        QTest::newRow("File") << "&File"
                              << QStringList{"&Export Airspace File...",
                                             "",
                                             "Export &As...",
                                             "Ctrl+Shift+S",
                                             "A&dd to Airspace File...",
                                             "",
                                             "C&heck Flight Logs...",
                                             "Ctrl+O",
                                             "-",
                                             "-",
                                             "&Quit",
                                             "Ctrl+Q"};
        QTest::newRow("Edit") << "&Edit" << QStringList{"&Copy Line", "Ctrl+Shift+C"};
        QTest::newRow("View") << "&View" << QStringList{"&Picture of the Line", "F6"};
        QTest::newRow("Help") << "&Help"
                              << QStringList{"&What You Can Type", "", "&About Vantorel", "", "About &Qt", ""};
    }
    void theMenus() {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QStringList titles;
        for (QAction* action : program->menuBar()->actions()) {
            titles << action->text();
        }
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Help"}));
        const int index = static_cast<int>(titles.indexOf(menu));
        QMenu* opened = program->menuBar()->actions().at(index)->menu();
        QStringList found;
        for (QAction* action : opened->actions()) {
            found << (action->isSeparator() ? QStringLiteral("-") : action->text())
                  << (action->isSeparator() ? QStringLiteral("-") : action->shortcut().toString());
        }
        QCOMPARE(found, items);
    }

    // The window is the client area and the menu bar: the client area keeps its size, and
    // its controls their places; nothing but the menu bar is added.
    void theClientAreaKeepsItsSize() {
        QCOMPARE(program->centralWidget(), window);
        QCOMPARE(window->size(), QSize(px(4524), px(7296)));
        const int bar = program->menuBar()->height();
        QVERIFY(bar > 0);
        QCOMPARE(window->geometry(), QRect(0, bar, px(4524), px(7296)));
        QCOMPARE(program->size(), QSize(px(4524), px(7296) + bar));
        QCOMPARE(program->minimumSize(), program->maximumSize());
        QCOMPARE(program->windowTitle(), QStringLiteral("Vantorel"));
        QCOMPARE(QApplication::focusWidget(), box("Elat1"));

        // The menu bar takes no place in the tab order.
        QStringList visited;
        for (int step = 0; step < 16; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited,
                 QStringList({"Elon1", "FTdir", "Lwidth", "CenterLat", "CenterLon", "Elat2", "Elon2", "Calculate",
                              "NSlat1", "NSlon1", "NSlat2", "NSlon2", "Export", "Kpoint0", "Elat1", "Elon1"}));
    }

    void enterAndEscapeStillDoNothing() {
        for (const char* name : {"Elat1", "Lwidth", "Calculate", "Export", "Kpoint0"}) {
            auto* widget = window->findChild<QWidget*>(name);
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Return);
            QTest::keyClick(widget, Qt::Key_Enter);
            QTest::keyClick(widget, Qt::Key_Escape);
            QVERIFY2(box("CenterLat")->text().isEmpty(), name);
            QVERIFY(program->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            QCOMPARE(QApplication::activePopupWidget(), nullptr);
        }
    }

    // File > Export Airspace File runs the button's flow: its guard first.
    void exportAirspaceFileIsTheButtonsFlow() {
        const QList<Seen> seen = answering({message()}, [this] { pick('F', 'E'); });
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, QStringLiteral("Press Calculate first"));
    }

    // Quit closes the window, and the program ends even while the picture window is open:
    // the event loop runs here as in the program, and ends when the window is closed.
    void quitEndsTheProgram() {
        QTest::keyClick(box("Elat1"), Qt::Key_F6);
        QVERIFY(QTest::qWaitForWindowExposed(program->pictureWindow()));
        backToTheWindow();
        QTimer::singleShot(0, this, [this] { QTest::keyClick(box("Elat1"), Qt::Key_Q, Qt::ControlModifier); });
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
        stillRunning.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!program->isVisible());
    }

    void copyLinePutsTheLineOnTheClipboard() {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const QList<Seen> refusal = answering({message()}, [this] { copyFrom("Elat1"); });
        QCOMPARE(refusal.value(0).text, QStringLiteral("Press Calculate first"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        calculate();
        copyFrom("Lwidth");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Heading (degrees true)\t240\n"
                                                                      "Length (feet)\t3300\n"
                                                                      "Endpoint 1\t42:07.173N\t076:54.106W\n"
                                                                      "Endpoint 1 whole second\tN420710\tW0765407\n"
                                                                      "Center\t42:07.037N\t076:54.423W\n"
                                                                      "Endpoint 2\t42:06.902N\t076:54.740W\n"
                                                                      "Endpoint 2 whole second\tN420655\tW0765444\n"));

        // The texts as Calculate read them, in the centre-known mode too.
        choose(1);
        box("FTdir")->setText("60 T");
        box("Lwidth")->setText("1000 ft");
        calculate();
        pick('E', 'C');
        const QStringList rows = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(rows.value(0), QStringLiteral("Heading (degrees true)\t60"));
        QCOMPARE(rows.value(1), QStringLiteral("Length (feet)\t1000"));
        QCOMPARE(rows.value(4), QStringLiteral("Center\t42:07.037N\t076:54.423W"));

        // An input edited since the Calculate: nothing is copied.
        box("Lwidth")->setText("2000");
        const QList<Seen> changed = answering({message()}, [this] { copyFrom("Lwidth"); });
        QCOMPARE(changed.value(0).text,
                 QStringLiteral("The inputs changed since the last Calculate: press Calculate, then Copy Line"));
        QCOMPARE(QGuiApplication::clipboard()->text().split('\n').value(1), QStringLiteral("Length (feet)\t1000"));
    }

    // The picture window draws the line shown at its own size, follows every Calculate, and
    // says what to do while no line is shown.
    void thePictureWindow() {
        PictureWindow* picture = program->pictureWindow();
        QVERIFY(!picture->isVisible());
        QTest::keyClick(box("Elat1"), Qt::Key_F6);
        QVERIFY(QTest::qWaitForWindowExposed(picture));
        QCOMPARE(picture->windowTitle(), QStringLiteral("Vantorel - Picture of the Line"));
        QVERIFY(picture->isWindow());
        QVERIFY(!picture->isModal());
        QCOMPARE(picture->message(), kNoLine);
        QVERIFY(picture->findChild<QLabel*>("PictureMessage")->isVisible());
        QVERIFY(inkOf(pictureNow()) < 0.02);  // the message only

        calculate();
        QCOMPARE(picture->message(), QString());
        const QImage sample = pictureNow();
        QCOMPARE(sample.size(), picture->size() * picture->devicePixelRatio());
        QVERIFY2(inkOf(sample) > 0.02, "the picture is blank");

        box("FTdir")->setText("300");
        box("Lwidth")->setText("9000");
        calculate();
        const QImage other = pictureNow();
        QVERIFY(inkOf(other) > 0.02);
        QVERIFY(other != sample);

        // Resized, it draws again at the new size.
        picture->resize(500, 700);
        QTRY_COMPARE(picture->size(), QSize(500, 700));
        const QImage tall = pictureNow();
        QCOMPARE(tall.size(), QSize(500, 700) * picture->devicePixelRatio());
        QVERIFY(inkOf(tall) > 0.02);

        // Closed and opened again: the same line; the main window as it was.
        const QStringList texts{box("Elat2")->text(), box("Elon2")->text()};
        picture->close();
        QVERIFY(program->isVisible());
        QCOMPARE(QStringList({box("Elat2")->text(), box("Elon2")->text()}), texts);
        pick('V', 'P');
        QVERIFY(QTest::qWaitForWindowExposed(picture));
        QCOMPARE(pictureNow(), tall);

        // In front, it takes the keys of the commands on the line shown.
        picture->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), picture);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(picture, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("Heading (degrees true)\t300\n"));

        // A refused Calculate, and a mode switch, take the line away.
        box("Lwidth")->setText("3,300");
        QCOMPARE(answering({message()}, [this] { calculate(); }).size(), 1);
        QCOMPARE(picture->message(), kNoLine);
        box("Lwidth")->setText("3300");
        calculate();
        QCOMPARE(picture->message(), QString());
        choose(1);
        QCOMPARE(picture->message(), kNoLine);
        QVERIFY(inkOf(pictureNow()) < 0.02);
    }

    // A screen reader names each box by its label's caption, which follows the mode for
    // the heading; the options and buttons by their captions.
    void accessibleNames_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("name");
        const struct {
            const char* box;
            const char* caption;
        } rows[] = {
            {"Elat1", "Endpoint 1 of line Latitude (dd:mm.sssN)"},
            {"Elon1", "Endpoint 1 of line Longitude (ddd:mm.sssW)"},
            {"FTdir", "Heading to other end of line (degrees True)"},
            {"Lwidth", "Line Length (feet)"},
            {"NSlat1", "Nearest 'Second' Endpoint 1 Latitude"},
            {"NSlon1", "Nearest 'Second' Endpoint 1 Longitude"},
            {"CenterLat", "Center Latitude"},
            {"CenterLon", "Center Longitude"},
            {"NSlat2", "Nearest 'Second' Endpoint 2 Latitude"},
            {"NSlon2", "Nearest 'Second' Endpoint 2 Longitude"},
            {"Elat2", "Endpoint 2 Latitude"},
            {"Elon2", "Endpoint 2 Longitude"},
            {"Kpoint0", "Endpoint Known"},
            {"Kpoint1", "Center Known"},
            {"Calculate", "Calculate"},
            {"Export", "Export Airspace File"},
        };
        for (const auto& row : rows) {
            QTest::newRow(row.box) << 0 << row.caption;
        }
        QTest::newRow("FTdir, centre known") << 1 << "Heading to either end of line (degrees True)";
    }
    void accessibleNames() {
        QFETCH(int, option);
        QFETCH(QString, name);
        choose(option);
        const QString control = QString::fromLatin1(QTest::currentDataTag()).section(',', 0, 0);
        QWidget* widget = window->findChild<QWidget*>(control);
        QVERIFY2(widget != nullptr, qPrintable(control));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    // What You Can Type shows the README's table: every sample text of it, and stays open
    // beside the window.
    void whatYouCanType() {
        pick('H', 'W');
        auto* dialog = program->findChild<QDialog*>("WhatYouCanType");
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Vantorel - What You Can Type"));
        QVERIFY(!dialog->isModal());
        const QString shown = dialog->findChild<QTextBrowser*>()->toPlainText();

        QFile readme(QStringLiteral(VANTOREL_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype start = text.indexOf("| field | accepted (and read as) | refused |");
        QVERIFY(start >= 0);
        const QString table = text.mid(start, text.indexOf("\n\n", start) - start);
        static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
        int samples = 0;
        for (const QRegularExpressionMatch& match : code.globalMatch(table)) {
            QVERIFY2(shown.contains(match.captured(1)), qPrintable(match.captured(1)));
            ++samples;
        }
        QVERIFY(samples > 50);
        for (const char* field : {"latitude", "longitude", "heading", "length", "height"}) {
            QVERIFY2(shown.contains(QLatin1StringView(field)), field);
        }
        box("Elat1")->setFocus();  // the window still takes typing
        QVERIFY(dialog->isVisible());
    }

    void aboutVantorelAndAboutQt() {
        const QList<Seen> about = answering({message()}, [this] { pick('H', 'A'); });
        QCOMPARE(about.size(), 1);
        QCOMPARE(about[0].title, QStringLiteral("About Vantorel"));
        for (const QString& part :
             {QStringLiteral("Vantorel " VANTOREL_VERSION), QStringLiteral("finish line"),
              QStringLiteral("GPL-3.0-or-later"), QStringLiteral("GNU General Public License version 3 or later"),
              QStringLiteral("Qt ") + QString::fromLatin1(qVersion())}) {
            QVERIFY2(about[0].text.contains(part), qPrintable(part + " is not in: " + about[0].text));
        }

        const QList<Seen> aboutQt = answering({message()}, [this] { pick('H', 'Q'); });
        QCOMPARE(aboutQt.size(), 1);
        QCOMPARE(aboutQt[0].title, QStringLiteral("About Qt"));
    }

    // The pictures of the README, kept in the test's folder: the window with its File menu
    // open, the picture window, the save dialog, the help and About. Each shows something.
    void screenshots() {
        QApplication::setStyle(QStringLiteral("Fusion"));
        program->move(0, 0);
        calculate();
        backToTheWindow();
        QTest::keyClick(program.get(), 'F', Qt::AltModifier);
        QWidget* fileMenu = QApplication::activePopupWidget();
        QVERIFY(fileMenu != nullptr);
        QTest::keyClick(fileMenu, Qt::Key_Down);  // Export As highlighted
        QTest::qWait(50);
        const QRect shown = program->frameGeometry().united(fileMenu->geometry());
        const QImage menus =
            program->screen()->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height()).toImage();
        QVERIFY(menus.save(QStringLiteral("menus.png")));
        QVERIFY(inkOf(menus) > 0.02);
        fileMenu->close();

        PictureWindow* picture = program->pictureWindow();
        picture->resize(720, 540);
        pick('V', 'P');
        QVERIFY(QTest::qWaitForWindowExposed(picture));
        QVERIFY(pictureNow().save(QStringLiteral("picture-window.png")));
        picture->close();

        window->setSaveDialogOptions(QFileDialog::DontUseNativeDialog);
        QImage dialogImage;
        program->move(1200, 0);  // out of the dialog's picture
        backToTheWindow();
        whenModal([&dialogImage](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            dialog->resize(720, 440);
            dialog->move(0, 0);
            QTest::qWait(300);  // the folder's files are listed
            // With its list of file types open.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            types->showPopup();
            QTest::qWait(100);
            QWidget* list = QApplication::activePopupWidget();
            QVERIFY(list != nullptr);
            const QRect shown = dialog->geometry().united(list->geometry());
            dialogImage = QImage(shown.size(), QImage::Format_RGB32);
            dialogImage.fill(Qt::white);
            QPainter paint(&dialogImage);
            paint.drawPixmap(dialog->geometry().topLeft() - shown.topLeft(), dialog->grab());
            paint.drawPixmap(list->geometry().topLeft() - shown.topLeft(), list->grab());
            types->hidePopup();
            dialog->reject();
        });
        QTest::keyClick(program.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!dialogImage.isNull());
        QVERIFY(dialogImage.save(QStringLiteral("export-as.png")));

        pick('H', 'W');
        auto* help = program->findChild<QDialog*>("WhatYouCanType");
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY(help->grab().toImage().save(QStringLiteral("what-you-can-type.png")));
        help->close();

        QImage aboutImage;
        backToTheWindow();
        whenModal([&aboutImage](QWidget* box) {
            aboutImage = box->grab().toImage();
            box->close();
        });
        pick('H', 'A');
        QVERIFY(!aboutImage.isNull());
        QVERIFY(aboutImage.save(QStringLiteral("about.png")));
    }
};

QTEST_MAIN(MenusTest)
#include "menus_test.moc"
