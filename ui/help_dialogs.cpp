// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtGlobal>

namespace vantorel {

namespace {

// The table of the README's "What you can type", as the dialog shows it.
const char* const kWhatYouCanType = R"html(<h3>What you can type</h3>
<p>Every field is read by one reader, the same for Calculate, Export and the command line.
A text is either read as you meant it or refused with a message that names the field, says what is
wrong and shows the expected form; it is never read as something else. A text in the plain form
(the first row of each field) gives exactly the numbers and files it always gave. Calculate
replaces a text typed in another notation by the plain text it was read as.</p>
<table border="1" cellspacing="0" cellpadding="4">
<tr><th>field</th><th>accepted (and read as)</th><th>refused</th></tr>
<tr><td>latitude</td><td><code>42:07.173N</code> (plain: <code>dd:mm.mmmH</code>, 0 to 90°)</td><td></td></tr>
<tr><td></td><td><code>42:7.173N</code>, <code>4:17.173N</code> (one digit of degrees or minutes: <code>04:17.173N</code>)</td><td><code>95:00.000N</code>, <code>90:00.001N</code> (beyond 90°)</td></tr>
<tr><td></td><td><code> 42:07.173N </code> (blanks around), <code>42:07.173s</code> (either case: <code>42:07.173S</code>)</td><td><code>42:75.000N</code>, <code>42:07:60N</code> (minutes or seconds of 60 or more)</td></tr>
<tr><td></td><td><code>N42:07.173</code>, <code>S 33 50</code> (letter first), <code>-33.8333333</code> (minus is south), <code>42:07.173</code> (no letter: north)</td><td><code>42:07.173E</code> (a longitude's letter)</td></tr>
<tr><td></td><td><code>42.11955</code> (decimal degrees: <code>42:07.173N</code>)</td><td><code>N42:07.173S</code>, <code>-42:07.173N</code> (letters or sign that contradict)</td></tr>
<tr><td></td><td><code>42 07 10.4 N</code>, <code>42:07:10.4N</code>, <code>42°07'10.4"N</code>, <code>42° 07′ 10.4″ N</code> (seconds: <code>42:07.173N</code>)</td><td><code>42:07.173N x</code>, <code>42.1, -76.9</code> (anything left over)</td></tr>
<tr><td></td><td><code>42°07.173'N</code> (marks), <code>42:07,173N</code> (a decimal comma)</td><td><code>42.5:30N</code> (decimals before the last number), <code>4 2:07.173N</code> (mixed separators), <code>N</code> (no number)</td></tr>
<tr><td></td><td><code>4207.173N</code>, <code>04207.173N</code> (no separator, as CUP and NMEA files write it: 2 or 3 degree digits, 2 of minutes, a decimal mark and decimals)</td><td><code>4207N</code> (no decimals: 4207°), <code>420.5N</code> (3 whole digits: 420.5°)</td></tr>
<tr><td></td><td><code>42d07m10.4sN</code>, <code>42 deg 07 min 10.4 sec N</code>, <code>42d07.173m</code> (d/deg, m/min, s/sec as marks)</td><td><code>42d07m10.4s</code> (an <code>s</code> after the seconds could mean south: write <code>sec</code>, or give the hemisphere)</td></tr>
<tr><td></td><td><code>42-07.173N</code>, <code>42-07-10.4N</code> (a hyphen right between the numbers)</td><td><code>42 -07.173N</code>, <code>42- 07.173N</code> (a hyphen beside a blank could be a sign)</td></tr>
<tr><td></td><td><code>42:07.173 north</code>, <code>South 33 50</code>, <code>42:07.173NORTH</code> (the hemisphere as a word, any case)</td><td><code>42:07.173 northern</code>, <code>42:07.173 east</code></td></tr>
<tr><td>longitude</td><td><code>076:54.106W</code> (plain: <code>ddd:mm.mmmH</code>, 0 to 180°); the same notations with <code>E</code>/<code>W</code>, <code>east</code>/<code>west</code> (minus is west, no letter east); <code>76:54.106W</code>, <code>5:30.25E</code> (one to three degree digits); <code>07654.106W</code>, <code>7654.106W</code> (no separator); <code>076d54m06.36s</code> (here <code>s</code> can only be seconds)</td><td><code>181:00.000E</code>, <code>18100.000E</code> (beyond 180°), <code>076:54.106N</code> (a latitude's letter), and as for latitudes</td></tr>
<tr><td>heading</td><td><code>240</code>, <code>-60</code> (plain: a number of degrees true); <code>240T</code>, <code>240°</code>, <code>240°T</code>, <code>240 true</code>, <code>240 deg</code>, <code>+240</code>, <code>240,5</code></td><td><code>240M</code>, <code>240 mag</code>, <code>240°M</code> ("headings are true; convert the magnetic heading first"); empty; <code>240 to the west</code> (other text)</td></tr>
<tr><td>length</td><td><code>3300</code>, <code>3300.5</code> (plain: a positive number of feet); <code>3300 ft</code>, <code>3300feet</code>, <code>3300'</code>, <code>3300,5</code> (decimal comma); <code>1000m</code>, <code>457 m</code>, <code>1 km</code>, <code>0.54 NM</code>, <code>0.625 mi</code> (other units, converted: <code>3280.8</code>, <code>1499.3256</code>, <code>3280.8</code>, <code>3281.062464</code>, <code>3300</code>)</td><td><code>3,300</code>, <code>3 300</code>, <code>1,234.5</code> (digit grouping: "type 3300"); <code>-3300</code>, <code>-1 km</code>; empty; <code>3300 yd</code> (yards)</td></tr>
<tr><td>height (Export's prompts, <code>--base</code>, <code>--tops</code>)</td><td><code>1500</code>, <code>-200</code>, <code>250.5</code> (plain); <code>1500 ft</code>, <code>1500 MSL</code>, <code>1500ft MSL</code>, <code>1500 ft AMSL</code>; <code>500 m</code>, <code>500m MSL</code> (<code>1640.4</code>), <code>1 km</code></td><td><code>1500 AGL</code>, <code>500 m AGL</code> (above ground), <code>FL55</code> (a flight level), <code>1,500</code> (grouping: "type 1500"), <code>500 yd</code>, <code>GND</code>, <code>1500 high</code>; a maximum below the minimum ("The maximum finish height, 1500 feet, lies below the minimum finish height, 3000 feet; ..."); the window asks again after the message</td></tr>
</table>
<p>Positions in other notations are kept to the thousandth of a minute, like the plain form
(<code>42 07 10.4 N</code> and <code>42:07.173N</code> give the same line). A full stop is always a decimal point,
also in a comma locale (<code>1.500</code> is one and a half); a comma is a decimal comma unless exactly
three digits follow it, which is digit grouping and refused. A length or height in metres,
kilometres, nautical miles (<code>NM</code>, <code>nmi</code>) or statute miles (<code>mi</code>, <code>mile</code>, <code>sm</code>) is converted at
the program's own sizes (3280.8 ft per km, so a metre is 3.2808 ft; a nautical mile is 1.852 km;
5280 ft per statute mile), worked out exactly in decimal, and the field is rewritten to the feet
it was read as, as positions are rewritten: the field still holds the number the file states,
and that text reads back as itself. Yards, flight levels and heights above ground stay refused.</p>
)html";

}  // namespace

QString aboutVantorelText() {
    return QStringLiteral(
               "<h3>Vantorel %1</h3>"
               "<p>Lays out a straight finish line on the earth from one endpoint or its centre, a true heading "
               "and a length in feet, and writes it for navigation software, maps and GPS units.</p>"
               "<p>Licence: %2 (%3). You may share and change it under that licence; it comes with no "
               "warranty.</p>"
               "<p>Qt %4</p>")
        .arg(QStringLiteral(VANTOREL_VERSION), QStringLiteral(VANTOREL_LICENCE), QStringLiteral(VANTOREL_LICENCE_NAME),
             QString::fromLatin1(qVersion()));
}

void showAboutVantorel(QWidget* parent) {
    QMessageBox::about(parent, QStringLiteral("About Vantorel"), aboutVantorelText());
}

void showAboutQt(QWidget* parent) { QMessageBox::aboutQt(parent, QStringLiteral("About Qt")); }

QDialog* makeWhatYouCanTypeDialog(QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("WhatYouCanType"));
    dialog->setWindowTitle(QStringLiteral("Vantorel - What You Can Type"));
    auto* text = new QTextBrowser(dialog);
    text->setObjectName(QStringLiteral("WhatYouCanTypeText"));
    // Blanks inside a sample (" 42:07.173N ") are part of it.
    text->document()->setDefaultStyleSheet(QStringLiteral("code { white-space: pre; }"));
    text->setHtml(QString::fromUtf8(kWhatYouCanType));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->resize(900, 640);
    return dialog;
}

}  // namespace vantorel
