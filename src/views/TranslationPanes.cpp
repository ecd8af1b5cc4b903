/*
 * Drives the three translation panes described in controls_.panes, each with a text box, up and
 * down arrows and a commentary label. showVerse fills the boxes, and markCommentary colours the
 * labels and sets their accessible text. The arrows are shown or hidden by laying out each box's
 * document at its viewport width and asking whether text lies below the visible part. Wheel events
 * and key releases on the boxes come in through eventFilter. Each wheel step becomes one arrow
 * click, so every way of scrolling moves whole lines.
 */
#include "views/TranslationPanes.h"

#include "content/SuraContent.h"
#include "controls/AnimatedGifView.h"
#include "controls/ColorValue.h"
#include "core/RecitationState.h"
#include "platform/CodePage.h"
#include "views/PaneScroll.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>
#include <QWheelEvent>

#include <cstdlib>

namespace sarovend {

// Both the box and its viewport are filtered, because key releases arrive at the box and wheel
// events at the viewport.
TranslationPanes::TranslationPanes(const ViewControls& controls) : controls_(controls) {
    for (int i = 0; i < 3; ++i) {
        const TranslationPane& p = pane(i);
        connect(p.down, &AnimatedGifView::clicked, this, [this, i] { downArrowClicked(i); });
        connect(p.up, &AnimatedGifView::clicked, this, [this, i] { upArrowClicked(i); });
        p.box->installEventFilter(this);
        p.box->viewport()->installEventFilter(this);
    }
}

void TranslationPanes::showVerse(const VerseEntry& verse) {
    const auto& encodings = controls_.state->translationEncodings;
    const auto text = [&](const std::string& line, Translation translation) {
        // Each translation's text is decoded as UTF-8 only when its own entry in
        // translationEncodings says so.
        return fromDataText(line, encodings[static_cast<std::size_t>(translation)] == TextEncoding::Utf8);
    };
    // Panes are filled by index, not call order: pane 0 gets Pickthal, pane 1 Yusuf, and pane 2
    // Shakir.
    setPaneText(pane(0).box, text(verse.pickthal, Translation::Pickthal));
    setPaneText(pane(2).box, text(verse.shakir, Translation::Shakir));
    setPaneText(pane(1).box, text(verse.yusuf, Translation::Yusuf));
}

void TranslationPanes::markCommentary(const std::string& commentaryVerses, long verseNumber) {
    const bool listed = commentaryListsVerse(commentaryVerses, verseNumber);
    // A listed verse takes activeColorLabel's text colour; any other verse takes the fixed idle
    // colour.
    const QColor colour = listed ? controls_.activeColorLabel->palette().color(QPalette::WindowText)
                                 : toQColor(static_cast<ColorValue>(kCommentaryIdleColor));
    // Told in words too: to a screen reader, and under the mouse.
    const QString told =
        listed ? QStringLiteral("This verse has a commentary") : QStringLiteral("No commentary for this verse");
    for (const TranslationPane& p : controls_.panes) {
        // The description and tooltip are set only when they differ from the current text, so an
        // unchanged label is not touched.
        if (p.commentary->accessibleDescription() != told) {
            p.commentary->setAccessibleDescription(told);
            p.commentary->setToolTip(told);
        }
        QPalette palette = p.commentary->palette();
        // A label that already has the right colour keeps its palette.
        if (palette.color(QPalette::WindowText) == colour) continue;
        palette.setColor(QPalette::WindowText, colour);
        p.commentary->setPalette(palette);
    }
}

void TranslationPanes::updateArrows() {
    for (const TranslationPane& p : controls_.panes) {
        // fromTop is false, so the measure starts at the document top; when nothing is scrollable,
        // both arrows are hidden.
        if (isScrollable(p.box, false)) {
            p.down->show();
        } else {
            p.down->hide();
            p.up->hide();
        }
    }
}

bool TranslationPanes::isScrollable(QTextEdit* txt, bool fromTop) {
    // The pane's own layout, the one it shows, so the text is shaped once for both.
    const std::vector<TextLine> lines = layoutLines(txt->document(), viewportWidth(txt));
    double offset = 0;
    if (fromTop) {
        const int first = firstVisibleLine(txt);
        if (first > 0) offset = lineOffset(lines, static_cast<std::size_t>(first));
    }
    return textBelow(lines, offset, viewportHeight(txt));
}

void TranslationPanes::downArrowClicked(int index) {
    const TranslationPane& p = pane(index);
    // The up arrow appears only when a line was actually scrolled. The down arrow is then
    // rechecked from the new top, so it hides at the last line.
    if (scrollLineDown(p.box)) p.up->show();
    if (!isScrollable(p.box, true)) p.down->hide();
}

void TranslationPanes::upArrowClicked(int index) {
    const TranslationPane& p = pane(index);
    // After a step up there is always text below, so the down arrow is shown before the scroll.
    p.down->show();
    scrollLineUp(p.box);
    if (firstVisibleLine(p.box) == 0) p.up->hide();
}

void TranslationPanes::keyReleased(int index) {
    const TranslationPane& p = pane(index);
    // Both arrows are decided from the current scroll position. paneResized also uses this after a
    // height change.
    p.down->setVisible(isScrollable(p.box, true));
    p.up->setVisible(firstVisibleLine(p.box) != 0);
}

int TranslationPanes::paneOf(QObject* watched) const {
    for (int i = 0; i < 3; ++i)
        if (watched == pane(i).box || watched == pane(i).box->viewport()) return i;
    // -1 marks objects that belong to no pane; they pass through to QObject unchanged.
    return -1;
}

bool TranslationPanes::eventFilter(QObject* watched, QEvent* event) {
    const int index = paneOf(watched);
    if (index < 0) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease && watched == pane(index).box) {
        keyReleased(index);
    } else if (event->type() == QEvent::Wheel) {
        // The wheel scrolls in whole lines, as the arrows do, and never past the last line.
        const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y() / 40;
        for (int i = 0; i < std::abs(steps); ++i) {
            if (steps < 0 && isScrollable(pane(index).box, true)) downArrowClicked(index);
            if (steps > 0 && firstVisibleLine(pane(index).box) > 0) upArrowClicked(index);
        }
        // The wheel event is consumed, so the text box never applies its own wheel scrolling.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace sarovend
