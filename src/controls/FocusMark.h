#pragma once
// The mark a picture control shows while it has the keyboard: a dotted frame just inside it, in
// the highlight colour, so that a user without a mouse sees where the keys go.

#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace sarovend {

inline void drawFocusMark(QPainter& painter, const QWidget& widget) {
    if (!widget.hasFocus()) return;
    painter.save();
    painter.setPen(QPen(widget.palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
    painter.restore();
}

// Space, Enter and Return press a focused button (auto-repeat does not).
inline bool pressesButton(const QKeyEvent& event) {
    const int key = event.key();
    return !event.isAutoRepeat() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

}  // namespace sarovend
