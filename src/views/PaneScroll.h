#pragma once
// Line-by-line scrolling of a translation pane. A pane scrolls in whole lines: its first
// visible line sits at the top of the viewport. It can scroll down one more line while the
// bottom of its last line lies below the viewport.

#include <QString>

#include <vector>

class QTextEdit;
class QTextDocument;

namespace sarovend {

// One laid-out line of a document: its top and bottom, pixels from the document's top.
struct TextLine {
    double top = 0;
    double bottom = 0;
};

// The lines of the document, laid out at the given width (pixels).
std::vector<TextLine> layoutLines(QTextDocument* document, int widthPx);
// The size of what a text box shows of its document (its viewport), pixels.
int viewportWidth(const QTextEdit* box);
int viewportHeight(const QTextEdit* box);
// How far the view must scroll to bring line k to the top: line 0 with the margin above it,
// any other line to the viewport's very top, so that nothing of the line above shows.
double lineOffset(const std::vector<TextLine>& lines, std::size_t k);
// Whether text lies below the viewport when the view is scrolled by offsetPx.
bool textBelow(const std::vector<TextLine>& lines, double offsetPx, int viewportHeightPx);

// Lays a document out in the direction of a text: right to left, against the right edge, when
// the text's first letter is of a right-to-left script (Urdu, Arabic, Persian), so that the verse
// label it begins with stands on the reading side; otherwise left to right from the left edge.
// Each line of the text follows the text, not its own first letter.
void setTextDirection(QTextDocument* document, const QString& text);
// Gives a pane its text, shown from its top, laid out in the text's direction. A document margin below the text lets
// any line be scrolled to the top.
void setPaneText(QTextEdit* box, const QString& text);
// The index of the line shown at the top of the pane.
int firstVisibleLine(QTextEdit* box);
// Scrolls one line down when text lies below the viewport, or one line up when the pane is not
// at its top; false when it could not move.
bool scrollLineDown(QTextEdit* box);
bool scrollLineUp(QTextEdit* box);
// Scrolls so that line k is at the top.
void scrollToLine(QTextEdit* box, int k);

}  // namespace sarovend
