#pragma once
// What the recitation's dialogs (Quick Sura Select, Move to Verse, the range mode settings)
// share: their look (fixed border, no minimise or maximise button, centred on the screen, back
// colour RGB(0, 192, 192)) and the way the program shows a modal dialog, bracketed by
// MainWindow::modalDialogShown (Dialogs::runModal).

#include <QDialog>

#include <functional>

namespace sarovend {

class Dialogs;

// The title of the plain message boxes these dialogs show.
inline constexpr char kDialogMessageTitle[] = "Sarovend";

class RecitationDialog : public QDialog {
    Q_OBJECT
protected:
    // parent: the main window, which keeps the dialog out of the task bar. The subclass gives
    // its layout the fixed size (fixBorder) once its controls are in it.
    RecitationDialog(const QString& caption, QWidget* parent);
    void fixBorder();
    void showEvent(QShowEvent* event) override;
};

}  // namespace sarovend
