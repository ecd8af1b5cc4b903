#include "controls/AnimatedGifView.h"

#include "controls/ControlDialogs.h"
#include "controls/KeyPlace.h"
#include "controls/ColourChooser.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <utility>
#include <cstring>

namespace sarovend {

namespace {
const QString kNotGifText = QStringLiteral("Sorry, not an  file");
const QString kNotGifTitle = QStringLiteral("Not a Valid  File!");
const QString kNoFileText = QStringLiteral("Sorry, you must first select an  file to Load");
}  // namespace

AnimatedGifView::AnimatedGifView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    commonDialog_ = new ColourChooser(nullptr, this);
    timer_ = new QTimer(this);  // never started: the control does not animate
}

AnimatedGifView::~AnimatedGifView() { delete commonDialog_; }

void AnimatedGifView::setDialogs(ControlDialogs* dialogs) {
    dialogs_ = dialogs;
    delete commonDialog_;
    commonDialog_ = new ColourChooser(dialogs_, this);
}

ControlDialogs& AnimatedGifView::dialogs() const { return dialogs_ ? *dialogs_ : ControlDialogs::current(); }

QRgb AnimatedGifView::backRgb() const { return toQColor(backColor_).rgb(); }

void AnimatedGifView::setBackColor(ColorValue value) {
    backColor_ = value;
    update();
}

void AnimatedGifView::setForeColor(ColorValue value) { foreColor_ = value; }

void AnimatedGifView::setGifFileName(const QString& value) { gifFileName_ = value; }

void AnimatedGifView::setGifData(const QByteArray& bytes, const QString& name) {
    sourceBytes_ = bytes;
    sourceName_ = name;
    setGifFileName(name);
}

void AnimatedGifView::setPicture(const QPixmap& value) {
    picture_ = value;
    update();
}

void AnimatedGifView::setMaskPicture(const QPixmap& value) { maskPicture_ = value; }

void AnimatedGifView::setMaskColor(ColorValue value) { maskColor_ = value; }

void AnimatedGifView::setBorderStyle(int value) {
    borderStyle_ = value;
    update();
}

void AnimatedGifView::setUserDelay(long value) { userDelay_ = std::clamp(value, 1L, 1000L); }

void AnimatedGifView::setUserDelay(const QString& value) {
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    // "nan" and "inf" read as numbers here, but are none.
    ok = ok && std::isfinite(number);
    setUserDelay(ok ? static_cast<long>(std::clamp(number, -1e9, 1e9)) : 10L);
}

void AnimatedGifView::clearSurface() {
    surfaceCleared_ = true;
    update();
}

void AnimatedGifView::reset() {
    renderedFrame_ = -1;
    gif_.clear();
    canvas_ = QImage();
    currentFrame_ = 0;
    numberOfFrames_ = 0;
    lastError_.clear();
    damageReported_ = false;
    pendingMessage_.clear();
    pendingTitle_.clear();
}

// The first damage found in a load is kept in lastError and told once; later finds of the
// same load are not.
void AnimatedGifView::noteDamage(const QString& what) {
    if (damageReported_) return;
    damageReported_ = true;
    lastError_ = QStringLiteral("The picture %1 is damaged: %2.").arg(gifFileName_, what);
    pendingMessage_ = lastError_;
    pendingTitle_.clear();
}

void AnimatedGifView::showPendingMessage() {
    if (pendingMessage_.isEmpty()) return;
    const QString text = std::exchange(pendingMessage_, QString());
    dialogs().showMessage(this, text, std::exchange(pendingTitle_, QString()));
}

void AnimatedGifView::loadGif() {
    stopGif();
    clearSurface();
    reset();
    const bool busy = isVisible();
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    autoBackColor_ = true;
    readAndPrepare();
    if (busy) QApplication::restoreOverrideCursor();
    // Told only now, with the normal pointer back.
    showPendingMessage();
    if (!gifFileName_.isEmpty()) {
        setUserDelay(0L);
        paintGif(0);
    }
}

void AnimatedGifView::readAndPrepare() {
    if (gifFileName_.isEmpty()) return;
    QByteArray bytes;
    if (!sourceBytes_.isNull() && sourceName_ == gifFileName_) {
        bytes = sourceBytes_;
    } else {
        QFile file(gifFileName_);
        if (!file.open(QIODevice::ReadOnly)) {
            // No box here: the container knows which of its pictures may be missing (the
            // arrows and pages are part of the installed data) and reads lastError.
            lastError_ = QStringLiteral("The picture %1 cannot be read: %2").arg(gifFileName_, file.errorString());
            gifFileName_.clear();
            return;
        }
        bytes = file.readAll();
    }

    const GifParseResult parsed = gif_.parse(std::move(bytes), foreColor_, changeTransparentColor_);
    if (!parsed.isGif) {
        gif_.clear();
        gifFileName_.clear();
        pendingMessage_ = kNotGifText;
        pendingTitle_ = kNotGifTitle;
        return;
    }
    QString damage = parsed.error;
    if (!gif_.frames.empty()) {
        const QSize size = gif_.canvasSize();
        if (static_cast<qint64>(size.width()) * size.height() <= 32LL * 1024 * 1024) {
            canvas_ = QImage(size, QImage::Format_RGB32);
        }
        if (canvas_.isNull()) {
            damage = QStringLiteral("its picture size %1 x %2 is not usable").arg(size.width()).arg(size.height());
            gif_.frames.clear();
        } else {
            canvas_.fill(backRgb());
        }
    } else if (damage.isEmpty()) {
        damage = QStringLiteral("it holds no picture");
    }
    if (gif_.frames.empty()) {
        noteDamage(damage);
        gif_.clear();
        canvas_ = QImage();
        gifFileName_.clear();
        return;
    }
    numberOfFrames_ = static_cast<long>(gif_.frames.size()) - 1;
    // The frames read whole stay usable; the rest is reported once.
    if (!damage.isEmpty()) noteDamage(damage);
}

void AnimatedGifView::paintGif(long curframe) {
    if (gifFileName_.isEmpty()) return;
    stopRender_ = false;
    currentFrame_ = curframe;
    renderGif(curframe);
}

bool AnimatedGifView::renderInto(long ctr) {
    if (gif_.frames.empty() || stopRender_ || canvas_.isNull()) return false;
    if (ctr < 0 || ctr >= static_cast<long>(gif_.frames.size())) return false;
    const auto i = static_cast<std::size_t>(ctr);
    // The frame's image is decoded now if this is its first painting. A frame whose image
    // data cannot be decoded (its blocks were whole, so loading could not tell) paints
    // nothing: the canvas keeps what it shows, its disposal is not applied either, and
    // currentFrame still names it. It is reported like damage found at load (once per load,
    // whichever frame is found first) and not tried again until the next load.
    QString why;
    if (!gif_.decodeFrame(i, &why)) {
        if (!why.isEmpty()) noteDamage(why);
        return false;
    }
    drawGifFrame(canvas_, gif_.frames[i], backRgb());
    renderedFrame_ = ctr;
    renderedBack_ = backRgb();
    surfaceCleared_ = false;
    return true;
}

void AnimatedGifView::renderGif(long ctr) {
    if (renderInto(ctr)) update();
    showPendingMessage();
}

void AnimatedGifView::stopGif() {
    stopRender_ = true;
    stopFrameTimer();
}

void AnimatedGifView::stopFrameTimer() {
    stopRender_ = true;
    timer_->setInterval(0);
}

void AnimatedGifView::startFrameTimer() {
    if (!gifFileName_.isEmpty()) {
        stopRender_ = false;
        timer_->setInterval(0);
    } else {
        dialogs().showMessage(this, kNoFileText, QString());
    }
}

void AnimatedGifView::refresh() { repaint(); }

void AnimatedGifView::chooseBackColor() {
    commonDialog_->color = backColor_;
    commonDialog_->flags = 1;
    commonDialog_->showColor();
    if (commonDialog_->color != backColor_) {
        setBackColor(commonDialog_->color);
        clearSurface();
    }
}

void AnimatedGifView::paintEvent(QPaintEvent*) {
    // Repainting the surface paints the current frame again. Drawing the frame the canvas
    // already holds once more with the same back colour changes nothing, so that is skipped;
    // a new back colour (which disposal 2 fills with) or a cleared surface draws it again.
    if (!gifFileName_.isEmpty() && !gif_.frames.empty()) {
        stopRender_ = false;
        if (surfaceCleared_ || renderedFrame_ != currentFrame_ || renderedBack_ != backRgb()) renderInto(currentFrame_);
        // Damage found here is told from the event loop, not from inside the paint event.
        if (!pendingMessage_.isEmpty())
            QMetaObject::invokeMethod(this, &AnimatedGifView::showPendingMessage, Qt::QueuedConnection);
    }
    QPainter painter(this);
    // At a fractional scale the frame's pixels are spread smoothly; at whole scales each one
    // stays a sharp block.
    const qreal scale = devicePixelRatioF();
    if (scale != std::floor(scale)) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), toQColor(backColor_));
    if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
    if (!surfaceCleared_ && !canvas_.isNull()) painter.drawImage(0, 0, canvas_);
    if (borderStyle_ == 1) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void AnimatedGifView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void AnimatedGifView::keyPressEvent(QKeyEvent* event) {
    emit keyDown(keyByPlace(event));
    QWidget::keyPressEvent(event);
}

void AnimatedGifView::mousePressEvent(QMouseEvent* event) { emit mouseDown(event->button(), event->position()); }

void AnimatedGifView::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseUp(event->button(), event->position());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void AnimatedGifView::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

void AnimatedGifView::mouseMoveEvent(QMouseEvent* event) { emit mouseMove(event->buttons(), event->position()); }

}  // namespace sarovend
