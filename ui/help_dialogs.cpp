// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtGlobal>

#include "what_you_can_type_html.h"

namespace vantorel {

// Supplies the program's help windows: two message boxes that block until closed, and a separate
// dialog that is built here but left for the caller to show.
QString aboutVantorelText() {
    // One arg call with all the texts fills the markers in a single pass, so a value containing
    // "%2" would not be filled in again.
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

// The dialog is returned hidden. A parent deletes it along with itself; without one, the caller
// must.
QDialog* makeWhatYouCanTypeDialog(QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("WhatYouCanType"));
    dialog->setWindowTitle(QStringLiteral("Vantorel - What You Can Type"));
    auto* text = new QTextBrowser(dialog);
    text->setObjectName(QStringLiteral("WhatYouCanTypeText"));
    // Blanks inside a sample (" 42:07.173N ") are part of it.
    text->document()->setDefaultStyleSheet(QStringLiteral("code { white-space: pre; }"));
    // A default style sheet affects only HTML set after it, so this call has to stay below that
    // one.
    text->setHtml(QString::fromUtf8(kWhatYouCanTypeHtml));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Close has the reject role, so clicking it emits rejected, not accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->resize(900, 640);
    return dialog;
}

}  // namespace vantorel
