#pragma once
// Renders the Arabic text of one verse entry into a two-colour frame, right to left with the
// "Amiri Quran" font through Qt's text shaping, and reports the box of every word.

#include "content/Twips.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

namespace mkdata {

inline constexpr int kFrameWidth = 535;  // the page viewport: 8025 twips at 15 twips per pixel
using sarovend::kTwipsPerPixel;

// One frame: 1 where the text is, 0 elsewhere (transparent).
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;  // row after row
};

// A word's box in frame pixels; right and bottom are exclusive.
struct WordRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct RenderedVerse {
    Frame frame;
    std::vector<WordRect> words;  // one per space-separated word of the text, in text order
    int pixelSize = 0;
};

class VerseRenderer {
public:
    // Throws std::runtime_error when the font family is not installed.
    VerseRenderer();

    // Lays the text out at the given font size. `verseMark` (may be empty) is drawn after the
    // last word, as the end-of-verse sign with its number; it gets no word box.
    RenderedVerse render(const QString& text, const QString& verseMark, int pixelSize) const;

    // As render, at the largest size from pixelSize down whose frame is at most maxHeight
    // pixels tall (the smallest size tried is used when none fits).
    RenderedVerse renderToFit(const QString& text, const QString& verseMark, int pixelSize, int maxHeight) const;

private:
    QFont font_;
};

// The end-of-verse sign followed by the number in Arabic-Indic digits.
QString verseEndMark(int verseNumber);

}  // namespace mkdata
