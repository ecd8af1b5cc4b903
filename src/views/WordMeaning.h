#pragma once
// Word meanings: pointing at a word of the current verse on the Arabic page lays a box exactly
// over it, showing the word's pixels ANDed with yellow (dark strokes stay dark, the background
// turns yellow), with the word's meaning as the box's tooltip.

#include "views/ViewControls.h"

#include <QObject>

namespace sarovend {

class WordMeaning : public QObject {
    Q_OBJECT
public:
    explicit WordMeaning(const ViewControls& controls);

    // The pointer moved to (X, Y), pixels of the page control.
    void pointerMoved(double x, double y);
    // Shrinks the box to nothing (a new verse, a new sura).
    void hideBox();

private:
    ViewControls controls_;
};

}  // namespace sarovend
