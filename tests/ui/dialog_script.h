// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the window's modal prompts and message boxes from a timer, in order, and records
// what each one showed.

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <utility>

namespace vantorel::testing {

// One dialog the window is expected to show, and how to answer it.
struct Step {
    enum class Kind { Prompt, Message, SaveDialog, Question };
    Kind kind;
    QString answer;       // for a prompt: the text typed in place of the initial text; for a save
                          // dialog: the file name typed; for a question: "yes" or "no"
    bool cancel = false;  // for a prompt or a save dialog: press Cancel instead of OK
    QString filter = {};  // for a save dialog: the file type chosen (empty: the one offered)
};

inline Step prompt(const QString& answer) { return {Step::Kind::Prompt, answer, false}; }
inline Step cancelPrompt() { return {Step::Kind::Prompt, {}, true}; }
inline Step message() { return {Step::Kind::Message, {}, false}; }
// Qt's own save dialog (QFileDialog::DontUseNativeDialog): the file type chosen in its list
// with the keyboard, as a person would, the name typed into its name box, and Save pressed.
inline Step saveAs(const QString& fileName, const QString& filter = QString()) {
    return {Step::Kind::SaveDialog, fileName, false, filter};
}
inline Step cancelSave() { return {Step::Kind::SaveDialog, {}, true, {}}; }
// Qt's own open dialog, answered as the save dialog is: the name typed and Open pressed.
inline Step openFile(const QString& fileName, const QString& filter = QString()) { return saveAs(fileName, filter); }
// A box that asks yes or no, such as the save dialog's "Do you want to replace it?".
inline Step question(bool yes) { return {Step::Kind::Question, yes ? "yes" : "no", false, {}}; }

// What one dialog showed.
struct Seen {
    Step::Kind kind;
    QString title;
    QString text;         // the prompt's message or the box's text
    QString initialText;  // a prompt's edit field when it opened; a save dialog's folder
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList filters = {};  // a save dialog's file types, in order
};

// Answers the dialogs in order as they become the active modal widget.
class DialogScript : public QObject {
   public:
    explicit DialogScript(QList<Step> steps) : steps(std::move(steps)) { look(); }

    QList<Seen> seen;
    QString unexpected;  // a dialog of the wrong kind, or one more than the script has

   private:
    QList<Step> steps;
    QWidget* last = nullptr;

    void look() {
        QTimer::singleShot(5, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal == last || !modal->isVisible()) {
                look();
                return;
            }
            last = modal;
            // Looking on first: answering may open another dialog inside this one's event
            // loop (the save dialog's "Do you want to replace it?").
            look();
            answer(modal);
        });
    }

    void answer(QWidget* modal) {
        if (steps.isEmpty()) {
            unexpected = QStringLiteral("one dialog more than expected: ") + modal->windowTitle();
            modal->close();
            return;
        }
        const Step step = steps.takeFirst();
        if (auto* input = qobject_cast<QInputDialog*>(modal); input != nullptr && step.kind == Step::Kind::Prompt) {
            seen.append({Step::Kind::Prompt, input->windowTitle(), input->labelText(), input->textValue()});
            if (step.cancel) {
                input->reject();
            } else {
                input->setTextValue(step.answer);
                input->accept();
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && step.kind == Step::Kind::Message) {
            seen.append({Step::Kind::Message, box->windowTitle(), box->text(), {}, box->icon()});
            box->button(QMessageBox::Ok)->click();
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal); files != nullptr && step.kind == Step::Kind::SaveDialog) {
            seen.append({Step::Kind::SaveDialog, files->windowTitle(), files->selectedNameFilter(),
                         files->directory().absolutePath(), QMessageBox::NoIcon, files->nameFilters()});
            if (step.cancel) {
                files->reject();
                return;
            }
            if (!step.filter.isEmpty()) {
                chooseFilter(files, step.filter);
            }
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (name == nullptr || buttons == nullptr) {
                unexpected = QStringLiteral("the save dialog is not Qt's own");
                files->reject();
                return;
            }
            if (files->acceptMode() == QFileDialog::AcceptOpen) {
                // The file picked as the dialog's own list picks it (its folder and name), then
                // Open.
                files->selectFile(step.answer);
                QMetaObject::invokeMethod(files, "accept");
                return;
            }
            name->setText(step.answer);
            buttons->button(QDialogButtonBox::Save)->click();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && step.kind == Step::Kind::Question) {
            seen.append({Step::Kind::Question, box->windowTitle(), box->text(), {}, box->icon()});
            box->button(step.answer == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
            return;
        }
        unexpected = QStringLiteral("a dialog of another kind than expected: ") + modal->metaObject()->className();
        modal->close();
    }

    // Moves through the dialog's list of file types with the keyboard until the wanted one
    // is current, so the dialog hears of the choice as it does from a person.
    void chooseFilter(QFileDialog* files, const QString& filter) {
        auto* types = files->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (types == nullptr || types->findText(filter) < 0) {
            unexpected = QStringLiteral("the save dialog offers no file type ") + filter;
            return;
        }
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Home);
        while (types->currentText() != filter && types->currentIndex() + 1 < types->count()) {
            QTest::keyClick(types, Qt::Key_Down);
        }
    }
};

}  // namespace vantorel::testing
