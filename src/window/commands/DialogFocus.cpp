#include "window/commands/DialogFocus.h"

#include "window/MainWindow.h"

#include <QApplication>

namespace sarovend {

void DialogFocus::dialogOpens() {
    // The control that has the keyboard now, or the one the main window gives it to when it is
    // active again (its focus widget outlives a moment in another window).
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != &window_) focus = window_.focusWidget();
    had_.emplace_back(focus);
}

void DialogFocus::dialogClosed() {
    if (had_.empty()) return;
    QWidget* back = had_.back();
    had_.pop_back();
    if (!had_.empty()) return;  // an outer dialog is still up: its own focus stays
    if (!back || !back->isVisibleTo(&window_) || !back->isEnabled()) back = window_.playButton;
    window_.activateWindow();
    back->setFocus(Qt::OtherFocusReason);
}

}  // namespace sarovend
