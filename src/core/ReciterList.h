#pragma once
// The reciters the user has listened to: the recordings folders used, newest first, at most ten,
// kept in the settings section "Reciters" (keys "1" to "10"). The folder in use stays where it
// always was, Main/MP3Folder, so settings written before the list existed read as before (the
// menu shows the folder in use also when the list does not hold it yet).

#include <QString>
#include <QStringList>

namespace sarovend {

class SettingsStore;

inline constexpr int kMostReciters = 10;

// A folder as the list and the recordings paths keep it: ending in "/" (empty stays empty).
QString withSlash(QString folder);

// The listed folders, newest first, each ending in "/".
QStringList readReciterFolders(const SettingsStore& store);
// Lists folder as the newest (moved up when it is listed), keeps the ten newest and saves them;
// does not sync.
void writeNewestReciter(SettingsStore& store, const QString& folder);

// The reciters installed with the player: the folders in programFolder that hold a reciter.txt,
// by name, each ending in "/".
QStringList installedReciterFolders(const QString& programFolder);

// What the list calls the reciter of a folder: the first line of its reciter.txt (UTF-8, a byte
// order mark may begin it; blanks around it dropped, at most 64 characters), else the folder's
// own name.
QString reciterName(const QString& folder);

}  // namespace sarovend
