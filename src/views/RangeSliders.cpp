/*
 * Keeps the three range sliders and the RecitationModel in step in both directions. Model signals
 * set each slider's maximum, its position and its tooltip. A slider the user moves goes through
 * moved, which writes the new position into the model. While that write runs, moving_ names the
 * slider, so the model's echo signal refreshes its tooltip without pushing the position back into
 * the slider being dragged.
 */
#include "views/RangeSliders.h"

#include "controls/PictureSlider.h"
#include "core/RecitationModel.h"
#include "views/SuraSelector.h"

#include <utility>

namespace sarovend {

// The sliders array must hold three valid pointers in Begin, End, Current order, because every
// lookup indexes it by those constants.
RangeSliders::RangeSliders(RecitationModel& model, const std::array<PictureSlider*, 3>& sliders)
    : model_(model), sliders_(sliders) {
    connect(&model_, &RecitationModel::lastEntryChanged, this, [this](int last) {
        for (PictureSlider* slider : sliders_) slider->setMax(last);
    });
    connect(&model_, &RecitationModel::rangeBeginChanged, this, [this](int entry) { show(Begin, entry); });
    connect(&model_, &RecitationModel::rangeEndChanged, this, [this](int entry) { show(End, entry); });
    connect(&model_, &RecitationModel::currentEntryChanged, this, [this](int entry) { show(Current, entry); });
    connect(&model_, &RecitationModel::suraChanged, this, [this] {
        // The tooltip's verse number depends on the sura as well as the entry, so a sura change
        // refreshes all three tooltips even when no position moved.
        for (int slider : {Begin, End, Current}) showToolTip(slider);
    });
    for (int i : {Begin, End, Current}) {
        PictureSlider* slider = sliders_[static_cast<std::size_t>(i)];
        slider->setMax(model_.lastEntry());
        // Positions are read from the model here, so the sliders agree with it before any change
        // signal arrives.
        slider->setCurPosition(i == Begin ? model_.rangeBegin() : i == End ? model_.rangeEnd() : model_.currentEntry());
        connect(slider, &PictureSlider::positionChanged, this, [this, i](int oldPosition, int newPosition) {
            // The slider reports every move of a drag; only a new position counts.
            if (newPosition != oldPosition) moved(i, newPosition);
        });
    }
}

void RangeSliders::show(int slider, int entry) {
    // The tooltip is still refreshed for the slider being moved; only its position is left to the
    // user's drag.
    if (slider != moving_) sliders_[static_cast<std::size_t>(slider)]->setCurPosition(entry);
    showToolTip(slider);
}

void RangeSliders::showToolTip(int slider) {
    const int sura = model_.sura();
    // A sura of 0 means nothing is open, so the tooltips keep their old text.
    if (sura == 0) return;
    const int entry = slider == Begin ? model_.rangeBegin() : slider == End ? model_.rangeEnd() : model_.currentEntry();
    sliders_[static_cast<std::size_t>(slider)]->setToolTip(SuraSelector::rangeToolTip(entry, sura));
}

void RangeSliders::moved(int slider, int entry) {
    // Example: dragging End sets moving_ to 1, and setRangeEnd's rangeEndChanged reaches
    // show(End), which skips setCurPosition. The saved value is then restored, which also keeps
    // nested calls correct.
    const int was = std::exchange(moving_, slider);
    if (slider == Begin) model_.setRangeBegin(entry);
    if (slider == End) {
        model_.setRangeEnd(entry);
        // Only a move of End clears the range step; Begin and Current leave it alone.
        model_.setRangeStep(0);
    }
    if (slider == Current) model_.setCurrentEntry(entry);
    moving_ = was;
}

}  // namespace sarovend
