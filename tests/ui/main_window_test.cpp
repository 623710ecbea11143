// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real window: controls are found by their control names, typed into and clicked
// as a user would.

#include "ui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <memory>
#include <numbers>

#include "geodesy/constants.h"
#include "solver/line_solution.h"

using vantorel::Field;
using vantorel::MainWindow;

namespace {

// The ten coordinate fields in the order the expected texts below list them.
const QStringList kCoordinateFields = {"Elat1", "Elon1",  "CenterLat", "CenterLon", "Elat2",
                                       "Elon2", "NSlat1", "NSlon1",    "NSlat2",    "NSlon2"};
const QStringList kOutputsAlwaysEmptyAfterSwitch = {"NSlat1", "NSlon1", "NSlat2", "NSlon2", "Elat2", "Elon2"};

// Headlabel switches between these two with the mode, because the heading is taken from endpoint 1
// in one mode and from the centre in the other.
const QString kHeadingFromEndpoint = "Heading to other end of line (degrees True)";
const QString kHeadingFromCenter = "Heading to either end of line (degrees True)";

// 15 twips to a pixel at 96 dpi, rounded to the nearest pixel.
int px(int twips) { return qRound(twips / 15.0); }

// Qt draws a line edit's text this many pixels inside its contents rectangle on each side
// (horizontally 2, vertically 1), and keeps one more pixel free for the cursor.
constexpr int kLineEditSideMargin = 2;
// Taken off at the top and again at the bottom, so the text loses 2 pixels of height.
constexpr int kLineEditTopMargin = 1;
// Taken off on the right only: a box loses 2 pixels on the left and 2 + 1 = 3 on the right, 5 in
// all, besides its frame.
constexpr int kCursorWidth = 1;

// The rectangle in which a control draws its text.
QRect textRoom(QWidget* widget) {
    // The widget's own style is asked for the rectangle, so frames, option marks and button edges
    // are left out as that style draws them. The result is in the widget's own coordinates.
    QStyle* style = widget->style();
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        // The widget's initStyleOption is protected, so the option is filled in by hand here with
        // what a framed line edit would put into it.
        QStyleOptionFrame option;
        option.initFrom(box);
        option.rect = box->rect();
        // Without the frame width the style would return the rectangle with no frame taken off,
        // and texts that touch the frame would count as fitting.
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        // Text margins belong to the line edit and are unknown to the style, so they come off
        // separately after the style has answered.
        const QMargins margins = box->textMargins();
        return style->subElementRect(QStyle::SE_LineEditContents, &option, box)
            .marginsRemoved(margins)
            .adjusted(kLineEditSideMargin, kLineEditTopMargin, -kLineEditSideMargin - kCursorWidth,
                      -kLineEditTopMargin);
    }
    // The contents of a radio button begin beside its round mark, so the mark's width does not
    // count as room for the caption.
    if (auto* option = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton styleOption;
        styleOption.initFrom(option);
        styleOption.text = option->text();
        return style->subElementRect(QStyle::SE_RadioButtonContents, &styleOption, option);
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton styleOption;
        styleOption.initFrom(button);
        styleOption.text = button->text();
        return style->subElementRect(QStyle::SE_PushButtonContents, &styleOption, button);
    }
    // Labels end up here. They have no branch of their own, as contentsRect already leaves out a
    // frame and the contents margins.
    return widget->contentsRect();
}

// Why a text does not fit wholly in a control, or empty when it does.
QString misfit(QWidget* widget, const QString& text) {
    // Measures with the widget's own font, so the widget must already have the font it will be
    // shown in.
    const QFontMetrics metrics(widget->font());
    const QRect room = textRoom(widget);
    const int width = metrics.horizontalAdvance(text);
    // Only a text larger than the room is a misfit; one that fills it to the last pixel passes.
    // The height is that of the whole font, not of the letters in this text, so it is the same for
    // every text in one font.
    if (width > room.width() || metrics.height() > room.height()) {
        // The message gives the font that the system really chose, since a substitute with wider
        // letters is a likely cause when a caption fits on one machine and not on another.
        return QString("\"%1\" needs %2 x %3 px in %4, which has %5 x %6 (font %7 %8px)")
            .arg(text)
            .arg(width)
            .arg(metrics.height())
            .arg(widget->objectName())
            .arg(room.width())
            .arg(room.height())
            .arg(QFontInfo(widget->font()).family())
            .arg(QFontInfo(widget->font()).pixelSize());
    }
    // Callers test the result with isEmpty, so an empty string means that the text fits.
    return {};
}

// Answers the next modal message box with its OK button and keeps what it showed. It looks
// for the box from a single-shot timer, again and again until the box is there; the timers
// die with this object.
class MessageBoxAnswer : public QObject {
   public:
    // Make this object before the click that opens the box. The click does not return while the
    // box is open, so only a timer that is already running can answer it.
    MessageBoxAnswer() { look(); }

    // Stays 0 when no box came. Since no new timer is started after an answer, one object answers
    // one box at most.
    int seen = 0;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;

   private:
    void look() {
        // Passing this as the context cancels a waiting timer when the object is destroyed, so the
        // lambda cannot run on a dead object.
        QTimer::singleShot(10, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                // A single-shot timer fires once, so the search has to be started anew after each
                // miss.
                look();
                return;
            }
            ++seen;
            // Everything is copied before the click on OK, because the box may be gone once it has
            // been closed.
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            // The box must offer an OK button; button() returns null for a button that a box does
            // not have.
            box->button(QMessageBox::Ok)->click();
        });
    }
};

}  // namespace

// Every test, and every data row of a test, runs between its own init and cleanup and so starts
// with a new window in its start-up state. Only settings of the whole process, such as the style
// and the locales, outlast a test.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    template <typename T>
    T* control(const QString& name) {
        // The result is null when no child has both this name and this type. The helpers below use
        // it unchecked, so a renamed control ends the program rather than failing one comparison.
        return window->findChild<T*>(name);
    }
    QLineEdit* box(const QString& name) { return control<QLineEdit>(name); }
    QString textOf(const QString& name) { return box(name)->text(); }

    // Types a text into a box as the user would: select what is there and type over it.
    void type(const QString& name, const QString& text) {
        QLineEdit* edit = box(name);
        edit->setFocus();
        edit->selectAll();
        // The Backspace is what empties the box. An empty text sends no keys at all, so without it
        // type(name, "") would leave the old text in place. A read-only box ignores these keys and
        // keeps its text.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    void choose(int option) {
        // The number is part of the control's name: 0 clicks Kpoint0 for a known endpoint, 1
        // clicks Kpoint1 for a known centre. A switch refills and locks boxes, so choose first and
        // type afterwards.
        QTest::mouseClick(control<QRadioButton>(QString("Kpoint%1").arg(option)), Qt::LeftButton);
    }
    // When the input is refused, a modal box opens inside this click, and a MessageBoxAnswer has
    // to be waiting beforehand.
    void calculate() { QTest::mouseClick(control<QPushButton>("Calculate"), Qt::LeftButton); }

    // The position in the list matters to callers that cut it with mid: 0 and 1 are endpoint 1, 2
    // and 3 the centre, 4 and 5 endpoint 2, and 6 to 9 the whole-second ends.
    QStringList coordinateTexts() {
        QStringList texts;
        for (const QString& name : kCoordinateFields) {
            texts << textOf(name);
        }
        return texts;
    }

   private slots:
    // One fixed style makes the room inside the controls independent of the desktop on which the
    // tests run. It is set before init makes the first window.
    void initTestCase() { QApplication::setStyle("Fusion"); }

    void init() {
        window = std::make_unique<MainWindow>();
        window->show();
        // Being visible is not enough: QApplication::focusWidget is null while no window of the
        // program is active, and several tests compare it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() { window.reset(); }

    void startUp() {
        QVERIFY(control<QRadioButton>("Kpoint0")->isChecked());
        QVERIFY(!control<QRadioButton>("Kpoint1")->isChecked());
        QCOMPARE(window->solveMode(), vantorel::SolveMode::EndpointKnown);
        // The sample endpoint is there from the start, but nothing is calculated until the button
        // is clicked, so the other eight boxes are empty.
        QCOMPARE(coordinateTexts(), QStringList({"42:07.173N", "076:54.106W", "", "", "", "", "", "", "", ""}));
        QCOMPARE(textOf("FTdir"), QString("240"));
        QCOMPARE(textOf("Lwidth"), QString("3300"));
        QVERIFY(!box("Elat1")->isReadOnly());
        QVERIFY(!box("Elon1")->isReadOnly());
        QVERIFY(box("CenterLat")->isReadOnly());
        QVERIFY(box("CenterLon")->isReadOnly());
        QCOMPARE(control<QLabel>("Headlabel")->text(), kHeadingFromEndpoint);
        QCOMPARE(QApplication::focusWidget(), box("Elat1"));
        QCOMPARE(window->windowTitle(), QString("Vantorel"));
        // The twips become 4524 / 15 = 301.6, so 302 pixels, and 7296 / 15 = 486.4, so 486 pixels.
        QCOMPARE(window->size(), QSize(px(4524), px(7296)));
        // Equal limits mean that the user cannot resize the window, which the fixed places of the
        // controls rely on.
        QCOMPARE(window->minimumSize(), window->maximumSize());

        // Pi is the 64-bit float nearest the 15-digit literal, 7 units in the last place
        // below the library's pi.
        const double pi = window->lineState().Pi;
        // QCOMPARE accepts doubles that differ by a tiny fraction, so it takes the library's pi
        // for equal as well. The plain != on the next line is the exact test that tells the two
        // apart.
        QCOMPARE(pi, 3.14159265358979);
        QVERIFY(pi != std::numbers::pi);
        double up = pi;
        for (int ulp = 0; ulp < 7; ++ulp) {
            up = std::nextafter(up, 4.0);
        }
        QCOMPARE(up, std::numbers::pi);
    }

    // Center Known replaces the centre boxes, empties and locks endpoint 1 and empties the
    // outputs; Endpoint Known puts the sample endpoint back. FTdir and Lwidth keep what was typed.
    void modeSwitches() {
        // A latitude other than the sample's shows later that switching back restores the sample
        // and not what was typed.
        type("Elat1", "43:00.000N");
        calculate();
        // The outputs have to be full before the switch, or finding them empty afterwards would
        // prove nothing.
        QVERIFY(!textOf("CenterLat").isEmpty());
        type("FTdir", "250");
        type("Lwidth", "5000");

        choose(1);
        QCOMPARE(window->solveMode(), vantorel::SolveMode::CenterKnown);
        QCOMPARE(coordinateTexts(), QStringList({"", "", "42:07.037N", "076:54.423W", "", "", "", "", "", ""}));
        QVERIFY(box("Elat1")->isReadOnly());
        QVERIFY(box("Elon1")->isReadOnly());
        QVERIFY(!box("CenterLat")->isReadOnly());
        QVERIFY(!box("CenterLon")->isReadOnly());
        QCOMPARE(control<QLabel>("Headlabel")->text(), kHeadingFromCenter);
        QCOMPARE(textOf("FTdir"), QString("250"));
        QCOMPARE(textOf("Lwidth"), QString("5000"));

        // Fills the locked endpoint boxes with calculated values, so that the return to Endpoint
        // Known has something to replace.
        calculate();
        QVERIFY(!textOf("Elat1").isEmpty());
        choose(0);
        QCOMPARE(window->solveMode(), vantorel::SolveMode::EndpointKnown);
        QCOMPARE(coordinateTexts(), QStringList({"42:07.173N", "076:54.106W", "", "", "", "", "", "", "", ""}));
        QVERIFY(!box("Elat1")->isReadOnly());
        QVERIFY(!box("Elon1")->isReadOnly());
        QVERIFY(box("CenterLat")->isReadOnly());
        QVERIFY(box("CenterLon")->isReadOnly());
        QCOMPARE(control<QLabel>("Headlabel")->text(), kHeadingFromEndpoint);
        QCOMPARE(textOf("FTdir"), QString("250"));
        QCOMPARE(textOf("Lwidth"), QString("5000"));
    }

    // Qt selects nothing new when the selected option is clicked again, so no mode switch
    // runs: a typed endpoint and the outputs stay.
    void choosingTheSelectedOptionRunsNothing() {
        // Differs from the sample latitude 42:07.173N, which a mode switch would write back, so a
        // switch that did run would show.
        type("Elat1", "43:00.000N");
        calculate();
        const QStringList before = coordinateTexts();
        choose(0);
        QCOMPARE(coordinateTexts(), before);
        QCOMPARE(textOf("Elat1"), QString("43:00.000N"));
    }

    // The arrow keys move the selection within the pair, which is a choice like a click.
    void arrowKeyChoosesTheOtherOption() {
        auto* first = control<QRadioButton>("Kpoint0");
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Right);
        QVERIFY(control<QRadioButton>("Kpoint1")->isChecked());
        // The sample centre and the new caption show that the whole mode switch ran, not only that
        // the mark moved to the other option.
        QCOMPARE(textOf("CenterLat"), QString("42:07.037N"));
        QCOMPARE(control<QLabel>("Headlabel")->text(), kHeadingFromCenter);
    }

    // Both rows describe the same line from a different known point. Elat2 differs by 0.001 minute
    // between them because each run starts from a text with three decimals, at another point of
    // the line.
    void calculateSampleLine_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QStringList>("expected");
        // The last four texts are whole seconds inside the line. Latitude 07.173 minutes is 7
        // minutes 10.38 seconds and gives 10; at the southern end 06.902 is 6 minutes 54.12
        // seconds and gives 55, not the nearer 54, which lies beyond the end. Longitude goes the
        // same way: 54 minutes 06.36 seconds gives 07, and 44.4 seconds gives 44.
        QTest::newRow("endpoint known: sample endpoint gives the sample centre")
            << 0 << "42:07.173N"
            << "076:54.106W" << QStringList{"42:07.173N",  "076:54.106W", "42:07.037N", "076:54.423W", "42:06.902N",
                                            "076:54.740W", "N420710",     "W0765407",   "N420655",     "W0765444"};
        QTest::newRow("center known: sample centre gives the sample endpoint")
            << 1 << "42:07.037N"
            << "076:54.423W" << QStringList{"42:07.173N",  "076:54.106W", "42:07.037N", "076:54.423W", "42:06.901N",
                                            "076:54.740W", "N420710",     "W0765407",   "N420655",     "W0765444"};
    }

    void calculateSampleLine() {
        QFETCH(int, option);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QStringList, expected);
        // Must come before the typing: a switch to Center Known locks the endpoint boxes and
        // overwrites the centre with the sample.
        choose(option);
        type(option == 0 ? "Elat1" : "CenterLat", lat);
        type(option == 0 ? "Elon1" : "CenterLon", lon);
        calculate();
        QCOMPARE(coordinateTexts(), expected);
        QCOMPARE(textOf("FTdir"), QString("240"));
        QCOMPARE(textOf("Lwidth"), QString("3300"));

        // The same inputs again write the same texts.
        calculate();
        // The first run wrote into the boxes that the second one reads, so equal texts show that
        // its results do not drift when they are fed back.
        QCOMPARE(coordinateTexts(), expected);

        // What Export reads is what the boxes show.
        for (Field field : {Field::Elat1, Field::Elon1, Field::CenterLat, Field::CenterLon, Field::FTdir, Field::Lwidth,
                            Field::Elat2, Field::Elon2, Field::NSlat1, Field::NSlon1, Field::NSlat2, Field::NSlon2}) {
            // Checked for each field before the next line uses the pointer.
            QVERIFY(window->textBox(field) != nullptr);
            QCOMPARE(window->fieldText(field), window->textBox(field)->text());
        }
        // fieldText and textBox could agree with each other and still both point at the wrong box,
        // so one box is also checked by its name.
        QCOMPARE(window->textBox(Field::CenterLon)->objectName(), QString("CenterLon"));
    }

    // Numbers are read with a full stop whatever the user's locale says.
    void calculateUnderACommaLocale() {
        // A default-constructed QLocale is a copy of the current default, so it has to be taken
        // before setDefault changes it.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const char* cLocale = nullptr;
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            // The C library keeps a locale of its own, apart from Qt's, and functions such as
            // strtod follow that one. setlocale returns null and changes nothing when a name is
            // not installed, so the names are tried until one works.
            if ((cLocale = std::setlocale(LC_ALL, name)) != nullptr) {
                break;
            }
        }
        calculate();
        // Both locales are changed back before the comparison. A failing QCOMPARE returns at once,
        // and the tests after this one would then run with decimal commas.
        std::setlocale(LC_ALL, "C.UTF-8");
        QLocale::setDefault(previous);
        QCOMPARE(coordinateTexts(), QStringList({"42:07.173N", "076:54.106W", "42:07.037N", "076:54.423W", "42:06.902N",
                                                 "076:54.740W", "N420710", "W0765407", "N420655", "W0765444"}));
        if (cLocale == nullptr) {
            qInfo("No comma locale of the C library is installed; only Qt's default locale was a comma locale.");
        }
    }

    void editAfterCalculateLeavesOutputs() {
        calculate();
        // Leaves out Elat1 and Elon1, the two coordinate boxes that are typed into below; the
        // remaining eight are outputs in this mode.
        const QStringList outputs = coordinateTexts().mid(2);
        type("Elat1", "41:00.000N");
        type("Elon1", "075:00.000W");
        type("FTdir", "10");
        type("Lwidth", "999");
        QCOMPARE(coordinateTexts().mid(2), outputs);
    }

    void enterAndEscapeTriggerNothing() {
        // Two boxes and both buttons take the focus in turn, as a key could act on the focused
        // button or on a default button of the window.
        for (const char* name : {"Elat1", "Lwidth", "Calculate", "Export"}) {
            auto* widget = window->findChild<QWidget*>(name);
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Return);
            QTest::keyClick(widget, Qt::Key_Enter);
            QTest::keyClick(widget, Qt::Key_Escape);
            // An empty centre means that Calculate did not run. The name is the failure message,
            // so the report says which control had the focus.
            QVERIFY2(textOf("CenterLat").isEmpty(), name);
            QVERIFY(window->isVisible());
        }
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void tabOrder_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("order");
        // Tab follows the inputs first and then the outputs, which is not the order from top to
        // bottom. Locked boxes are stops too.
        const QStringList fields = {"Elat1", "Elon1",     "FTdir",  "Lwidth", "CenterLat", "CenterLon", "Elat2",
                                    "Elon2", "Calculate", "NSlat1", "NSlon1", "NSlat2",    "NSlon2",    "Export"};
        // Tab enters the option pair at its selected option; the arrow keys move within it.
        QTest::newRow("endpoint known") << 0 << (fields + QStringList{"Kpoint0", "Elat1"});
        // The second Elat1 at the end of each list shows that Tab goes round: after the option
        // pair it returns to the first box.
        QTest::newRow("center known") << 1 << (fields + QStringList{"Kpoint1", "Elat1"});
    }

    void tabOrder() {
        QFETCH(int, option);
        QFETCH(QStringList, order);
        choose(option);
        // Set after choose, since a click on an option can move the focus there.
        box("Elat1")->setFocus();
        QStringList visited = {QApplication::focusWidget()->objectName()};
        // Starts at 1 because the first stop is already in the list: the 16 expected names take 15
        // presses of Tab.
        for (int step = 1; step < order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, order);
    }

    // Every control of the window at its place and size in twips, with its caption or
    // initial text, its alignment and its locked state; every caption fits its control.
    void controlTable_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("locked");
        // The kind decides which checks controlTable makes; any kind other than box and label is
        // checked as a button. The value of locked is compared for boxes only.
        struct Row {
            const char* name;
            const char* kind;
            const char* caption;
            int left, top, width, height;
            bool locked;
        };
        // These are the texts and locks at start-up, with the endpoint known, which is why the
        // centre boxes are locked and Headlabel has its endpoint caption. A control added to the
        // window needs a row here to be checked.
        const Row rows[] = {
            {"Kpoint0", "option", "Endpoint Known", 528, 48, 1548, 300, false},
            {"Kpoint1", "option", "Center Known", 2544, 48, 1548, 300, false},
            {"Elat1", "box", "42:07.173N", 3264, 384, 972, 300, false},
            {"Label1", "label", "Endpoint 1 of line Latitude (dd:mm.sssN)", 336, 432, 2892, 300, false},
            {"Elon1", "box", "076:54.106W", 3264, 864, 972, 300, false},
            {"Label2", "label", "Endpoint 1 of line Longitude (ddd:mm.sssW)", 48, 912, 3132, 300, false},
            {"FTdir", "box", "240", 3264, 1344, 972, 300, false},
            {"Headlabel", "label", "Heading to other end of line (degrees True)", 96, 1392, 3132, 300, false},
            {"Lwidth", "box", "3300", 3264, 1776, 972, 300, false},
            {"Label4", "label", "Line Length (feet)", 528, 1824, 2700, 300, false},
            {"Calculate", "button", "Calculate", 1056, 2304, 2316, 444, false},
            {"NSlat1", "box", "", 3264, 2880, 972, 300, true},
            {"Label9", "label", "Nearest 'Second' Endpoint 1 Latitude", 528, 2928, 2700, 300, false},
            {"NSlon1", "box", "", 3264, 3312, 972, 300, true},
            {"Label10", "label", "Nearest 'Second' Endpoint 1 Longitude", 288, 3360, 2940, 300, false},
            {"CenterLat", "box", "", 3264, 3888, 972, 300, true},
            {"Label5", "label", "Center Latitude", 528, 3936, 2700, 300, false},
            {"CenterLon", "box", "", 3264, 4320, 972, 300, true},
            {"Label6", "label", "Center Longitude", 528, 4368, 2700, 300, false},
            {"NSlat2", "box", "", 3264, 4896, 972, 300, true},
            {"Label11", "label", "Nearest 'Second' Endpoint 2 Latitude", 528, 4944, 2700, 300, false},
            {"NSlon2", "box", "", 3264, 5328, 972, 300, true},
            {"Label12", "label", "Nearest 'Second' Endpoint 2 Longitude", 288, 5376, 2940, 300, false},
            {"Elat2", "box", "", 3264, 5904, 972, 300, true},
            {"Label7", "label", "Endpoint 2 Latitude", 528, 5952, 2700, 300, false},
            {"Elon2", "box", "", 3264, 6336, 972, 300, true},
            {"Label8", "label", "Endpoint 2 Longitude", 528, 6384, 2700, 300, false},
            {"Export", "button", "Export Airspace File", 768, 6816, 2844, 444, false},
        };
        for (const Row& row : rows) {
            // The row is named after the control, and controlTable finds the control by that tag,
            // so the names must match exactly.
            QTest::newRow(row.name) << row.kind << row.caption << row.left << row.top << row.width << row.height
                                    << row.locked;
        }
    }

    void controlTable() {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, locked);
        const QString name = QTest::currentDataTag();
        auto* widget = window->findChild<QWidget*>(name);
        QVERIFY2(widget != nullptr, qPrintable(name));
        // geometry() is relative to the parent, so the numbers in the table hold only for direct
        // children of the window.
        QCOMPARE(widget->parentWidget(), window.get());
        // Each of the four numbers is rounded by itself. For Elat1, left 3264 gives 217.6 and so
        // 218, and width 972 gives 64.8 and so 65. The box then ends at 283, while rounding the
        // sum 4236 would give 282.
        QCOMPARE(widget->geometry(), QRect(px(left), px(top), px(width), px(height)));
        QVERIFY(widget->isVisible());

        if (kind == "box") {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            QVERIFY(edit != nullptr);
            QCOMPARE(edit->text(), caption);
            // The alignment also holds vertical flags; the mask takes them out of the comparison.
            QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QCOMPARE(edit->isReadOnly(), locked);
            QCOMPARE(edit->maxLength(), 32767);  // Qt's largest: no limit of our own
            // Holds for locked boxes as well, so their contents can be reached without a mouse.
            QVERIFY(edit->focusPolicy() & Qt::TabFocus);
        } else if (kind == "label") {
            auto* label = qobject_cast<QLabel*>(widget);
            QVERIFY(label != nullptr);
            QCOMPARE(label->text(), caption);
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        } else {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            QVERIFY(button != nullptr);
            QCOMPARE(button->text(), caption);
            // Compares two truths, so it works both ways: an option must be a radio button, and a
            // push button must not be one.
            QCOMPARE(kind == "option", qobject_cast<QRadioButton*>(button) != nullptr);
        }
        // The boxes that start empty have nothing to measure here; longestTextsFit measures them
        // with the texts they can receive.
        if (!caption.isEmpty()) {
            const QString why = misfit(widget, caption);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
    }

    // Locked boxes take the focus and let their text be selected and copied.
    void lockedBoxesAreSelectable() {
        calculate();
        QLineEdit* centre = box("CenterLat");
        QVERIFY(centre->isReadOnly());
        centre->setFocus();
        QCOMPARE(QApplication::focusWidget(), centre);
        QTest::keyClick(centre, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(centre->selectedText(), QString("42:07.037N"));
        // All the text is selected at this point, so in an editable box the x would replace it.
        // The unchanged text shows that the lock holds.
        QTest::keyClicks(centre, "x");
        QCOMPARE(centre->text(), QString("42:07.037N"));
    }

    // The row names are the control names, from which buttonFonts finds each button. The sizes are
    // in points, not pixels.
    void buttonFonts_data() {
        QTest::addColumn<double>("points");
        QTest::newRow("Calculate") << 13.8;
        QTest::newRow("Export") << 12.0;
    }

    void buttonFonts() {
        QFETCH(double, points);
        const QFont font = control<QPushButton>(QTest::currentDataTag())->font();
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
        // This is the font that was asked for, whatever is installed. With an empty list value(0)
        // gives an empty string, so the comparison fails instead of the program.
        QCOMPARE(font.families().value(0), QString("MS Sans Serif"));
        // Where "MS Sans Serif" is missing another sans serif stands in, not a serif face.
        const QString family = QFontInfo(font).family();
        // QFontInfo tells which font is really used. A system whose substitute is another sans
        // serif needs that family added to this list.
        QVERIFY2(QStringList({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "Nimbus Sans",
                              "DejaVu Sans"})
                     .contains(family),
                 qPrintable(family));
    }

    // The longest texts that the program writes fit every text box, and the other caption
    // of Headlabel fits it.
    void longestTextsFit_data() {
        QTest::addColumn<QString>("text");
        // The samples cover both forms that are written, minutes with decimals and whole seconds,
        // for latitudes and longitudes.
        for (const char* text : {"076:54.106W", "180:00.000W", "999:59.999W", "42:07.173N", "90:00.000S", "W1800000",
                                 "N900000", "S895959"}) {
            QTest::newRow(text) << text;
        }
    }

    void longestTextsFit() {
        QFETCH(QString, text);
        // Every text is tried in all ten boxes, whichever form a box normally shows, so the boxes
        // may swap forms without a new check.
        for (const QString& name : kCoordinateFields) {
            const QString why = misfit(box(name), text);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        const QString why = misfit(control<QLabel>("Headlabel"), kHeadingFromCenter);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // An input that cannot make a line: a message box names the field and the problem, and
    // the outputs show what the solver computed before the fault and nothing else, however
    // full they were before.
    void refusedInput_data() {
        // The message column holds only the beginning that the box text must have; refusedInput
        // compares the full text with the solver's. The last column counts the filled boxes among
        // the eight outputs.
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("outputsWritten");
        QTest::newRow("empty length") << 0 << "Lwidth"
                                      << ""
                                      << "Line length: " << 0;
        QTest::newRow("length reads as 0") << 0 << "Lwidth"
                                           << "0 feet"
                                           << "Line length: " << 0;
        QTest::newRow("empty centre latitude") << 1 << "CenterLat"
                                               << ""
                                               << "Center latitude: " << 0;
        QTest::newRow("grouped length") << 0 << "Lwidth"
                                        << "3,300"
                                        << "Line length: \"3,300\" uses digit grouping; type 3300" << 0;
        QTest::newRow("magnetic heading") << 1 << "FTdir"
                                          << "240M"
                                          << "Heading: \"240M\" is magnetic" << 0;
        QTest::newRow("latitude beyond 90") << 0 << "Elat1"
                                            << "95:00.000N"
                                            << "Endpoint 1 latitude: " << 0;
        QTest::newRow("longitude letter in a latitude") << 1 << "CenterLat"
                                                        << "42:07.037E"
                                                        << "Center latitude: " << 0;
        // The centre and endpoint 2 are laid out, but no whole second lies inside so short a
        // line: those four boxes stay empty rather than show points off its ends.
        QTest::newRow("too short for whole-second ends") << 0 << "Lwidth"
                                                         << "10"
                                                         << "Line length: a line of \"10\" feet is too short for "
                                                            "whole-second ends inside it: at this latitude a whole "
                                                            "second is 101 ft north-south and 75 ft east-west; make it "
                                                            "at least 550 ft"
                                                         << 4;
    }

    void refusedInput() {
        QFETCH(int, option);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, outputsWritten);
        if (option == 0) {
            // Typed before choose, which is harmless: option 0 is already selected, so the click
            // changes nothing. The rows that alter another field keep this length to the end.
            type("Lwidth", "83600");
        }
        choose(option);
        calculate();
        const QStringList full = coordinateTexts();
        // All ten boxes must hold a text first. Otherwise a box that the refused run forgot to
        // empty could not be told from one that it emptied.
        QVERIFY(!full.contains(""));

        type(field, text);
        const bool endpointKnown = option == 0;
        // Read from the boxes after the typing, so the direct call to the solver below gets
        // exactly the texts that the window will read, including those the row did not touch.
        const vantorel::LineInput input{
            endpointKnown ? vantorel::SolveMode::EndpointKnown : vantorel::SolveMode::CenterKnown,
            textOf(endpointKnown ? "Elat1" : "CenterLat").toStdString(),
            textOf(endpointKnown ? "Elon1" : "CenterLon").toStdString(), textOf("FTdir").toStdString(),
            textOf("Lwidth").toStdString()};
        vantorel::LineState state;
        // The solver gets its pi through the state, so this must be set before the call.
        state.Pi = vantorel::kPi;
        const vantorel::LineResult expected = vantorel::calculateLine(input, state);
        // The refusal is read further down, which makes sense only for a result that is not ok.
        QVERIFY(!expected.ok());

        MessageBoxAnswer answer;
        calculate();
        // Exactly one box came up and was answered; with 0 the texts compared below would be
        // empty.
        QCOMPARE(answer.seen, 1);
        QCOMPARE(answer.title, QString("Vantorel"));
        QVERIFY2(answer.text.startsWith(message), qPrintable(answer.text));
        QCOMPARE(answer.text, QString::fromStdString(expected.refusal().message));
        QCOMPARE(answer.buttons, QMessageBox::Ok);

        const vantorel::LineTexts& t = expected.texts;
        // Filled in the order of kCoordinateFields, because the lists are compared position by
        // position.
        QStringList engineTexts;
        for (const std::string* s : {&t.Elat1, &t.Elon1, &t.CenterLat, &t.CenterLon, &t.Elat2, &t.Elon2, &t.NSlat1,
                                     &t.NSlon1, &t.NSlat2, &t.NSlon2}) {
            engineTexts << QString::fromStdString(*s);
        }
        QCOMPARE(coordinateTexts(), engineTexts);
        // The eight outputs depend on the mode. With the endpoint known they are positions 2 to 9;
        // with the centre known they are 4 to 9 and then 0 and 1, since endpoint 1 is calculated
        // there.
        const QStringList outputs = coordinateTexts().mid(endpointKnown ? 2 : 4) +
                                    (endpointKnown ? QStringList() : coordinateTexts().mid(0, 2));
        // For the 10 ft line the four whole-second boxes are empty, so 8 - 4 = 4 outputs are left:
        // the centre and endpoint 2.
        QCOMPARE(outputs.size() - outputs.count(""), outputsWritten);
        // The field at fault takes the focus when the window is active again.
        QCOMPARE(window->focusWidget(), box(field));
    }

    // Other notations are read as meant, and Calculate writes the plain text it read into
    // the field, so the person sees what was understood; the line is the sample line.
    void typedNotationsAreRewritten_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("typed");  // latitude, longitude, heading, length
        QTest::addColumn<QStringList>("rewritten");
        // 10.4 seconds are 10.4 / 60 = 0.1733 minutes, so the latitude becomes 42:07.173N. The
        // units vanish from heading and length, and the longitude gains its leading zero.
        QTest::newRow("degrees minutes seconds, letters first, units")
            << 0 << QStringList{"42 07 10.4 N", "W76°54.106'", "240°T", "3300 ft"}
            << QStringList{"42:07.173N", "076:54.106W", "240", "3300"};
        // The fraction of a degree times 60 gives the minutes: 0.11728333 x 60 = 7.037 and 0.90705
        // x 60 = 54.423. A minus sign on the longitude means west, and the blanks around the
        // heading are dropped.
        QTest::newRow("decimal degrees with signs") << 1 << QStringList{"42.11728333", "-76.90705", " 240 ", "3300"}
                                                    << QStringList{"42:07.037N", "076:54.423W", "240", "3300"};
        // In 4207.173N the last two digits before the point are whole minutes and those in front
        // of them are degrees. The length is 0.625 x 5280 = 3300 feet.
        QTest::newRow("navigation-file positions, hemisphere words, statute miles")
            << 0 << QStringList{"4207.173N", "076-54.106 west", "240 deg", "0.625 mi"}
            << QStringList{"42:07.173N", "076:54.106W", "240", "3300"};
        QTest::newRow("plain texts stay as typed") << 0 << QStringList{"42:07.173N", "076:54.106W", "240", "3300"}
                                                   << QStringList{"42:07.173N", "076:54.106W", "240", "3300"};
    }
    void typedNotationsAreRewritten() {
        QFETCH(int, option);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, rewritten);
        choose(option);
        // Same order as the typed and rewritten lists of the rows, which are matched to these
        // boxes by index.
        const QStringList inputs = option == 0 ? QStringList{"Elat1", "Elon1", "FTdir", "Lwidth"}
                                               : QStringList{"CenterLat", "CenterLon", "FTdir", "Lwidth"};
        for (int i = 0; i < inputs.size(); ++i) {
            type(inputs[i], typed[i]);
        }
        calculate();
        for (int i = 0; i < inputs.size(); ++i) {
            QCOMPARE(textOf(inputs[i]), rewritten[i]);
        }
        // The same whole-second ends are expected from every row, so a notation that was rewritten
        // well but solved differently would show here.
        QCOMPARE(textOf("NSlat1") + " " + textOf("NSlon1"), QString("N420710 W0765407"));
        QCOMPARE(textOf("NSlat2") + " " + textOf("NSlon2"), QString("N420655 W0765444"));
    }

    // A length in kilometres is rewritten to the feet it was read as (3280.8 ft per km),
    // and gives the line that those feet give.
    void aLengthInKilometresIsRewrittenToFeet() {
        type("Lwidth", "1 km");
        calculate();
        QCOMPARE(textOf("Lwidth"), QString("3280.8"));
        // Lwidth is left out, since it is the input that is typed anew between the two runs.
        const QStringList outputs{"CenterLat", "CenterLon", "Elat2", "Elon2", "NSlat1", "NSlon1", "NSlat2", "NSlon2"};
        QStringList fromKilometres;
        for (const QString& name : outputs) {
            fromKilometres << textOf(name);
        }
        // Typed again without a unit, so the second run has nothing to convert and serves as the
        // measure for the first.
        type("Lwidth", "3280.8");
        calculate();
        for (int i = 0; i < outputs.size(); ++i) {
            QCOMPARE(textOf(outputs[i]), fromKilometres[i]);
        }
        // Two runs that both left a box empty would compare as equal. QString counts a null and an
        // empty string as equal, so this finds either.
        QVERIFY(!fromKilometres.contains(QString()));
    }

    // The window as the user sees it after a Calculate, kept as window.png for the README.
    void screenshot() {
        calculate();
        const QImage image = window->grab().toImage();
        // A grabbed picture is measured in device pixels, so on a screen with a ratio of 2 it is
        // twice as wide and high as the window.
        QCOMPARE(image.size(), window->size() * window->devicePixelRatio());
        // The name has no folder, so the picture lands in the directory from which the test was
        // started and replaces an earlier one.
        QVERIFY(image.save("window.png"));
        // Something is drawn: the text of a box differs from its background.
        const QRect centre = box("CenterLat")->geometry();
        // One row of pixels across the middle of the box is enough, as the letters cross it. On
        // the scale from 0 to 255 a grey below 100 counts as text.
        bool dark = false;
        for (int x = centre.left(); x <= centre.right(); ++x) {
            dark = dark || qGray(image.pixel(x, centre.center().y())) < 100;
        }
        QVERIFY(dark);
    }
};

// The class is defined in this source file, so the moc output for its Q_OBJECT has to be included
// below it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
