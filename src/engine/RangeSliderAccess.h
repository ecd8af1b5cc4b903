#pragma once
// The range as the range player sees it: the positions of Range Begin (0), Range End (1) and
// Current Verse (2), their limits, the remembered step length held by Range End, and the range
// sliders' tooltips. Setting a position clamps it into the slider's limits and raises no event.

#include <QString>

#include <array>

namespace sarovend {

class PictureSlider;

class RangeSliderAccess {
public:
    static constexpr int Begin = 0;
    static constexpr int End = 1;
    static constexpr int Current = 2;

    virtual ~RangeSliderAccess() = default;
    virtual int position(int slider) const = 0;
    virtual void setPosition(int slider, int value) = 0;
    virtual int minimum(int slider) const = 0;
    virtual int maximum(int slider) const = 0;
    // The Tag of Range End: the remembered step length ("" or "0": none).
    virtual QString tag() const = 0;
    virtual void setTag(const QString& value) = 0;
    virtual void setToolTip(int slider, const QString& text) = 0;
};

// The window's three range sliders.
class SliderRange final : public RangeSliderAccess {
public:
    explicit SliderRange(const std::array<PictureSlider*, 3>& rangeSliders) : rangeSliders_(rangeSliders) {}
    int position(int slider) const override;
    void setPosition(int slider, int value) override;
    int minimum(int slider) const override;
    int maximum(int slider) const override;
    QString tag() const override;
    void setTag(const QString& value) override;
    void setToolTip(int slider, const QString& text) override;

private:
    std::array<PictureSlider*, 3> rangeSliders_;
};

}  // namespace sarovend
