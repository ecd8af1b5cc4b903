#pragma once
// Start-up's look at the data folder: a folder without the archives a sura opens from would
// only show later, as every sura failing to open and every recording marked missing. It is
// told once instead, naming the folder looked in and how to choose another.

#include <QString>
#include <QStringList>

namespace sarovend {

// The archives no sura opens without. The page archives (a.dat, 002.dat to 066.dat) and the
// arrow pictures are optional.
QStringList requiredDataArchives();

// The required archives that are not files in `folder` (all of them when it is no folder).
QStringList missingDataArchives(const QString& folder);

// What is wrong with `folder`, for the user; empty when every required archive is there.
QString dataFolderProblem(const QString& folder);

}  // namespace sarovend
