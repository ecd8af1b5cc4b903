/*
 * Reads and writes the bookmark list in the settings store. readBookmarks walks every key of the
 * bookmark section, turns each value into a Bookmark checked against the catalogue's verse counts,
 * and orders the good ones by the number in their key; every entry that fails goes into the
 * damaged list as "key=value". writeBookmarks empties the section, writes the list back numbered
 * from 1, and then adds the damaged entries to the damaged section under numbers not yet used.
 * rangeText and defaultBookmarkName build the text shown for a range.
 */
#include "shell/bookmarks/BookmarkStore.h"

#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "core/SuraCatalogue.h"

#include <algorithm>

namespace sarovend {

namespace {

// Only the first three separators split fields; a name may hold the character too.
constexpr QChar kSeparator = u'|';

// A stored value as a bookmark; false when it cannot be one.
bool parseBookmark(const QString& value, const std::array<std::int16_t, 115>& verseCounts, Bookmark& out) {
    const QStringList parts = value.split(kSeparator);
    // More than four parts only means the name holds "|", so only fewer is refused.
    if (parts.size() < 4) return false;
    bool ok[3] = {};
    // Each number is trimmed first, so "2 | 255 |257|x" still reads; any part that is no integer
    // clears its ok flag.
    const int numbers[3] = {parts[0].trimmed().toInt(&ok[0]), parts[1].trimmed().toInt(&ok[1]),
                            parts[2].trimmed().toInt(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2]) return false;
    const int sura = numbers[0];
    if (sura < 1 || sura > kSuraCount) return false;
    const int count = verseCounts[static_cast<std::size_t>(sura)];
    // With a verse-entry count of 10 for the sura, "3|2|9|x" passes, while "3|2|10|x" (end past
    // the sura) and "3|5|2|x" (begin after end) are refused.
    if (numbers[1] < 0 || numbers[1] > numbers[2] || numbers[2] >= count) return false;
    out.sura = sura;
    out.begin = numbers[1];
    out.end = numbers[2];
    // The name is the rest, "|" and all; an empty one takes the range's own.
    out.name = value.section(kSeparator, 3).trimmed();
    if (out.name.isEmpty()) out.name = defaultBookmarkName(sura, out.begin, out.end);
    return true;
}

}  // namespace

QString rangeText(int sura, int begin, int end) {
    // Entries become verse numbers before they are compared, so one verse is written once, as
    // "2:255".
    const int first = verseOfEntry(sura, begin);
    const int last = verseOfEntry(sura, end);
    return first == last ? QStringLiteral("%1:%2").arg(sura).arg(first)
                         : QStringLiteral("%1:%2-%3").arg(sura).arg(first).arg(last);
}

QString defaultBookmarkName(int sura, int begin, int end) {
    const std::string_view name = suraName(sura);
    return rangeText(sura, begin, end) + QLatin1Char(' ') +
           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

StoredBookmarks readBookmarks(const SettingsStore& store, const std::array<std::int16_t, 115>& verseCounts) {
    StoredBookmarks stored;
    std::vector<std::pair<int, Bookmark>> placed;
    for (const QString& key : store.keys(kAppSV, kBookmarkSection)) {
        const QString value = store.readText(kAppSV, kBookmarkSection, key, {});
        bool isPlace = false;
        // A key that is not a whole number, or is below 1, makes the entry damaged even when its
        // value would read.
        const int place = key.toInt(&isPlace);
        Bookmark bookmark;
        if (isPlace && place >= 1 && parseBookmark(value, verseCounts, bookmark))
            placed.emplace_back(place, std::move(bookmark));
        else
            stored.damaged << key + QLatin1Char('=') + value;
    }
    // Sorting on the number, not on the key's text, puts "10" after "3". Gaps in the numbering
    // close up in the list.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [place, bookmark] : placed) stored.list.push_back(std::move(bookmark));
    return stored;
}

void writeBookmarks(SettingsStore& store, const std::vector<Bookmark>& list, const QStringList& damaged) {
    // The section is emptied first so that keys beyond the new list's length cannot survive a
    // shorter list.
    store.removeSection(kAppSV, kBookmarkSection);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Bookmark& b = list[i];
        store.writeText(kAppSV, kBookmarkSection, QString::number(i + 1),
                        QStringLiteral("%1|%2|%3|%4").arg(b.sura).arg(b.begin).arg(b.end).arg(b.name));
    }
    // Each under a number no entry of the section holds yet (its keys need not be 1 to n).
    const QStringList kept = store.keys(kAppSV, kDamagedBookmarkSection);
    // next only grows and skips every number kept already holds: with kept keys 1, 2 and 5, three
    // entries go to 3, 4 and 6.
    int next = 1;
    for (const QString& entry : damaged) {
        while (kept.contains(QString::number(next))) ++next;
        store.writeText(kAppSV, kDamagedBookmarkSection, QString::number(next++), entry);
    }
}

}  // namespace sarovend
