#pragma once
// Text as the finder compares it: words of lower-case letters and digits, without diacritics,
// with the letters a reader takes for one another folded to one of them.
//
// Latin: "Ā", "ḥ" and "é" fold to "a", "h" and "e"; apostrophes, the transliteration's ʿ and ʾ
// and other modifier letters and combining marks vanish inside a word ("Baʿd" and "ba'd" are
// "bad"); "ß", "æ" and "œ" become "ss", "ae" and "oe". Greek is lower-cased without its accents.
//
// Arabic script (Arabic, Persian, Urdu):
// - vanish inside a word: the harakat and the other marks U+064B-U+065F, the superscript alif
//   U+0670, the Quranic annotation marks U+06D6-U+06ED and the tatweel U+0640;
// - the alif forms أ إ آ ٱ fold to ا;
// - ى (alif maqsura) and ی (Persian and Urdu yeh) fold to ي; ئ to ي and ؤ to و (the hamza on
//   its seat is a mark that vanishes); a lone hamza ء stays a letter;
// - ک (keheh) folds to ك;
// - ة (ta marbuta), ۃ, the Urdu heh forms ہ ھ and Persian ۀ fold to ه: a reader writes the
//   word ending in either, and on an Arabic keyboard ھ and ہ are typed as ه;
// - ے (Urdu yeh barree) stays itself: it ends other words than ی does ("ہے" is not "ہی");
//   گ, پ, چ, ژ, ڈ, ٹ, ڑ and the other letters Arabic lacks stay themselves too;
// - the Arabic-Indic and extended Arabic-Indic digits are the digits 0-9.
// The zero-width non-joiner and joiner (U+200C, U+200D), the word joiner and the zero-width
// no-break space join a word instead of ending it, in any script.
//
// Cyrillic is lower-cased; ё folds to е (Russian text often writes е for it), and ѐ and ѝ,
// whose grave is a stress mark, to е and и. Every other Cyrillic letter written with a mark is
// a letter of its own and stays itself: й is not и, nor ї і, ў у, ѓ г, ќ к, ӣ и.
//
// Han, hiragana and katakana are matched by characters: a run of them is a word of its own,
// ended by any other character, and a query run is found anywhere in such a run. Kana keep
// their voicing marks (が is not か), and the iteration marks 々 ゝ ヽ and the long-vowel mark
// ー are characters of the run. Hangul syllables stay whole (not split into their jamo); Korean
// words are parted by blanks like Latin ones.
//
// Every other character (blanks, punctuation, hyphens, symbols) ends a word. Letters of other
// scripts stay as they are, lower-cased, in UTF-8.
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

// True when a folded word is a run of characters matched one by one (Han, kana).
bool matchedByCharacters(std::string_view word);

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
    // The longest folding of a byte.
    std::size_t longest_ = 1;
};

}  // namespace sarovend::find
