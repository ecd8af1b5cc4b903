#pragma once
// Bookmarks: ranges of verses kept under a name, in the user's order (a new one goes first).
// They live in the settings store, application "SV", section "Bookmarks": the key is the
// place in the list from 1, the value "sura|begin|end|name", begin and end being verse entries
// (the positions of Range Begin and Range End), for example "2|255|257|2:255-257 AL-BAQARA".
//
// An entry that cannot be read (a key that is no place, a value without its four parts, a sura
// outside 1 to 114, entries outside the sura or in the wrong order) is left out of the list and
// reported; when the list is written again it moves, key and value unchanged, to the section
// "BookmarksDamaged" (as "key=value" under a key of its own), so that nothing the user had is
// lost.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace sarovend {

class SettingsStore;

struct Bookmark {
    int sura = 0;
    int begin = 0;  // verse entries
    int end = 0;
    QString name;
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

// "2:255-257 AL-BAQARA", or "2:255 AL-BAQARA" for one verse: the verses as a verse link names
// them, and the sura's name.
QString defaultBookmarkName(int sura, int begin, int end);

// The text a verse link gives the range: "2:255-257", "9:1-5", "2:255".
QString rangeText(int sura, int begin, int end);

struct StoredBookmarks {
    std::vector<Bookmark> list;
    QStringList damaged;  // "key=value" of each entry left out
};

// verseCounts: the catalogue's verse-entry counts, indexed by sura number.
StoredBookmarks readBookmarks(const SettingsStore& store, const std::array<std::int16_t, 115>& verseCounts);
// Replaces the stored list; the damaged entries named go to the damaged section. The caller
// syncs.
void writeBookmarks(SettingsStore& store, const std::vector<Bookmark>& list, const QStringList& damaged);

inline const QString kBookmarkSection = QStringLiteral("Bookmarks");
inline const QString kDamagedBookmarkSection = QStringLiteral("BookmarksDamaged");

}  // namespace sarovend
