#pragma once
// The control panel's picture buttons: a picture button shows its pressed picture while a mouse
// button is held on it and raises Click on release over it; a picture option button shows its
// selected picture while it is the chosen one of its group, with its caption written over it in
// the control's font (real text, sharp at any scale; a screen reader reads it as the option's
// name). Both take the keyboard by Tab, show a focus mark then, and Space or Enter presses them
// as a click does.

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace sarovend {

class PictureButton : public QWidget {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    void setPictures(const QPixmap& normal, const QPixmap& pressed);
    bool isPressedDrawn() const { return down_; }

signals:
    void clicked();
    void mouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPixmap normal_, pressed_;
    bool down_ = false;
};

class PictureOption : public QWidget {
    Q_OBJECT
public:
    explicit PictureOption(QWidget* parent = nullptr);
    void setPictures(const QPixmap& normal, const QPixmap& selected);
    // The words written over the pictures, centred in area, in ink (selectedInk while chosen).
    void setCaption(const QString& text, const QRectF& area, const QColor& ink, const QColor& selectedInk);
    const QString& caption() const { return caption_; }
    bool value() const { return value_; }
    // Choosing one option clears the others of the same parent.
    void setValue(bool value);

signals:
    void clicked();
    void mouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void choose();
    // Tells a screen reader that the checked state changed.
    void tellCheckedChanged();
    QPixmap normal_, selected_;
    QString caption_;
    QRectF captionArea_;
    QColor ink_, selectedInk_;
    bool value_ = false;
};

}  // namespace sarovend
