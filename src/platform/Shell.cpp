#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace sarovend {

void DesktopShell::openFolder(const QString& folder) {
    if (folder.isEmpty()) return;
    // fromLocalFile escapes what a URL would read otherwise ("#", "%", "?", blanks).
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(folder)));
}

}  // namespace sarovend
