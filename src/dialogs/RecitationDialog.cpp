/*
 * Base for the recitation dialogs: sets the caption, a fixed-size frame without minimise or
 * maximise buttons and a filled background colour. It recentres the dialog on its screen each time
 * it is shown.
 */
#include "dialogs/RecitationDialog.h"

#include "platform/Dialogs.h"

#include <QLayout>
#include <QScreen>

namespace sarovend {

RecitationDialog::RecitationDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
}

void RecitationDialog::fixBorder() {
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void RecitationDialog::showEvent(QShowEvent* event) {
    adjustSize();
    // adjustSize runs first, so rect() has the final size that this centring uses.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

}  // namespace sarovend
