/*
 * Gives the shell's secondary dialogs a fixed-size window on the dialog back colour, centred and
 * raised each time it is shown, and lends their lists the pane colours.
 */
#include "shell/SecondaryDialog.h"

#include <QLayout>
#include <QScreen>

namespace sarovend {

void usePaneColours(QWidget* list, const PaneColours& colours) {
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, colours.back);
    pal.setColor(QPalette::Text, colours.text);
    // The highlight colours are fixed and do not follow the colours passed in.
    pal.setColor(QPalette::Highlight, QColor(0, 128, 128));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    list->setPalette(pal);
}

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
    // Without a layout this does nothing. SetFixedSize makes the dialog take its layout's size
    // hint and stop the user resizing it.
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void SecondaryDialog::showEvent(QShowEvent* event) {
    // The size is settled before centring, so rect() gives the size the dialog actually shows at.
    adjustSize();
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

}  // namespace sarovend
