/*
 * Connects each of the three range sliders' PositionChanged signal to positionChanged, passing
 * along that slider's index. Moving Current Verse writes the new verse into the shared state and
 * redraws the text. Every real move also clears the slider's Tag and sets its tooltip to the new
 * position.
 */
#include "engine/RangeSliders.h"

#include "controls/SliderPic.h"
#include "core/RecitationState.h"
#include "core/SuraSelector.h"
#include "core/frmMainParts.h"

namespace sarovend {

RangeSliders::RangeSliders(RecitationState& state, const std::array<SliderPic*, 3>& Slider1, SuraSelector* cmbSura,
                           TextViews& views)
    : state_(state), Slider1_(Slider1), cmbSura_(cmbSura), views_(views) {
    // i is captured by value, so each lambda keeps its own slider's index after the loop ends.
    for (int i = 0; i < 3; ++i)
        connect(Slider1_[static_cast<std::size_t>(i)], &SliderPic::PositionChanged, this,
                [this, i](int oldPosition, int& newPosition) {
                    // The slider reports every move of a drag; only a new position counts.
                    if (newPosition != oldPosition) positionChanged(i, newPosition);
                });
}

void RangeSliders::positionChanged(int index, int newPosition) {
    SliderPic* slider = Slider1_[static_cast<std::size_t>(index)];
    // Only Current Verse (2) changes state here. Moving Begin or End touches nothing but its own
    // Tag and tooltip.
    if (index == 2) {
        state_.lngCurVerse = newPosition;
        views_.hideWordBox();
        views_.SetText();
    }
    // An empty Tag counts as no remembered step length.
    slider->setProperty("Tag", QString());
    const int sura = cmbSura_->selectedSura();
    // For sura 9 the tooltip is the position plus one (position 5 shows 6). With no sura selected
    // (0), the old tooltip stays.
    if (sura != 0) slider->setToolTip(QString::number(sura == 9 ? newPosition + 1 : newPosition));
}

}  // namespace sarovend
