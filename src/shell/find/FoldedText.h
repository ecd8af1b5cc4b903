#pragma once
// Text as the finder compares it: words of lower-case letters and digits, without diacritics.
// "Ā", "ḥ" and "é" fold to "a", "h" and "e"; apostrophes, the transliteration's ʿ and ʾ and
// other modifier letters and combining marks vanish inside a word ("Baʿd" and "ba'd" are
// "bad"); "ß", "æ" and "œ" become "ss", "ae" and "oe"; every other character (blanks,
// punctuation, hyphens, symbols) ends a word. Letters with no Latin base (Greek, Arabic) stay
// as they are, lower-cased, in UTF-8.
//
// Folding keeps the place of every folded byte in the text it came from, so a match found in
// folded words can be marked in the text as shown.

#include <QStringView>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sarovend::find {

// One word of a text: its folded form and, for every byte of it, the index of the character
// it came from.
struct FoldedWord {
    std::string folded;
    std::vector<int> from;  // character indexes in the text, one per byte of folded
    int begin = 0;          // the first and one past the last character of the word
    int end = 0;
};

// The words of a text, in order.
std::vector<FoldedWord> foldedWords(QStringView text);

// The folded words of a text joined by single blanks ("" for a text without words).
std::string foldedLine(QStringView text);

// The data files' 8-bit code page folded one byte at a time, as foldedLine folds the text the
// bytes stand for.
class CodePageFolder {
public:
    CodePageFolder();
    // Appends the folded words of bytes to out, each followed by one blank.
    void appendWords(std::string_view bytes, std::string& out) const;

private:
    // What each byte becomes: "" vanishes, " " ends a word, anything else is word text.
    std::array<std::string, 256> fold_;
    // The bytes that become one character of word text: that character; else 0.
    std::array<char, 256> single_{};
};

}  // namespace sarovend::find
