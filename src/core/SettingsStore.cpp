#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>

namespace sarovend {

namespace {

struct IniScan {
    QByteArray readable;  // the lines that can be read, each ending in "\n"
    bool damaged = false;
};

// Text without invalid UTF-8 and without control characters below U+0020 other than tabs. DEL
// and the controls U+0080 to U+009F are text: QSettings writes them as they are.
bool cleanText(QByteArrayView line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(line);
    if (utf8.hasError()) return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c != u'\t' && c.unicode() < 0x20; });
}

// Double quotes that are not escaped by a backslash come in pairs.
bool quotesBalanced(QByteArrayView value) {
    bool open = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\')
            ++i;
        else if (value[i] == '"')
            open = !open;
    }
    return !open;
}

bool endsInContinuation(QByteArrayView line) {
    qsizetype backslashes = 0;
    while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\') ++backslashes;
    return backslashes % 2 == 1;
}

IniScan scanIni(QByteArray bytes) {
    IniScan scan;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();  // the last line's end
    bool sectionReadable = true;
    for (qsizetype i = 0; i < lines.size();) {
        // One logical line: physical lines joined by continuations.
        QByteArray raw, joined;
        bool clean = true;
        for (;;) {
            QByteArray line = lines[i++];
            if (line.endsWith('\r')) line.chop(1);
            clean = clean && cleanText(line);
            raw += line + '\n';
            if (!endsInContinuation(line) || i == lines.size()) {
                joined += line;
                break;
            }
            joined += line.chopped(1);
        }
        const QByteArray text = joined.trimmed();
        bool readable = clean;
        if (text.isEmpty() || text.startsWith(';') || text.startsWith('#')) {
            // blank or a comment
        } else if (text.startsWith('[')) {
            readable = readable && text.endsWith(']');
            sectionReadable = readable;
        } else {
            const qsizetype equals = text.indexOf('=');
            readable = readable && sectionReadable && equals > 0 && !text.left(equals).trimmed().isEmpty() &&
                       quotesBalanced(QByteArrayView(text).sliced(equals + 1));
        }
        if (readable)
            scan.readable += raw;
        else
            scan.damaged = true;
    }
    return scan;
}

}  // namespace

SettingsStore::SettingsStore(QString configFolder) : configFolder_(std::move(configFolder)) {
    if (configFolder_.isEmpty())
        configFolder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::filePath(const QString& application) const {
    return QDir(configFolder_).filePath(application + QStringLiteral(".ini"));
}

namespace {

// A key path of slashes alone names no key.
bool namesNoKey(const QString& path) { return path.count(QLatin1Char('/')) == path.size(); }

// A path the INI reader found in the file but cannot read back: one with an empty part, from a
// hand-edited line such as "[]", "[a/]", "/=1" or "\x=1". Written again, it would come back as
// another key (the lines of "[]" as keys outside any section), so it counts as damage.
bool readablePath(const QString& path) {
    return !path.isEmpty() && !path.startsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')) &&
           !path.contains(QLatin1String("//"));
}

// A text with every half of a UTF-16 pair that stands alone replaced by U+FFFD.
QString wholeCharacters(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

// A "\x" escape of the INI format can name one half of a UTF-16 pair alone, which the INI writer
// drops or replaces depending on where it stands. Such values are made whole as the file is
// read, so that what is read is what is written.
void makeWhole(QSettings& settings) {
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            if (!text.isValidUtf16()) settings.setValue(key, wholeCharacters(text));
        } else if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
            QVariantList items = value.toList();
            bool changed = false;
            for (QVariant& item : items) {
                if (item.typeId() != QMetaType::QString || item.toString().isValidUtf16()) continue;
                item = wholeCharacters(item.toString());
                changed = true;
            }
            if (!changed) continue;
            if (value.typeId() == QMetaType::QStringList)
                settings.setValue(key, QVariant(items).toStringList());
            else
                settings.setValue(key, items);
        }
    }
}

}  // namespace

QSettings& SettingsStore::file(const QString& application) const {
    auto found = files_.find(application);
    if (found != files_.end()) return *found->second;
    const QString path = filePath(application);
    IniScan scan;
    QFile stored(path);
    if (stored.open(QIODevice::ReadOnly)) scan = scanIni(stored.readAll());
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setAtomicSyncRequired(true);  // never fall back to writing the file in place
    // The scan decides what is damaged: the INI reader's own status reports lines the scan keeps
    // (comments after "#", a byte order mark), and only once a value has been read.
    const QStringList keys = settings->allKeys();
    if (scan.damaged || !std::all_of(keys.begin(), keys.end(), readablePath)) {
        // Keep the damaged file for the user before the next sync replaces it.
        const QString aside = path + QStringLiteral(".damaged");
        QFile::remove(aside);
        QFile::copy(path, aside);
        // Read its readable lines alone (through a file of their own: QSettings reads files).
        settings->clear();
        QTemporaryFile readable;
        if (readable.open()) {
            readable.write(scan.readable);
            readable.close();
            const QSettings lines(readable.fileName(), QSettings::IniFormat);
            for (const QString& key : lines.allKeys())
                if (readablePath(key)) settings->setValue(key, lines.value(key));
        }
    }
    makeWhole(*settings);
    return *files_.emplace(application, std::move(settings)).first->second;
}

static QString keyPath(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

QString SettingsStore::readText(const QString& application, const QString& section, const QString& key,
                                const QString& defaultText) const {
    const QString path = keyPath(section, key);
    if (namesNoKey(path)) return defaultText;
    const QVariant value = file(application).value(path);
    if (!value.isValid()) return defaultText;
    // Commas outside quotes (only a hand-edited file has them) make the INI reader split a value
    // into a list (of variants when an item begins with "@"): the text is its items as they were,
    // each comma followed by a blank.
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        QStringList items;
        for (const QVariant& item : value.toList()) {
            if (item.typeId() != QMetaType::QString && item.typeId() != QMetaType::QByteArray) return defaultText;
            items << item.toString();
        }
        return items.join(QStringLiteral(", "));
    }
    // A value the INI reader turned into another type ("@Rect(...)") is not a text value.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) return defaultText;
    return value.toString();
}

bool SettingsStore::contains(const QString& application, const QString& section, const QString& key) const {
    const QString path = keyPath(section, key);
    return !namesNoKey(path) && file(application).contains(path);
}

void SettingsStore::writeText(const QString& application, const QString& section, const QString& key,
                              const QString& text) {
    file(application).setValue(keyPath(section, key), text);
}

QStringList SettingsStore::keys(const QString& application, const QString& section) const {
    QSettings& settings = file(application);
    settings.beginGroup(section);
    const QStringList keys = settings.allKeys();
    settings.endGroup();
    return keys;
}

void SettingsStore::removeSection(const QString& application, const QString& section) {
    file(application).remove(section);
}

bool SettingsStore::sync() {
    bool ok = true;
    QDir().mkpath(configFolder_);
    for (auto& [application, settings] : files_) {
        settings->sync();
        // FormatError here only repeats that the old file was unreadable; the new one is written.
        if (settings->status() == QSettings::AccessError) ok = false;
    }
    return ok;
}

}  // namespace sarovend
