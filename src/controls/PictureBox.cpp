/*
 * A widget that fills itself with its back colour and draws its picture unscaled at the top left.
 * It passes each mouse press, release and double click on as a signal, and each setter repaints.
 */
#include "controls/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace sarovend {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::setBackColor(const QColor& color) {
    back_ = color;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // A fully transparent back colour, the default, paints no fill.
    if (back_.alpha() != 0) p.fillRect(event->rect(), back_);
    if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) { emit mouseDown(event->button()); }
void PictureBox::mouseReleaseEvent(QMouseEvent* event) { emit mouseUp(event->button()); }

void PictureBox::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

}  // namespace sarovend
