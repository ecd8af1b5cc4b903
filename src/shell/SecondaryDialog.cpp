#include "shell/SecondaryDialog.h"

#include <QLayout>
#include <QScreen>

namespace sarovend {

SecondaryDialog::SecondaryDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDialogBackColor);
    setPalette(pal);
    setAutoFillBackground(true);
}

void SecondaryDialog::fixBorder() {
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void SecondaryDialog::showEvent(QShowEvent* event) {
    adjustSize();
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

}  // namespace sarovend
