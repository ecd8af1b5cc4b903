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
    connect(c_.cmdPlay, &PictureButton::Click, &player_, &RangePlayer::Play);
    connect(c_.cmdStop, &PictureButton::Click, &player_, &RangePlayer::Stop);
    connect(c_.cmdPause, &PictureButton::Click, &player_, &RangePlayer::pauseToggle);
    connect(c_.cmdNext, &PictureButton::Click, &player_, &RangePlayer::nextSura);
    connect(c_.cmdPrev, &PictureButton::Click, &player_, &RangePlayer::previousSura);
    for (int i = 0; i < 2; ++i) {
        PictureOption* option = c_.optVerseAdvance[static_cast<std::size_t>(i)];
        connect(option, &PictureOption::Click, this, [this, i] { modeChosen(i); });
        // A press on a mode button leaves the keyboard with Range Begin.
        connect(option, &PictureOption::MouseDown, this, [this](int) { c_.Slider1[0]->setFocus(); });
    }
    for (int i = 0; i < 3; ++i)
        connect(c_.Slider1[static_cast<std::size_t>(i)], &PictureSlider::PositionChanged, this,
                [this, i](int oldPosition, int& newPosition) {
                    // The slider reports every move of a drag; only a new position counts.
                    if (newPosition != oldPosition) rangeSliderMoved(i, newPosition);
                });
    connect(c_.SliderPic1, &PictureSlider::PositionChanged, this,
            [this](int, int& newPosition) { player_.applyVolume(newPosition); });
    connect(c_.SliderPic1, &PictureSlider::Click, this, [this] { player_.applyVolume(c_.SliderPic1->CurPosition()); });
    connect(c_.AnimatedGifCtl1, &AnimatedGifView::MouseDown, this,
            [this](int& button, int&, float&, float&) { player_.pageMouseDown(button); });
    connect(c_.AnimatedGifCtl1, &AnimatedGifView::DblClick, &player_, &RangePlayer::pauseToggle);
    connect(c_.picWord, &PictureBox::MouseDown, this, [this](int button) { player_.pageMouseDown(button); });
    connect(c_.picWord, &PictureBox::DblClick, &player_, &RangePlayer::pauseToggle);
    connect(c_.cmbSura, &QComboBox::currentIndexChanged, &player_, &RangePlayer::suraSelectionChanged);
}

void TransportPanel::modeChosen(int index) {
    c_.cmdPlay->setToolTip(index == 1 ? QStringLiteral("Recite Verse") : QStringLiteral("Recite Range"));
    player_.modeChanged();
}

void TransportPanel::rangeSliderMoved(int index, int newPosition) {
    PictureSlider* slider = c_.Slider1[static_cast<std::size_t>(index)];
    if (index == 2) {
        state_.currentEntry = newPosition;
        views_.hideWordBox();
        views_.SetText();
        player_.currentVerseMoved();
    }
    slider->setProperty("Tag", QString());
    const int sura = c_.cmbSura->selectedSura();
    if (sura != 0) slider->setToolTip(SuraSelector::rangeToolTip(newPosition, sura));
}

void TransportPanel::CallSetTextAndRange(std::int16_t& verseBegin, std::int16_t& verseEnd) {
    player_.CallSetTextAndRange(verseBegin, verseEnd);
}

void TransportPanel::CallVerseSelecter() {
    if (verseSelecter_) verseSelecter_();
}

}  // namespace sarovend
