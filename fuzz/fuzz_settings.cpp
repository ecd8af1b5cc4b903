// Fuzzes the settings file as the store reads it: any bytes as SV.ini.
//   - The store: a file it takes as damaged is kept aside byte for byte; once the store has
//     written the file, a new store reads every value as the first one did, and does not take
//     the file as damaged.
//   - What the program reads from it (start-up values, the last position, the speed, the
//     reciters and the bookmarks), written back as the program writes them, reads the same.
//     Every entry of the bookmark section is either read as a bookmark or moved, with its text,
//     to the damaged section, where the entries already there stay.
// Each store reads its own copy of the files, in a folder of its own, so that the files are
// parsed afresh (QSettings keeps what it read of a file by the file's path).

#include "core/ReciterList.h"
#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "core/SuraCatalogue.h"
#include "shell/bookmarks/BookmarkStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace sarovend;

namespace {

const QString kIni = QStringLiteral("SV.ini");
const QString kCompanionIni = QStringLiteral("MrvHLp.ini");
const QString kAside = QStringLiteral("SV.ini.damaged");
// A default no file holds: what a value that is not there reads as.
const QString kAbsent = QStringLiteral(
    "\x01"
    "absent");

// Where each run's folders go: in memory where that can be.
const QTemporaryDir& root() {
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        return std::make_unique<QTemporaryDir>((QDir(shm).exists() ? shm : QDir::tempPath()) +
                                               QStringLiteral("/fuzz_settings-XXXXXX"));
    }();
    return *dir;
}

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\n", what);
    QDir(root().path()).removeRecursively();
    std::abort();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new folder for one store.
QString newFolder() {
    static unsigned long next = 0;
    const QString folder = root().filePath(QString::number(next++));
    QDir().mkpath(folder);
    return folder;
}

QString copyOf(const QString& from) {
    const QString folder = newFolder();
    for (const QString& name : {kIni, kCompanionIni})
        if (QFile::exists(QDir(from).filePath(name)))
            QFile::copy(QDir(from).filePath(name), QDir(folder).filePath(name));
    return folder;
}

struct Entry {
    QString section, key;
};

// Every (section, key) that QSettings finds in an INI file.
QList<Entry> entriesIn(const QString& path) {
    QList<Entry> entries;
    const QSettings raw(path, QSettings::IniFormat);
    for (const QString& name : raw.allKeys()) {
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        entries.push_back({slash < 0 ? QString() : name.left(slash), name.mid(slash + 1)});
    }
    return entries;
}

struct Seen {
    bool present;
    QString text;
    friend bool operator==(const Seen&, const Seen&) = default;
};
Seen seen(const SettingsStore& store, const Entry& e) {
    return {store.contains(kAppSV, e.section, e.key), store.readText(kAppSV, e.section, e.key, kAbsent)};
}

QStringList sectionValues(const SettingsStore& store, const QString& section) {
    QStringList values;
    for (const QString& key : store.keys(kAppSV, section)) values << store.readText(kAppSV, section, key, kAbsent);
    values.sort();
    return values;
}

bool samePanes(const StartupSettings& a, const StartupSettings& b) {
    for (std::size_t i = 0; i < a.panes.size(); ++i) {
        const PaneSettings &p = a.panes[i], &q = b.panes[i];
        if (p.backColor != q.backColor || p.foreColor != q.foreColor || p.tag != q.tag || p.heightPx != q.heightPx)
            return false;
    }
    return true;
}

bool sameRangeMode(const RangeModeSettings& a, const RangeModeSettings& b) {
    return a.repeatCount == b.repeatCount && a.pauseSeconds == b.pauseSeconds &&
           a.nextRangeFollows == b.nextRangeFollows && a.nextSuraFollows == b.nextSuraFollows &&
           a.restartSura == b.restartSura && a.stopRecitation == b.stopRecitation;
}

// The store: the damaged copy, and the values read again from the file it wrote. Returns the
// folder of that file.
QString storeRoundTrip(const QByteArray& bytes) {
    const QString folder = newFolder();
    QFile file(QDir(folder).filePath(kIni));
    check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "the settings file is written");
    file.close();
    QList<Entry> entries = entriesIn(file.fileName());

    SettingsStore first(folder);
    first.contains(kAppSV, QString(), QStringLiteral("opens the file"));
    if (QFile::exists(QDir(folder).filePath(kAside)))
        check(contents(QDir(folder).filePath(kAside)) == bytes, "the damaged file is kept aside as it was");
    // One value written makes the store write the whole file.
    first.writeText(kAppSV, QStringLiteral("Fuzz"), QStringLiteral("Written"), QStringLiteral("yes"));
    check(first.sync(), "the store writes its file");

    const QString again = copyOf(folder);
    entries += entriesIn(QDir(again).filePath(kIni));
    SettingsStore second(again);
    for (const Entry& e : entries) {
        const Seen before = seen(first, e), after = seen(second, e);
        if (before == after) continue;
        std::fprintf(stderr, "[%s] %s: %d \"%s\" then %d \"%s\"\n", qPrintable(e.section), qPrintable(e.key),
                     before.present, qPrintable(before.text), after.present, qPrintable(after.text));
        check(false, "a value reads the same once written");
    }
    check(!QFile::exists(QDir(again).filePath(kAside)), "the file the store writes is not damaged");
    return again;
}

// What the program reads, written back as it writes it, reads the same.
void programRoundTrip(const QString& folder) {
    static const SuraCatalogue catalogue = [] {
        SuraCatalogue c;
        c.fillVerseNo();
        return c;
    }();
    const QString programFolder = QStringLiteral("/program");
    SettingsStore store(folder);
    const StartupSettings startup = readStartupSettings(store, programFolder);
    const SavedPosition position = readSavedPosition(store);
    const int speed = readRecitationSpeed(store);
    const QStringList reciters = readReciterFolders(store);
    const StoredBookmarks bookmarks = readBookmarks(store, catalogue.verseCount);
    const QStringList damagedBefore = sectionValues(store, kDamagedBookmarkSection);

    // Every entry of the bookmark section is read, as a bookmark or as a damaged entry with its text.
    qsizetype entries = 0;
    for (const Entry& e : entriesIn(QDir(folder).filePath(kIni)))
        if (e.section == kBookmarkSection || e.section.startsWith(kBookmarkSection + QLatin1Char('/'))) ++entries;
    check(
        static_cast<std::size_t>(entries) == bookmarks.list.size() + static_cast<std::size_t>(bookmarks.damaged.size()),
        "every bookmark entry is read");
    // Each reads as text, but for a value QSettings reads as another type ("@Rect(1 2 3 4)"), for
    // which the store has no text.
    {
        const QSettings raw(QDir(folder).filePath(kIni), QSettings::IniFormat);
        for (const QString& key : store.keys(kAppSV, kBookmarkSection)) {
            const int type = raw.value(kBookmarkSection + QLatin1Char('/') + key).typeId();
            if (type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QStringList)
                check(store.readText(kAppSV, kBookmarkSection, key, kAbsent) != kAbsent,
                      "a bookmark entry reads as text");
        }
    }

    ShutdownSettings out;
    out.panes = startup.panes;
    out.leftTwips = startup.leftTwips;
    out.topTwips = startup.topTwips.value_or(0);
    out.volume = startup.volume;
    out.position = position;
    writeShutdownSettings(store, out);
    writeAlwaysOnTop(store, startup.alwaysOnTop);
    writeMp3Folder(store, startup.mp3Folder);
    writeShowAboutAtStart(store, startup.showAboutAtStart);
    writeRangeModeSettings(store, startup);
    writeRecitationSpeed(store, speed);
    writeCompanionPath(store, startup.companionPath);
    if (!reciters.isEmpty()) writeNewestReciter(store, reciters.first());
    writeBookmarks(store, bookmarks.list, bookmarks.damaged);
    check(store.sync(), "the store writes its files");

    const QString again = copyOf(folder);
    SettingsStore next(again);
    const StartupSettings s = readStartupSettings(next, programFolder);
    check(!QFile::exists(QDir(again).filePath(kAside)), "the file the program writes is not damaged");
    check(s.mp3Folder == startup.mp3Folder, "MP3 folder");
    check(!startup.topTwips || (s.topTwips == startup.topTwips && s.leftTwips == startup.leftTwips), "window place");
    check(s.alwaysOnTop == startup.alwaysOnTop, "always on top");
    check(s.orderSaved && samePanes(s, startup), "panes");
    check(s.volume == startup.volume, "volume");
    check(sameRangeMode(s, startup), "range mode");
    check(s.showAboutAtStart == startup.showAboutAtStart, "About at start");
    check(s.companionPath == startup.companionPath, "companion path");
    const SavedPosition p = readSavedPosition(next);
    check(p.sura == position.sura && p.rangeBegin == position.rangeBegin && p.rangeEnd == position.rangeEnd &&
              p.currentPos == position.currentPos && p.curVerse == position.curVerse,
          "last position");
    check(readRecitationSpeed(next) == speed, "speed");
    check(readReciterFolders(next) == reciters, "reciters");
    const StoredBookmarks b = readBookmarks(next, catalogue.verseCount);
    check(b.list == bookmarks.list && b.damaged.isEmpty(), "bookmarks");
    QStringList damaged = damagedBefore + bookmarks.damaged;
    damaged.sort();
    check(sectionValues(next, kDamagedBookmarkSection) == damaged, "damaged bookmarks");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString written = storeRoundTrip(bytes);
    programRoundTrip(written);
    for (const QString& name : QDir(root().path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(root().filePath(name)).removeRecursively();
    return 0;
}
