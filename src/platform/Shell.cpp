#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace sarovend {

namespace {

void openLocal(const QString& path) {
    if (path.isEmpty()) return;
    // fromLocalFile escapes what a URL would read otherwise ("#", "%", "?", blanks).
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(path)));
}

}  // namespace

void DesktopShell::openFolder(const QString& folder) { openLocal(folder); }

void DesktopShell::openFile(const QString& file) { openLocal(file); }

}  // namespace sarovend
