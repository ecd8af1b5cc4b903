#include "views/SuraViews.h"

#include "content/ContentError.h"
#include "controls/AnimatedGifView.h"
#include "controls/PictureSlider.h"
#include "core/RecitationModel.h"
#include "core/RecitationState.h"
#include "views/SuraSelector.h"

namespace sarovend {

SuraViews::SuraViews(const ViewControls& controls)
    : controls_(controls), page_(controls), panes_(controls), words_(controls) {
    // The opening of a sura shows its first entry itself, once every table is the new sura's.
    connect(controls_.model, &RecitationModel::currentEntryChanged, this, [this] {
        if (!controls_.state->opening) setText();
    });
}

// Each step checks what it needs and is skipped when that is missing (no sura open, an entry
// outside the tables, no page loaded); the next step runs all the same.
void SuraViews::setText() {
    RecitationState& s = *controls_.state;
    const int sura = controls_.suraSelector->selectedSura();
    const int entry = controls_.model->currentEntry();

    // Back to the top of the page, up arrow hidden; the verse's frame. The word box
    //    belonged to the verse shown before.
    page_.scrollToTop();
    words_.hideBox();
    page_.showFrame(entry);

    // The three translations.
    const bool entryExists = entry >= 0 && static_cast<std::size_t>(entry) < s.verses.size();
    if (entryExists) panes_.showVerse(s.verses[static_cast<std::size_t>(entry)]);

    // The verse number shown to the user.
    s.verseNumber = dataVerseOfEntry(sura, entry);
    // A screen reader hears of the verse in the Arabic pane when it changes.
    if (sura != 0) describeArabicVerse(QStringLiteral("%1:%2").arg(sura).arg(verseOfEntry(sura, entry)));

    // The page's down arrow.
    page_.decideDownArrow(s.verseNumber);

    // The current-verse slider's tooltip.
    controls_.currentVerseSlider->setToolTip(QString::number(s.verseNumber));

    // The "C" labels.
    panes_.markCommentary(s.commentaryVerses, s.verseNumber);

    // The panes' arrows.
    panes_.updateArrows();
}

void SuraViews::describeArabicVerse(const QString& verse) {
    // Setting it tells, also when it stays the same: only a change is set.
    QWidget* page = controls_.arabicPage;
    if (page->accessibleDescription() != verse) page->setAccessibleDescription(verse);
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
