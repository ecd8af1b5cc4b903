/*
 * Draws a push button by hand and turns mouse, Space and access-key input into the clicked signal.
 * Each setter stores its value and calls drawButton, which records the state and caption and
 * schedules a paint; paintEvent then draws from lastState_ and the colours setColors chose. Only
 * button type 7 gets a caption and frame; any other type shows just the face colour. A click comes
 * from a left press and release on the control, a Space release or the Alt access key, and always
 * passes through clickHandling, which drops it while disabled.
 */
#include "controls/StyledButton.h"

#include "controls/KeyPlace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <algorithm>

namespace sarovend {

// setColors fills face_ before the first paint; takeSizes records the current size, and
// resizeEvent renews it. paintEvent covers the whole rect, so the widget is marked opaque.
StyledButton::StyledButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setColors();
    takeSizes();
}

// Red is the low byte, green the next, blue the third. Example: (200, 100, 30) with d = 47 gives
// (247, 147, 77); 230 + 47 clamps to 255.
ColorValue StyledButton::offsetColor(ColorValue c, int d) {
    const int red = std::clamp(static_cast<int>(c & 255) + d, 0, 255);
    const int green = std::clamp(static_cast<int>((c >> 8) & 255) + d, 0, 255);
    const int blue = std::clamp(static_cast<int>((c >> 16) & 255) + d, 0, 255);
    return rgbValue(red, green, blue);
}

// Returns the character after the first lone ampersand, a doubled one being skipped as literal.
// Example: "Save && &Quit" gives "q"; a trailing "&" gives empty, as the loop stops one short of
// the end.
QString StyledButton::accessKeyOf(const QString& caption) {
    if (caption.size() <= 1) return {};
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;  // a literal ampersand
            continue;
        }
        return caption.mid(i + 1, 1).toLower();
    }
    return {};
}

// Scheme 2 derives the bevel from the back colour, highlight 47 lighter and shadow 64 darker, and
// is the only one that uses foreColor_; scheme 3 is fixed grey; every other value, the default 1
// among them, takes the system button colours.
void StyledButton::setColors() {
    switch (colorScheme_) {
        case 2: {
            const ColorValue back = resolvedColor(backColor_);
            face_ = toQColor(back);
            highlight_ = toQColor(offsetColor(back, 47));
            shadow_ = toQColor(offsetColor(back, -64));
            text_ = toQColor(foreColor_);
            break;
        }
        case 3:
            face_ = QColor(192, 192, 192);
            highlight_ = QColor(255, 255, 255);
            shadow_ = QColor(128, 128, 128);
            text_ = QColor(0, 0, 0);
            break;
        default:
            face_ = toQColor(kSysButtonFace);
            highlight_ = toQColor(kSysButtonHighlight);
            shadow_ = toQColor(kSysButtonShadow);
            text_ = toQColor(kSysButtonText);
            break;
    }
}

// The old shortcut is deleted first, so at most one exists. The window-wide shortcut sets
// lastButton_ to left so that clickHandling accepts it without any press.
void StyledButton::setAccessKey() {
    accessKey_ = accessKeyOf(caption_);
    delete shortcut_;
    shortcut_ = nullptr;
    if (accessKey_.isEmpty()) return;
    shortcut_ = new QShortcut(QKeySequence(QStringLiteral("Alt+") + accessKey_), this);
    shortcut_->setContext(Qt::WindowShortcut);
    connect(shortcut_, &QShortcut::activated, this, [this] {
        lastButton_ = Qt::LeftButton;
        clickHandling();
    });
}

// A QRect from two corners includes both. Example: 80x24 gives a pressed text rect from (2,2) to
// (79,23), shifting the centred caption down and right, and a focus rect from (4,4) to (75,19);
// below 9 pixels wide or high the focus rect is invalid and paintEvent skips it.
void StyledButton::takeSizes() {
    w_ = width();
    h_ = height();
    textRect_ = QRect(0, 0, w_, h_);
    pressedTextRect_ = QRect(QPoint(2, 2), QPoint(w_ - 1, h_ - 1));
    focusRect_ = QRect(QPoint(4, 4), QPoint(w_ - 5, h_ - 5));
}

// Unforced calls are dropped when state and caption match the last drawing. With no height nothing
// is recorded and drawnOnce_ stays false. Only update() is called; the painting happens later.
void StyledButton::drawButton(int state, bool forced) {
    if (!forced && drawnOnce_ && state == lastState_ && caption_ == lastCaption_) return;
    if (h_ <= 0) return;
    lastState_ = state;
    lastCaption_ = caption_;
    drawnOnce_ = true;
    update();
}

void StyledButton::refresh() { drawButton(lastState_, true); }

void StyledButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), face_);
    if (buttonType_ != 7 || w_ <= 0 || h_ <= 0) return;
    painter.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic;
    QColor frame, edges;
    if (enabled_) {
        const bool pressed = lastState_ == StatePressed;
        painter.setPen(text_);
        painter.drawText(pressed ? pressedTextRect_ : textRect_, flags, caption_);
        frame = pressed ? shadow_ : highlight_;
        edges = pressed ? highlight_ : shadow_;
    } else {
        // Disabled text is embossed: a highlight copy in the shifted rect, then the shadow copy on
        // top in the normal place.
        painter.setPen(highlight_);
        painter.drawText(pressedTextRect_, flags, caption_);
        painter.setPen(shadow_);
        painter.drawText(textRect_, flags, caption_);
        frame = highlight_;
        edges = shadow_;
    }
    // The whole frame in one colour, then the right and bottom edges over it in the other, looks
    // raised; a press swaps the two and it looks sunken.
    painter.setPen(frame);
    painter.drawRect(0, 0, w_ - 1, h_ - 1);
    painter.setPen(edges);
    painter.drawLine(w_ - 1, 0, w_ - 1, h_ - 1);
    painter.drawLine(0, h_ - 1, w_ - 1, h_ - 1);
    if (enabled_ && hasFocus_ && showFocusRect_ && focusRect_.isValid()) {
        QPen pen(text_);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(focusRect_.adjusted(0, 0, -1, -1));
    }
}

void StyledButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Sizes first, because drawButton does nothing while h_ is 0.
    takeSizes();
    drawButton(StateNormal, true);
}

void StyledButton::setButtonType(int value) {
    buttonType_ = value;
    takeSizes();
    drawButton(StateNormal, true);
}

void StyledButton::setCaption(const QString& value) {
    caption_ = value;
    setAccessKey();
    drawButton(StateNormal, true);
}

void StyledButton::setEnabled(bool value) {
    // enabled_ alone decides how paintEvent draws; Qt's own state follows after the redraw.
    enabled_ = value;
    drawButton(StateNormal, true);
    QWidget::setEnabled(value);
}

void StyledButton::setFont(const QFont& value) {
    QWidget::setFont(value);
    drawButton(StateNormal, true);
}

void StyledButton::setColorScheme(int value) {
    colorScheme_ = value;
    setColors();
    drawButton(StateNormal, true);
}

void StyledButton::setShowFocusRect(bool value) {
    showFocusRect_ = value;
    drawButton(lastState_, true);
}

void StyledButton::setBackColor(ColorValue value) {
    backColor_ = value;
    setColors();
    drawButton(lastState_, true);
}

void StyledButton::setForeColor(ColorValue value) {
    foreColor_ = value;
    setColors();
    drawButton(lastState_, true);
}

void StyledButton::press() {
    lastButton_ = Qt::LeftButton;
    pressedInside_ = true;
    drawButton(StatePressed, false);
}

void StyledButton::release() { drawButton(StateNormal, false); }

void StyledButton::clickHandling() {
    if (lastButton_ != Qt::LeftButton || !enabled_) return;
    drawButton(StateNormal, true);
    // repaint() paints at once, so the button shows released while handlers of clicked run.
    repaint();
    emit clicked();
}

void StyledButton::mousePressEvent(QMouseEvent* event) {
    lastButton_ = event->button();
    pressedInside_ = event->button() == Qt::LeftButton;
    // A right press changes nothing on screen but still sets lastButton_, so a later clickHandling
    // ignores it.
    if (event->button() != Qt::RightButton) drawButton(StatePressed, false);
    emit mouseDown(event->button(), event->position());
}

void StyledButton::mouseMoveEvent(QMouseEvent* event) {
    const Qt::MouseButtons held = event->buttons();
    if (held == Qt::NoButton || held == Qt::LeftButton) {
        const QPointF p = event->position();
        // x equal to w_ or y equal to h_ still counts as inside. Moving with no button held can
        // only redraw normal, never pressed.
        if (p.x() < 0 || p.y() < 0 || p.x() > w_ || p.y() > h_) {
            drawButton(StateNormal, false);
        } else if (held == Qt::LeftButton) {
            drawButton(StatePressed, false);
        }
    }
    emit mouseMove(held, event->position());
}

void StyledButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) release();
    emit mouseUp(event->button(), event->position());
    // The click: a left press and release both on the control.
    const bool click =
        event->button() == Qt::LeftButton && pressedInside_ && rect().contains(event->position().toPoint());
    // Cleared for every button, so one press cannot give two clicks.
    pressedInside_ = false;
    if (click) clickHandling();
}

void StyledButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click presses the button again but ends in no second click.
    if (event->button() == Qt::LeftButton) lastButton_ = Qt::LeftButton;
    if (lastButton_ == Qt::LeftButton) drawButton(StatePressed, false);
    pressedInside_ = false;
}

void StyledButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Auto-repeat is ignored, so holding Space presses only once.
    if (key == Qt::Key_Space && !event->isAutoRepeat()) {
        press();
    } else if (key == Qt::Key_Right || key == Qt::Key_Down) {
        focusNextChild();
    } else if (key == Qt::Key_Left || key == Qt::Key_Up) {
        focusPreviousChild();
    }
    emit keyDown(keyByPlace(event));
    if (!event->text().isEmpty()) emit keyPress(event->text());
}

void StyledButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    if (event->key() == Qt::Key_Space) {
        release();
        lastButton_ = Qt::LeftButton;
        // Cleared so that a mouse release afterwards gives no second click.
        pressedInside_ = false;
        clickHandling();
    }
    emit keyUp(keyByPlace(event));
}

void StyledButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    hasFocus_ = true;
    // Forced, so the focus rectangle appears or vanishes even though the state is unchanged.
    drawButton(lastState_, true);
}

void StyledButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    hasFocus_ = false;
    drawButton(lastState_, true);
}

}  // namespace sarovend
