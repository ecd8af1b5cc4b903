/*
 * SliderRange forwards each RangeSliderAccess call to one of the three picture sliders, picked by
 * index (Begin 0, End 1, Current 2). The remembered step length is stored as the "Tag" string
 * property of the Range End slider.
 */
#include "engine/RangeSliderAccess.h"

#include "controls/PictureSlider.h"

#include <QVariant>

namespace sarovend {

namespace {
// slider must be 0, 1 or 2. The std::array index is not checked.
PictureSlider* at(const std::array<PictureSlider*, 3>& sliders, int slider) { return sliders[static_cast<std::size_t>(slider)]; }
}  // namespace

int SliderRange::position(int slider) const { return at(rangeSliders_, slider)->curPosition(); }
void SliderRange::setPosition(int slider, int value) { at(rangeSliders_, slider)->setCurPosition(value); }
int SliderRange::minimum(int slider) const { return at(rangeSliders_, slider)->min(); }
int SliderRange::maximum(int slider) const { return at(rangeSliders_, slider)->max(); }
// If Tag was never set, the invalid QVariant converts to an empty QString, which the interface
// reads as no remembered step.
QString SliderRange::tag() const { return at(rangeSliders_, End)->property("Tag").toString(); }
void SliderRange::setTag(const QString& value) { at(rangeSliders_, End)->setProperty("Tag", value); }
void SliderRange::setToolTip(int slider, const QString& text) { at(rangeSliders_, slider)->setToolTip(text); }

}  // namespace sarovend
