#pragma once
// Start-up tells a data folder without the archives a sura opens from in one message box.

#include <QString>

class QWidget;

namespace sarovend {

class Dialogs;

// Tells dataFolderProblem in one message box, when there is one. True when it told.
bool reportDataFolderProblem(Dialogs& dialogs, const QString& folder, QWidget* parent = nullptr);

}  // namespace sarovend
