#pragma once
// A horizontal slider drawn from pictures: a track, a pointer and an optional picture that
// fills the track left of the pointer. It holds an integer position between Min and Max and
// reports the changes the mouse makes. Units inside are pixels. With the keyboard, the right and
// up arrows move it a step on, the left and down arrows a step back; a focus mark shows while it
// has the keyboard.

#include "controls/ColorValue.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace sarovend {

class PictureSlider : public QWidget {
    Q_OBJECT
public:
    explicit PictureSlider(QWidget* parent = nullptr);

    // --- Properties ---
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    int curPosition() const { return curPosition_; }
    void setCurPosition(int value);
    int min() const { return min_; }
    void setMin(int value);  // throws ControlError 513 unless value < Max
    int max() const { return max_; }
    void setMax(int value);  // throws ControlError 514 unless value > Min
    const QImage& imageSlider() const { return imageSlider_; }
    void setImageSlider(const QImage& value);
    const QImage& imageLeft() const { return imageLeft_; }
    void setImageLeft(const QImage& value);
    const QImage& imagePointer() const { return imagePointer_; }
    void setImagePointer(const QImage& value);
    int sliderStyle() const { return style_; }
    void setStyle(int value);
    int backStyle() const { return backStyle_; }
    void setBackStyle(int value);
    ColorValue maskColor() const { return maskColor_; }
    void setMaskColor(ColorValue value);
    bool isSliderLeftPicSet() const { return isSliderLeftPicSet_; }
    int disabledStyle() const { return disabledStyle_; }
    void setDisabledStyle(int value);
    int disabledIntense() const { return disabledIntense_; }
    void setDisabledIntense(int value);  // 0..85, others ignored

    // The pictures the control carries in its own design, drawn for a track of the given
    // width and height on the mask colour (anti-aliased against it).
    struct Pictures {
        QImage slider, left, pointer;
    };
    static Pictures designPictures(int trackWidth, int trackHeight, ColorValue maskColor, const QColor& accent,
                                   const QColor& groove);
    // The same pictures with soft edges on a transparent background.
    static Pictures designPicturesAlpha(int trackWidth, int trackHeight, const QColor& accent, const QColor& groove);
    // Gives the control its design pictures, the left one drawn (isSliderLeftPicSet true).
    void useDesignPictures(int trackWidth, int trackHeight, const QColor& accent, const QColor& groove);

    // Moves the pointer to a position as a drag to it does (positionChanged is raised first).
    void moveTo(int position);
    // The position as the user reads it (for a screen reader); a number unless told otherwise.
    QString valueText() const;
    void setValueText(std::function<QString(int position)> text);
    // How far an arrow key moves the pointer (1 unless told otherwise).
    int arrowStep() const { return arrowStep_; }
    void setArrowStep(int step) { arrowStep_ = std::max(step, 1); }
    // How many positions make one of the numbers a screen reader reads as the value (1 unless
    // told otherwise): the number is what the value text shows, where a screen reader reads the
    // number alone (the volume's 0..1000 read as 0..100 per cent).
    int valueUnit() const { return valueUnit_; }
    void setValueUnit(int positions) { valueUnit_ = std::max(positions, 1); }
    // What is added to that number, as it stands now (0 unless told otherwise): the verse a
    // position shows where the first entry is verse 1.
    int valueOffset() const { return valueOffset_ ? valueOffset_() : 0; }
    void setValueOffset(std::function<int()> offset) { valueOffset_ = std::move(offset); }
    // The number a screen reader reads for a position, and back.
    int spokenNumber(int position) const { return position / valueUnit_ + valueOffset(); }
    int positionOfSpoken(int number) const { return (number - valueOffset()) * valueUnit_; }

    // --- Geometry (pixels) and arithmetic ---
    int trackX() const { return trackX_; }
    int trackY() const { return trackY_; }
    int pointerX() const { return pointerX_; }
    int pointerY() const { return pointerY_; }
    int trackWidth() const { return trackWidth_; }
    int controlWidth() const { return controlWidth_; }
    int controlHeight() const { return controlHeight_; }
    bool dragging() const { return dragging_; }
    // pointerX for a position; the position for a mouse x.
    int positionToPointerX(int position) const;
    int mouseXToPosition(double x) const;
    // The drawing as shown (after the disabled recolouring).
    const QImage& surface() const { return surface_; }

    // The nearest integer, a half going to the even neighbour.
    static long long roundHalfEven(double value);
    // The disabled colour of one pixel (RGB32), or the pixel itself when it is the mask colour.
    static QRgb disabledPixel(QRgb pixel, int intense, int style, ColorValue maskColor);

signals:
    void keyDown(QKeyCombination key);  // letters and digits by the key's place (KeyPlace.h)
    void clicked();
    void mouseDown(Qt::MouseButton button, QPointF position);
    // The user moved the pointer (a key, a click or a drag; every move of a drag is told).
    void positionChanged(int oldPosition, int newPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Takes the design pictures (drawn again for the mask colour) and leaves isSliderLeftPicSet.
    void applyDesignPictures(int trackWidth, int trackHeight, const QColor& accent, const QColor& groove);
    void resizeControl();
    void redraw();
    void recomputePointerX();
    void moveToMouse(double x);
    // Tells a screen reader the new position.
    void announceValue();

    bool enabled_ = true;
    int curPosition_ = 0;
    std::function<QString(int)> valueText_;
    int arrowStep_ = 1;
    int valueUnit_ = 1;
    std::function<int()> valueOffset_;
    int min_ = 0;
    int max_ = 10;
    QImage imageSlider_, imageLeft_, imagePointer_;
    int style_ = 0;
    int backStyle_ = 1;
    ColorValue maskColor_ = rgbValue(192, 192, 192);
    bool isSliderLeftPicSet_ = false;
    int disabledStyle_ = 0;
    int disabledIntense_ = 20;

    int trackWidth_ = 0, trackHeight_ = 0;
    int pointerWidth_ = 0, pointerHeight_ = 0;
    int trackX_ = 0, trackY_ = 0, pointerY_ = 0, pointerX_ = 0;
    int controlWidth_ = 0, controlHeight_ = 0;
    bool dragging_ = false;
    bool pressed_ = false;  // a left press began on the control (for Click)

    // The design pictures are drawn again when the mask colour they blend into changes.
    bool usesDesignPictures_ = false;
    int designTrackWidth_ = 0, designTrackHeight_ = 0;
    QColor designAccent_, designGroove_;
    Pictures designAlpha_;

    QImage surface_;  // drawingSurface: RGB32
    QImage shown_;    // what paintEvent draws (mask colour transparent when backStyle 0)
};

}  // namespace sarovend
