// Fuzzes the per-sura member readers, one member a run. The first byte picks the reader (and for
// the translations which one, and whether the member begins with the UTF-8 byte order mark), the
// second the sura, whose verse-entry count and opening text the readers get as they do when a
// sura opens; the rest is the member. Each reader is checked against the member's own layout:
//   timings, heights, word map  the values read, written back, are the member's bytes (the
//                               part the reader used), and what is left over is too short
//   commentary line             a prefix of the member up to its first line end, and a verse
//                               is listed exactly when a "#"-framed piece of the line names it
//   translation lines           the fixed opening entry, then lines without line ends, valid
//                               UTF-8 in a marked member; written back as CR LF lines they read
//                               the same
//   pane names                  trimmed names on one line each; written back after the mark,
//                               they read the same
// A member a reader refuses raises ContentError, and only for what the layout forbids: a short
// timing or translation member, or one marked UTF-8 (or pane names) that is not UTF-8, which
// Qt's own decoder is asked about.

#include "content/ContentError.h"
#include "content/SuraContent.h"
#include "core/SuraCatalogue.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace sarovend;

namespace {

using Bytes = std::span<const std::uint8_t>;

enum Reader : std::uint8_t { Timings, Heights, WordMap, Commentary, Texts, PaneNames, kReaders };

constexpr std::uint8_t kMark[] = {0xEF, 0xBB, 0xBF};

void check(bool holds) {
    if (!holds) std::abort();
}

bool startsWith(Bytes bytes, Bytes prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

Bytes bytesOf(std::string_view text) { return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}; }

bool hasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// What Qt's decoder, which shows the texts, says about the bytes.
bool qtReadsAsUtf8(Bytes bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !utf8.hasError();
}

bool validUtf8(Bytes bytes) {
    const bool valid = firstBadUtf8Byte(bytes) == bytes.size();
    check(valid == qtReadsAsUtf8(bytes));
    return valid;
}

template <typename Read>
bool refused(Read read) {
    try {
        read();
        return false;
    } catch (const ContentError& error) {
        check(!error.description().empty());
        return true;
    }
}

void timings(Bytes member, int count) {
    std::vector<PosRecord> table;
    const bool short_ = refused([&] { table = readPosTable(member, count, "001.pos"); });
    check(short_ == (member.size() < static_cast<std::size_t>(count) * 8));
    if (short_) return;
    check(table.size() == static_cast<std::size_t>(count));
    ByteVector back;
    for (const PosRecord& record : table) {
        appendInt32LE(back, record.start);
        appendInt32LE(back, record.end);
    }
    check(startsWith(member, back));
}

void heights(Bytes member, int count) {
    const std::vector<std::int16_t> table = readHeights(member, count);
    check(table.size() == static_cast<std::size_t>(count) + 1 && table[0] == 0);
    const std::size_t present = std::min(member.size() / 2, static_cast<std::size_t>(count));
    ByteVector back;
    for (std::size_t k = 1; k <= present; ++k) appendInt16LE(back, table[k]);
    check(startsWith(member, back));
    check(std::all_of(table.begin() + static_cast<std::ptrdiff_t>(present) + 1, table.end(),
                      [](std::int16_t h) { return h == 0; }));
}

void wordMap(Bytes member) {
    ByteVector back;
    for (const WordBox& box : readWordMap(member)) {
        for (std::int16_t v : {box.entry, box.left, box.top, box.right, box.bottom}) appendInt16LE(back, v);
        check(box.meaning.size() <= 0xFFFF);
        appendInt16LE(back, static_cast<std::int32_t>(box.meaning.size()));
        back.insert(back.end(), box.meaning.begin(), box.meaning.end());
    }
    check(startsWith(member, back));
    // What is left is no whole record: shorter than the fixed fields, or than the meaning they give.
    const Bytes rest = member.subspan(back.size());
    check(rest.size() < 12 || rest.size() - 12 < readUInt16LE(&rest[10]));
}

void commentary(Bytes member, int count) {
    const std::string line = readCommentaryLine(member);
    check(!hasLineEnd(line) && startsWith(member, bytesOf(line)));
    check(line.size() == member.size() || member[line.size()] == '\r' || member[line.size()] == '\n');
    // The pieces between two "#" name the verses listed.
    std::vector<std::string_view> listed;
    const std::string_view all(line);
    for (std::size_t open = all.find('#'); open != std::string_view::npos;) {
        const std::size_t close = all.find('#', open + 1);
        if (close == std::string_view::npos) break;
        listed.push_back(all.substr(open + 1, close - open - 1));
        open = close;
    }
    std::vector<long> verses;
    for (long verse = -1; verse <= count; ++verse) verses.push_back(verse);
    for (std::string_view piece : listed) {
        long value = 0;
        if (piece.size() < 10 && !piece.empty() && piece.find_first_not_of("0123456789-") == std::string_view::npos) {
            value = std::strtol(std::string(piece).c_str(), nullptr, 10);
            verses.push_back(value);
        }
    }
    for (long verse : verses) {
        const bool named = std::find(listed.begin(), listed.end(), std::to_string(verse)) != listed.end();
        check(commentaryListsVerse(line, verse) == named);
    }
}

// How many lines a member's text holds: CR, LF or CR LF end a line; a last line may lack its end.
std::size_t linesHeld(Bytes text) {
    std::size_t ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') ++ends;
    }
    return ends + (text.empty() || text.back() == '\r' || text.back() == '\n' ? 0 : 1);
}

void texts(Bytes member, int sura, int count, Translation translation) {
    const bool marked = translationEncoding(member) == TextEncoding::Utf8;
    check(marked == startsWith(member, kMark));
    const Bytes text = marked ? member.subspan(3) : member;
    std::vector<std::string> lines;
    if (refused([&] { lines = readTranslationLines(member, translation, sura, count, "p.dat/001.txt"); })) {
        // Refused: marked and not UTF-8, or fewer lines than the sura has verses.
        if (marked && !validUtf8(text)) return;
        check(linesHeld(text) < static_cast<std::size_t>(count) - 1);
        return;
    }
    // A marked member of count lines or more gives its own opening line; any other the fixed one.
    const bool ownOpening = marked && linesHeld(text) >= static_cast<std::size_t>(count);
    check(lines.size() == static_cast<std::size_t>(count));
    if (!ownOpening) check(lines[0] == openingEntryText(translation, sura));
    if (marked) check(validUtf8(text));
    std::string back = marked ? std::string(kMark, kMark + 3) : std::string();
    for (std::size_t k = ownOpening ? 0 : 1; k < lines.size(); ++k) {
        check(!hasLineEnd(lines[k]));
        if (marked) check(validUtf8(bytesOf(lines[k])));
        back += lines[k] + "\r\n";
    }
    check(readTranslationLines(bytesOf(back), translation, sura, count, "p.dat/001.txt") == lines);
}

void paneNames(Bytes member) {
    std::array<std::string, 3> names;
    const bool marked = startsWith(member, kMark);
    if (refused([&] { names = readPaneNames(member); })) {
        check(!validUtf8(marked ? member.subspan(3) : member));
        return;
    }
    // Written back with the mark, so that a first name that begins with U+FEFF keeps it.
    std::string back(kMark, kMark + 3);
    for (const std::string& name : names) {
        check(!hasLineEnd(name) && validUtf8(bytesOf(name)));
        check(name.empty() ||
              (name.front() != ' ' && name.front() != '\t' && name.back() != ' ' && name.back() != '\t'));
        back += name + "\n";
    }
    check(readPaneNames(bytesOf(back)) == names);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const SuraCatalogue catalogue = [] {
        SuraCatalogue c;
        c.fillVerseNo();
        return c;
    }();
    const std::uint8_t select = data[0];
    const int sura = 1 + data[1] % kSuraCount;
    const int count = catalogue.verseCount[static_cast<std::size_t>(sura)];
    // Bit 7 puts the byte order mark in front of the member.
    ByteVector member;
    if (select & 0x80) member.assign(std::begin(kMark), std::end(kMark));
    member.insert(member.end(), data + 2, data + size);
    switch ((select & 0x0F) % kReaders) {
        case Timings:
            timings(member, count);
            break;
        case Heights:
            heights(member, count);
            break;
        case WordMap:
            wordMap(member);
            break;
        case Commentary:
            commentary(member, count);
            break;
        case Texts:
            texts(member, sura, count, static_cast<Translation>(((select >> 4) & 0x07) % 3));
            break;
        case PaneNames:
            paneNames(member);
            break;
    }
    return 0;
}
