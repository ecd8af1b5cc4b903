/*
 * Reads a sura's members from byte spans and assembles them into a verse table. Each reader takes
 * a member's bytes already taken from an archive. Timing and text readers throw ContentError with
 * a "Reading <member>" context when a member is short or malformed; the height, word map and
 * commentary readers keep what they can read instead. buildVerseTable sets the timings first,
 * passed in or read from pos.dat, then reads the p.dat, y.dat and s.dat members, each split by
 * readTranslationLines. firstBadUtf8Byte checks every member marked as UTF-8 before it is split.
 */
#include "content/SuraContent.h"

#include "content/Archive.h"
#include "content/ContentError.h"

#include <algorithm>
#include <iterator>

namespace sarovend {
namespace {

// The context half of every ContentError raised here, so each error names the member it came from.
std::string memberError(std::string_view memberName) { return "Reading " + std::string(memberName); }

}  // namespace

std::string threeDigitSuraNumber(int sura) {
    std::string text = std::to_string(sura);
    // Pads only up to three characters: 7 gives "007", 42 gives "042", 114 stays "114".
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

bool suraHasFrameHeights(int sura) { return sura >= 2 && sura <= 77; }

bool suraHasWordMap(int sura) { return !suraHasFrameHeights(sura); }

std::string pageArchiveName(int sura) {
    // Sura 1 shares a.dat with suras 67 to 114; sura 12, for example, gives "012.dat".
    return sura > 66 || sura == 1 ? std::string("a.dat") : threeDigitSuraNumber(sura) + ".dat";
}

std::string_view openingEntryText(Translation translation, int sura) {
    // Sura 9 has no invocation, so its entry 0 is verse 1, and each translation gives that verse's
    // own wording here.
    if (sura == kSuraWithoutInvocation) {
        switch (translation) {
            case Translation::Pickthal:
                return "  9: 1.  Freedom from obligation (is proclaimed) from Allah and His messenger toward those of "
                       "the idolaters with whom ye made a treaty.";
            case Translation::Yusuf:
                return "  9: 1.  A (declaration) of immunity from Allah and His Messenger, to those of the Pagans with "
                       "whom ye have contracted mutual alliances:-";
            case Translation::Shakir:
                return "  9: 1.  (This is a declaration of) immunity by Allah and His Messenger towards those of the "
                       "idolaters with whom you made an agreement.";
        }
    }
    // The other suras open with the invocation; Yusuf Ali words it differently from the other two.
    if (translation == Translation::Yusuf) return "In the name of Allah, Most Gracious, Most Merciful.";
    return "In the name of Allah, the Beneficent, the Merciful.";
}

std::vector<PosRecord> readPosTable(std::span<const std::uint8_t> member, int count, std::string_view memberName) {
    // Each record is 8 bytes, start then end, so 10 entries need 80 bytes; bytes past count
    // records are ignored.
    const std::size_t needed = static_cast<std::size_t>(count) * 8;
    if (member.size() < needed)
        throw ContentError(kErrInputPastEnd, memberError(memberName),
                           "The timing member holds " + std::to_string(member.size() / 8) + " of the " +
                               std::to_string(count) + " verse entries");
    std::vector<PosRecord> table(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {readInt32LE(&member[8 * i]), readInt32LE(&member[8 * i + 4])};
    return table;
}

namespace {

constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

}  // namespace

TextEncoding translationEncoding(std::span<const std::uint8_t> member) {
    // Only the first three bytes are compared; a member shorter than the mark is always CodePage.
    return member.size() >= 3 && std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), member.begin())
               ? TextEncoding::Utf8
               : TextEncoding::CodePage;
}

std::size_t firstBadUtf8Byte(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        std::size_t length = 0;
        // A two-byte form of 0x41, C1 81, decodes below 0x80 and is rejected as overlong.
        std::uint32_t least = 0;  // the smallest code point of this length: anything less is overlong
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, least = 0x80, code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, least = 0x800, code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, least = 0x10000, code = lead & 0x07u;
        } else {
            return i;
        }
        // A sequence cut off by the end of the span is reported at its lead byte.
        if (bytes.size() - i < length) return i;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return i;
            code = (code << 6) | (bytes[i + k] & 0x3Fu);
        }
        // ED A0 80 decodes to 0xD800, a surrogate; leads F5 to F7 pass the pattern but decode
        // above 0x10FFFF; all are reported at the lead byte.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
        i += length;
    }
    return bytes.size();
}

std::array<std::string, 3> readPaneNames(std::span<const std::uint8_t> member) {
    std::size_t skipped = 0;
    if (translationEncoding(member) == TextEncoding::Utf8) skipped = std::size(kByteOrderMark);
    const std::span<const std::uint8_t> text = member.subspan(skipped);
    // The offset is checked on the text after the mark, so skipped is added back to give the
    // offset in the whole member.
    if (const std::size_t bad = firstBadUtf8Byte(text); bad != text.size())
        throw ContentError(kErrTypeMismatch, memberError(kPaneNamesMember),
                           std::string("The pane names member ") + kPaneNamesMember +
                               " is not valid UTF-8 at byte offset " + std::to_string(bad + skipped));
    std::array<std::string, 3> names;
    const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    std::size_t pos = 0;
    for (std::string& name : names) {
        if (pos >= all.size()) break;
        // CR, LF or CR LF each end a line, so a lone CR also splits names.
        std::size_t end = all.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(pos, end - pos);
        const std::size_t first = line.find_first_not_of(" \t");
        line = first == std::string_view::npos ? std::string_view()
                                               : line.substr(first, line.find_last_not_of(" \t") - first + 1);
        name.assign(line);
        pos = end;
        if (pos < all.size() && all[pos] == '\r') ++pos;
        if (pos < all.size() && all[pos] == '\n') ++pos;
    }
    return names;
}

std::vector<std::string> readTranslationLines(std::span<const std::uint8_t> member, Translation translation, int sura,
                                              int count, std::string_view memberName) {
    const bool utf8 = translationEncoding(member) == TextEncoding::Utf8;
    // The offset in the error counts the stripped mark, as in readPaneNames.
    if (utf8) {
        member = member.subspan(std::size(kByteOrderMark));
        if (const std::size_t bad = firstBadUtf8Byte(member); bad != member.size())
            throw ContentError(kErrTypeMismatch, memberError(memberName),
                               "The translation member " + std::string(memberName) +
                                   " is marked as UTF-8 but is not valid UTF-8 at byte offset " +
                                   std::to_string(bad + std::size(kByteOrderMark)));
    }
    // The member's lines, up to count of them.
    std::vector<std::string> read;
    std::size_t pos = 0;
    // Stops after count lines; a final line ending does not add an empty line, since the loop ends
    // once pos reaches the end.
    while (pos < member.size() && read.size() < static_cast<std::size_t>(count)) {
        std::size_t end = pos;
        while (end < member.size() && member[end] != '\n' && member[end] != '\r') ++end;
        read.emplace_back(reinterpret_cast<const char*>(member.data()) + pos, end - pos);
        if (end < member.size() && member[end] == '\r') ++end;
        if (end < member.size() && member[end] == '\n') ++end;
        pos = end;
    }
    // Only a UTF-8 member with all count lines carries its own entry 0; a UTF-8 member with count
    // - 1 lines takes the fixed opening like a code-page one.
    if (utf8 && read.size() == static_cast<std::size_t>(count)) return read;
    // With count 8, seven lines are enough (the fixed entry 0 plus seven); six lines throw "6 of
    // the 7".
    if (read.size() + 1 < static_cast<std::size_t>(count))
        throw ContentError(kErrInputPastEnd, memberError(memberName),
                           "The translation member holds " + std::to_string(read.size()) + " of the " +
                               std::to_string(count - 1) + " verse lines");
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    lines.emplace_back(openingEntryText(translation, sura));
    // Line k of the member becomes entry k + 1; a code-page member's count-th line is read but
    // dropped here.
    for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(count); ++k) lines.push_back(std::move(read[k]));
    return lines;
}

std::vector<std::int16_t> readHeights(std::span<const std::uint8_t> member, int count) {
    std::vector<std::int16_t> heights(static_cast<std::size_t>(count) + 1, 0);
    // With count 5 and a 6-byte member, indices 1 to 3 are read and 4 and 5 stay 0.
    for (std::size_t k = 1; k <= static_cast<std::size_t>(count) && 2 * k <= member.size(); ++k)
        heights[k] = readInt16LE(&member[2 * (k - 1)]);
    return heights;
}

std::string readCommentaryLine(std::span<const std::uint8_t> member) {
    std::size_t end = 0;
    while (end < member.size() && member[end] != '\r' && member[end] != '\n') ++end;
    return std::string(reinterpret_cast<const char*>(member.data()), end);
}

bool commentaryListsVerse(std::string_view line, long verse) {
    // The "#" on both sides keeps "#15#" from matching verse 5; in "#2#5#" verse 5 matches by
    // sharing the middle "#".
    return line.find("#" + std::to_string(verse) + "#") != std::string_view::npos;
}

std::vector<WordBox> readWordMap(std::span<const std::uint8_t> member) {
    std::vector<WordBox> words;
    std::size_t pos = 0;
    // Fewer than 12 bytes left cannot hold a header, so a short tail is dropped without error.
    while (member.size() - pos >= 12) {
        const std::uint8_t* p = &member[pos];
        const std::size_t length = readUInt16LE(p + 10);
        // In a 30-byte member whose first record has a 5-byte meaning, the second header starts at
        // 17; a length above 1 there stops the loop.
        if (member.size() - pos - 12 < length) break;  // cut inside its meaning
        // Header layout: five signed 16-bit fields at offsets 0 to 8, the meaning length at 10,
        // the meaning from 12.
        WordBox box{readInt16LE(p), readInt16LE(p + 2), readInt16LE(p + 4), readInt16LE(p + 6), readInt16LE(p + 8), {}};
        box.meaning.assign(reinterpret_cast<const char*>(p + 12), length);
        pos += 12 + length;
        words.push_back(std::move(box));
    }
    return words;
}

std::vector<PosRecord> readSuraTimings(const std::filesystem::path& dataFolder, int sura, int count) {
    const std::string posName = threeDigitSuraNumber(sura) + ".pos";
    return readPosTable(readMember(dataFolder / "pos.dat", posName, MemberKind::Raw), count, posName);
}

VerseTable buildVerseTable(const std::filesystem::path& dataFolder, int sura, int count,
                           const std::function<void()>& betweenMembers, const std::vector<PosRecord>* timings) {
    const std::string number = threeDigitSuraNumber(sura);
    VerseTable table;
    table.verses.resize(static_cast<std::size_t>(count));
    // Given timings of the wrong size are ignored, and pos.dat is read instead.
    table.positionTable = timings && timings->size() == static_cast<std::size_t>(count)
                              ? *timings
                              : readSuraTimings(dataFolder, sura, count);
    for (std::size_t i = 0; i < table.verses.size(); ++i) {
        table.verses[i].startMs = table.positionTable[i].start;
        table.verses[i].endMs = table.positionTable[i].end;
    }
    struct Source {
        const char* archive;
        Translation translation;
        std::string VerseEntry::*field;
    };
    const Source sources[] = {{"p.dat", Translation::Pickthal, &VerseEntry::pickthal},
                              {"y.dat", Translation::Yusuf, &VerseEntry::yusuf},
                              {"s.dat", Translation::Shakir, &VerseEntry::shakir}};
    const std::string memberName = number + ".txt";
    for (const Source& s : sources) {
        ByteVector member = readMember(dataFolder / s.archive, memberName, MemberKind::Compressed);
        // Runs after each member is read and before it is parsed, once per translation.
        if (betweenMembers) betweenMembers();
        // Indexed by the enum value, so encodings follow Translation order whatever the order of
        // sources.
        table.encodings[static_cast<std::size_t>(s.translation)] = translationEncoding(member);
        auto lines =
            readTranslationLines(member, s.translation, sura, count, std::string(s.archive) + "/" + memberName);
        for (std::size_t i = 0; i < lines.size(); ++i) table.verses[i].*s.field = std::move(lines[i]);
    }
    return table;
}

}  // namespace sarovend
