/*
 * Keeps one label window that shows the tip of whichever added widget the pointer rests on. A
 * filter on each added widget starts a single-shot delay timer, whose timeout places and shows the
 * label with that widget's caption. Showing also starts a second timer that hides the label after
 * the visible time. No tip appears before create, since showTip does nothing without the label.
 */
#include "controls/BalloonTip.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace sarovend {

namespace {
constexpr int kMaxTime = 32767;
}

BalloonTip::BalloonTip(QObject* parent) : QObject(parent) {
    delayTimer_ = new QTimer(this);
    delayTimer_->setSingleShot(true);
    connect(delayTimer_, &QTimer::timeout, this, &BalloonTip::showTip);
    popTimer_ = new QTimer(this);
    popTimer_->setSingleShot(true);
    // When the visible time runs out, the tip is hidden and marked as popped out, so further
    // movement over the same widget does not bring it back until the pointer leaves.
    connect(popTimer_, &QTimer::timeout, this, [this] {
        hideTip();
        poppedOut_ = true;
    });
    maxWidth_ = 300;
}

BalloonTip::~BalloonTip() { destroy(); }

void BalloonTip::create(QWidget* parentWidget) {
    destroy();
    owner_ = parentWidget;
    tip_ = new QLabel(parentWidget, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
    tip_->setTextFormat(Qt::PlainText);  // "&" shows as it is
    tip_->setWordWrap(true);
    tip_->setMargin(3);
    tip_->setPalette(QToolTip::palette());
    tip_->setAutoFillBackground(true);
    tip_->setFrameShape(QFrame::Box);
    tip_->setLineWidth(1);
    tip_->setFont(QToolTip::font());
    tip_->setMaximumWidth(maxWidth_);
}

void BalloonTip::destroy() {
    delayTimer_->stop();
    popTimer_->stop();
    delete tip_;
    tip_ = nullptr;
    font_.reset();
}

void BalloonTip::setMaxWidth(int value) {
    maxWidth_ = value;
    // The stored width is kept as given, but the label never gets less than 1 pixel; showTip
    // applies the same floor each time it shows.
    if (tip_) tip_->setMaximumWidth(std::max(value, 1));
}

void BalloonTip::setVisibleTime(int& timeMs) {
    // For example 40000 becomes 32767 and -5 becomes 0.
    timeMs = std::clamp(timeMs, 0, kMaxTime);
    visibleTime_ = timeMs;
}

void BalloonTip::setDelayTime(int& timeMs) {
    timeMs = std::clamp(timeMs, 0, kMaxTime);
    delayTime_ = timeMs;
}

void BalloonTip::setFont(const QFont* textFont) {
    if (!textFont) return;
    // Pixel height from the whole point size at the screen's vertical resolution.
    const int points =
        static_cast<int>(std::lround(textFont->pointSizeF() > 0 ? textFont->pointSizeF() : textFont->pointSize()));
    // Before create there is no label to ask, so 96 dots per inch is assumed.
    const int dpi = tip_ ? tip_->logicalDpiY() : 96;
    // Adding 36 before dividing by 72 rounds to the nearest pixel: 8 points at 96 dpi gives (768 +
    // 36) / 72 = 11.
    const int pixels = std::max(1, (points * dpi + 36) / 72);
    auto font = std::make_unique<QFont>(*textFont);
    font->setPixelSize(pixels);
    font_ = std::move(font);  // the previous font, if any, goes
    applyFont();
}

void BalloonTip::applyFont() {
    if (tip_ && font_) {
        tip_->setFont(*font_);
        tip_->adjustSize();
    }
}

BalloonTip::Tool* BalloonTip::findTool(const QWidget* w) {
    for (Tool& t : tools_)
        if (t.widget == w) return &t;
    return nullptr;
}

const BalloonTip::Tool* BalloonTip::findTool(const QWidget* w) const {
    for (const Tool& t : tools_)
        if (t.widget == w) return &t;
    return nullptr;
}

void BalloonTip::addControl(QWidget* control, const QString& caption, bool centerTip) {
    // A second call for the same widget only replaces its caption and centring, so the filter and
    // tracking are installed once; a null widget is ignored.
    if (!control) return;
    if (Tool* t = findTool(control)) {
        t->caption = caption;
        t->center = centerTip;
        return;
    }
    tools_.push_back(Tool{control, caption, centerTip});
    // Tracking makes the widget send MouseMove with no button held, which the filter needs to
    // restart the delay.
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

void BalloonTip::updateControl(QWidget* control, const QString& caption, bool centerTip) {
    Tool* t = findTool(control);
    if (!t) return;
    t->caption = caption;
    t->center = centerTip;
    // The open tip changes at once only when it belongs to this widget: a blank caption closes it,
    // and any other caption is laid out and shown again, which restarts its visible time.
    if (hovered_ == control && tip_ && tip_->isVisible()) {
        if (caption.trimmed().isEmpty()) {
            hideTip();
        } else {
            showTip();
        }
    }
}

QString BalloonTip::toolText(const QWidget* control) const {
    const Tool* t = findTool(control);
    return t ? t->caption : QString();
}

void BalloonTip::showTip() {
    if (!tip_ || !hovered_) return;
    const Tool* t = findTool(hovered_);
    // A blank text has nothing to show: no empty box appears.
    if (!t || t->caption.trimmed().isEmpty()) return;
    tip_->setText(t->caption);
    tip_->setMaximumWidth(std::max(maxWidth_, 1));
    tip_->adjustSize();
    QPoint at;
    if (t->center) {
        const QPoint bottom = hovered_->mapToGlobal(QPoint(hovered_->width() / 2, hovered_->height()));
        at = QPoint(bottom.x() - tip_->width() / 2, bottom.y() + 2);
    } else {
        at = QCursor::pos() + QPoint(2, 20);
    }
    if (const QScreen* screen = hovered_->screen()) {
        const QRect area = screen->availableGeometry();
        // Each coordinate is kept inside the screen's available area: with an area from 0 to 1919
        // and a 300-pixel tip, x is held to 0..1619, and a tip wider than the area is pinned to
        // its left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - tip_->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - tip_->height())));
    }
    tip_->move(at);
    tip_->show();
    popTimer_->start(visibleTime_);
}

void BalloonTip::hideTip() {
    delayTimer_->stop();
    popTimer_->stop();
    if (tip_) tip_->hide();
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !findTool(w)) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Enter:
            hovered_ = w;
            poppedOut_ = false;
            delayTimer_->start(delayTime_);
            break;
        case QEvent::MouseMove:
            if (hovered_ != w) {
                hovered_ = w;
                poppedOut_ = false;
            }
            // Moving restarts the delay only when the tip is not shown, not already waiting, and
            // has not timed out for this widget.
            if (!poppedOut_ && tip_ && !tip_->isVisible() && !delayTimer_->isActive()) delayTimer_->start(delayTime_);
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            // A Leave or Hide from a widget other than the hovered one is ignored, so a late Leave
            // from the previous widget cannot close the current tip.
            if (hovered_ == w) {
                hideTip();
                hovered_ = nullptr;
                poppedOut_ = false;
            }
            break;
        case QEvent::MouseButtonPress:
            hideTip();
            // A click closes the tip and keeps it closed until the pointer leaves and enters
            // again.
            poppedOut_ = true;
            break;
        case QEvent::ToolTip:
            // Returning true swallows Qt's own tool-tip request, so the widget's standard tooltip
            // never appears beside this one.
            return true;  // this object shows the tips of its tools
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace sarovend
