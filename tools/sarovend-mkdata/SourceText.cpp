/*
 * Reads the package's JSON files, each a list of 114 suras holding "verses" arrays, and builds
 * SourceText verse by verse. The English and transliteration files are always read, because the
 * Arabic, translation and transliteration come from them. Each further pane file is read once.
 * Verse counts are checked against the English before any verse is built, so a mismatch throws
 * without returning partial text.
 */
#include "SourceText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <stdexcept>

namespace mkdata {
namespace {

QJsonArray readSuraArray(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // A parse error, a root that is not an array and a wrong sura count all give the same message.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 114)
        throw std::runtime_error(path.toStdString() + " is not a list of 114 suras");
    return doc.array();
}

// `sura` is 0-based. A missing "verses" member becomes an empty array through Qt's default
// conversions, which the count checks below then catch.
QJsonArray versesOf(const QJsonArray& suras, int sura) { return suras[sura].toObject()["verses"].toArray(); }

}  // namespace

SourceText loadSourceText(const QString& distFolder, const Panes& panes) {
    const QJsonArray english = readSuraArray(distFolder + "/quran_en.json");
    const QJsonArray latin = readSuraArray(distFolder + "/quran_transliteration.json");
    // Keyed by file name, so a pane using the English or transliteration file, or a file already
    // listed, is not read again.
    std::map<QString, QJsonArray> files = {{"quran_en.json", english}, {"quran_transliteration.json", latin}};
    for (const PaneLanguage* pane : panes) {
        const QString file = QString::fromLatin1(pane->file);
        if (!files.count(file)) files[file] = readSuraArray(distFolder + "/" + file);
    }
    SourceText text;
    text.suras.resize(114);
    for (int s = 0; s < 114; ++s) {
        const QJsonArray enVerses = versesOf(english, s);
        const QJsonArray trVerses = versesOf(latin, s);
        // An empty English sura is rejected too, so every sura has at least one verse.
        if (enVerses.size() != trVerses.size() || enVerses.isEmpty())
            throw std::runtime_error("sura " + std::to_string(s + 1) + " has different verse counts in the sources");
        std::array<QJsonArray, 3> paneVerses;
        for (std::size_t p = 0; p < panes.size(); ++p) {
            paneVerses[p] = versesOf(files[QString::fromLatin1(panes[p]->file)], s);
            if (paneVerses[p].size() != enVerses.size())
                throw std::runtime_error("sura " + std::to_string(s + 1) + " has different verse counts in " +
                                         panes[p]->file + " and quran_en.json");
        }
        for (qsizetype v = 0; v < enVerses.size(); ++v) {
            const QJsonObject en = enVerses[v].toObject();
            const QJsonObject tr = trVerses[v].toObject();
            SourceVerse verse;
            // The source's Arabic is not in canonical order; everything below works on NFC.
            verse.arabic = en["text"].toString().normalized(QString::NormalizationForm_C).simplified();
            verse.translation = en["translation"].toString().simplified();
            verse.transliteration = tr["transliteration"].toString().simplified();
            for (std::size_t p = 0; p < panes.size(); ++p)
                verse.panes[p] = paneVerses[p][v].toObject()[QLatin1String(panes[p]->field)].toString().simplified();
            text.suras[static_cast<std::size_t>(s)].push_back(verse);
        }
    }
    return text;
}

}  // namespace mkdata
