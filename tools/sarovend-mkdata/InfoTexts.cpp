#include "InfoTexts.h"

namespace mkdata {
namespace {

// The texts are written with LF and stored with CR LF, the line end of the data files.
std::string withCrLf(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') out += '\r';
        out += *p;
    }
    return out;
}

}  // namespace

std::string aboutText() {
    return withCrLf(
        "Sarovend - demo data set\n"
        "\n"
        "This data folder was made by the tool sarovend-mkdata from public sources, so that the\n"
        "player can be tried and tested on a fresh machine. It is not a reviewed edition.\n"
        "\n"
        "WHAT THE PANES SHOW\n"
        "The source has one English translation and one transliteration, not the three\n"
        "translations the panes are named after:\n"
        "  Pickthal pane (p.dat):  an English translation (Saheeh International), not Pickthal's.\n"
        "  Yusuf Ali pane (y.dat): an English transliteration of the Arabic, not a translation.\n"
        "  Shakir pane (s.dat):    the same English translation as the Pickthal pane.\n"
        "The opening lines of the panes (the invocation, and verse 1 of sura 9) are the player's\n"
        "own fixed texts.\n"
        "\n"
        "Arabic page: the Arabic text of every verse, drawn with the font Amiri Quran. The text is\n"
        "normalised to the canonical Unicode order before drawing.\n"
        "Word meanings (sura 1 and suras 78 to 114): the transliteration of each word, not a\n"
        "translation. Where the transliteration writes a joined prefix as a word of its own\n"
        "(\"ya ayyuha\", \"wa alnnasi\") the two are shown together for the one Arabic word.\n"
        "Commentary marks: verse 1 and every tenth verse, as a demonstration only.\n"
        "Recordings: synthetic English speech made with espeak-ng, not a recitation. Each verse\n"
        "says \"Verse\", its number and the first words of its translation; the opening entry says\n"
        "the invocation line. The timings follow the spoken pieces exactly.\n"
        "\n"
        "SOURCES AND LICENCES\n"
        "Text: the npm package quran-json 3.1.2 by Risan Bagja Pradana\n"
        "(https://github.com/risan/quran-json). Its licence file is the Creative Commons\n"
        "Attribution-ShareAlike 4.0 International licence (CC BY-SA 4.0); its package.json names\n"
        "CC-BY-4.0. The package takes the Uthmani Arabic text and the English translation from\n"
        "The Noble Qur'an Encyclopedia (https://quranenc.com) and the transliteration from\n"
        "Tanzil (https://tanzil.net/trans/en.transliteration).\n"
        "This data set is derived from it and is shared under the same licence, CC BY-SA 4.0\n"
        "(https://creativecommons.org/licenses/by-sa/4.0/).\n"
        "Font: Amiri Quran by Khaled Hosny (Debian package fonts-hosny-amiri), SIL Open Font\n"
        "License 1.1.\n"
        "Speech: espeak-ng (GPL 3 or later); encoded to MP3 with LAME (LGPL).\n");
}

std::string keyboardText() {
    return withCrLf(
        "KEYBOARD SHORTCUTS\n"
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
        "  F1            About Sarovend\n"
        "\n"
        "Modes and panels (with a sura open)\n"
        "  Alt+R         Recite Range mode\n"
        "  Alt+V         Recite Verse mode\n"
        "  Alt+A         Show or close the Arabic panel\n"
        "  Alt+P         Show or close the Pickthal panel\n"
        "  Alt+Y         Show or close the Yusuf Ali panel\n"
        "  Alt+S         Show or close the Shakir panel\n"
        "  Alt+F4        Close Sarovend\n"
        "\n"
        "Other programs can send the player to a verse by putting text such as 2:255 or\n"
        "2:255-257 on the clipboard.\n");
}

std::string versionText() {
    return withCrLf(
        "VERSION HISTORY\n"
        "\n"
        "Sarovend 3.0\n"
        "  The player for Linux desktops (Qt 6).\n"
        "\n"
        "Demo data set 1\n"
        "  Made by sarovend-mkdata from quran-json 3.1.2: one English translation, one\n"
        "  transliteration, the Arabic text as page images, word boxes for sura 1 and suras\n"
        "  78 to 114, and synthetic spoken recordings.\n");
}

}  // namespace mkdata
