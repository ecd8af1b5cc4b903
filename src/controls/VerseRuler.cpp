/*
 * Paints red vertical lines at positions reckoned in twips across the widget's width; setVerses
 * repaints at once, setBackColor only schedules a paint.
 */
#include "controls/VerseRuler.h"

#include "controls/KeyPlace.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace sarovend {

VerseRuler::VerseRuler(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void VerseRuler::setVerses(int value) {
    verses_ = value;
    repaint();
}

void VerseRuler::setBackColor(ColorValue value) {
    backColor_ = value;
    update();
}

// Zero verses means 10 spaces; a negative count gives no lines. The last line sits 10 twips short
// of the width. Example: 4 verses over 1210 twips give step 300 and lines at 0, 300, 600, 900,
// 1200.
std::vector<double> VerseRuler::linePositions(int verses, double widthTwips) {
    const int n = verses == 0 ? 10 : verses;
    std::vector<double> xs;
    if (n < 0) return xs;
    xs.reserve(static_cast<std::size_t>(n) + 1);
    const double step = (widthTwips - 10.0) / n;
    for (int i = 1; i <= n; ++i) xs.push_back((i - 1) * step);
    xs.push_back(widthTwips - 10.0);
    return xs;
}

std::vector<double> VerseRuler::linePositions() const {
    return linePositions(verses_, static_cast<double>(width()) * kTwipsPerPixel);
}

void VerseRuler::paintEvent(QPaintEvent*) {
    // Counts every paint, so paintCount shows whether setVerses repainted.
    ++paintCount_;
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(backColor_));
    // Crisp one-pixel lines: each x in twips falls on the pixel column that holds it.
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    const int h = height();
    for (double x : linePositions()) {
        const int px = static_cast<int>(std::floor(x / kTwipsPerPixel));
        painter.drawLine(px, 0, px, h);
    }
}

void VerseRuler::keyPressEvent(QKeyEvent* event) {
    emit keyDown(keyByPlace(event));
    QWidget::keyPressEvent(event);
}

}  // namespace sarovend
