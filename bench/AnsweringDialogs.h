#pragma once
// Dialogs that answer at once, for benchmarks of the main window.

#include "platform/Dialogs.h"

#include <QDialog>

namespace sarovend {

class AnsweringDialogs final : public Dialogs {
public:
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons) override {
        return QMessageBox::Ok;
    }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    int execModal(QDialog&) override { return QDialog::Rejected; }
};

}  // namespace sarovend
