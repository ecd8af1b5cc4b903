/*
 * Reads a translation file's bytes into per-sura verse texts and writes them into a pane archive.
 * readTranslationFile strips a byte order mark, refuses bytes that are not UTF-8, keeps only the
 * lines that carry verses, and picks the numbered or the in-order reader by whether the first such
 * line parses as sura|verse|text. Either reader returns a TranslationReading that holds the text
 * or an error naming the line and the verse. translationMembers turns a text into 114 compressed
 * members. importTranslation reads main.dat's pane names before it writes anything, then rewrites
 * the pane archive and main.dat, keeping the members of each archive that it does not replace.
 */
#include "core/TranslationFile.h"

#include "content/Bytes.h"
#include "content/Compress.h"
#include "content/ContentError.h"
#include "content/SuraContent.h"
#include "content/VerseNumbers.h"
#include "core/SuraCatalogue.h"
#include "core/VerseFiles.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace sarovend {

namespace {

// The UTF-8 byte order mark: stripped from the input and put at the start of every member written.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string verseName(int sura, int verse) { return std::to_string(sura) + ":" + std::to_string(verse); }

std::string atLine(std::size_t line) { return "line " + std::to_string(line) + ": "; }

// "  2:255.  ": how a pane's line names its verse.
std::string verseLabel(int sura, int verse) {
    char label[32];
    // Pads the numbers to fixed widths, so sura 2 verse 5 gives "  2: 5.  " and sura 114 verse 6
    // gives "114: 6.  ".
    std::snprintf(label, sizeof label, "%3d:%2d.  ", sura, verse);
    return label;
}

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only text that is wholly a decimal int is accepted: "25" gives 25, while "25a", " 25" and ""
    // give nullopt. A leading minus passes ("-3"), so the callers check the range.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

struct Line {
    std::size_t number;  // counted from 1
    std::string_view text;
};

// The lines that carry verses: without line ends, blank and '#' lines left out.
std::vector<Line> verseLines(std::string_view all) {
    std::vector<Line> lines;
    std::size_t number = 0;
    std::size_t pos = 0;
    while (pos < all.size()) {
        // A last line without '\n' is still read, and a final '\n' adds no empty line, because the
        // loop stops once pos reaches the end.
        std::size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) end = all.size();
        std::string_view text = all.substr(pos, end - pos);
        // Dropping a trailing CR makes CR LF and LF files give the same text.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // Every physical line is counted, skipped ones too, so the numbers in messages match the
        // file as an editor shows it.
        ++number;
        pos = end + 1;
        const std::size_t first = text.find_first_not_of(" \t");
        // Lines that are empty, hold only blanks or tabs, or whose first other character is '#'
        // are skipped. A kept line keeps its leading blanks.
        if (first == std::string_view::npos || text[first] == '#') continue;
        lines.push_back({number, text});
    }
    return lines;
}

// "2|255|text": the sura, the verse and the text; nullopt when the line is not of that form.
struct Numbered {
    int sura;
    int verse;
    std::string_view text;
};
// Only the first two '|' split the line, so the text may hold more: "2|255|a|b" gives the text
// "a|b".
std::optional<Numbered> numbered(std::string_view line) {
    const std::size_t first = line.find('|');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = line.find('|', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::optional<int> sura = number(line.substr(0, first));
    const std::optional<int> verse = number(line.substr(first + 1, second - first - 1));
    if (!sura || !verse) return std::nullopt;
    return Numbered{*sura, *verse, line.substr(second + 1)};
}

TranslationReading refused(std::string why) { return {std::nullopt, std::move(why)}; }

TranslationReading readNumbered(const std::vector<Line>& lines) {
    TranslationText text;
    // Line numbers start at 1, so 0 can mark a verse not yet read. Size 115 lets sura numbers
    // index the array directly.
    std::array<std::vector<std::size_t>, 115> lineOf;  // where each verse was read; 0 for not yet
    for (int sura = 1; sura <= kSuraCount; ++sura) {
        // Each sura is sized in advance so that verses can be stored by index in any order.
        text.verses[static_cast<std::size_t>(sura)].resize(static_cast<std::size_t>(verseCountOfSura(sura)));
        lineOf[static_cast<std::size_t>(sura)].assign(static_cast<std::size_t>(verseCountOfSura(sura)), 0);
    }
    for (const Line& line : lines) {
        const std::optional<Numbered> verse = numbered(line.text);
        // Once the first line is numbered, every line must be; one plain line refuses the whole
        // file.
        if (!verse) return refused(atLine(line.number) + "not of the form sura|verse|text");
        if (verse->sura < 1 || verse->sura > kSuraCount)
            return refused(atLine(line.number) + "verse " + verseName(verse->sura, verse->verse) +
                           " is out of range: there are 114 suras");
        const int count = verseCountOfSura(verse->sura);
        if (verse->verse < 1 || verse->verse > count)
            return refused(atLine(line.number) + "verse " + verseName(verse->sura, verse->verse) +
                           " is out of range: sura " + std::to_string(verse->sura) + " has " + std::to_string(count) +
                           " verses");
        const auto s = static_cast<std::size_t>(verse->sura);
        const auto v = static_cast<std::size_t>(verse->verse - 1);
        // A second line for the same verse refuses the file and names the line where the verse was
        // first read.
        if (lineOf[s][v] != 0)
            return refused(atLine(line.number) + "verse " + verseName(verse->sura, verse->verse) +
                           " is there twice (first on line " + std::to_string(lineOf[s][v]) + ")");
        lineOf[s][v] = line.number;
        text.verses[s][v] = std::string(verse->text);
    }
    // The first verse missing, named with the line of the verse before it.
    std::size_t lastLine = 0;
    std::string lastVerse;
    for (int sura = 1; sura <= kSuraCount; ++sura) {
        for (int verse = 1; verse <= verseCountOfSura(sura); ++verse) {
            const std::size_t at = lineOf[static_cast<std::size_t>(sura)][static_cast<std::size_t>(verse - 1)];
            if (at == 0)
                return refused("verse " + verseName(sura, verse) + " is missing" +
                               (lastLine == 0
                                    ? std::string(" (it is the first verse)")
                                    : " (after line " + std::to_string(lastLine) + ", verse " + lastVerse + ")"));
            lastLine = at;
            lastVerse = verseName(sura, verse);
        }
    }
    return {std::move(text), {}};
}

TranslationReading readInOrder(const std::vector<Line>& lines) {
    // In this form a line stands for a verse only by its position, so anything but exactly
    // kVerseTotal lines is refused. Lines cannot be empty here, because readTranslationFile
    // refuses an empty list before calling this.
    if (lines.size() != static_cast<std::size_t>(kVerseTotal)) {
        // Where the count goes wrong: the verse the file's last line stands for.
        std::size_t index = std::min(lines.size(), static_cast<std::size_t>(kVerseTotal)) - 1;
        int sura = 1;
        while (index >= static_cast<std::size_t>(verseCountOfSura(sura))) {
            index -= static_cast<std::size_t>(verseCountOfSura(sura));
            ++sura;
        }
        const std::string last = verseName(sura, static_cast<int>(index) + 1);
        if (lines.size() < static_cast<std::size_t>(kVerseTotal))
            return refused(atLine(lines.back().number) + "the file ends at verse " + last + ": it has " +
                           std::to_string(lines.size()) + " verse lines, one a verse, where " +
                           std::to_string(kVerseTotal) + " are needed");
        // lines[kVerseTotal] is the first line past the last verse.
        return refused(atLine(lines[kVerseTotal].number) + "a line after the last verse (114:6): the file has " +
                       std::to_string(lines.size()) + " verse lines, one a verse, where " +
                       std::to_string(kVerseTotal) + " are needed");
    }
    TranslationText text;
    std::size_t next = 0;
    // Lines are taken in sura order, then verse order, one each.
    for (int sura = 1; sura <= kSuraCount; ++sura)
        for (int verse = 1; verse <= verseCountOfSura(sura); ++verse)
            text.verses[static_cast<std::size_t>(sura)].emplace_back(lines[next++].text);
    return {std::move(text), {}};
}

ByteVector bytesOf(std::string_view text) { return ByteVector(text.begin(), text.end()); }

// The archive's members but those named in `replaced`, as stored; none when the archive is not
// there.
std::vector<PackInput> keptMembers(const std::filesystem::path& archive, const std::vector<PackInput>& replaced) {
    std::vector<PackInput> kept;
    std::error_code error;
    if (!std::filesystem::exists(archive, error)) return kept;
    const auto source = openFileSource(archive, archive.filename().string());
    for (const ArchiveEntry& entry : listMembers(*source, archive.filename().string())) {
        const bool isReplaced = std::any_of(replaced.begin(), replaced.end(),
                                            [&](const PackInput& member) { return member.name == entry.name; });
        if (!isReplaced) kept.push_back({entry.name, readStoredMember(archive, entry.name)});
    }
    return kept;
}

void writeArchive(const std::filesystem::path& archive, std::vector<PackInput> members) {
    // The members kept come first and the new ones follow. A member that shares a new one's name
    // is left out, so it is replaced and not duplicated.
    std::vector<PackInput> all = keptMembers(archive, members);
    for (PackInput& member : members) all.push_back(std::move(member));
    replaceFile(archive, buildArchive(all), "sarovend-pack import-translation");
}

}  // namespace

// In a sura whose opening entry is not a verse there is one entry more than there are verses.
int verseCountOfSura(int sura) { return entryCountOfSura(sura) - (opensWithFirstVerse(sura) ? 0 : 1); }

TranslationReading readTranslationFile(std::span<const std::uint8_t> bytes) {
    std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The mark is removed so that it is neither checked as UTF-8 nor taken into the first line.
    if (all.substr(0, kByteOrderMark.size()) == kByteOrderMark) all.remove_prefix(kByteOrderMark.size());
    const auto* start = reinterpret_cast<const std::uint8_t*>(all.data());
    if (const std::size_t bad = firstBadUtf8Byte({start, all.size()}); bad != all.size()) {
        // The line is found by counting '\n' before the bad byte. The byte offset adds back the
        // removed mark (bytes.size() - all.size() is 3 or 0), so it counts from the file's first
        // byte.
        const std::size_t line = static_cast<std::size_t>(std::count(all.begin(), all.begin() + bad, '\n')) + 1;
        return refused(atLine(line) + "not UTF-8 (byte " + std::to_string(bad + bytes.size() - all.size()) +
                       "); save the file as UTF-8");
    }
    const std::vector<Line> lines = verseLines(all);
    if (lines.empty()) return refused("the file holds no verses");
    // The form is told by the first verse line.
    return numbered(lines.front().text) ? readNumbered(lines) : readInOrder(lines);
}

std::vector<PackInput> translationMembers(const TranslationText& text) {
    std::vector<PackInput> members;
    // front() needs verses[1] to be non-empty. Its first verse is used as the opening line of
    // every sura that does not open with a verse.
    const std::string& invocation = text.verses[1].front();
    for (int sura = 1; sura <= kSuraCount; ++sura) {
        const std::vector<std::string>& verses = text.verses[static_cast<std::size_t>(sura)];
        std::string member(kByteOrderMark);
        if (!opensWithFirstVerse(sura)) member += invocation + "\r\n";
        for (std::size_t v = 0; v < verses.size(); ++v)
            member += verseLabel(sura, static_cast<int>(v) + 1) + verses[v] + "\r\n";
        members.push_back({threeDigitSuraNumber(sura) + ".txt", encodeStream(bytesOf(member))});
    }
    return members;
}

void importTranslation(const TranslationText& text, const std::filesystem::path& dataFolder, char pane,
                       const std::string& name) {
    // Both arguments are checked before any file is touched.
    if (pane != 'p' && pane != 'y' && pane != 's')
        throw std::runtime_error(std::string("the pane is p, y or s, not ") + pane);
    if (name.empty() || name.find_first_of("\r\n") != std::string::npos)
        throw std::runtime_error("the pane's name is one line of text");
    const std::filesystem::path mainArchive = dataFolder / kPaneNamesArchive;
    // The names first: a main.dat that cannot be read stops the import before anything is written.
    std::array<std::string, 3> names;
    std::error_code error;
    // When main.dat is absent, or its existence cannot be told, the names start empty. When
    // main.dat is there but cannot be read, the import throws here, before anything is written.
    if (std::filesystem::exists(mainArchive, error)) {
        const auto source = openFileSource(mainArchive, kPaneNamesArchive);
        const std::vector<ArchiveEntry> listed = listMembers(*source, kPaneNamesArchive);
        if (std::any_of(listed.begin(), listed.end(), [](const ArchiveEntry& e) { return e.name == kPaneNamesMember; }))
            names = readPaneNames(readMember(mainArchive, kPaneNamesMember, MemberKind::Compressed));
    }
    // Pane 'p' is the first name line, 'y' the second and 's' the third.
    names[pane == 'p' ? 0 : pane == 'y' ? 1 : 2] = name;
    std::string namesMember(kByteOrderMark);
    for (const std::string& line : names) namesMember += line + "\r\n";

    // The pane archive is written before main.dat. If the second write throws, the pane already
    // holds the new text under its old name.
    writeArchive(dataFolder / (std::string(1, pane) + ".dat"), translationMembers(text));
    writeArchive(mainArchive, {{kPaneNamesMember, encodeStream(bytesOf(namesMember))}});
}

}  // namespace sarovend
