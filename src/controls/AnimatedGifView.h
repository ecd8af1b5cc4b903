#pragma once
// A picture control that splits a GIF file into frames at load time and paints any chosen
// frame onto its canvas: the Arabic page (frame n is the text of verse entry n) and the small
// scroll-arrow pictures. A frame's image is decoded when the frame is first painted and kept
// until the next load, so loading a page costs one frame's decoding, not all of them. It does
// not animate.

#include "controls/GifFile.h"
#include "controls/ColorValue.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QTimer;

namespace sarovend {

class ControlDialogs;
class ColourChooser;

class AnimatedGifView : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedGifView(QWidget* parent = nullptr);
    ~AnimatedGifView() override;

    // The dialogs used for messages and the colour chooser (not owned; nullptr: the current ones).
    void setDialogs(ControlDialogs* dialogs);
    ControlDialogs* ownDialogs() const { return dialogs_; }

    // --- Properties ---
    ColorValue backColor() const { return backColor_; }
    void setBackColor(ColorValue value);
    ColorValue foreColor() const { return foreColor_; }
    void setForeColor(ColorValue value);

    // The file to load. A non-empty name also means an image is loaded.
    const QString& gifFileName() const { return gifFileName_; }
    void setGifFileName(const QString& value);
    // Gives the bytes of the picture directly (a member read into memory): loadGif then
    // reads these instead of the file, and gifFileName becomes name.
    void setGifData(const QByteArray& bytes, const QString& name);

    const QString& sura() const { return sura_; }
    const QPixmap& picture() const { return picture_; }
    void setPicture(const QPixmap& value);
    const QPixmap& maskPicture() const { return maskPicture_; }
    void setMaskPicture(const QPixmap& value);
    ColorValue maskColor() const { return maskColor_; }
    void setMaskColor(ColorValue value);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int value);

    long currentFrame() const { return currentFrame_; }
    void setCurrentFrame(long value) { currentFrame_ = value; }
    long numberOfFrames() const { return numberOfFrames_; }
    long userDelay() const { return userDelay_; }
    void setUserDelay(long value);
    // A text that is not a number gives 10.
    void setUserDelay(const QString& value);
    bool stopRender() const { return stopRender_; }
    void setStopRender(bool value) { stopRender_ = value; }
    bool changeTransparentColor() const { return changeTransparentColor_; }
    void setChangeTransparentColor(bool value) { changeTransparentColor_ = value; }
    bool autoBackColor() const { return autoBackColor_; }
    void setAutoBackColor(bool value) { autoBackColor_ = value; }

    // --- Methods ---
    void loadGif();
    void paintGif(long curframe);
    void renderGif(long ctr);
    void stopGif();
    void stopFrameTimer();
    void startFrameTimer();
    void refresh();
    void chooseBackColor();
    static std::uint8_t getRgb(std::int64_t rgbValue, int component) { return gifColorComponent(rgbValue, component); }

    // --- Inspection ---
    const GifFile& gif() const { return gif_; }
    const QImage& canvas() const { return canvas_; }
    // What went wrong with the picture last loaded, empty when nothing did: found while loading,
    // or when a frame whose image cannot be decoded was first painted. A file that cannot be
    // read is reported only here; a damaged or foreign one also in a message box, once per load.
    const QString& lastError() const { return lastError_; }

signals:
    void resized();
    void painted();
    void keyDown(QKeyCombination key);  // letters and digits by the key's place (KeyPlace.h)
    void mouseUp(Qt::MouseButton button, QPointF position);
    void mouseDown(Qt::MouseButton button, QPointF position);
    void doubleClicked();
    void mouseMove(Qt::MouseButtons held, QPointF position);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ControlDialogs& dialogs() const;
    void reset();
    void readAndPrepare();
    bool renderInto(long ctr);
    void noteDamage(const QString& what);
    void showPendingMessage();
    QRgb backRgb() const;
    void clearSurface();

    ControlDialogs* dialogs_ = nullptr;
    ColourChooser* commonDialog_ = nullptr;
    QTimer* timer_ = nullptr;

    ColorValue backColor_ = kSysButtonFace;
    ColorValue foreColor_ = 0;
    QString gifFileName_;
    QByteArray sourceBytes_;  // given with setGifData; else the file is read
    QString sourceName_;
    QString sura_ = QStringLiteral("0");
    QPixmap picture_, maskPicture_;
    ColorValue maskColor_ = kSysButtonFace;
    int borderStyle_ = 0;

    long currentFrame_ = 0;
    long numberOfFrames_ = 0;
    long userDelay_ = 1;
    bool stopRender_ = true;
    bool changeTransparentColor_ = true;
    bool autoBackColor_ = false;
    bool surfaceCleared_ = true;   // the surface shows the back colour, not the canvas
    long renderedFrame_ = -1;      // the frame the canvas holds now (-1: none)
    QRgb renderedBack_ = 0;        // the back colour it was drawn with
    bool damageReported_ = false;  // this load's one damage message has been given

    GifFile gif_;
    QImage canvas_;
    QString lastError_;
    QString pendingMessage_, pendingTitle_;  // the box to show once the load is over
};

}  // namespace sarovend
