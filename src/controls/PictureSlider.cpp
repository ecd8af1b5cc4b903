/*
 * A horizontal slider drawn from three pictures: a track, a left part that fills the track up to
 * the pointer, and a pointer. redraw composes them onto an RGB32 surface first filled with the
 * mask colour. With back style 0 the mask colour is then made transparent, or the soft-edged
 * versions of the pictures built in code are drawn instead, and the result kept in shown_ is
 * painted as it is. Setters call recomputePointerX before resizeControl or redraw. Keys and the
 * mouse move the pointer through moveTo and moveToMouse, which emit positionChanged.
 */
#include "controls/PictureSlider.h"

#include "controls/ControlError.h"
#include "controls/FocusMark.h"
#include "controls/KeyPlace.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sarovend {

namespace {

const QString kSource = QStringLiteral("ActiveSlider");

QRgb maskRgb(ColorValue mask) { return toQColor(mask).rgb(); }

// Draws src at (x, y), clipped to width x height, leaving the destination where the source
// has the mask colour (or is fully transparent); partly transparent pixels blend.
void drawKeyed(QImage& dst, const QImage& src, int x, int y, int width, int height, ColorValue mask) {
    // Nothing is drawn for a null picture or an empty clip; a left picture with the pointer at the
    // track's start gets width 0.
    if (src.isNull() || width <= 0 || height <= 0) return;
    // ARGB32 gives the copy an alpha channel, so keyed pixels can become fully transparent and the
    // painter leaves the destination under them.
    QImage keyed = src.copy(0, 0, std::min(width, src.width()), std::min(height, src.height()))
                       .convertToFormat(QImage::Format_ARGB32);
    const QRgb key = maskRgb(mask) & 0xFFFFFF;
    for (int row = 0; row < keyed.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(row));
        for (int col = 0; col < keyed.width(); ++col) {
            if ((line[col] & 0xFFFFFF) == key) line[col] = 0;
        }
    }
    QPainter painter(&dst);
    painter.drawImage(x, y, keyed);
}

}  // namespace

// std::nearbyint rounds by the current rounding mode; under the default, ties go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
long long PictureSlider::roundHalfEven(double value) { return static_cast<long long>(std::nearbyint(value)); }

QRgb PictureSlider::disabledPixel(QRgb pixel, int intense, int style, ColorValue maskColor) {
    // Style 1 darkens and any other style lightens. Channels of 128 and up move by k, darker ones
    // by 2.5 k: with intensity 20 and style 0, 100 becomes 150 and 200 becomes 220; with style 1,
    // 100 becomes 50. Results are clamped to 0..255.
    const int k = style == 1 ? -intense : intense;
    auto channel = [k](int c) {
        const long long v = c >= 128 ? c + k : roundHalfEven(c + 2.5 * k);
        return static_cast<int>(std::clamp<long long>(v, 0, 255));
    };
    ColorValue value = rgbValue(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)));
    // A result equal to the resolved mask colour is moved one step so that later keying does not
    // make it transparent; 0xFFFFFF wraps to 0.
    if (value == resolvedColor(maskColor)) value = (value + 1) & 0xFFFFFF;
    return qRgb(static_cast<int>(value & 255), static_cast<int>((value >> 8) & 255),
                static_cast<int>((value >> 16) & 255));
}

PictureSlider::PictureSlider(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // A new slider carries its design pictures, but like every property it starts at its
    // default: isSliderLeftPicSet false, so the left picture is held and not drawn.
    applyDesignPictures(120, 6, QColor(0, 185, 185), QColor(28, 24, 30));
}

PictureSlider::Pictures PictureSlider::designPicturesAlpha(int trackWidth, int trackHeight, const QColor& accent,
                                                           const QColor& groove) {
    Pictures p;
    // Sizes are raised to at least 4 by 2, and a radius of half the height gives rounded ends.
    trackWidth = std::max(trackWidth, 4);
    trackHeight = std::max(trackHeight, 2);
    const qreal radius = trackHeight / 2.0;

    auto groovePicture = [&](const QColor& fill, const QColor& edge) {
        QImage image(trackWidth, trackHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(fill);
        // The rectangle is inset half a pixel so the one-pixel edge falls on whole pixels inside
        // the image.
        painter.drawRoundedRect(QRectF(0.5, 0.5, trackWidth - 1.0, trackHeight - 1.0), radius, radius);
        return image;
    };
    p.slider = groovePicture(groove, groove.darker(140));
    p.left = groovePicture(accent, accent.darker(130));

    // A round knob with a light face and an accent ring; its width is odd so that its centre
    // falls on a pixel.
    int d = std::max(trackHeight + 8, 13);
    // With the constructor's track height 6, d is max(14, 13) = 14, raised here to 15.
    if (d % 2 == 0) ++d;
    p.pointer = QImage(d, d, QImage::Format_ARGB32_Premultiplied);
    p.pointer.fill(Qt::transparent);
    QPainter painter(&p.pointer);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(QPointF(d * 0.4, d * 0.35), d * 0.7);
    face.setColorAt(0, QColor(250, 250, 248));
    face.setColorAt(1, QColor(200, 204, 206));
    painter.setPen(QPen(accent.darker(115), 1.6));
    painter.setBrush(face);
    painter.drawEllipse(QRectF(1.0, 1.0, d - 2.0, d - 2.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    // The accent dot is a quarter of the knob wide but never under 3, so a 15-pixel knob gets
    // 3.75.
    const qreal dot = std::max(3.0, d / 4.0);
    painter.drawEllipse(QRectF((d - dot) / 2.0, (d - dot) / 2.0, dot, dot));
    return p;
}

PictureSlider::Pictures PictureSlider::designPictures(int trackWidth, int trackHeight, ColorValue maskColor,
                                                      const QColor& accent, const QColor& groove) {
    const Pictures alpha = designPicturesAlpha(trackWidth, trackHeight, accent, groove);
    // Each picture is laid over a solid mask-colour fill. Soft edges therefore blend into the mask
    // colour, and fully transparent parts become exactly the mask colour, which drawKeyed and the
    // back-style-0 pass later remove.
    auto flatten = [&](const QImage& image) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(toQColor(maskColor));
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        return flat;
    };
    return {flatten(alpha.slider), flatten(alpha.left), flatten(alpha.pointer)};
}

void PictureSlider::useDesignPictures(int trackWidth, int trackHeight, const QColor& accent, const QColor& groove) {
    isSliderLeftPicSet_ = true;  // given a left picture, as setting imageLeft does
    applyDesignPictures(trackWidth, trackHeight, accent, groove);
}

// Stores the arguments so setMaskColor can rebuild the pictures. It keeps the soft-edged set in
// designAlpha_ for back style 0 and the flattened set as the working pictures, and leaves
// isSliderLeftPicSet_ as it is.
void PictureSlider::applyDesignPictures(int trackWidth, int trackHeight, const QColor& accent, const QColor& groove) {
    usesDesignPictures_ = true;
    designTrackWidth_ = trackWidth;
    designTrackHeight_ = trackHeight;
    designAccent_ = accent;
    designGroove_ = groove;
    designAlpha_ = designPicturesAlpha(trackWidth, trackHeight, accent, groove);
    const Pictures p = designPictures(trackWidth, trackHeight, maskColor_, accent, groove);
    imageSlider_ = p.slider;
    trackWidth_ = p.slider.width();
    trackHeight_ = p.slider.height();
    imageLeft_ = p.left;
    imagePointer_ = p.pointer;
    pointerWidth_ = p.pointer.width();
    pointerHeight_ = p.pointer.height();
    // This comes before resizeControl because its redraw places the pointer from pointerX_.
    recomputePointerX();
    resizeControl();
}

void PictureSlider::setEnabled(bool value) {
    enabled_ = value;
    QWidget::setEnabled(value);
    // enabled_ is what redraw reads, so resizing redraws in the disabled colours at once.
    resizeControl();
}

void PictureSlider::setCurPosition(int value) {
    // The value is clamped to min_..max_; here only the screen reader is told, and no
    // positionChanged is emitted.
    curPosition_ = std::clamp(value, min_, max_);
    recomputePointerX();
    redraw();
    announceValue();
}

void PictureSlider::moveTo(int position) {
    const int oldPosition = curPosition_;
    setCurPosition(position);
    emit positionChanged(oldPosition, curPosition_);
}

QString PictureSlider::valueText() const {
    return valueText_ ? valueText_(curPosition_) : QString::number(curPosition_);
}

void PictureSlider::setValueText(std::function<QString(int)> text) { valueText_ = std::move(text); }

void PictureSlider::announceValue() {
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(this, spokenNumber(curPosition_));
    QAccessible::updateAccessibility(&event);
}

void PictureSlider::setMin(int value) {
    // Equal limits are rejected, which keeps the divisions by max_ - min_ away from zero. The
    // current position is pulled into the new range without positionChanged.
    if (!(value < max_))
        throw ControlError(kErrSliderMinimum, kSource, QStringLiteral("Minimum must be less than Maximum"));
    min_ = value;
    if (curPosition_ < min_) curPosition_ = min_;
    recomputePointerX();
    redraw();
}

void PictureSlider::setMax(int value) {
    if (!(value > min_))
        throw ControlError(kErrSliderMaximum, kSource, QStringLiteral("Maximum must be greater than Minimum"));
    max_ = value;
    if (curPosition_ > max_) curPosition_ = max_;
    recomputePointerX();
    redraw();
}

void PictureSlider::setImageSlider(const QImage& value) {
    // Once the design pictures are left, setMaskColor no longer rebuilds them and back style 0
    // uses plain mask keying.
    usesDesignPictures_ = false;
    imageSlider_ = value.convertToFormat(QImage::Format_ARGB32);
    trackWidth_ = value.width();
    trackHeight_ = value.height();
    recomputePointerX();
    resizeControl();
}

void PictureSlider::setImageLeft(const QImage& value) {
    usesDesignPictures_ = false;
    // A null image clears isSliderLeftPicSet_, so no left part is drawn; this setter neither
    // resizes nor redraws.
    imageLeft_ = value.isNull() ? QImage() : value.convertToFormat(QImage::Format_ARGB32);
    isSliderLeftPicSet_ = !value.isNull();
}

void PictureSlider::setImagePointer(const QImage& value) {
    usesDesignPictures_ = false;
    imagePointer_ = value.convertToFormat(QImage::Format_ARGB32);
    pointerWidth_ = value.width();
    pointerHeight_ = value.height();
    recomputePointerX();
    resizeControl();
}

void PictureSlider::setStyle(int value) { style_ = value; }

void PictureSlider::setBackStyle(int value) {
    backStyle_ = value;
    resizeControl();
}

void PictureSlider::setMaskColor(ColorValue value) {
    maskColor_ = value;
    // The design pictures were flattened on the old mask colour and must be rebuilt; other
    // pictures only need redrawing on the new one.
    if (usesDesignPictures_) {
        applyDesignPictures(designTrackWidth_, designTrackHeight_, designAccent_, designGroove_);
    } else {
        resizeControl();
    }
}

void PictureSlider::setDisabledStyle(int value) {
    disabledStyle_ = value;
    redraw();
}

void PictureSlider::setDisabledIntense(int value) {
    // Values outside 0..85 are ignored and the old intensity is kept.
    if (value < 0 || value > 85) return;
    disabledIntense_ = value;
    redraw();
}

int PictureSlider::positionToPointerX(int position) const {
    // Scales the position onto the track: with range 0..100 and a 120-pixel track, position 25
    // gives 30.
    if (max_ == min_) return 0;
    return static_cast<int>(
        roundHalfEven(static_cast<double>(position - min_) * trackWidth_ / (static_cast<double>(max_) - min_)));
}

int PictureSlider::mouseXToPosition(double x) const {
    if (trackWidth_ == 0) return min_;
    // The inverse mapping, measured from trackX_: with trackX_ 8, x 68 gives (68 - 8) * 100 / 120
    // + 0 = 50. The result is clamped to the int range before the cast.
    const double value = (x - trackX_) * (static_cast<double>(max_) - min_) / trackWidth_ + min_;
    return static_cast<int>(std::clamp<long long>(roundHalfEven(value), INT32_MIN, INT32_MAX));
}

void PictureSlider::recomputePointerX() { pointerX_ = positionToPointerX(curPosition_); }

void PictureSlider::resizeControl() {
    // The taller of pointer and track sets the height and the other is centred: a 15-pixel pointer
    // on a 6-pixel track gives trackY_ round(4.5) = 4.
    if (pointerHeight_ < trackHeight_) {
        pointerY_ = static_cast<int>(roundHalfEven((trackHeight_ - pointerHeight_) / 2.0));
        trackY_ = 0;
        controlHeight_ = trackHeight_;
    } else {
        trackY_ = static_cast<int>(roundHalfEven((pointerHeight_ - trackHeight_) / 2.0));
        pointerY_ = 0;
        controlHeight_ = pointerHeight_;
    }
    // The track starts half a pointer in, and the width leaves room for a whole pointer, so any
    // pointerX_ in 0..trackWidth_ stays inside. The design pictures give a width of 15 + 120 = 135
    // and trackX_ round(7.5) = 8.
    controlWidth_ = pointerWidth_ + trackWidth_;
    trackX_ = static_cast<int>(roundHalfEven(pointerWidth_ / 2.0));
    resize(controlWidth_, controlHeight_);
    redraw();
}

void PictureSlider::redraw() {
    const QRgb mask = maskRgb(maskColor_);
    surface_ = QImage(std::max(controlWidth_, 1), std::max(controlHeight_, 1), QImage::Format_RGB32);
    surface_.fill(mask);
    // Style 1 places the pointer by truncating integer division instead of rounding, and overrides
    // where a drag put it: position 99 of 0..100 on 120 pixels gives 118, where positionToPointerX
    // gives 119.
    if (style_ == 1 && max_ != min_) {
        pointerX_ =
            static_cast<int>(static_cast<long long>(trackWidth_) * (static_cast<long long>(curPosition_) - min_) /
                             (static_cast<long long>(max_) - min_));
    }
    if (!imageSlider_.isNull()) {
        QPainter painter(&surface_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(trackX_, trackY_, imageSlider_.convertToFormat(QImage::Format_RGB32));
    }
    // The left picture is clipped to pointerX_ columns, so it covers the track from its start to
    // the pointer; the pointer is drawn last, on top.
    if (isSliderLeftPicSet_) drawKeyed(surface_, imageLeft_, trackX_, trackY_, pointerX_, trackHeight_, maskColor_);
    drawKeyed(surface_, imagePointer_, pointerX_, pointerY_, pointerWidth_, pointerHeight_, maskColor_);

    if (!enabled_) {
        for (int y = 0; y < surface_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(surface_.scanLine(y));
            for (int x = 0; x < surface_.width(); ++x) {
                // Mask-colour pixels are left alone so they can become transparent later, and
                // disabledPixel never turns the others into the mask colour.
                if ((line[x] & 0xFFFFFF) != (mask & 0xFFFFFF))
                    line[x] = disabledPixel(line[x], disabledIntense_, disabledStyle_, maskColor_);
            }
        }
    }

    if (backStyle_ == 0 && usesDesignPictures_) {
        // The design pictures have real soft edges: drawn with them, the shape blends into
        // whatever lies behind the control, not into the mask colour.
        shown_ = QImage(surface_.size(), QImage::Format_ARGB32_Premultiplied);
        shown_.fill(Qt::transparent);
        QPainter painter(&shown_);
        painter.drawImage(trackX_, trackY_, designAlpha_.slider);
        // Only the first pointerX_ columns of the left picture are drawn, and none when the
        // pointer is at the track's start.
        if (isSliderLeftPicSet_ && pointerX_ > 0)
            painter.drawImage(trackX_, trackY_, designAlpha_.left, 0, 0, pointerX_, trackHeight_);
        painter.drawImage(pointerX_, pointerY_, designAlpha_.pointer);
        painter.end();
        if (!enabled_) {
            // The image leaves premultiplied form so disabledPixel sees real colour values; each
            // pixel's alpha is put back afterwards.
            shown_ = shown_.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < shown_.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
                for (int x = 0; x < shown_.width(); ++x) {
                    if (qAlpha(line[x]) == 0) continue;
                    const QRgb c = disabledPixel(line[x], disabledIntense_, disabledStyle_, maskColor_);
                    line[x] = qRgba(qRed(c), qGreen(c), qBlue(c), qAlpha(line[x]));
                }
            }
        }
    } else if (backStyle_ == 0) {
        shown_ = surface_.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < shown_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
            for (int x = 0; x < shown_.width(); ++x) {
                if ((line[x] & 0xFFFFFF) == (mask & 0xFFFFFF)) line[x] = 0;
            }
        }
    } else {
        // Any other back style shows the mask colour as an opaque background.
        shown_ = surface_;
    }
    update();
}

void PictureSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
    // The pictures are shown on the mask colour.
    drawFocusMark(painter, *this, toQColor(resolvedColor(maskColor_)));
}

void PictureSlider::focusInEvent(QFocusEvent*) { update(); }
void PictureSlider::focusOutEvent(QFocusEvent*) { update(); }

void PictureSlider::keyPressEvent(QKeyEvent* event) {
    // keyDown goes out for every key, arrows included, before any move.
    emit keyDown(keyByPlace(event));
    // The arrows move the pointer a step, as a drag would: right and up on, left and down back.
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Up:
            step = arrowStep_;
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
            step = -arrowStep_;
            break;
        default:
            break;
    }
    // When the slider is disabled, or for other keys, the event goes on to QWidget's handler.
    if (step != 0 && enabled_) {
        moveTo(curPosition_ + step);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureSlider::moveToMouse(double x) {
    // The pointer follows the mouse pixel, clamped to the track, while the position is rounded
    // from the same x separately, so the pointer does not snap to a position's place.
    x = std::clamp(x, static_cast<double>(trackX_), static_cast<double>(trackX_ + trackWidth_));
    pointerX_ = static_cast<int>(roundHalfEven(x - trackX_));
    const int oldPosition = std::exchange(curPosition_, std::clamp(mouseXToPosition(x), min_, max_));
    redraw();
    announceValue();
    // Told last: a handler may put the pointer elsewhere.
    emit positionChanged(oldPosition, curPosition_);
}

void PictureSlider::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), event->position());
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    const double x = event->position().x();
    // A press strictly inside the pointer starts a drag without moving it. A press elsewhere jumps
    // there and starts no drag, so later moves are ignored until the next press.
    if (pointerX_ < x && x < pointerX_ + pointerWidth_) {
        dragging_ = true;
        return;
    }
    moveToMouse(x);
    dragging_ = false;
}

void PictureSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !dragging_) return;
    moveToMouse(event->position().x());
}

void PictureSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    // clicked needs a left press and a left release inside the control.
    if (pressed_ && rect().contains(event->position().toPoint())) emit clicked();
    pressed_ = false;
}

}  // namespace sarovend
