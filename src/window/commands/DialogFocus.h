#pragma once
// Where the keyboard goes when a modal dialog closes: back to the control of the main window that
// had the focus when the dialog opened, with the main window active again. When that control is
// gone or hidden by then, Play has it. A dialog opened from a dialog leaves the focus to the
// outer one, as Qt does.

#include <QPointer>
#include <QWidget>

#include <vector>

namespace sarovend {

class MainWindow;

class DialogFocus {
public:
    explicit DialogFocus(MainWindow& window) : window_(window) {}

    void dialogOpens();
    void dialogClosed();

private:
    MainWindow& window_;
    std::vector<QPointer<QWidget>> had_;  // one per open dialog, the innermost last
};

}  // namespace sarovend
