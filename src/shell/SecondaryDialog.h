#pragma once
// The look the shell's secondary dialogs share (About, Set MP3 Folder): a fixed border without
// minimise or maximise buttons, the back colour RGB(0, 192, 192), centred on the screen and
// brought to the front each time it is shown. Given the main window as parent, a dialog stays
// out of the task bar.

#include <QColor>
#include <QDialog>

namespace sarovend {

// The dialogs' back colour, stored as &H00C0C000.
inline const QColor kDialogBackColor(0, 192, 192);

// The translation panes' colours, which a dialog's list of verses takes; its chosen row is white
// on dark teal.
struct PaneColours {
    QColor back{0, 185, 185};
    QColor text{Qt::black};
};
void usePaneColours(QWidget* list, const PaneColours& colours);

class SecondaryDialog : public QDialog {
    Q_OBJECT
protected:
    SecondaryDialog(const QString& caption, QWidget* parent);
    // Fixes the size to what the layout needs; called once the controls are in it.
    void fixBorder();
    void showEvent(QShowEvent* event) override;
};

}  // namespace sarovend
