#pragma once
// Answers the window's modal prompts and message boxes from a timer, in order, and records
// what each one showed.

#include <QApplication>
#include <QInputDialog>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <utility>

namespace vantorel::testing {

// One dialog the window is expected to show, and how to answer it.
struct Step {
    enum class Kind { Prompt, Message };
    Kind kind;
    QString answer;       // for a prompt: the text typed in place of the initial text
    bool cancel = false;  // for a prompt: press Cancel instead of OK
};

inline Step prompt(const QString& answer) { return {Step::Kind::Prompt, answer, false}; }
inline Step cancelPrompt() { return {Step::Kind::Prompt, {}, true}; }
inline Step message() { return {Step::Kind::Message, {}, false}; }

// What one dialog showed.
struct Seen {
    Step::Kind kind;
    QString title;
    QString text;         // the prompt's message or the box's text
    QString initialText;  // a prompt's edit field when it opened
    QMessageBox::Icon icon = QMessageBox::NoIcon;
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
            answer(modal);
            look();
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
        unexpected = QStringLiteral("a dialog of another kind than expected: ") + modal->metaObject()->className();
        modal->close();
    }
};

}  // namespace vantorel::testing
