/*
 * Supplies the dialogs the controls use by default, Qt's colour chooser and information box,
 * unless setCurrent has installed others.
 */
#include "controls/ControlDialogs.h"

#include <QColorDialog>
#include <QMessageBox>

namespace sarovend {

namespace {

class QtControlDialogs final : public ControlDialogs {
public:
    ColorAnswer chooseColor(QWidget* parent, const QColor& initial) override {
        QColorDialog dialog(initial, parent);
        // Every custom colour slot is reset to white before the chooser opens, so colours picked
        // in an earlier run are not offered.
        for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
        ColorAnswer answer;
        // A cancelled chooser gives accepted false and a default, invalid colour.
        if (dialog.exec() == QDialog::Accepted) {
            answer.accepted = true;
            answer.color = dialog.selectedColor();
        }
        return answer;
    }
    void showMessage(QWidget* parent, const QString& text, const QString& title) override {
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
    }
};

ControlDialogs* installed = nullptr;

}  // namespace

ControlDialogs& ControlDialogs::current() {
    static QtControlDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

void ControlDialogs::setCurrent(ControlDialogs* dialogs) { installed = dialogs; }

}  // namespace sarovend
