#pragma once
// The per-sura members of the data folder and their readers.
//
// Member layouts:
//   NNN.pos  count records of two signed 32-bit little-endian values: start and end in ms
//   NNN.txt  one translation line per verse (CR LF), line k for entry k; entry 0 is fixed. A
//            member that begins with the UTF-8 byte order mark is UTF-8 (any script); any other
//            is in the 8-bit code page, as every older data set is.
//   NNN.hgt  count signed 16-bit little-endian frame heights in twips, value k for verse k
//   NNN.com  one line of verse numbers framed by "#" ("#2#5#")
//   NNN.qwf  word boxes: entry, left, top, right, bottom (signed 16-bit), meaning length
//            (unsigned 16-bit), meaning bytes; up to the end of the member
//
// Short members: a timing member with fewer records than the sura has entries raises an error
// (playback cannot follow a verse it has no times for); a height member with fewer values
// leaves the missing heights at 0, which the page view treats as a frame that needs no
// scrolling. A word map ending inside a record keeps the records before it.

#include "content/Bytes.h"
#include "content/VerseNumbers.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sarovend {

struct VerseEntry {
    std::int32_t startMs = 0;
    std::int32_t endMs = 0;
    std::string yusuf;
    std::string shakir;
    std::string pickthal;
};

struct PosRecord {
    std::int32_t start = 0;
    std::int32_t end = 0;
};

struct PageEntry {
    std::string page;  // "a" to "i"
    std::int16_t firstEntry = 0;
    std::int16_t lastEntry = 0;
};

struct WordBox {
    std::int16_t entry = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::string meaning;
};

enum class Translation { Pickthal, Yusuf, Shakir };

// How the lines of a translation member are written.
enum class TextEncoding : std::uint8_t { CodePage, Utf8 };

// Utf8 when the member begins with the UTF-8 byte order mark.
TextEncoding translationEncoding(std::span<const std::uint8_t> member);
// The index of the first byte that is not part of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF); bytes.size() when there is none.
std::size_t firstBadUtf8Byte(std::span<const std::uint8_t> bytes);

// The names a data set gives its translation panes: the member panes.txt of main.dat, UTF-8 (a
// byte order mark may begin it), one name a line in the order of p.dat, y.dat and s.dat, the
// blanks around a name not part of it. An empty line, or one that is not there, gives "" (the
// pane keeps its usual name); lines after the third are not read. Throws ContentError when the
// member is not UTF-8.
inline constexpr char kPaneNamesArchive[] = "main.dat";
inline constexpr char kPaneNamesMember[] = "panes.txt";
std::array<std::string, 3> readPaneNames(std::span<const std::uint8_t> member);

// "001" to "114": the sura number left-padded with "0" to three characters.
std::string threeDigitSuraNumber(int sura);

// Which per-sura members a sura has: frame heights for suras 2 to 77, a word map for the others
// (sura 1 and suras 78 to 114).
bool suraHasFrameHeights(int sura);
bool suraHasWordMap(int sura);
// The archive that holds a sura's page images: a.dat for sura 1 and suras 67 to 114, NNN.dat
// for the others.
std::string pageArchiveName(int sura);

// The fixed entry-0 text of a translation for a sura.
std::string_view openingEntryText(Translation translation, int sura);

// count timing records; throws ContentError when the member is shorter.
std::vector<PosRecord> readPosTable(std::span<const std::uint8_t> member, int count, std::string_view memberName);
// count entries, in the member's encoding (a UTF-8 member's byte order mark is not part of its
// first line). A UTF-8 member of count lines or more carries its own opening entry: entry i is
// its line i + 1. Any other member holds entries 1..count-1 on its lines 1..count-1, and entry
// 0 is the fixed English text (openingEntryText). Further lines are ignored. Throws
// ContentError when the member has fewer lines, or is marked UTF-8 and is not.
std::vector<std::string> readTranslationLines(std::span<const std::uint8_t> member, Translation translation, int sura,
                                              int count, std::string_view memberName);
// Heights for verse numbers 1..count at indices 1..count (index 0 unused, 0 where the member
// is short).
std::vector<std::int16_t> readHeights(std::span<const std::uint8_t> member, int count);
// The first line of the member.
std::string readCommentaryLine(std::span<const std::uint8_t> member);
// True when "#" + verse + "#" occurs in the commentary line.
bool commentaryListsVerse(std::string_view line, long verse);
// Word boxes in member order; a record cut short at the end is left out.
std::vector<WordBox> readWordMap(std::span<const std::uint8_t> member);

// The timings of a sura's count entries from pos.dat; throws ContentError when they cannot be read.
std::vector<PosRecord> readSuraTimings(const std::filesystem::path& dataFolder, int sura, int count);

// The verse table of a sura built from the data folder: timings from pos.dat (or `timings`,
// when given: one record an entry, and pos.dat is not read), then the Pickthal, Yusuf Ali and
// Shakir lines from p.dat, y.dat and s.dat. `betweenMembers`, when set, runs after each
// translation member has been read (the window lets pending events run).
struct VerseTable {
    std::vector<VerseEntry> verses;
    std::vector<PosRecord> positionTable;
    // The encoding of each translation's lines, by Translation.
    std::array<TextEncoding, 3> encodings{};
};
VerseTable buildVerseTable(const std::filesystem::path& dataFolder, int sura, int count,
                           const std::function<void()>& betweenMembers = {},
                           const std::vector<PosRecord>* timings = nullptr);

}  // namespace sarovend
