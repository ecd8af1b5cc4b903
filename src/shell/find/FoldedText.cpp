#include "shell/find/FoldedText.h"

#include "platform/CodePage.h"

#include <QChar>
#include <QList>
#include <QString>

namespace sarovend::find {

namespace {

constexpr char kBreak = ' ';

std::string utf8(char32_t c) { return QString::fromUcs4(&c, 1).toUtf8().toStdString(); }

// Lower-case letters whose Latin reading the Unicode decomposition does not give.
std::string_view latinReading(char32_t c) {
    switch (c) {
    case U'ß': return "ss";
    case U'æ': return "ae";
    case U'œ': return "oe";
    case U'ø': return "o";
    case U'đ': case U'ð': return "d";
    case U'þ': return "th";
    case U'ł': return "l";
    case U'ħ': return "h";
    case U'ı': return "i";
    case U'ƒ': return "f";
    default: return {};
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
        const QString parts = QChar::decomposition(c);
        if (parts.isEmpty()) return utf8(QChar::toLower(c));
        std::string out;
        for (char32_t part : parts.toUcs4()) out += fold(part);
        return out;
    }
    default:
        return std::string(1, kBreak);
    }
}

// Appends folded text (which may itself hold breaks) to the word being built; finished words
// go to done.
struct WordBuilder {
    std::vector<FoldedWord>* done = nullptr;
    FoldedWord word;
    bool open = false;

    void add(const std::string& folded, int from, int to) {
        for (char byte : folded) {
            if (byte == kBreak) {
                close();
                continue;
            }
            if (!open) {
                word = FoldedWord{};
                word.begin = from;
                open = true;
            }
            word.folded += byte;
            word.from.push_back(from);
            word.end = to;
        }
    }
    void close() {
        if (open) done->push_back(std::move(word));
        open = false;
    }
};

}  // namespace

std::vector<FoldedWord> foldedWords(QStringView text) {
    std::vector<FoldedWord> words;
    WordBuilder builder{&words, {}, false};
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        builder.add(fold(c), static_cast<int>(i), static_cast<int>(i + units));
        i += units;
    }
    builder.close();
    return words;
}

std::string foldedLine(QStringView text) {
    std::string line;
    for (const FoldedWord& word : foldedWords(text)) {
        if (!line.empty()) line += kBreak;
        line += word.folded;
    }
    return line;
}

CodePageFolder::CodePageFolder() {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const QString text = fromCodePage(std::string_view(&c, 1));
        std::string& folded = fold_[static_cast<std::size_t>(byte)];
        folded = fold(text.at(0).unicode());
        if (folded.size() == 1 && folded[0] != kBreak) single_[static_cast<std::size_t>(byte)] = folded[0];
    }
}

void CodePageFolder::appendWords(std::string_view bytes, std::string& out) const {
    bool inWord = false;
    for (char c : bytes) {
        if (const char single = single_[static_cast<unsigned char>(c)]) {  // most bytes
            out += single;
            inWord = true;
            continue;
        }
        for (char byte : fold_[static_cast<unsigned char>(c)]) {
            if (byte != kBreak) {
                out += byte;
                inWord = true;
            } else if (inWord) {
                out += kBreak;
                inWord = false;
            }
        }
    }
    if (inWord) out += kBreak;
}

}  // namespace sarovend::find
