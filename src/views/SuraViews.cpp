#include "views/SuraViews.h"

#include "content/ContentError.h"
#include "controls/PictureSlider.h"
#include "core/RecitationState.h"
#include "core/SuraSelector.h"

namespace sarovend {

SuraViews::SuraViews(const ViewControls& controls)
    : controls_(controls), page_(controls), panes_(controls), words_(controls) {}

// Each step checks what it needs and is skipped when that is missing (no sura open, an entry
// outside the tables, no page loaded); the next step runs all the same.
void SuraViews::SetText() {
    RecitationState& s = *controls_.state;
    const int sura = controls_.cmbSura->selectedSura();

    // 1. Back to the top of the page, up arrow hidden; 2. the verse's frame. The word box
    //    belonged to the verse shown before.
    page_.scrollToTop();
    words_.hideBox();
    page_.showFrame(s.lngCurVerse);

    // 3. The three translations.
    const bool entryExists = s.lngCurVerse >= 0 && static_cast<std::size_t>(s.lngCurVerse) < s.udtVerses.size();
    if (entryExists) panes_.showVerse(s.udtVerses[static_cast<std::size_t>(s.lngCurVerse)]);

    // 4. The verse number shown to the user.
    s.lngVerseNo = sura == 9 ? s.lngCurVerse + 1 : s.lngCurVerse;

    // 5. The page's down arrow.
    page_.decideDownArrow(s.lngVerseNo);

    // 6. The current-verse slider's tooltip.
    controls_.currentVerseSlider->setToolTip(QString::number(s.lngVerseNo));

    // 7. The "C" labels.
    panes_.colourCommentary(s.strCommentaryVerses, s.lngVerseNo);

    // 8. The panes' arrows.
    panes_.updateArrows();
}

void SuraViews::CallSetText(std::int16_t& intVerse) {
    RecitationState& s = *controls_.state;
    const int sura = controls_.cmbSura->selectedSura();
    if (sura == 9) {
        --intVerse;
        if (intVerse == -1) return;
    }
    if (sura == 1) --intVerse;
    if (intVerse < 0 || static_cast<std::size_t>(intVerse) >= s.udtVerses.size()) return;
    s.lngCurVerse = intVerse;
    controls_.currentVerseSlider->setCurPosition(intVerse);
    SetText();
    if (reciteFromCurrent_) reciteFromCurrent_();
}

void SuraViews::redrawPage() {
    RecitationState& s = *controls_.state;
    if (controls_.cmbSura->selectedSura() == 0) return;
    try {
        if (s.blnMultiPage) {
            s.strCurPage.clear();
            std::int32_t verse = s.lngVerseNo;
            page_.ShowVersePage(verse);
        } else {
            page_.LoadGifFile(std::string());
        }
    } catch (const ContentError&) {
        // The page stays empty; opening the sura already told the user what is damaged.
    }
    SetText();
}

void SuraViews::paneResized(int panel) {
    if (panel == 1)
        page_.decideDownArrow(controls_.state->lngVerseNo);
    else if (panel >= 2 && panel <= 4)
        panes_.keyReleased(panel - 2);
}

}  // namespace sarovend
