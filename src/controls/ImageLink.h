#pragma once
// A small picture that acts when clicked with the left button (a caption strip's menu, move,
// minimise and close images): it shows its hover picture under the mouse and reports a click
// as linkActivated. It takes the keyboard by Tab, shows a focus mark then, and Space or Enter
// acts as a click.

#include <QLabel>
#include <QPixmap>

namespace sarovend {

// A label that takes the keyboard by Tab and shows the focus mark meanwhile (a word that acts as
// a link; whoever owns it handles its clicks and keys).
class MarkedLabel : public QLabel {
public:
    MarkedLabel(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class ImageLink : public MarkedLabel {
    Q_OBJECT
public:
    ImageLink(QWidget* parent, const QPixmap& normal, const QPixmap& hover);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap normal_, hover_;
};

}  // namespace sarovend
