/*
 * ImageLink swaps between its two pixmaps as the mouse enters and leaves, and emits linkActivated
 * with an empty string for a left click or an accepted key. MarkedLabel, its base, takes focus
 * only by Tab and repaints on each focus change, so the focus mark drawn after the label's own
 * painting appears and disappears.
 */
#include "controls/ImageLink.h"

#include "controls/FocusMark.h"

#include <QMouseEvent>

namespace sarovend {

ImageLink::ImageLink(QWidget* parent, const QPixmap& normal, const QPixmap& hover)
    : MarkedLabel(QString(), parent), normal_(normal), hover_(hover) {
    setPixmap(normal_);
    setFixedSize(12, 12);
    setCursor(Qt::PointingHandCursor);
}

void ImageLink::enterEvent(QEnterEvent*) { setPixmap(hover_); }
void ImageLink::leaveEvent(QEvent*) { setPixmap(normal_); }

// Only the left button acts on the images.
void ImageLink::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the image cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit linkActivated(QString());
}

void ImageLink::keyPressEvent(QKeyEvent* event) {
    if (!pressesButton(*event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    emit linkActivated(QString());
}

MarkedLabel::MarkedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setFocusPolicy(Qt::TabFocus); }

void MarkedLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    drawFocusMark(painter, *this);
}

void MarkedLabel::focusInEvent(QFocusEvent*) { update(); }
void MarkedLabel::focusOutEvent(QFocusEvent*) { update(); }

}  // namespace sarovend
