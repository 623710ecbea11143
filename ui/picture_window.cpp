// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_window.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "picture/line_picture.h"

namespace vantorel {

namespace {

const QString kNoLine = QStringLiteral("Press Calculate to draw the line");

}  // namespace

PictureWindow::PictureWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("PictureWindow"));
    setWindowTitle(QStringLiteral("Vantorel - Picture of the Line"));
    // The picture's own proportions, at two thirds of its logical size; below a quarter of
    // it the labels cannot be read.
    resize(picture::kPictureWidthPx * 2 / 3, picture::kPictureHeightPx * 2 / 3);
    setMinimumSize(picture::kPictureWidthPx / 4, picture::kPictureHeightPx / 4);
    note = new QLabel(kNoLine, this);
    note->setObjectName(QStringLiteral("PictureMessage"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    setAccessibleName(windowTitle());
}

void PictureWindow::showLine(const LineResult& line) {
    drawn = line;
    note->hide();
    setAccessibleDescription(QStringLiteral("The line calculated last, drawn to scale"));
    update();
}

void PictureWindow::clearLine() {
    drawn.reset();
    note->setText(kNoLine);
    note->show();
    setAccessibleDescription(kNoLine);
    update();
}

QString PictureWindow::message() const { return note->isHidden() ? QString() : note->text(); }

void PictureWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!drawn) {
        return;
    }
    // The picture is laid out on logical pixels; scaled alike both ways and centred, it keeps
    // north up and the line true to scale at any window size.
    const double scale = std::min(static_cast<double>(width()) / picture::kPictureWidthPx,
                                  static_cast<double>(height()) / picture::kPictureHeightPx);
    painter.translate((width() - scale * picture::kPictureWidthPx) / 2.0,
                      (height() - scale * picture::kPictureHeightPx) / 2.0);
    painter.scale(scale, scale);
    if (const Result<void> picture = picture::drawLinePicture(painter, *drawn); !picture) {
        painter.resetTransform();
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(picture.refusal().message));
    }
}

}  // namespace vantorel
