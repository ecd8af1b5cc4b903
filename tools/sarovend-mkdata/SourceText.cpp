#include "SourceText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace mkdata {
namespace {

QJsonArray readSuraArray(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 114)
        throw std::runtime_error(path.toStdString() + " is not a list of 114 suras");
    return doc.array();
}

}  // namespace

SourceText loadSourceText(const QString& distFolder) {
    const QJsonArray english = readSuraArray(distFolder + "/quran_en.json");
    const QJsonArray latin = readSuraArray(distFolder + "/quran_transliteration.json");
    SourceText text;
    text.suras.resize(114);
    for (int s = 0; s < 114; ++s) {
        const QJsonArray enVerses = english[s].toObject()["verses"].toArray();
        const QJsonArray trVerses = latin[s].toObject()["verses"].toArray();
        if (enVerses.size() != trVerses.size() || enVerses.isEmpty())
            throw std::runtime_error("sura " + std::to_string(s + 1) + " has different verse counts in the sources");
        for (qsizetype v = 0; v < enVerses.size(); ++v) {
            const QJsonObject en = enVerses[v].toObject();
            const QJsonObject tr = trVerses[v].toObject();
            SourceVerse verse;
            // The source's Arabic is not in canonical order; everything below works on NFC.
            verse.arabic = en["text"].toString().normalized(QString::NormalizationForm_C).simplified();
            verse.translation = en["translation"].toString().simplified();
            verse.transliteration = tr["transliteration"].toString().simplified();
            text.suras[static_cast<std::size_t>(s)].push_back(verse);
        }
    }
    return text;
}

}  // namespace mkdata
