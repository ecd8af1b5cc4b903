#pragma once
// The three range sliders moved by the mouse: Current Verse shows the verse it is moved to at
// once (what is playing does not change); each slider forgets the remembered range step and
// shows its new position as its tooltip.

#include <QObject>

#include <array>

namespace sarovend {

class SliderPic;
class SuraSelector;
class TextViews;
struct RecitationState;

class RangeSliders : public QObject {
    Q_OBJECT
public:
    RangeSliders(RecitationState& state, const std::array<SliderPic*, 3>& Slider1, SuraSelector* cmbSura,
                 TextViews& views);

    // Slider1(index) moved by the mouse from oldPosition to newPosition.
    void positionChanged(int index, int newPosition);

private:
    RecitationState& state_;
    std::array<SliderPic*, 3> Slider1_;
    SuraSelector* cmbSura_;
    TextViews& views_;
};

}  // namespace sarovend
