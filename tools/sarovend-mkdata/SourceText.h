#pragma once
// The text source of the demo data set: the Arabic text, the English translation, the
// transliteration and the text of each pane of every verse, read from the JSON files of the
// quran-json package.

#include "PaneLanguage.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace mkdata {

struct SourceVerse {
    QString arabic;                // NFC-normalised
    QString translation;           // English
    QString transliteration;       // Latin letters, one word per Arabic word where they line up
    std::array<QString, 3> panes;  // what panes p, y and s show
};

struct SourceText {
    // suras[s - 1][v - 1] is verse v of sura s.
    std::vector<std::vector<SourceVerse>> suras;
    const SourceVerse& verse(int sura, int verse) const { return suras[sura - 1][verse - 1]; }
};

// Reads quran_en.json, quran_transliteration.json and the files of the panes' languages from
// the package's dist folder; throws std::runtime_error with a readable message when one is
// missing, does not have 114 suras or differs from the English in a sura's verse count.
SourceText loadSourceText(const QString& distFolder, const Panes& panes);

}  // namespace mkdata
