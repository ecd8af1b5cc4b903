#include "engine/TransportPanel.h"

#include "controls/AnimatedGifView.h"
#include "controls/PictureBox.h"
#include "controls/PictureButton.h"
#include "controls/PictureSlider.h"
#include "core/RecitationState.h"
#include "core/SuraSelector.h"
#include "engine/RangePlayer.h"

namespace sarovend {

TransportPanel::TransportPanel(const TransportControls& controls, RecitationState& state, RangePlayer& player,
                               TextViews& views)
    : c_(controls), state_(state), player_(player), views_(views) {
    connect(c_.playButton, &PictureButton::Click, &player_, &RangePlayer::Play);
    connect(c_.stopButton, &PictureButton::Click, &player_, &RangePlayer::Stop);
    connect(c_.pauseButton, &PictureButton::Click, &player_, &RangePlayer::pauseToggle);
    connect(c_.nextButton, &PictureButton::Click, &player_, &RangePlayer::nextSura);
    connect(c_.previousButton, &PictureButton::Click, &player_, &RangePlayer::previousSura);
    for (int i = 0; i < 2; ++i) {
        PictureOption* option = c_.reciteModeOptions[static_cast<std::size_t>(i)];
        connect(option, &PictureOption::Click, this, [this, i] { modeChosen(i); });
        // A press on a mode button leaves the keyboard with Range Begin.
        connect(option, &PictureOption::MouseDown, this, [this](int) { c_.rangeSliders[0]->setFocus(); });
    }
    for (int i = 0; i < 3; ++i)
        connect(c_.rangeSliders[static_cast<std::size_t>(i)], &PictureSlider::PositionChanged, this,
                [this, i](int oldPosition, int& newPosition) {
                    // The slider reports every move of a drag; only a new position counts.
                    if (newPosition != oldPosition) rangeSliderMoved(i, newPosition);
                });
    connect(c_.volumeSlider, &PictureSlider::PositionChanged, this,
            [this](int, int& newPosition) { player_.applyVolume(newPosition); });
    connect(c_.volumeSlider, &PictureSlider::Click, this, [this] { player_.applyVolume(c_.volumeSlider->CurPosition()); });
    connect(c_.arabicPage, &AnimatedGifView::MouseDown, this,
            [this](int& button, int&, float&, float&) { player_.pageMouseDown(button); });
    connect(c_.arabicPage, &AnimatedGifView::DblClick, &player_, &RangePlayer::pauseToggle);
    connect(c_.wordBox, &PictureBox::MouseDown, this, [this](int button) { player_.pageMouseDown(button); });
    connect(c_.wordBox, &PictureBox::DblClick, &player_, &RangePlayer::pauseToggle);
    connect(c_.suraSelector, &QComboBox::currentIndexChanged, &player_, &RangePlayer::suraSelectionChanged);
}

void TransportPanel::modeChosen(int index) {
    c_.playButton->setToolTip(index == 1 ? QStringLiteral("Recite Verse") : QStringLiteral("Recite Range"));
    player_.modeChanged();
}

void TransportPanel::rangeSliderMoved(int index, int newPosition) {
    PictureSlider* slider = c_.rangeSliders[static_cast<std::size_t>(index)];
    if (index == 2) {
        state_.currentEntry = newPosition;
        views_.hideWordBox();
        views_.SetText();
        player_.currentVerseMoved();
    }
    slider->setProperty("Tag", QString());
    const int sura = c_.suraSelector->selectedSura();
    if (sura != 0) slider->setToolTip(SuraSelector::rangeToolTip(newPosition, sura));
}

void TransportPanel::CallSetTextAndRange(std::int16_t& verseBegin, std::int16_t& verseEnd) {
    player_.CallSetTextAndRange(verseBegin, verseEnd);
}

void TransportPanel::CallVerseSelecter() {
    if (verseSelecter_) verseSelecter_();
}

}  // namespace sarovend
