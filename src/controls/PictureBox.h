#pragma once
// A plain picture box: a back colour with an optional picture drawn at its top left corner, and
// its mouse presses reported with their button.

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace sarovend {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    const QPixmap& picture() const { return picture_; }
    void setPicture(const QPixmap& picture);
    QColor backColor() const { return back_; }
    void setBackColor(const QColor& color);

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    QColor back_{Qt::transparent};
};

}  // namespace sarovend
