#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace sarovend {

SettingsStore::SettingsStore(QString configFolder) : configFolder_(std::move(configFolder)) {
    if (configFolder_.isEmpty())
        configFolder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::filePath(const QString& application) const {
    return QDir(configFolder_).filePath(application + QStringLiteral(".ini"));
}

QSettings& SettingsStore::file(const QString& application) const {
    auto found = files_.find(application);
    if (found != files_.end()) return *found->second;
    const QString path = filePath(application);
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setAtomicSyncRequired(true);  // never fall back to writing the file in place
    if (settings->status() == QSettings::FormatError) {
        // Keep the damaged file for the user before the next sync replaces it.
        const QString aside = path + QStringLiteral(".damaged");
        QFile::remove(aside);
        QFile::copy(path, aside);
    }
    return *files_.emplace(application, std::move(settings)).first->second;
}

static QString keyPath(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

QString SettingsStore::readText(const QString& application, const QString& section, const QString& key,
                                const QString& defaultText) const {
    const QVariant value = file(application).value(keyPath(section, key));
    if (!value.isValid()) return defaultText;
    // A value the INI reader turned into a list or another type is not a text value.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) return defaultText;
    return value.toString();
}

bool SettingsStore::contains(const QString& application, const QString& section, const QString& key) const {
    return file(application).contains(keyPath(section, key));
}

void SettingsStore::writeText(const QString& application, const QString& section, const QString& key,
                              const QString& text) {
    file(application).setValue(keyPath(section, key), text);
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
