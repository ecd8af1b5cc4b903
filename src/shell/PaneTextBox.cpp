#include "shell/PaneTextBox.h"

namespace sarovend {

PaneTextBox::PaneTextBox(QWidget* parent, int arrowColumnPx) : QTextEdit(parent), arrowColumnPx_(arrowColumnPx) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(0, 0, arrowColumnPx_, 0);
    setAutoFillBackground(true);  // the arrow column in the back colour (the Window role)
}

}  // namespace sarovend
