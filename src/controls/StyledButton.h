#pragma once
// A small owner-drawn push button in the flat framed look (button type 7), with an access key
// taken from its caption.

#include "controls/ColorValue.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QShortcut;

namespace sarovend {

class StyledButton : public QWidget {
    Q_OBJECT
public:
    explicit StyledButton(QWidget* parent = nullptr);

    enum DrawState { StateNormal = 0, StatePressed = 2 };

    // --- Properties ---
    int buttonType() const { return buttonType_; }
    void setButtonType(int value);
    const QString& caption() const { return caption_; }
    void setCaption(const QString& value);
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    QFont captionFont() const { return font(); }
    void setFont(const QFont& value);
    int colorScheme() const { return colorScheme_; }
    void setColorScheme(int value);
    bool showFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool value);
    ColorValue backColor() const { return backColor_; }
    void setBackColor(ColorValue value);
    ColorValue foreColor() const { return foreColor_; }
    void setForeColor(ColorValue value);

    // The access key (lower case), empty when the caption has none.
    const QString& accessKey() const { return accessKey_; }
    static QString accessKeyOf(const QString& caption);

    // c with d added to each of red, green and blue, each clamped to 0..255.
    static ColorValue offsetColor(ColorValue c, int d);

    // Drawing colours now in force.
    QColor faceColor() const { return face_; }
    QColor highlightColor() const { return highlight_; }
    QColor shadowColor() const { return shadow_; }
    QColor textColor() const { return text_; }
    int drawnState() const { return lastState_; }

    // Redraws in the current state (the host's notification that asks for it).
    void refresh();

signals:
    void clicked();
    void mouseDown(Qt::MouseButton button, QPointF position);
    void mouseMove(Qt::MouseButtons held, QPointF position);
    void mouseUp(Qt::MouseButton button, QPointF position);
    void keyDown(QKeyCombination key);  // letters and digits by the key's place (KeyPlace.h)
    void keyPress(const QString& text);
    void keyUp(QKeyCombination key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setColors();
    void setAccessKey();
    void drawButton(int state, bool forced);
    void takeSizes();
    void press();
    void release();
    void clickHandling();

    int buttonType_ = 2;
    QString caption_;
    bool enabled_ = true;
    int colorScheme_ = 1;
    bool showFocusRect_ = true;
    ColorValue backColor_ = kSysButtonFace;
    ColorValue foreColor_ = kSysButtonText;

    int lastState_ = StateNormal;
    QString lastCaption_;
    bool drawnOnce_ = false;
    Qt::MouseButton lastButton_ = Qt::LeftButton;
    bool hasFocus_ = false;
    bool pressedInside_ = false;  // a press began on the control and may end in a click
    int w_ = 0, h_ = 0;
    QRect textRect_, pressedTextRect_, focusRect_;
    QColor face_, highlight_, shadow_, text_;
    QString accessKey_;
    QShortcut* shortcut_ = nullptr;
};

}  // namespace sarovend
