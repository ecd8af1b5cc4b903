/*
 * Builds an in-memory word index of the translation lines and searches it. build reads each sura
 * member of each archive into per-sura, per-translation line lists and reports what it could not
 * read. It then feeds the lines to addLine in sura, entry and pane order, so a verse's lines get
 * consecutive ids. finish sorts the words, reorders their posting lists to match, and must run
 * before any search. search scores each line for each query word through creditWord or creditRun
 * and keeps the lines that match every word; markedRanges and withoutVerseLabel serve showing a
 * found line.
 */
#include "shell/find/VerseIndex.h"

#include "content/Archive.h"
#include "content/ContentError.h"
#include "content/VerseNumbers.h"
#include "shell/find/FoldedText.h"

#include <QString>

#include <algorithm>

namespace sarovend::find {

namespace {

// The points of one query word's match in a line; best holds 0 for no match, and a line keeps the
// highest match of each word.
constexpr std::uint8_t kWhole = 3, kPrefix = 2, kInside = 1;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the UTF-8 sequence that begins with lead.
std::size_t utf8SequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    // Bytes below 0x80 are ASCII, and any lead byte from 0xF0 up counts as four bytes.
    return byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

// "sura 3", "suras 3-8, 10-77, 79-113".
std::string suraRanges(const std::vector<int>& suras) {
    // Consecutive sura numbers collapse into a range: {3, 4, 5, 8, 10} gives "suras 3-5, 8, 10",
    // and {3} alone gives "sura 3". The list is taken as ascending, as build fills it.
    std::string text = suras.size() == 1 ? "sura " : "suras ";
    for (std::size_t i = 0; i < suras.size();) {
        // j walks to the last number of the run that starts at i, and the next run starts after
        // it.
        std::size_t j = i;
        while (j + 1 < suras.size() && suras[j + 1] == suras[j] + 1) ++j;
        if (i > 0) text += ", ";
        text += std::to_string(suras[i]);
        if (j > i) text += "-" + std::to_string(suras[j]);
        i = j + 1;
    }
    return text;
}

}  // namespace

std::vector<std::string> queryWords(QStringView query) {
    std::vector<std::string> words;
    // Duplicates are dropped with a linear scan, keeping the first place a word was typed, so "god
    // God" yields one word and a line need not hold it twice.
    for (FoldedWord& word : foldedWords(query))
        if (std::find(words.begin(), words.end(), word.folded) == words.end()) words.push_back(std::move(word.folded));
    return words;
}

std::vector<std::pair<int, int>> markedRanges(QStringView text, const std::vector<std::string>& words) {
    std::vector<std::pair<int, int>> ranges;
    for (const FoldedWord& word : foldedWords(text)) {
        for (const std::string& query : words) {
            // Searching again from at + 1 finds overlapping occurrences too ("aa" in "aaa" at 0
            // and 1); the joining below merges their ranges.
            for (std::size_t at = word.folded.find(query); at != std::string::npos;
                 at = word.folded.find(query, at + 1)) {
                // The mark ends where the next character's bytes begin, so that it holds the
                // marks that vanished after its last letter, and the whole of a character
                // whose folded bytes it ends inside ("ß", "ﷲ").
                std::size_t next = at + query.size();
                while (next < word.folded.size() && word.from[next] == word.from[next - 1]) ++next;
                // A mark that reaches the end of the folded word ends at word.end, which takes in
                // marks that vanished after the word's last character.
                ranges.emplace_back(word.from[at], next == word.folded.size() ? word.end : word.from[next]);
            }
        }
    }
    // Sorted by begin, ranges that touch or overlap fold into one: (2,5), (5,8) and (6,7) become
    // (2,8), since 5 <= 5 extends to 8 and (6,7) ends inside it.
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int, int>> joined;
    for (const auto& range : ranges) {
        if (!joined.empty() && range.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, range.second);
        else
            joined.push_back(range);
    }
    return joined;
}

std::string_view withoutVerseLabel(std::string_view line) {
    // Blanks, digits, ":", blanks, digits, ".", blanks.
    std::size_t i = 0;
    const auto blanks = [&] {
        while (i < line.size() && line[i] == ' ') ++i;
    };
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < line.size() && isDigit(line[i])) ++i;
        return i > from;
    };
    blanks();
    // Each step that fails returns the whole line unchanged, so a line without a full label, such
    // as "2:255 text" lacking the dot, is searched as stored.
    if (!digits() || i >= line.size() || line[i++] != ':') return line;
    blanks();
    if (!digits() || i >= line.size() || line[i++] != '.') return line;
    blanks();
    // For "  2:255.  Allah" i stops at 10 and the result is "Allah"; it is a view into line and
    // lives only as long as line's storage.
    return line.substr(i);
}

VerseIndex VerseIndex::build(const std::filesystem::path& dataFolder,
                             const std::array<std::int16_t, 115>& verseCounts) {
    // The lines of each sura and translation, read archive by archive, then put in verse order.
    std::array<std::array<std::vector<std::string>, kTranslationArchives.size()>, 115> read{};
    // read, utf8 and verseCounts are indexed by sura number, so slot 0 is never filled; an empty
    // read entry means that translation of that sura adds no lines.
    std::array<std::array<bool, kTranslationArchives.size()>, 115> utf8{};
    std::array<std::vector<int>, kTranslationArchives.size()> absent;  // suras without a member
    VerseIndex index;
    for (std::size_t t = 0; t < kTranslationArchives.size(); ++t) {
        const TranslationArchive& archive = kTranslationArchives[t];
        const std::filesystem::path path = dataFolder / archive.file;
        std::vector<std::string> held;
        // An archive whose member list cannot be read is skipped whole: it adds one problem and no
        // absent suras, so the "holds no text" report below does not name it again.
        try {
            // An archive that cannot be opened, or whose directory is damaged, is one problem.
            for (ArchiveEntry& entry : listMembers(*openFileSource(path, archive.file), archive.file))
                held.push_back(std::move(entry.name));
        } catch (const ContentError& e) {
            index.problems_.push_back(std::string(archive.file) + ": " + e.description());
            continue;
        }
        for (int sura = 1; sura <= 114; ++sura) {
            const std::string member = threeDigitSuraNumber(sura) + ".txt";
            // A member the archive does not list is only noted here; the notes become one problem
            // per set of archives below.
            if (std::find(held.begin(), held.end(), member) == held.end()) {
                absent[t].push_back(sura);
                continue;
            }
            // A member that fails to read or decode adds its own problem and leaves its lines
            // empty, so that translation of that sura is skipped and building goes on.
            try {
                const ByteVector bytes = readMember(path, member, MemberKind::Compressed);
                utf8[static_cast<std::size_t>(sura)][t] = translationEncoding(bytes) == TextEncoding::Utf8;
                read[static_cast<std::size_t>(sura)][t] = readTranslationLines(
                    bytes, archive.translation, sura, verseCounts[static_cast<std::size_t>(sura)], member);
            } catch (const ContentError& e) {
                index.problems_.push_back(std::string(archive.file) + ", " + member + ": " + e.description());
            }
        }
    }
    // Members an archive does not hold are named by their suras, once for the archives that
    // lack the same ones (a small data set holds a few suras alone).
    std::vector<bool> told(kTranslationArchives.size(), false);
    // Each archive not yet named is grouped with every later archive missing exactly the same
    // suras: if p.dat and s.dat both lack 3-8, one problem reads "p.dat and s.dat hold no text for
    // suras 3-8".
    for (std::size_t t = 0; t < kTranslationArchives.size(); ++t) {
        if (absent[t].empty() || told[t]) continue;
        std::vector<std::string> files;
        for (std::size_t other = t; other < kTranslationArchives.size(); ++other) {
            if (absent[other] != absent[t]) continue;
            told[other] = true;
            files.push_back(kTranslationArchives[other].file);
        }
        std::string named = files.front();
        // Names are joined by commas and a final "and": three archives give "p.dat, y.dat and
        // s.dat".
        for (std::size_t i = 1; i < files.size(); ++i) named += (i + 1 == files.size() ? " and " : ", ") + files[i];
        index.problems_.push_back(named + (files.size() == 1 ? " holds" : " hold") + " no text for " +
                                  suraRanges(absent[t]));
    }
    // The line total lets lines_ be allocated once; folded is scratch that every addLine call
    // reuses and clears first.
    std::size_t lineCount = 0;
    for (const auto& sura : read)
        for (const auto& translation : sura) lineCount += translation.size();
    index.lines_.reserve(lineCount);
    index.building_.reserve(lineCount * 4);
    std::string folded;
    // Lines are added sura by sura, entry by entry, and within an entry in pane order, so one
    // verse's lines get consecutive ids; search relies on that to give one result per verse.
    for (int sura = 1; sura <= 114; ++sura) {
        const int count = verseCounts[static_cast<std::size_t>(sura)];
        // Entry 0 is indexed only where opensWithFirstVerse holds for the sura; elsewhere it is
        // the fixed opening line and is left out.
        for (int entry = opensWithFirstVerse(sura) ? 0 : 1; entry < count; ++entry) {
            for (std::size_t t = 0; t < kTranslationArchives.size(); ++t) {
                const std::vector<std::string>& lines = read[static_cast<std::size_t>(sura)][t];
                // A translation with no lines for this sura adds nothing, so a verse can have
                // fewer than three lines.
                if (lines.empty()) continue;
                index.addLine(VerseLine{static_cast<std::int16_t>(sura), static_cast<std::int16_t>(entry),
                                        kTranslationArchives[t].translation,
                                        std::string(withoutVerseLabel(lines[static_cast<std::size_t>(entry)])),
                                        utf8[static_cast<std::size_t>(sura)][t]},
                              folded);
            }
        }
    }
    // search reads only the sorted words_ and the reordered postings_ that finish builds.
    index.finish();
    return index;
}

void VerseIndex::addLine(VerseLine line, std::string& folded) {
    // The code-page table is built on the first call and shared by every later line.
    static const CodePageFolder folder;
    const auto id = static_cast<std::uint32_t>(lines_.size());
    folded.clear();
    const auto ascii = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // A line of ASCII alone is the same text in either encoding, and folds byte by byte.
    if (line.utf8 && !ascii(line.text)) {
        // Any script: the words folded from the line's characters, each ended by a blank.
        folded = foldedLine(QString::fromUtf8(line.text.data(), static_cast<qsizetype>(line.text.size())));
        // The trailing blank gives foldedLine's output the form appendWords produces, each word
        // followed by one blank, which the split loop below relies on.
        if (!folded.empty()) folded += ' ';
    } else {
        folder.appendWords(line.text, folded);
    }
    // utf8 is read before line is moved into lines_.
    const bool utf8 = line.utf8;
    lines_.push_back(std::move(line));
    const auto post = [&](std::string_view word) {
        // The transparent WordHash looks up the view without making a string; only a new word is
        // copied, and it gets the next posting-list id.
        auto found = building_.find(word);
        if (found == building_.end()) {
            found = building_.emplace(std::string(word), static_cast<std::uint32_t>(postings_.size())).first;
            postings_.emplace_back();
        }
        std::vector<std::uint32_t>& lines = postings_[found->second];
        // A word repeated in one line is posted once; as ids only grow, each posting list stays
        // ascending and free of duplicates.
        if (lines.empty() || lines.back() != id) lines.push_back(id);
    };
    // Every word ends in a blank, so find always finds one and from steps past it; an empty folded
    // line posts nothing.
    for (std::size_t from = 0; from < folded.size();) {
        const std::size_t end = folded.find(' ', from);
        const std::string_view word(folded.data() + from, end - from);
        from = end + 1;
        // Code-page lines always take the word path; only UTF-8 lines can give runs.
        if (utf8 && matchedByCharacters(word)) {
            // A run of Han or kana: each character is posted, the run kept for the line.
            for (std::size_t at = 0; at < word.size();) {
                const std::size_t length = utf8SequenceLength(word[at]);
                post(word.substr(at, length));
                at += length;
            }
            runs_ += word;
            runs_ += ' ';
        } else {
            post(word);
        }
    }
    runsEnd_.push_back(static_cast<std::uint32_t>(runs_.size()));
}

void VerseIndex::finish() {
    // The words in sorted order, so that the words beginning with a query are one run.
    std::vector<const std::string*> wordOf(building_.size());
    // building_ gives each word its posting-list id in first-seen order; wordOf inverts that map
    // and points into its keys, which stay valid until building_ is cleared below.
    for (const auto& [word, id] : building_) wordOf[id] = &word;
    std::vector<std::uint32_t> order(wordOf.size());
    for (std::uint32_t id = 0; id < order.size(); ++id) order[id] = id;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return *wordOf[a] < *wordOf[b]; });
    std::vector<std::vector<std::uint32_t>> postings(order.size());
    words_.reserve(order.size());
    // After this loop words_[i] and postings_[i] belong to the same word, the pairing that
    // creditWord and creditRun index by.
    for (std::size_t i = 0; i < order.size(); ++i) {
        words_.push_back(*wordOf[order[i]]);
        postings[i] = std::move(postings_[order[i]]);
    }
    postings_ = std::move(postings);
    // Once building_ is emptied, addLine must not run again: new ids would no longer match the
    // sorted postings.
    building_ = {};
}

std::vector<FoundVerse> VerseIndex::search(QStringView query) const { return search(queryWords(query)); }

std::vector<FoundVerse> VerseIndex::search(const std::vector<std::string>& words) const {
    if (words.empty() || lines_.empty()) return {};
    // best holds one query word's points per line and is reset for each word; matched counts the
    // words a line holds and points sums their best points, so two words score at most 6.
    std::vector<std::uint8_t> best(lines_.size());
    std::vector<std::uint8_t> matched(lines_.size(), 0);
    std::vector<std::uint16_t> points(lines_.size(), 0);
    for (const std::string& query : words) {
        std::fill(best.begin(), best.end(), std::uint8_t{0});
        if (matchedByCharacters(query)) {
            creditRun(query, best);
        } else {
            creditWord(query, best);
        }
        for (std::size_t line = 0; line < lines_.size(); ++line) {
            if (best[line] == 0) continue;
            ++matched[line];
            points[line] = static_cast<std::uint16_t>(points[line] + best[line]);
        }
    }
    // One result per verse: its lines are neighbours, in pane order; the first best line wins.
    std::vector<FoundVerse> found;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        // A line counts only when it matched every query word.
        if (matched[line] != words.size()) continue;
        const VerseLine& l = lines_[line];
        // Because a verse's lines are adjacent, comparing with the last result groups them; only a
        // strictly higher score moves the result to a later line, so ties keep the earlier pane.
        if (!found.empty() && found.back().sura == l.sura && found.back().entry == l.entry) {
            if (points[line] > found.back().score) {
                found.back().line = line;
                found.back().score = points[line];
            }
            continue;
        }
        found.push_back(FoundVerse{l.sura, l.entry, line, points[line]});
    }
    // stable_sort keeps the sura and entry order of lines_ among verses of equal score.
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundVerse& a, const FoundVerse& b) { return a.score > b.score; });
    return found;
}

void VerseIndex::creditWord(std::string_view query, std::vector<std::uint8_t>& best) const {
    const auto credit = [&](std::size_t word, std::uint8_t quality) {
        for (std::uint32_t line : postings_[word]) best[line] = std::max(best[line], quality);
    };
    // The words that begin with the query are one run of the sorted words; the query itself,
    // when it is a word, is the first of them.
    const auto first = std::lower_bound(words_.begin(), words_.end(), query);
    // For "god", the word "god" scores 3 and "godly" 2, both in the run after lower_bound, while
    // "ungodly" scores 1 from the scans below; each line keeps its best.
    auto last = first;
    for (; last != words_.end() && last->starts_with(query); ++last)
        credit(static_cast<std::size_t>(last - words_.begin()), *last == query ? kWhole : kPrefix);
    // The search starts at offset 1 because no word outside the prefix run begins with the query.
    const auto inside = [&](const std::string& word) { return word.find(query, 1) != std::string::npos; };
    // Every word outside the prefix run is scanned, so this costs a pass over the whole
    // vocabulary.
    for (auto w = words_.begin(); w != first; ++w)
        if (inside(*w)) credit(static_cast<std::size_t>(w - words_.begin()), kInside);
    for (auto w = last; w != words_.end(); ++w)
        if (inside(*w)) credit(static_cast<std::size_t>(w - words_.begin()), kInside);
}

void VerseIndex::creditRun(std::string_view query, std::vector<std::uint8_t>& best) const {
    // The lines that hold the query's rarest character, then those whose runs hold the query.
    const std::vector<std::uint32_t>* rarest = nullptr;
    // Each query character is looked up as a word of its own; a character no line holds ends the
    // search with best left all zero.
    for (std::size_t at = 0; at < query.size();) {
        const std::string_view character = query.substr(at, utf8SequenceLength(query[at]));
        at += character.size();
        const auto word = std::lower_bound(words_.begin(), words_.end(), character);
        if (word == words_.end() || *word != character) return;  // no line holds it
        const std::vector<std::uint32_t>& lines = postings_[static_cast<std::size_t>(word - words_.begin())];
        // rarest is the shortest posting list among the query's characters, so the fewest runs are
        // searched.
        if (!rarest || lines.size() < rarest->size()) rarest = &lines;
    }
    // A one-character query is held by every line in its posting list, so no run is searched.
    const bool oneCharacter = utf8SequenceLength(query[0]) == query.size();
    for (std::uint32_t line : *rarest) {
        // The line's slice holds its runs separated by blanks, so a match can never span two runs;
        // a query run is found only inside one run.
        const std::size_t begin = line == 0 ? 0 : runsEnd_[line - 1];
        if (oneCharacter ||
            std::string_view(runs_).substr(begin, runsEnd_[line] - begin).find(query) != std::string_view::npos)
            best[line] = kWhole;
    }
}

}  // namespace sarovend::find
