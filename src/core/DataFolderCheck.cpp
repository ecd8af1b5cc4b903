/*
 * Checks that a data folder holds the seven archives a sura opens from, names the absent ones, and
 * turns that into one message for the user; an empty message means nothing is missing.
 */
#include "core/DataFolderCheck.h"

#include <QDir>
#include <QFileInfo>

namespace sarovend {

QStringList requiredDataArchives() {
    return {QStringLiteral("p.dat"),   QStringLiteral("y.dat"),   QStringLiteral("s.dat"), QStringLiteral("pos.dat"),
            QStringLiteral("hgt.dat"), QStringLiteral("com.dat"), QStringLiteral("wm.dat")};
}

QStringList missingDataArchives(const QString& folder) {
    const QDir dir(folder);
    // Not a folder: every archive counts as missing, so the message can still list all seven.
    const bool isFolder = QFileInfo(folder).isDir();
    QStringList missing;
    for (const QString& name : requiredDataArchives())
        if (!isFolder || !QFileInfo(dir.filePath(name)).isFile()) missing << name;
    return missing;
}

QString dataFolderProblem(const QString& folder) {
    const QStringList missing = missingDataArchives(folder);
    if (missing.isEmpty()) return {};
    QString what;
    // The folder test comes first because a missing folder also leaves all seven missing; a folder
    // holding p.dat alone falls to the last case and names the other six.
    if (!QFileInfo(folder).isDir())
        what = QStringLiteral("That folder does not exist.");
    else if (missing.size() == requiredDataArchives().size())
        what = QStringLiteral("That folder holds none of the archives Sarovend needs.");
    else
        what = QStringLiteral("That folder lacks some of the archives Sarovend needs.");
    return QStringLiteral(
               "Sarovend looked for its data in the folder\n%1\n%2\nMissing: %3\n\n"
               "No sura can be opened until they are there. To use another data folder, start "
               "Sarovend with --data-dir DIR or set the environment variable SAROVEND_DATA_DIR.")
        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()), what, missing.join(QStringLiteral(", ")));
}

}  // namespace sarovend
