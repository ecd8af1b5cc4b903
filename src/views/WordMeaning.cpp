/*
 * Lays a yellow box over the word under the pointer on the Arabic page. The constructor sends the
 * page's mouse-move signal to pointerMoved. pointerMoved searches the word map in the shared
 * RecitationState for a word of the model's current entry whose rectangle holds the rounded point.
 * For a hit, it copies that part of the page canvas, ANDed with yellow, into the word box at the
 * same place, and gives the word's meaning to the shared balloon tip. A miss shrinks the box to
 * zero size, as hideBox does.
 */
#include "views/WordMeaning.h"

#include "controls/AnimatedGifView.h"
#include "controls/PictureBox.h"
#include "controls/BalloonTip.h"
#include "core/RecitationModel.h"
#include "core/RecitationState.h"
#include "platform/CodePage.h"

#include <QPainter>

#include <cmath>

namespace sarovend {

WordMeaning::WordMeaning(const ViewControls& controls) : controls_(controls) {
    connect(controls_.arabicPage, &AnimatedGifView::mouseMove, this,
            [this](Qt::MouseButtons, QPointF position) { pointerMoved(position.x(), position.y()); });
}

void WordMeaning::hideBox() { controls_.wordBox->resize(0, 0); }

void WordMeaning::pointerMoved(double xTwips, double yTwips) {
    const RecitationState& s = *controls_.state;
    // With no word map loaded the box is left exactly as it was.
    if (s.wordCount == 0) return;
    PictureBox* box = controls_.wordBox;
    // While the state's mouseBusy flag is set the box is not shown, but its size and place below
    // still change.
    if (!s.mouseBusy) box->show();
    const long x = std::lround(xTwips);
    const long y = std::lround(yTwips);
    // wordCount and the vector's size may disagree; the smaller one bounds the scan, so no index
    // passes the vector's end.
    const std::size_t count = std::min(s.words.size(), static_cast<std::size_t>(s.wordCount));
    for (std::size_t i = 0; i < count; ++i) {
        const WordBox& word = s.words[i];
        if (word.entry != controls_.model->currentEntry()) continue;
        // Right and bottom edges are exclusive: a word with left 10 and right 20 takes x from 10
        // to 19.
        if (!(word.left <= x && x < word.right && word.top <= y && y < word.bottom)) continue;
        // The box covers the word, within the page (a damaged word map may hold any size).
        const QImage& page = controls_.arabicPage->canvas();
        const QRect source =
            QRect(word.left, word.top, word.right - word.left, word.bottom - word.top).intersected(page.rect());
        // A word wholly outside the page ends the search and falls through to the zero-size box.
        if (source.isEmpty()) break;
        QImage picture(source.size(), QImage::Format_RGB32);
        picture.fill(QColor(255, 255, 0));
        {
            QPainter painter(&picture);
            // Each page pixel is ANDed with yellow (255, 255, 0): the blue channel goes to zero,
            // so white becomes yellow and black stays black.
            painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            painter.drawImage(QPoint(0, 0), page.copy(source).convertToFormat(QImage::Format_RGB32));
        }
        box->setPicture(QPixmap::fromImage(picture));
        // The word's rectangle is in page coordinates; shifting it by the page's position places
        // the box in the page's parent.
        box->setGeometry(source.translated(controls_.arabicPage->pos()));
        // The balloon tip is empty until start-up makes it; before then the box appears but no
        // meaning is set.
        if (*controls_.tooltip) (*controls_.tooltip)->updateControl(box, fromCodePage(word.meaning).trimmed(), false);
        return;
    }
    box->resize(0, 0);
}

}  // namespace sarovend
