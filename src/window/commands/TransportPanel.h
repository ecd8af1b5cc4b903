#pragma once
// The control panel's transport: the picture buttons (Play, Pause, Stop, previous and next
// sura), the two mode buttons, the range and volume sliders, and the mouse on the Arabic page,
// wired to the range player; the two verse entry points other parts call.

#include "core/MainWindowParts.h"

#include <QObject>

#include <array>
#include <functional>

namespace sarovend {

class AnimatedGifView;
class PictureBox;
class PictureButton;
class PictureOption;
class RangePlayer;
class PictureSlider;
class SuraSelector;
class RecitationModel;

struct TransportControls {
    PictureButton* playButton = nullptr;
    PictureButton* pauseButton = nullptr;
    PictureButton* stopButton = nullptr;
    PictureButton* previousButton = nullptr;
    PictureButton* nextButton = nullptr;
    std::array<PictureOption*, 2> reciteModeOptions{};
    std::array<PictureSlider*, 3> rangeSliders{};
    PictureSlider* volumeSlider = nullptr;
    AnimatedGifView* arabicPage = nullptr;
    PictureBox* wordBox = nullptr;
    SuraSelector* suraSelector = nullptr;
};

class TransportPanel : public QObject, public TransportCommands {
    Q_OBJECT
public:
    TransportPanel(const TransportControls& controls, RecitationModel& model, RangePlayer& player);

    void callSetTextAndRange(std::int16_t& verseBegin, std::int16_t& verseEnd) override;

    // A mode button chosen: 0 Recite Range, 1 Recite Verse.
    void modeChosen(int index);
    // A range slider moved by the user (the model has its new position).
    void rangeSliderMoved(int index);

private:
    TransportControls c_;
    RecitationModel& model_;
    RangePlayer& player_;
    bool movingVolume_ = false;  // the user moves the volume slider: it takes its position itself
};

}  // namespace sarovend
