#include "shell/TitleWindow.h"

#include <QCloseEvent>

namespace sarovend {

namespace {
constexpr int kOffScreenTopPx = 150000 / 15;  // 150000 twips
}

TitleWindow::TitleWindow(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint), main_(mainWindow) {
    setObjectName(QStringLiteral("TitleWindow"));
    setWindowTitle(QStringLiteral("Sarovend 3.0"));
    setAttribute(Qt::WA_QuitOnClose, false);
    // It stands for the program on the task bar; the keyboard stays with the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(200, 1);
    move(0, kOffScreenTopPx);
}

void TitleWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Made active by the desktop (its task bar button, the window switcher): the keyboard goes
    // on to the main window, never to this one, which shows nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && main_ && main_->isVisible()) {
        main_->activateWindow();
        return;
    }
    if (event->type() != QEvent::WindowStateChange || !main_) return;
    if (isMinimized()) {
        main_->hide();
    } else {
        main_->show();
        main_->activateWindow();
        main_->setFocus();
    }
}

void TitleWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (main_) main_->close();
}

void TitleWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (y() != kOffScreenTopPx && !isMinimized()) move(x(), kOffScreenTopPx);
}

}  // namespace sarovend
