/*
 * Shows dataFolderProblem's text in a warning box; an empty text means no problem, nothing is
 * shown and false is returned.
 */
#include "shell/DataFolderReport.h"

#include "core/DataFolderCheck.h"
#include "platform/Dialogs.h"

namespace sarovend {

bool reportDataFolderProblem(Dialogs& dialogs, const QString& folder, QWidget* parent) {
    const QString problem = dataFolderProblem(folder);
    if (problem.isEmpty()) return false;
    dialogs.message(parent, QMessageBox::Warning, QStringLiteral("Sarovend: data folder"), problem);
    return true;
}

}  // namespace sarovend
