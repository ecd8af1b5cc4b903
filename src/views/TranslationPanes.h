#pragma once
// The three translation panes: their texts, the scroll arrows that appear when a text does not
// fit, and the "C" labels marked by the sura's commentary list.

#include "views/ViewControls.h"

#include <QObject>

#include <string>

namespace sarovend {

struct VerseEntry;

class TranslationPanes : public QObject {
    Q_OBJECT
public:
    explicit TranslationPanes(const ViewControls& controls);

    // The verse entry's lines, Pickthal, then Shakir, then Yusuf Ali, each from its top.
    void showVerse(const VerseEntry& verse);
    // All three "C" labels active when the commentary line lists the verse, else idle; their
    // description and tooltip say which.
    void markCommentary(const std::string& commentaryVerses, long verseNumber);
    // Each pane's down arrow shows when its text does not fit; a text that fits hides both.
    void updateArrows();

    // True when text lies below what txt shows: counted from the top (fromTop false) or
    // from its first visible line (true). Measured on txt's own layout at its width, in any
    // script; txt is not scrolled.
    bool isScrollable(QTextEdit* txt, bool fromTop);

    void downArrowClicked(int pane);
    void upArrowClicked(int pane);
    void keyReleased(int pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TranslationPane& pane(int index) const { return controls_.panes[static_cast<std::size_t>(index)]; }
    int paneOf(QObject* watched) const;

    ViewControls controls_;
};

}  // namespace sarovend
