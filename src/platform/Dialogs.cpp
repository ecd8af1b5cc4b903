/*
 * QtDialogs answers each request of Dialogs with Qt's own modal dialogs, each blocking until the
 * user closes it.
 */
#include "platform/Dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>

namespace sarovend {

QMessageBox::StandardButton QtDialogs::message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                               const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, parent);
    // For standard buttons, exec returns the clicked button's value, so the int casts back to it.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString QtDialogs::chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(parent, title, startFolder, QFileDialog::ShowDirsOnly);
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // getColor gives an invalid colour on cancel.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

int QtDialogs::execModal(QDialog& dialog) { return dialog.exec(); }

}  // namespace sarovend
