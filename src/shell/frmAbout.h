#pragma once
// The About dialog: the program's name and the start-up choice. Its three text pages are read
// from the data folder by the full dialog.

#include <QDialog>

class QCheckBox;

namespace sarovend {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // showAtStartup: the stored choice; the box "Don't show this screen on startup" is its opposite.
    frmAbout(bool showAtStartup, QWidget* parent = nullptr);
    bool showAtStartup() const;

private:
    QCheckBox* chkStartup_ = nullptr;
};

}  // namespace sarovend
