#pragma once
// The mark a picture control shows while it has the keyboard: a solid frame two pixels wide just
// inside the control, so that a user without a mouse sees where the keys go. Its colour is black
// or white, whichever stands out more against the colour the control is shown on; one of them
// always reaches 4.5:1 (relative-luminance contrast), whatever colour a panel is given. The frame
// is drawn in logical pixels, so it grows with the screen's scale.

#include <QColor>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace sarovend {

// The relative luminance of a colour, 0 (black) to 1 (white).
inline double relativeLuminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// How far two colours stand apart, 1:1 (the same) to 21:1 (black and white).
inline double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black or white, whichever stands out more against the background.
inline QColor focusMarkColor(const QColor& background) {
    return contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                        : QColor(Qt::white);
}

inline constexpr int kFocusMarkWidth = 2;

// Draws the mark when the widget has the keyboard; background is the colour the widget is shown on.
inline void drawFocusMark(QPainter& painter, const QWidget& widget, const QColor& background) {
    if (!widget.hasFocus()) return;
    const QColor ink = focusMarkColor(background);
    const int w = widget.width(), h = widget.height(), t = std::min({kFocusMarkWidth, w, h});
    painter.save();
    painter.fillRect(0, 0, w, t, ink);
    painter.fillRect(0, h - t, w, t, ink);
    painter.fillRect(0, 0, t, h, ink);
    painter.fillRect(w - t, 0, t, h, ink);
    painter.restore();
}

// The same on the colour the widget's palette gives its background (the panel's colour, which a
// control on a panel is given with it).
inline void drawFocusMark(QPainter& painter, const QWidget& widget) {
    drawFocusMark(painter, widget, widget.palette().color(widget.backgroundRole()));
}

// Space, Enter and Return press a focused button (auto-repeat does not).
inline bool pressesButton(const QKeyEvent& event) {
    const int key = event.key();
    return !event.isAutoRepeat() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

}  // namespace sarovend
