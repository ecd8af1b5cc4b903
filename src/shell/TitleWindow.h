#pragma once
// The off-screen window that stands for the program in the task bar: minimising it hides the
// main window, restoring it shows the main window again, closing it closes the main window.

#include <QPointer>
#include <QWidget>

namespace sarovend {

class TitleWindow : public QWidget {
    Q_OBJECT
public:
    explicit TitleWindow(QWidget* mainWindow);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QPointer<QWidget> main_;
};

}  // namespace sarovend
