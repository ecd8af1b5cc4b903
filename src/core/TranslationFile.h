#pragma once
// A translation as public translation sites give it out, made into a data set's pane archive.
//
// Two forms are read, UTF-8 with or without a byte order mark, CR LF or LF line ends:
// - lines "sura|verse|text", in any order; blank lines and lines starting with '#' are skipped
//   (some sites append a licence block);
// - one verse a line, all 6,236 in order (blank lines and '#' lines skipped here too).
// A file with a verse missing, a verse twice, a verse out of range, a line of neither form or
// the wrong number of lines is refused with the line and the verse named.
//
// The members it makes are UTF-8 with the byte order mark, CR LF line ends, one line per verse
// entry including the opening one, so that the opening line, 1:1 and 9:1 are the translation's
// own: the opening entry of every sura but 1 and 9 is the file's 1:1 line (the invocation), as
// the collections do it.

#include "content/Archive.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sarovend {

inline constexpr int kVerseTotal = 6236;

struct TranslationText {
    // verses[sura][verse - 1], UTF-8 without line ends, for suras 1..114 (index 0 unused).
    std::array<std::vector<std::string>, 115> verses;
};

struct TranslationReading {
    std::optional<TranslationText> text;
    std::string error;  // why the file is refused, naming the line and the verse
};

// The number of verses of sura 1..114.
int verseCountOfSura(int sura);

TranslationReading readTranslationFile(std::span<const std::uint8_t> bytes);

// The pane members "001.txt" to "114.txt", each compressed as the archives store them.
std::vector<PackInput> translationMembers(const TranslationText& text);

// Writes the translation into dataFolder's archive of pane ('p', 'y' or 's'), keeping its other
// members, and names the pane `name` in main.dat's panes.txt (main.dat is made when missing).
// Each archive is replaced whole or not at all. Throws ContentError or std::runtime_error with
// a message for the user.
void importTranslation(const TranslationText& text, const std::filesystem::path& dataFolder, char pane,
                       const std::string& name);

}  // namespace sarovend
