#pragma once
// Range Begin, Range End and Current Verse as views of the recitation model: each spans the open
// sura's entries, stands at the model's position and names that verse in its tooltip (as the
// data set numbers it). A slider the user moves moves the model's position first; whoever else
// listens to the slider then sees the model already changed. A moved Range End forgets the
// remembered range step.

#include <QObject>

#include <array>

namespace sarovend {

class PictureSlider;
class RecitationModel;

class RangeSliders : public QObject {
    Q_OBJECT
public:
    static constexpr int Begin = 0;
    static constexpr int End = 1;
    static constexpr int Current = 2;

    RangeSliders(RecitationModel& model, const std::array<PictureSlider*, 3>& sliders);

private:
    void show(int slider, int entry);
    void showToolTip(int slider);
    void moved(int slider, int entry);

    RecitationModel& model_;
    std::array<PictureSlider*, 3> sliders_;
    int moving_ = -1;  // the slider the user is moving: it takes its position itself
};

}  // namespace sarovend
