// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace vantorel {

// About Vantorel's text: the name and version, what the program does, its licence and the
// version of Qt it runs on (rich text).
QString aboutVantorelText();
// The two About boxes, modal over `parent`.
void showAboutVantorel(QWidget* parent);
void showAboutQt(QWidget* parent);

// A non-modal dialog, "Vantorel - What You Can Type", with the accepted and refused forms
// of every field, so that it can stay open while the fields are typed into. Closing it
// hides it.
QDialog* makeWhatYouCanTypeDialog(QWidget* parent);

}  // namespace vantorel
