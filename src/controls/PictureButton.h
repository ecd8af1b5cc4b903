#pragma once
// The control panel's picture buttons: a picture button shows its pressed picture while a mouse
// button is held on it and raises Click on release over it; a picture option button shows its
// selected picture while it is the chosen one of its group. Both take the keyboard by Tab, show
// a focus mark then, and Space or Enter presses them as a click does.

#include <QPixmap>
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
    bool value_ = false;
};

}  // namespace sarovend
