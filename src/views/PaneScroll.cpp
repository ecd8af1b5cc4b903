#include "views/PaneScroll.h"

#include "platform/ScriptFace.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace sarovend {

namespace {

// Room below the text so that even the last line of the tallest pane can come to the top.
constexpr double kRoomBelowPx = 2048;

void layOutAt(QTextDocument* document, int widthPx) {
    if (document->textWidth() != widthPx) document->setTextWidth(widthPx);
}

std::vector<TextLine> linesOf(QTextEdit* box) { return layoutLines(box->document(), viewportWidth(box)); }

// Up to the whole pixel, so that no part of a pixel row of the line above stays in view.
int offsetValue(double offsetPx) { return static_cast<int>(std::ceil(offsetPx - 0.01)); }

}  // namespace

std::vector<TextLine> layoutLines(QTextDocument* document, int widthPx) {
    layOutAt(document, widthPx);
    std::vector<TextLine> lines;
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);  // lays the block out
        const QTextLayout* text = block.layout();
        if (!text) continue;
        const double y = text->position().y();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            lines.push_back({y + line.y(), y + line.y() + line.height()});
        }
    }
    return lines;
}

int viewportWidth(const QTextEdit* box) { return box->viewport()->width(); }

int viewportHeight(const QTextEdit* box) { return box->viewport()->height(); }

double lineOffset(const std::vector<TextLine>& lines, std::size_t k) {
    if (lines.empty() || k == 0) return 0;
    return lines[std::min(k, lines.size() - 1)].top;
}

bool textBelow(const std::vector<TextLine>& lines, double offsetPx, int viewportHeightPx) {
    if (lines.empty()) return false;
    // Half a pixel for the rounding of scroll positions.
    return lines.back().bottom - offsetPx > viewportHeightPx + 0.5;
}

void setTextDirection(QTextDocument* document, const QString& text) {
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    QTextOption option = document->defaultTextOption();
    if (option.textDirection() == direction) return;
    // Every line takes the direction of the text; the alignment (leading) follows it.
    option.setTextDirection(direction);
    document->setDefaultTextOption(option);
}

void setPaneText(QTextEdit* box, const QString& text) {
    setTextDirection(box->document(), text);
    const QFont font = text.isRightToLeft() ? rightToLeftFont(box->font()) : box->font();
    if (box->document()->defaultFont() != font) box->document()->setDefaultFont(font);
    box->setPlainText(text);
    QTextFrameFormat format = box->document()->rootFrame()->frameFormat();
    if (format.bottomMargin() != kRoomBelowPx) {  // kept by the document from one text to the next
        format.setBottomMargin(kRoomBelowPx);
        box->document()->rootFrame()->setFrameFormat(format);
    }
    box->verticalScrollBar()->setValue(0);
}

namespace {

// The line at the top when the view is scrolled by value.
std::size_t topLineFor(const std::vector<TextLine>& lines, int value) {
    std::size_t first = 0;
    for (std::size_t k = 1; k < lines.size(); ++k)
        if (lineOffset(lines, k) <= value + 0.5) first = k;
    return first;
}

}  // namespace

int firstVisibleLine(QTextEdit* box) {
    return static_cast<int>(topLineFor(linesOf(box), box->verticalScrollBar()->value()));
}

void scrollToLine(QTextEdit* box, int k) {
    const std::vector<TextLine> lines = linesOf(box);
    box->verticalScrollBar()->setValue(offsetValue(lineOffset(lines, static_cast<std::size_t>(std::max(0, k)))));
}

bool scrollLineDown(QTextEdit* box) {
    const std::vector<TextLine> lines = linesOf(box);
    QScrollBar* bar = box->verticalScrollBar();
    if (!textBelow(lines, bar->value(), viewportHeight(box))) return false;
    const int before = bar->value();
    bar->setValue(offsetValue(lineOffset(lines, topLineFor(lines, before) + 1)));
    return bar->value() != before;
}

bool scrollLineUp(QTextEdit* box) {
    const std::vector<TextLine> lines = linesOf(box);
    QScrollBar* bar = box->verticalScrollBar();
    const int before = bar->value();
    const std::size_t first = topLineFor(lines, before);
    bar->setValue(first > 0 ? offsetValue(lineOffset(lines, first - 1)) : 0);
    return bar->value() != before;
}

}  // namespace sarovend
