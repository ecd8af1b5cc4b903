#pragma once
// A notice a screen reader speaks whatever has the keyboard focus, and that nothing shows on
// screen: a hidden notification (its text in a child label) inside a hidden status bar. Orca
// speaks a notification that becomes "showing" by the text of its labels, without a word of its
// own, and reads hidden labels only under a status bar; a name or description change it speaks
// only for the focused object, which the focus would have to leave the control the user is on.

#include <QWidget>

class QLabel;
class QStatusBar;

namespace sarovend {

class SpokenNotice : public QWidget {
    Q_OBJECT
public:
    // Placed in window, out of sight and out of the Tab order.
    explicit SpokenNotice(QWidget* window);

    // Speaks text: the notification "shows" once, with text as its content.
    void say(const QString& text);

private:
    QLabel* text_ = nullptr;
};

}  // namespace sarovend
