#include "shell/find/FoldedText.h"

#include "platform/CodePage.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>

namespace sarovend::find {

namespace {

constexpr char kBreak = ' ';

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The length of the UTF-8 sequence that begins with lead, and the code point of one.
std::size_t sequenceLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }
char32_t codePoint(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i])); };
    switch (bytes.size()) {
        case 1:
            return byte(0);
        case 2:
            return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3:
            return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        default:
            return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

// Han, kana and their iteration and long-vowel marks: the characters matched one by one.
bool byCharacter(char32_t c) {
    if (c < 0x3005) return false;
    return c <= 0x3007 || (c >= 0x3021 && c <= 0x3029) || (c >= 0x3031 && c <= 0x3035) ||
           (c >= 0x3038 && c <= 0x303C) || (c >= 0x3041 && c <= 0x3096) || (c >= 0x309D && c <= 0x309F) ||
           (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// The CJK compatibility ideographs, which decompose to the unified ones they stand for.
bool compatibilityIdeograph(char32_t c) { return (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F); }

// Characters that vanish inside a word, whatever their Unicode category: the harakat and the
// superscript alif, the Quranic annotation signs U+06D6-U+06ED (some of them symbols), the
// tatweel, and the zero-width non-joiner, joiners and no-break space.
bool vanishesInWord(char32_t c) {
    return c == 0x0640 || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED) || c == 0x200C ||
           c == 0x200D || c == 0x2060 || c == 0xFEFF;
}

// The marks written over or under a letter, which vanish with it.
bool isMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing || vanishesInWord(c);
}

// Arabic-script letters that fold to another: 0 for the others.
char32_t arabicLetter(char32_t c) {
    switch (c) {
        case U'\u0671':
            return U'\u0627';  // ٱ alif wasla: ا (أ إ آ decompose to it)
        case U'\u0649':        // ى alif maqsura
        case U'\u06CC':
            return U'\u064A';  // ی Persian and Urdu yeh: ي
        case U'\u06A9':
            return U'\u0643';  // ک keheh: ك
        case U'\u0629':        // ة ta marbuta
        case U'\u06C3':        // ۃ Urdu ta marbuta
        case U'\u06C0':        // ۀ heh with yeh above
        case U'\u06C1':        // ہ heh goal
        case U'\u06BE':
            return U'\u0647';  // ھ heh doachashmee: ه
        default:
            return 0;
    }
}

// Letters written with a mark that are letters of their own: their decomposition would take
// them for their base letter. lower is lower case.
bool keptWhole(char32_t lower) {
    if (lower >= 0x0400 && lower <= 0x052F) return lower != U'ё' && lower != U'ѐ' && lower != U'ѝ';
    return false;
}

// Lower-case letters whose Latin reading the Unicode decomposition does not give.
std::string_view latinReading(char32_t c) {
    switch (c) {
        case U'ß':
            return "ss";
        case U'æ':
            return "ae";
        case U'œ':
            return "oe";
        case U'ø':
            return "o";
        case U'đ':
        case U'ð':
            return "d";
        case U'þ':
            return "th";
        case U'ł':
            return "l";
        case U'ħ':
            return "h";
        case U'ı':
            return "i";
        case U'ƒ':
            return "f";
        default:
            return {};
    }
}

// The folded form of one character: "" when it vanishes, a blank when it ends a word.
std::string fold(char32_t c) {
    if (c < 0x80) {
        if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 'a'));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return std::string(1, static_cast<char>(c));
        if (c == '\'' || c == '`') return {};
        return std::string(1, kBreak);
    }
    if (const std::string_view reading = latinReading(QChar::toLower(c)); !reading.empty()) return std::string(reading);
    if (vanishesInWord(c)) return {};
    if (const char32_t letter = arabicLetter(c)) return utf8(letter);
    // Han, kana (with their voicing marks) and Hangul syllables (not split into jamo) stay
    // themselves.
    if ((byCharacter(c) && !compatibilityIdeograph(c)) || (c >= 0xAC00 && c <= 0xD7A3)) return utf8(c);
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Letter_Modifier:  // ʿ ʾ ʻ ʼ ˆ
        case QChar::Symbol_Modifier:  // ´ ¨ ˜ ¯
            return {};
        case QChar::Punctuation_InitialQuote:
        case QChar::Punctuation_FinalQuote:
            // The single quotes serve as apostrophes; the double ones end a word.
            return c == U'\u2018' || c == U'\u2019' || c == U'\u201B' ? std::string() : std::string(1, kBreak);
        case QChar::Number_DecimalDigit:
            return std::string(1, static_cast<char>('0' + QChar::digitValue(c)));
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Other:
        case QChar::Number_Letter:
        case QChar::Number_Other: {
            const char32_t lower = QChar::toLower(c);
            if (keptWhole(lower)) return utf8(lower);
            const QString parts = QChar::decomposition(c);
            if (parts.isEmpty()) return utf8(lower);
            std::string out;
            for (char32_t part : parts.toUcs4()) out += fold(part);
            return out;
        }
        default:
            return std::string(1, kBreak);
    }
}

// The folded form of one character, from a table worked out once for the characters below
// U+0700 (Latin, Greek, Cyrillic, Arabic), else folded into scratch.
std::string_view foldedForm(char32_t c, std::string& scratch) {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> folds(0x700);
        for (char32_t x = 0; x < folds.size(); ++x) folds[x] = fold(x);
        return folds;
    }();
    if (c < table.size()) return table[c];
    scratch = fold(c);
    return scratch;
}

// Splits the folded characters of a text into words and hands them to a sink:
// sink.open(from) begins a word at character from, sink.add(bytes, from, to) adds the folded
// bytes of the character [from, to), sink.extend(to) takes a vanished mark up to to into the
// word, sink.close() ends the word. A blank ends a word, and so
// does a change between characters matched one by one and others.
template <typename Sink>
void splitWords(QStringView text, Sink& sink) {
    bool open = false, runOfCharacters = false;
    std::string scratch;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        const int from = static_cast<int>(i), to = static_cast<int>(i + units);
        i += units;
        const std::string_view folded = foldedForm(c, scratch);
        if (folded.empty() && open && isMark(c)) sink.extend(to);  // a mark belongs to its letter
        for (std::size_t at = 0; at < folded.size();) {
            const auto lead = static_cast<unsigned char>(folded[at]);
            if (lead == kBreak) {
                if (open) sink.close();
                open = false;
                ++at;
                continue;
            }
            const std::size_t length = std::min(sequenceLength(lead), folded.size() - at);
            const std::string_view bytes(folded.data() + at, length);
            at += length;
            const bool character = lead >= 0xE3 && byCharacter(codePoint(bytes));
            if (open && character != runOfCharacters) sink.close();
            if (!open || character != runOfCharacters) sink.open(from);
            open = true;
            runOfCharacters = character;
            sink.add(bytes, from, to);
        }
    }
    if (open) sink.close();
}

// Collects the words with the places of their bytes.
struct WordSink {
    std::vector<FoldedWord>& words;
    void open(int from) {
        words.emplace_back();
        words.back().begin = from;
    }
    void add(std::string_view bytes, int from, int to) {
        FoldedWord& word = words.back();
        word.folded += bytes;
        word.from.insert(word.from.end(), bytes.size(), from);
        word.end = to;
    }
    void extend(int to) { words.back().end = to; }
    void close() {}
};

// Joins the words by blanks.
struct LineSink {
    std::string& line;
    void open(int) {
        if (!line.empty()) line += kBreak;
    }
    void add(std::string_view bytes, int, int) { line += bytes; }
    void extend(int) {}
    void close() {}
};

}  // namespace

std::vector<FoldedWord> foldedWords(QStringView text) {
    std::vector<FoldedWord> words;
    WordSink sink{words};
    splitWords(text, sink);
    return words;
}

std::string foldedLine(QStringView text) {
    std::string line;
    LineSink sink{line};
    splitWords(text, sink);
    return line;
}

bool matchedByCharacters(std::string_view word) {
    if (word.empty() || static_cast<unsigned char>(word[0]) < 0xE3) return false;
    return byCharacter(
        codePoint(word.substr(0, std::min(sequenceLength(static_cast<unsigned char>(word[0])), word.size()))));
}

CodePageFolder::CodePageFolder() {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const QString text = fromCodePage(std::string_view(&c, 1));
        std::string& folded = fold_[static_cast<std::size_t>(byte)];
        folded = fold(text.at(0).unicode());
        if (folded.size() == 1 && folded[0] != kBreak) single_[static_cast<std::size_t>(byte)] = folded[0];
        longest_ = std::max(longest_, folded.size());
    }
}

void CodePageFolder::appendWords(std::string_view bytes, std::string& out) const {
    // Written through a pointer into room for the longest folding of every byte and a last
    // blank, then cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + bytes.size() * longest_ + 1);
    char* to = out.data() + start;
    bool inWord = false;
    for (char c : bytes) {
        if (const char single = single_[static_cast<unsigned char>(c)]) {  // most bytes
            *to++ = single;
            inWord = true;
            continue;
        }
        for (char byte : fold_[static_cast<unsigned char>(c)]) {
            if (byte != kBreak) {
                *to++ = byte;
                inWord = true;
            } else if (inWord) {
                *to++ = kBreak;
                inWord = false;
            }
        }
    }
    if (inWord) *to++ = kBreak;
    out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace sarovend::find
