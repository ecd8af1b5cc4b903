#pragma once
// The text source of the demo data set: the Arabic text, one English translation and a
// transliteration of every verse, read from the JSON files of the quran-json package.

#include <QString>
#include <QStringList>

#include <vector>

namespace mkdata {

struct SourceVerse {
    QString arabic;           // NFC-normalised
    QString translation;      // English
    QString transliteration;  // Latin letters, one word per Arabic word where they line up
};

struct SourceText {
    // suras[s - 1][v - 1] is verse v of sura s.
    std::vector<std::vector<SourceVerse>> suras;
    const SourceVerse& verse(int sura, int verse) const { return suras[sura - 1][verse - 1]; }
};

// Reads quran_en.json and quran_transliteration.json from the package's dist folder; throws
// std::runtime_error with a readable message when they are missing or do not have 114 suras.
SourceText loadSourceText(const QString& distFolder);

}  // namespace mkdata
