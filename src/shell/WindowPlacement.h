#pragma once
// Where a window stored at a place on the desktop opens: where it was, unless its caption strip
// (the part the frameless window is dragged by) could not be reached on any screen (a monitor
// unplugged, a damaged setting). Then it opens inside the screen nearest to that place, its top
// left corner in view.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace sarovend {

// The top left corner for a window of size whose strip is the top stripHeight pixels, stored at
// stored, given the screens' usable areas. No screens: stored as it is.
QPoint reachablePlace(QPoint stored, QSize size, int stripHeight, const QList<QRect>& screens);

// The same for the screens the desktop has now.
QPoint reachablePlaceOnDesktop(QPoint stored, QSize size, int stripHeight);

}  // namespace sarovend
