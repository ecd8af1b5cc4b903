#pragma once
// What the three translation panes of the demo data set hold: the English translation, the
// transliteration or another of the quran-json package's translations, chosen when the set is
// made.

#include <QString>

#include <array>
#include <vector>

namespace mkdata {

struct PaneLanguage {
    const char* code;    // its name on the command line ("en", "translit", "ur", ...)
    const char* name;    // the pane's name in English: panes.txt and the About texts give it
    const char* file;    // the package's file holding it, in the dist folder
    const char* field;   // the field of each verse there that holds it
    const char* author;  // the translator as the package names it (UTF-8); "" for the transliteration
    const char* origin;  // where the package took it from
    // Written in the 8-bit code page as ever; otherwise in UTF-8 after the byte order mark.
    bool codePage;
};

// The languages of panes p, y and s, in that order.
using Panes = std::array<const PaneLanguage*, 3>;

const std::vector<PaneLanguage>& paneLanguages();
const PaneLanguage& paneLanguage(const char* code);

// English, the transliteration and Urdu.
Panes defaultPanes();

// The panes of a list such as "en,translit,ur"; throws std::invalid_argument saying what is
// wrong when a code is unknown or the list does not name exactly three.
Panes parsePanes(const QString& list);

// Every code, separated by blanks, for messages.
QString paneCodes();

}  // namespace mkdata
