#include "window/commands/TransportPanel.h"

#include "controls/AnimatedGifView.h"
#include "controls/PictureBox.h"
#include "controls/PictureButton.h"
#include "controls/PictureSlider.h"
#include "core/RecitationModel.h"
#include "core/RecitationState.h"
#include "views/SuraSelector.h"
#include "engine/RangePlayer.h"

namespace sarovend {

TransportPanel::TransportPanel(const TransportControls& controls, RecitationModel& model, RangePlayer& player)
    : c_(controls), model_(model), player_(player) {
    connect(c_.playButton, &PictureButton::clicked, &player_, &RangePlayer::play);
    connect(c_.stopButton, &PictureButton::clicked, &player_, &RangePlayer::stop);
    connect(c_.pauseButton, &PictureButton::clicked, &player_, &RangePlayer::pauseToggle);
    connect(c_.nextButton, &PictureButton::clicked, &player_, &RangePlayer::nextSura);
    connect(c_.previousButton, &PictureButton::clicked, &player_, &RangePlayer::previousSura);
    for (int i = 0; i < 2; ++i) {
        PictureOption* option = c_.reciteModeOptions[static_cast<std::size_t>(i)];
        connect(option, &PictureOption::clicked, this, [this, i] { modeChosen(i); });
        // A press on a mode button leaves the keyboard with Range Begin.
        connect(option, &PictureOption::mouseDown, this, [this] { c_.rangeSliders[0]->setFocus(); });
    }
    // The mode buttons show the model's mode.
    connect(&model_, &RecitationModel::modeChanged, this, [this](RecitationModel::Mode mode) {
        c_.reciteModeOptions[mode == RecitationModel::Mode::ReciteVerse ? 1 : 0]->setValue(true);
    });
    for (int i = 0; i < 3; ++i)
        connect(c_.rangeSliders[static_cast<std::size_t>(i)], &PictureSlider::positionChanged, this,
                [this, i](int oldPosition, int newPosition) {
                    // The slider reports every move of a drag; only a new position counts.
                    if (newPosition != oldPosition) rangeSliderMoved(i);
                });
    // The volume slider shows the model's volume; moved, it sets it and the recording takes it.
    connect(&model_, &RecitationModel::volumeChanged, this, [this](int volume) {
        if (!movingVolume_) c_.volumeSlider->setCurPosition(volume);
    });
    connect(c_.volumeSlider, &PictureSlider::positionChanged, this, [this](int, int newPosition) {
        movingVolume_ = true;
        model_.setVolume(newPosition);
        movingVolume_ = false;
        player_.applyVolume();
    });
    connect(c_.volumeSlider, &PictureSlider::clicked, this, [this] { player_.applyVolume(); });
    connect(c_.arabicPage, &AnimatedGifView::mouseDown, this,
            [this](Qt::MouseButton button) { player_.pageClicked(button); });
    connect(c_.arabicPage, &AnimatedGifView::doubleClicked, &player_, &RangePlayer::pauseToggle);
    connect(c_.wordBox, &PictureBox::mouseDown, this, [this](Qt::MouseButton button) { player_.pageClicked(button); });
    connect(c_.wordBox, &PictureBox::doubleClicked, &player_, &RangePlayer::pauseToggle);
}

void TransportPanel::modeChosen(int index) {
    model_.setMode(index == 1 ? RecitationModel::Mode::ReciteVerse : RecitationModel::Mode::ReciteRange);
    c_.playButton->setToolTip(index == 1 ? QStringLiteral("Recite Verse") : QStringLiteral("Recite Range"));
    player_.modeChanged();
}

void TransportPanel::rangeSliderMoved(int index) {
    // The range sliders' view has moved the model already, and the text views show the new entry
    // (without the word box of the one before).
    if (index != 2) return;
    player_.currentVerseMoved();
}

void TransportPanel::callSetTextAndRange(std::int16_t& verseBegin, std::int16_t& verseEnd) {
    player_.callSetTextAndRange(verseBegin, verseEnd);
}

}  // namespace sarovend
