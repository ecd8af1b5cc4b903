#include "views/SuraViews.h"

#include "content/ContentError.h"
#include "controls/AnimatedGifView.h"
#include "controls/PictureSlider.h"
#include "core/RecitationModel.h"
#include "core/RecitationState.h"
#include "core/SuraSelector.h"

namespace sarovend {

SuraViews::SuraViews(const ViewControls& controls)
    : controls_(controls), page_(controls), panes_(controls), words_(controls) {}

// Each step checks what it needs and is skipped when that is missing (no sura open, an entry
// outside the tables, no page loaded); the next step runs all the same.
void SuraViews::setText() {
    RecitationState& s = *controls_.state;
    const int sura = controls_.suraSelector->selectedSura();
    const int entry = controls_.model->currentEntry();

    // 1. Back to the top of the page, up arrow hidden; 2. the verse's frame. The word box
    //    belonged to the verse shown before.
    page_.scrollToTop();
    words_.hideBox();
    page_.showFrame(entry);

    // 3. The three translations.
    const bool entryExists = entry >= 0 && static_cast<std::size_t>(entry) < s.verses.size();
    if (entryExists) panes_.showVerse(s.verses[static_cast<std::size_t>(entry)]);

    // 4. The verse number shown to the user.
    s.verseNumber = dataVerseOfEntry(sura, entry);
    // 4a. A screen reader hears of the verse in the Arabic pane when it changes.
    if (sura != 0) describeArabicVerse(QStringLiteral("%1:%2").arg(sura).arg(verseOfEntry(sura, entry)));

    // 5. The page's down arrow.
    page_.decideDownArrow(s.verseNumber);

    // 6. The current-verse slider's tooltip.
    controls_.currentVerseSlider->setToolTip(QString::number(s.verseNumber));

    // 7. The "C" labels.
    panes_.colourCommentary(s.commentaryVerses, s.verseNumber);

    // 8. The panes' arrows.
    panes_.updateArrows();
}

void SuraViews::describeArabicVerse(const QString& verse) {
    // Setting it tells, also when it stays the same: only a change is set.
    QWidget* page = controls_.arabicPage;
    if (page->accessibleDescription() != verse) page->setAccessibleDescription(verse);
}

void SuraViews::callSetText(std::int16_t& verse) {
    RecitationState& s = *controls_.state;
    const int sura = controls_.suraSelector->selectedSura();
    if (sura == 9) {
        --verse;
        if (verse == -1) return;
    }
    if (sura == 1) --verse;
    if (verse < 0 || static_cast<std::size_t>(verse) >= s.verses.size()) return;
    controls_.model->setCurrentEntry(verse);
    setText();
    if (reciteFromCurrent_) reciteFromCurrent_();
}

void SuraViews::redrawPage() {
    RecitationState& s = *controls_.state;
    if (controls_.suraSelector->selectedSura() == 0) return;
    try {
        if (s.multiPage) {
            s.currentPage.clear();
            std::int32_t verse = s.verseNumber;
            page_.showVersePage(verse);
        } else {
            page_.loadGifFile(std::string());
        }
    } catch (const ContentError&) {
        // The page stays empty; opening the sura already told the user what is damaged.
    }
    setText();
}

void SuraViews::paneResized(int panel) {
    if (panel == 1)
        page_.decideDownArrow(controls_.state->verseNumber);
    else if (panel >= 2 && panel <= 4)
        panes_.keyReleased(panel - 2);
}

}  // namespace sarovend
