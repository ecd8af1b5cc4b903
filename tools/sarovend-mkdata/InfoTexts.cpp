/*
 * Builds the data set's three help texts (about, keyboard shortcuts and version history) as byte
 * strings ready to be stored. The about and keyboard texts join fixed English passages with parts
 * generated from the chosen panes: a pane list in aligned columns, the list of translation
 * sources, and one Alt shortcut line per pane. Every text goes through stored as the last step,
 * which sets the line ends and turns each character into one byte, throwing on any character it
 * cannot hold. Pane i is paired with the i-th archive name and the i-th shortcut, so the code
 * relies on there being at most three panes.
 */
#include "InfoTexts.h"

#include "Reciters.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace mkdata {
namespace {

// Indexed by pane position: pane 0 goes with p.dat and Alt+P, pane 1 with y.dat and Alt+Y, pane 2
// with s.dat and Alt+S.
constexpr std::array<const char*, 3> kArchives = {"p.dat", "y.dat", "s.dat"};
constexpr std::array<const char*, 3> kPanelKeys = {"Alt+P", "Alt+Y", "Alt+S"};

// The texts are written with LF and stored with CR LF, the line end of the data files, in the
// 8-bit code page. They only use the letters it shares with Latin-1 (none of 0x80 to 0x9F); any
// other is a mistake here.
std::string stored(const QString& text) {
    std::string out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // U+0101, for example, throws a logic_error naming "U+101": the number is in upper-case
        // hex without leading zeros.
        if (u > 0xFF || (u >= 0x80 && u < 0xA0))
            throw std::logic_error("the About texts cannot hold U+" + QString::number(u, 16).toUpper().toStdString());
        // A CR goes in before each LF, so "a\nb" is stored as a, CR, LF, b.
        if (u == u'\n') out += '\r';
        // Past the check the code point is at most 0xFF, so its low byte is the Latin-1 byte.
        out += static_cast<char>(u);
    }
    return out;
}

// The name is read as Latin-1 and the author as UTF-8; either one still has to pass stored's check
// once it is part of a text.
QString nameOf(const PaneLanguage& language) { return QString::fromLatin1(language.name); }
QString authorOf(const PaneLanguage& language) { return QString::fromUtf8(language.author); }

// What a pane holds, for the pane list.
QString holds(const PaneLanguage& language) {
    // The pane with code "translit" gets a fixed description in place of the translator line.
    if (language.code == std::string_view("translit"))
        return QStringLiteral("an English transliteration of the Arabic, not a translation.");
    QString text = QStringLiteral("the %1 translation by %2").arg(nameOf(language), authorOf(language));
    // A zero codePage marks a pane stored in UTF-8, and the description says so.
    return text + (language.codePage ? QStringLiteral(".") : QStringLiteral(", in UTF-8."));
}

// "  English pane (p.dat):  the English translation by ...", the descriptions in one column.
QString paneList(const Panes& panes) {
    QStringList heads;
    qsizetype width = 0;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        heads << QStringLiteral("  %1 pane (%2):").arg(nameOf(*panes[i]), QLatin1String(kArchives[i]));
        // The longest head sets the column: heads of 22 and 24 characters give width 24, and each
        // head is padded to 25 so the descriptions line up one space after the longest.
        width = std::max(width, heads.back().size());
    }
    QString out;
    for (std::size_t i = 0; i < panes.size(); ++i)
        out += heads[static_cast<qsizetype>(i)].leftJustified(width + 1) + holds(*panes[i]) + u'\n';
    return out;
}

// The translations the set uses: the English one (spoken in the recordings) and those of the
// panes, each once.
QString translationSources(const Panes& panes) {
    // English is listed first even when no pane uses it, because the recordings speak it.
    // Duplicates are found by comparing addresses, and the transliteration is left out since it is
    // not a translation.
    std::vector<const PaneLanguage*> used = {&paneLanguage("en")};
    for (const PaneLanguage* pane : panes)
        if (std::find(used.begin(), used.end(), pane) == used.end() && pane->code != std::string_view("translit"))
            used.push_back(pane);
    QString out;
    for (const PaneLanguage* language : used)
        out += QStringLiteral("  %1: %2, from %3.\n")
                   .arg(nameOf(*language), authorOf(*language), QString::fromLatin1(language->origin));
    return out;
}

}  // namespace

// The parts are joined first and passed through stored once. The reciter names are filled in with
// arg on their own passage only, so a percent sign in a generated pane list or source line is
// never read as an arg marker.
std::string aboutText(const Panes& panes) {
    return stored(
        QStringLiteral("Sarovend - demo data set\n"
                       "\n"
                       "This data folder was made by the tool sarovend-mkdata from public sources, so that the\n"
                       "player can be tried and tested on a fresh machine. It is not a reviewed edition.\n"
                       "\n"
                       "WHAT THE PANES SHOW\n"
                       "The source has none of the three translations the panes were first named after. The\n"
                       "panes hold these texts, and the member panes.txt names each pane after its text:\n") +
        paneList(panes) +
        QStringLiteral("The opening lines of the panes (the invocation, and verse 1 of sura 9) are the player's\n"
                       "own fixed texts, in English.\n"
                       "\n"
                       "Arabic page: the Arabic text of every verse, drawn with the font Amiri Quran. The text is\n"
                       "normalised to the canonical Unicode order before drawing.\n"
                       "Word meanings (sura 1 and suras 78 to 114): the transliteration of each word, not a\n"
                       "translation. Where the transliteration writes a joined prefix as a word of its own\n"
                       "(\"ya ayyuha\", \"wa alnnasi\") the two are shown together for the one Arabic word.\n"
                       "Commentary marks: verse 1 and every tenth verse, as a demonstration only.\n") +
        QStringLiteral("Recordings: synthetic English speech made with espeak-ng, not a recitation, by two\n"
                       "reciters. Each verse says \"Verse\", its number and the first words of its translation.\n"
                       "  %1, folder mp3: espeak-ng's English voice, a recording per sura\n"
                       "  (001.mp3 ...). The opening entry says the invocation line; the timings follow the\n"
                       "  spoken pieces exactly.\n"
                       "  %2, folder verses: American English in a female voice,\n"
                       "  a recording per verse, named by sura and verse (002255.mp3 is sura 2, verse 255). The\n"
                       "  invocation that opens a sura is played from 001001.mp3, verse 1 of sura 1.\n"
                       "Each recordings folder names its reciter in reciter.txt.\n"
                       "\n")
            .arg(QLatin1String(kSuraReciter.name), QLatin1String(kVerseReciter.name)) +
        QStringLiteral("SOURCES AND LICENCES\n"
                       "Text: the npm package quran-json 3.1.2 by Risan Bagja Pradana\n"
                       "(https://github.com/risan/quran-json). Its licence file is the Creative Commons\n"
                       "Attribution-ShareAlike 4.0 International licence (CC BY-SA 4.0); its package.json names\n"
                       "CC-BY-4.0. The package takes the Uthmani Arabic text from The Noble Qur'an Encyclopedia\n"
                       "(https://quranenc.com) and the transliteration from Tanzil\n"
                       "(https://tanzil.net/trans/en.transliteration). For the translations used here it names\n"
                       "these translators and sources (and no licence of their own):\n") +
        translationSources(panes) +
        QStringLiteral("This data set is derived from it and is shared under the same licence, CC BY-SA 4.0\n"
                       "(https://creativecommons.org/licenses/by-sa/4.0/).\n"
                       "Font: Amiri Quran by Khaled Hosny (Debian package fonts-hosny-amiri), SIL Open Font\n"
                       "License 1.1.\n"
                       "Speech: espeak-ng (GPL 3 or later); encoded to MP3 with LAME (LGPL).\n"));
}

// One line per pane goes between the Alt+A line and the Alt+F4 line. The nine spaces after a
// five-character key such as Alt+P put the description in the same column as the fixed lines,
// where "Ctrl+R" is followed by eight spaces.
std::string keyboardText(const Panes& panes) {
    QString panels;
    for (std::size_t i = 0; i < panes.size(); ++i)
        panels += QStringLiteral("  %1         Show or close the %2 panel\n")
                      .arg(QLatin1String(kPanelKeys[i]), nameOf(*panes[i]));
    return stored(
        QStringLiteral("KEYBOARD SHORTCUTS\n"
                       "\n"
                       "At any time\n"
                       "  Ctrl+R        Range mode settings\n"
                       "  S             Quick Sura Select\n"
                       "  L             Go back to the sura, range and verse of the last session\n"
                       "  Ctrl+F        Find Verse: find a verse by its words\n"
                       "\n"
                       "With a sura open\n"
                       "  P             Pause, or go on after a pause\n"
                       "  X             Recite Range: start the range again. Recite Verse: recite the verse again\n"
                       "  C             Recite Verse: next verse (after the range's end, back to its beginning)\n"
                       "  Z             Recite Verse: previous verse (before the range's beginning, to its end)\n"
                       "  M             Next range of the same length\n"
                       "  N             Previous range of the same length\n"
                       "  1 to 9        Make the range that many verses long and recite it (keypad digits too)\n"
                       "  Home          Recite the whole sura\n"
                       "  V             Move to Verse\n"
                       "  Ctrl+D        Bookmark the range\n"
                       "  Page Up       Previous sura\n"
                       "  Page Down     Next sura\n"
                       "  Up, Down      Scroll the Arabic text of a long verse (suras 2 to 77)\n"
                       "  Keypad +      Volume up\n"
                       "  Keypad -      Volume down\n"
                       "  = (+), -      Volume up, down (on any keyboard)\n"
                       "  F1            About Sarovend\n"
                       "\n"
                       "Modes and panels (with a sura open)\n"
                       "  Alt+R         Recite Range mode\n"
                       "  Alt+V         Recite Verse mode\n"
                       "  Alt+A         Show or close the Arabic panel\n") +
        panels +
        QStringLiteral("  Alt+F4        Close Sarovend\n"
                       "\n"
                       "Other programs can send the player to a verse by putting text such as 2:255 or\n"
                       "2:255-257 on the clipboard.\n"));
}

// Fixed text with no pane-specific part; it still goes through stored so that it gets CR LF line
// ends and one byte per character, like the other two texts.
std::string versionText() {
    return stored(
        QStringLiteral("VERSION HISTORY\n"
                       "\n"
                       "Sarovend 3.0\n"
                       "  The player for Linux desktops (Qt 6).\n"
                       "\n"
                       "Demo data set 1\n"
                       "  Made by sarovend-mkdata from quran-json 3.1.2: one English translation, one\n"
                       "  transliteration, the Arabic text as page images, word boxes for sura 1 and suras\n"
                       "  78 to 114, and synthetic spoken recordings.\n"
                       "\n"
                       "Demo data set 2\n"
                       "  The panes' texts are chosen when the set is made: by default English, the\n"
                       "  transliteration and Urdu. A translation in another script is stored in UTF-8, and the\n"
                       "  member panes.txt names the panes.\n"
                       "\n"
                       "Demo data set 3\n"
                       "  A second reciter, a recording per verse in the folder verses (SSSVVV.mp3), in another\n"
                       "  voice; each recordings folder names its reciter in reciter.txt.\n"));
}

}  // namespace mkdata
