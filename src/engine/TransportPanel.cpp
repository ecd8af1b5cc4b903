/*
 * Connects the transport controls to the range player and the recitation state. The play, stop,
 * pause, next and previous buttons, and double-clicks on the page or the word box, go straight to
 * player slots. The mode options, range sliders and volume slider pass through small handlers
 * here, which set tooltips, state and views before the player hears of the change.
 */
#include "engine/TransportPanel.h"

#include "controls/AnimatedGifView.h"
#include "controls/PictureBox.h"
#include "controls/PictureButton.h"
#include "controls/PictureSlider.h"
#include "core/RecitationState.h"
#include "core/SuraSelector.h"
#include "engine/RangePlayer.h"

namespace sarovend {

// Connections made with this panel as receiver end when the panel is destroyed; those made
// straight to the player end with the player.
TransportPanel::TransportPanel(const TransportControls& controls, RecitationState& state, RangePlayer& player,
                               TextViews& views)
    : c_(controls), state_(state), player_(player), views_(views) {
    connect(c_.playButton, &PictureButton::clicked, &player_, &RangePlayer::play);
    connect(c_.stopButton, &PictureButton::clicked, &player_, &RangePlayer::stop);
    connect(c_.pauseButton, &PictureButton::clicked, &player_, &RangePlayer::pauseToggle);
    connect(c_.nextButton, &PictureButton::clicked, &player_, &RangePlayer::nextSura);
    connect(c_.previousButton, &PictureButton::clicked, &player_, &RangePlayer::previousSura);
    // Options 0 and 1 pass their index on to modeChosen, where 1 is verse mode.
    for (int i = 0; i < 2; ++i) {
        PictureOption* option = c_.reciteModeOptions[static_cast<std::size_t>(i)];
        connect(option, &PictureOption::clicked, this, [this, i] { modeChosen(i); });
        // A press on a mode button leaves the keyboard with Range Begin.
        connect(option, &PictureOption::mouseDown, this, [this](int) { c_.rangeSliders[0]->setFocus(); });
    }
    // Slider 2 is the current verse; sliders 0 and 1 only have their tooltip and Tag reset.
    for (int i = 0; i < 3; ++i)
        connect(c_.rangeSliders[static_cast<std::size_t>(i)], &PictureSlider::positionChanged, this,
                [this, i](int oldPosition, int& newPosition) {
                    // The slider reports every move of a drag; only a new position counts.
                    if (newPosition != oldPosition) rangeSliderMoved(i, newPosition);
                });
    connect(c_.volumeSlider, &PictureSlider::positionChanged, this,
            [this](int, int& newPosition) { player_.applyVolume(newPosition); });
    // A click applies whatever position the slider holds then, as a drag does through
    // positionChanged.
    connect(c_.volumeSlider, &PictureSlider::clicked, this, [this] { player_.applyVolume(c_.volumeSlider->curPosition()); });
    // Only the button goes to the player; the other mouse-down arguments are dropped.
    connect(c_.arabicPage, &AnimatedGifView::mouseDown, this,
            [this](int& button, int&, float&, float&) { player_.pageMouseDown(button); });
    connect(c_.arabicPage, &AnimatedGifView::doubleClicked, &player_, &RangePlayer::pauseToggle);
    connect(c_.wordBox, &PictureBox::mouseDown, this, [this](int button) { player_.pageMouseDown(button); });
    connect(c_.wordBox, &PictureBox::doubleClicked, &player_, &RangePlayer::pauseToggle);
}

void TransportPanel::modeChosen(int index) {
    c_.playButton->setToolTip(index == 1 ? QStringLiteral("Recite Verse") : QStringLiteral("Recite Range"));
    player_.modeChanged();
}

void TransportPanel::rangeSliderMoved(int index, int newPosition) {
    PictureSlider* slider = c_.rangeSliders[static_cast<std::size_t>(index)];
    // For the current-verse slider the state takes the new entry first, then the word box is
    // hidden, the text redrawn and the player told.
    if (index == 2) {
        state_.currentEntry = newPosition;
        views_.hideWordBox();
        views_.setText();
        player_.currentVerseMoved();
    }
    slider->setProperty("Tag", QString());
    const int sura = c_.suraSelector->selectedSura();
    // A sura of 0 means none is selected, so the old tooltip stays.
    if (sura != 0) slider->setToolTip(SuraSelector::rangeToolTip(newPosition, sura));
}

void TransportPanel::callSetTextAndRange(std::int16_t& verseBegin, std::int16_t& verseEnd) {
    player_.callSetTextAndRange(verseBegin, verseEnd);
}

void TransportPanel::callVerseSelector() {
    if (verseSelecter_) verseSelecter_();
}

}  // namespace sarovend
