/*
 * Two picture controls. PictureButton draws its pressed pixmap while down_ is set and emits
 * clicked. PictureOption draws its selected pixmap and caption while value_ is set, and clears its
 * sibling options when chosen. Both size themselves from the normal pixmap and repaint on focus
 * changes for the focus mark.
 */
#include "controls/PictureButton.h"

#include "controls/FocusMark.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace sarovend {

PictureButton::PictureButton(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::setPictures(const QPixmap& normal, const QPixmap& pressed) {
    normal_ = normal;
    pressed_ = pressed;
    // The device-independent size keeps a high-resolution pixmap from enlarging the button: a
    // 64x64 pixmap with device pixel ratio 2 gives a 32x32 button.
    setFixedSize(normal.deviceIndependentSize().toSize());
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, down_ ? pressed_ : normal_);
    drawFocusMark(p, *this);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if (!pressesButton(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit clicked();
}

void PictureButton::focusInEvent(QFocusEvent*) { update(); }
void PictureButton::focusOutEvent(QFocusEvent*) { update(); }

void PictureButton::mousePressEvent(QMouseEvent* event) {
    // Any mouse button draws the button pressed, but only a left release inside it clicks.
    down_ = true;
    update();
    emit mouseDown(event->button());
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    down_ = false;
    update();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

PictureOption::PictureOption(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void PictureOption::setPictures(const QPixmap& normal, const QPixmap& selected) {
    normal_ = normal;
    selected_ = selected;
    setFixedSize(normal.deviceIndependentSize().toSize());
    update();
}

void PictureOption::setCaption(const QString& text, const QRectF& area, const QColor& ink, const QColor& selectedInk) {
    caption_ = text;
    captionArea_ = area;
    ink_ = ink;
    selectedInk_ = selectedInk;
    update();
}

void PictureOption::setValue(bool value) {
    // Only direct children of the same parent count as one group, and each option cleared there is
    // repainted and announced. Setting false touches no other option.
    if (value && parentWidget()) {
        for (PictureOption* other : parentWidget()->findChildren<PictureOption*>(Qt::FindDirectChildrenOnly))
            if (other != this && other->value_) {
                other->value_ = false;
                other->update();
                other->tellCheckedChanged();
            }
    }
    // The screen reader hears of this option only when its value really changed.
    const bool changed = value_ != value;
    value_ = value;
    update();
    if (changed) tellCheckedChanged();
}

void PictureOption::tellCheckedChanged() {
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    // Only the checked flag is set, marking it as the state that changed.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void PictureOption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, value_ ? selected_ : normal_);
    if (!caption_.isEmpty()) {
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(value_ ? selectedInk_ : ink_);
        p.drawText(captionArea_, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
    drawFocusMark(p, *this);
}

void PictureOption::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button());
    // mouseDown goes out for every button before the left-only choosing.
    if (event->button() != Qt::LeftButton) return;
    choose();
}

void PictureOption::choose() {
    // clicked is emitted even when the option was already chosen.
    setValue(true);
    emit clicked();
}

// Other keys are discarded here (the window's key handler has seen them).
void PictureOption::keyPressEvent(QKeyEvent* event) {
    if (pressesButton(*event)) choose();
}

void PictureOption::focusInEvent(QFocusEvent*) { update(); }
void PictureOption::focusOutEvent(QFocusEvent*) { update(); }

}  // namespace sarovend
