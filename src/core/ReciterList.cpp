/*
 * Keeps the list of recordings folders used in the settings store, finds reciter folders installed
 * beside the program, and names a reciter from its folder. Every folder passes through withSlash,
 * so one written with or without a trailing slash is one entry.
 */
#include "core/ReciterList.h"

#include "core/SettingsStore.h"
#include "core/SettingsTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace sarovend {

namespace {

const QString kSection = QStringLiteral("Reciters");
constexpr qsizetype kLongestName = 64;

}  // namespace

QString withSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QStringList readReciterFolders(const SettingsStore& store) {
    QStringList folders;
    for (int i = 1; i <= kMostReciters; ++i) {
        const QString folder = withSlash(store.readText(kAppSV, kSection, QString::number(i), {}).trimmed());
        // Blank keys and repeats are skipped, so a hand-edited list still yields distinct folders.
        if (!folder.isEmpty() && !folders.contains(folder)) folders << folder;
    }
    return folders;
}

void writeNewestReciter(SettingsStore& store, const QString& folder) {
    QStringList folders = readReciterFolders(store);
    folders.removeAll(withSlash(folder));
    folders.prepend(withSlash(folder));
    while (folders.size() > kMostReciters) folders.removeLast();
    // The section is cleared before writing so keys left from a longer stored list do not survive:
    // keys 1 to 10 holding one duplicate read as nine folders, and key 10 would otherwise stay.
    store.removeSection(kAppSV, kSection);
    for (qsizetype i = 0; i < folders.size(); ++i)
        store.writeText(kAppSV, kSection, QString::number(i + 1), folders[i]);
}

QStringList installedReciterFolders(const QString& programFolder) {
    QStringList folders;
    // An empty QDir path would name the working folder, so nothing is listed instead.
    if (programFolder.isEmpty()) return folders;
    const QDir program(programFolder);
    for (const QString& name : program.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFileInfo(program.filePath(name) + QStringLiteral("/reciter.txt")).isFile())
            folders << withSlash(program.filePath(name));
    return folders;
}

QString reciterName(const QString& folder) {
    QFile file(QDir(folder).filePath(QStringLiteral("reciter.txt")));
    if (file.open(QIODevice::ReadOnly)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(file.read(4096));
        const QString name = text.section(QLatin1Char('\n'), 0, 0).trimmed().left(kLongestName);
        // Invalid UTF-8 in the first 4096 bytes or an empty first line falls back to the folder's
        // name.
        if (!utf8.hasError() && !name.isEmpty()) return name;
    }
    const QString name = QDir(folder).dirName();
    // A folder with no usable last part, such as an empty path whose dirName is ".", is shown as
    // the path itself.
    return name.isEmpty() || name == QLatin1String(".") ? folder : name;
}

}  // namespace sarovend
