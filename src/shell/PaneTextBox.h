#pragma once
// A translation pane's text box: multi-line, read-only but focusable (the caret keys scroll
// it), no frame and no scroll bars, with a clear column at its right edge where the pane's
// scroll arrows sit, so no text runs under them.

#include <QTextEdit>

namespace sarovend {

class PaneTextBox : public QTextEdit {
    Q_OBJECT
public:
    PaneTextBox(QWidget* parent, int arrowColumnPx);
    int arrowColumn() const { return arrowColumnPx_; }

private:
    int arrowColumnPx_;
};

}  // namespace sarovend
