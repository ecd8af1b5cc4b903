#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace sarovend {

namespace {

// A strip can be dragged when this much of it shows on one screen.
constexpr int kGripWidthPx = 32;
constexpr int kGripHeightPx = 8;

// The squared distance from a point to the nearest point of a rectangle.
long long distanceSquared(QPoint p, const QRect& r) {
    const long long dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
    const long long dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
    return dx * dx + dy * dy;
}

}  // namespace

QPoint reachablePlace(QPoint stored, QSize size, int stripHeight, const QList<QRect>& screens) {
    const QRect strip(stored, QSize(size.width(), stripHeight));
    for (const QRect& screen : screens) {
        const QRect seen = strip.intersected(screen);
        if (seen.width() >= std::min(kGripWidthPx, strip.width()) &&
            seen.height() >= std::min(kGripHeightPx, stripHeight))
            return stored;
    }
    const QRect* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (const QRect& screen : screens) {
        const long long d = distanceSquared(stored, screen);
        if (d < best) {
            best = d;
            nearest = &screen;
        }
    }
    if (!nearest) return stored;
    // Inside the screen as far as it fits; a window larger than the screen keeps its top left
    // corner in view.
    const int x = std::max(nearest->left(), std::min(stored.x(), nearest->right() + 1 - size.width()));
    const int y = std::max(nearest->top(), std::min(stored.y(), nearest->bottom() + 1 - size.height()));
    return {x, y};
}

QPoint reachablePlaceOnDesktop(QPoint stored, QSize size, int stripHeight) {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
    return reachablePlace(stored, size, stripHeight, areas);
}

}  // namespace sarovend
