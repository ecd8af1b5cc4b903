#pragma once
// Finding a verse by its words: an index of the three translation archives (p.dat, y.dat,
// s.dat) of all 114 suras, held in memory and built with the content store's readers; nothing
// is written anywhere.
//
// A query is a few words in any order, compared as FoldedText.h folds them. A translation line
// holds the query when every query word matches one of its words: as that whole word (3
// points), as its beginning (2) or inside it (1). A verse is found when one of its three lines
// holds the query; it scores its best line's points, and the verses come best first, then in
// sura and verse order.
//
// Han and kana are matched by characters, as Chinese and Japanese write no blanks between
// words: a query run of them is found where a line holds that sequence of characters, in any
// run of them, and scores as a whole word (3), since where a word of such text begins and ends
// cannot be told from its characters. Each character of such a line is indexed with the line,
// and the line's runs are kept: a query run is looked for only in the runs of the lines that
// hold its rarest character.
//
// The lines are searched and shown without the verse label they are stored with ("  2:255.  ").
// A sura's opening line "In the name of Allah ..." is the same fixed text in every sura: it is
// searched only where it is a verse of its own, in sura 1; sura 9's opening entry is verse 1.
//
// Damage does not stop the index: an archive that is missing or unreadable, or a member that is
// missing, damaged or short, is left out and named in problems().

#include "content/SuraContent.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sarovend::find {

// One translation line of one verse entry.
struct VerseLine {
    std::int16_t sura = 0;
    std::int16_t entry = 0;
    Translation translation = Translation::Pickthal;
    std::string text;   // as stored, without the verse label
    bool utf8 = false;  // text is UTF-8 (else the data files' code page)
};

// A verse that holds the query.
struct FoundVerse {
    int sura = 0;
    int entry = 0;
    std::size_t line = 0;  // the verse's best line, an index for VerseIndex::line
    int score = 0;
};

// The words of a query, folded, each once, in the order typed.
std::vector<std::string> queryWords(QStringView query);

// Where the query words are in a text as it is shown: [begin, end) character ranges in order,
// joined where they touch or overlap.
std::vector<std::pair<int, int>> markedRanges(QStringView text, const std::vector<std::string>& words);

// The text of a stored line without its verse label ("  2:255.  "), when it has one.
std::string_view withoutVerseLabel(std::string_view line);

// The archives the index reads, each with its translation, in pane order.
struct TranslationArchive {
    const char* file;
    Translation translation;
};
inline constexpr std::array<TranslationArchive, 3> kTranslationArchives = {
    TranslationArchive{"p.dat", Translation::Pickthal}, TranslationArchive{"y.dat", Translation::Yusuf},
    TranslationArchive{"s.dat", Translation::Shakir}};

class VerseIndex {
public:
    VerseIndex() = default;

    // verseCounts: the catalogue's verse-entry counts, indexed by sura number.
    static VerseIndex build(const std::filesystem::path& dataFolder, const std::array<std::int16_t, 115>& verseCounts);

    std::vector<FoundVerse> search(QStringView query) const;
    std::vector<FoundVerse> search(const std::vector<std::string>& words) const;

    const VerseLine& line(std::size_t index) const { return lines_[index]; }
    std::size_t lineCount() const { return lines_.size(); }
    // What could not be read, one line each ("y.dat, 005.txt: ...").
    const std::vector<std::string>& problems() const { return problems_; }

private:
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
    };

    void addLine(VerseLine line, std::string& folded);
    void finish();
    // Sets best[line] to the points of the line's best match of one query word: a word, or a
    // run of characters matched one by one.
    void creditWord(std::string_view query, std::vector<std::uint8_t>& best) const;
    void creditRun(std::string_view query, std::vector<std::uint8_t>& best) const;

    std::vector<VerseLine> lines_;
    std::vector<std::string> words_;                    // every folded word, sorted
    std::vector<std::vector<std::uint32_t>> postings_;  // the lines of each word, ascending
    std::unordered_map<std::string, std::uint32_t, WordHash, std::equal_to<>> building_;
    std::string runs_;                    // the runs of Han and kana of each line, each followed by a blank
    std::vector<std::uint32_t> runsEnd_;  // for each line, where its runs end in runs_
    std::vector<std::string> problems_;
};

}  // namespace sarovend::find
