#pragma once
// The per-user settings store, addressed by (application, section, key) with text values.
//
// Each application ("SV", "MrvHLp") is one INI file in the configuration folder; a section is a
// group. Reads name a default that is returned when the value is absent, or is not text (as
// "@Rect(1 2 3 4)" written by hand); a value written by hand with commas outside quotes reads
// as its parts joined by ", ". Writes are kept in memory until sync(), which replaces each
// changed file atomically (a temporary file renamed over the old one), so a kill during the
// write leaves the old file or the new one.
//
// The store checks each file itself when it first opens it. A file is damaged when it is not
// valid UTF-8, holds control characters below U+0020 other than tabs and line ends (DEL and
// U+0080 to U+009F, which QSettings writes as they are, are text), or has a line that is none
// of: blank, a comment (";" or "#"), a [section], or key=value with a key and balanced quotes
// (a line ending in an odd number of backslashes continues on the next). A damaged
// file is copied aside as "<file>.damaged" before anything is written over it. Only its
// readable lines are read; the values of the others, and every key under a damaged section
// header, take their defaults, and the next sync writes the file clean.

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QSettings;

namespace sarovend {

class SettingsStore {
public:
    // configFolder: where the INI files live; empty = the user's configuration folder.
    explicit SettingsStore(QString configFolder = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString readText(const QString& application, const QString& section, const QString& key,
                     const QString& defaultText) const;
    bool contains(const QString& application, const QString& section, const QString& key) const;
    void writeText(const QString& application, const QString& section, const QString& key, const QString& text);
    // The keys of a section (sorted as text, not in the order of the file); those of a section
    // below it, "[Bookmarks/x]" in the file, as "x/key".
    QStringList keys(const QString& application, const QString& section) const;
    // Removes a section with every key in it.
    void removeSection(const QString& application, const QString& section);
    // Writes every changed file; false when one could not be written.
    bool sync();

    QString filePath(const QString& application) const;
    QString folder() const { return configFolder_; }

private:
    QSettings& file(const QString& application) const;

    QString configFolder_;
    mutable std::map<QString, std::unique_ptr<QSettings>> files_;
};

}  // namespace sarovend
