/*
 * Shapes one verse right to left with QTextLayout at a given pixel size and paints it into an ARGB
 * image. It turns alpha into a 0/1 ink mask, cuts the height to the laid-out lines or the lowest
 * ink row, whichever is lower, and takes each word's box from the layout's cursor positions.
 * renderToFit calls render again, one pixel size smaller each time, until the frame fits or the
 * size reaches 12. The constructor refuses to run when the font does not resolve to its family.
 */
#include "VerseImage.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mkdata {
namespace {

constexpr char kFontFamily[] = "Amiri Quran";
// The right edge keeps clear of the page's scroll arrows (at 7830 twips, 522 px).
constexpr int kRightMargin = 18;
constexpr int kLeftMargin = 8;
constexpr int kTopMargin = 2;
constexpr int kBottomMargin = 2;
// renderToFit stops shrinking here even when the frame is still too tall.
constexpr int kSmallestPixelSize = 12;
// A pixel counts as text when the antialiased coverage reaches this alpha.
constexpr int kInkThreshold = 110;

// Offset and length in UTF-16 units of the verse text.
struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// Splits only on U+0020. Runs of spaces are skipped, so "ab  c" gives {0,2} and {4,1}, and other
// whitespace counts as part of a word.
std::vector<WordSpan> wordSpans(const QString& text) {
    std::vector<WordSpan> spans;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == u' ') ++i;
        const qsizetype start = i;
        while (i < text.size() && text[i] != u' ') ++i;
        if (i > start) spans.push_back({start, i - start});
    }
    return spans;
}

}  // namespace

// For example, 12 gives U+06DD, U+0661, U+0662: each ASCII digit value is added to U+0660.
QString verseEndMark(int verseNumber) {
    QString mark(QChar(0x06DD));
    for (const QChar digit : QString::number(verseNumber)) mark += QChar(0x0660 + digit.digitValue());
    return mark;
}

VerseRenderer::VerseRenderer() : font_(kFontFamily) {
    font_.setStyleStrategy(QFont::PreferAntialias);
    font_.setHintingPreference(QFont::PreferNoHinting);
    // Qt substitutes another family when one is missing; QFontInfo reports the family actually
    // resolved.
    if (QFontInfo(font_).family() != kFontFamily)
        throw std::runtime_error("the font family \"Amiri Quran\" is not installed (Debian package fonts-hosny-amiri)");
}

RenderedVerse VerseRenderer::render(const QString& text, const QString& verseMark, int pixelSize) const {
    QFont font = font_;
    font.setPixelSize(pixelSize);
    // The mark follows a space, so it wraps like a word. Because `text` is a prefix of `full`,
    // word offsets stay the same, and the mark gets no box.
    const QString full = verseMark.isEmpty() ? text : text + u' ' + verseMark;

    QTextLayout layout(full, font);
    QTextOption option(Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal lineWidth = kFrameWidth - kLeftMargin - kRightMargin;
    qreal y = kTopMargin;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(kLeftMargin, y));
        y += line.height();
    }
    layout.endLayout();

    RenderedVerse out;
    out.pixelSize = pixelSize;
    // Marks below the last line can reach past the font's descent: draw with room to spare
    // and keep every row that holds ink.
    const int laidOut = static_cast<int>(std::ceil(y));
    // One font size of extra rows below the layout catches marks hanging under the last line.
    const int spare = pixelSize;
    QImage image(kFrameWidth, laidOut + spare, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(0, 0));
    }
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(kFrameWidth) * static_cast<std::size_t>(image.height()));
    int lastInkRow = 0;
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int x = 0; x < kFrameWidth; ++x) {
            const bool isInk = qAlpha(line[x]) >= kInkThreshold;
            ink[static_cast<std::size_t>(row) * kFrameWidth + static_cast<std::size_t>(x)] = isInk ? 1 : 0;
            if (isInk) lastInkRow = row;
        }
    }
    // For example, laidOut 80 with ink down to row 85 gives 86 + 2 = 88. With no ink at all, the
    // height is laidOut + 2.
    const int height = std::max(laidOut, lastInkRow + 1) + kBottomMargin;
    // Cuts the rows below the height. If the bottom margin reaches past the drawn image, the added
    // rows are 0.
    ink.resize(static_cast<std::size_t>(kFrameWidth) * static_cast<std::size_t>(height));
    out.frame.width = kFrameWidth;
    out.frame.height = height;
    out.frame.ink = std::move(ink);

    for (const WordSpan& span : wordSpans(text)) {
        const QTextLine line = layout.lineForTextPosition(static_cast<int>(span.start));
        const qreal a = line.cursorToX(static_cast<int>(span.start));
        const qreal b = line.cursorToX(static_cast<int>(span.start + span.length));
        WordRect rect;
        // In right-to-left text the end cursor can lie left of the start, hence min and max. The
        // clamps keep right ≥ left and bottom ≥ top inside the frame.
        rect.left = std::clamp(static_cast<int>(std::floor(std::min(a, b))), 0, kFrameWidth);
        rect.right = std::clamp(static_cast<int>(std::ceil(std::max(a, b))), rect.left, kFrameWidth);
        rect.top = std::clamp(static_cast<int>(std::floor(line.y())), 0, height);
        rect.bottom = std::clamp(static_cast<int>(std::ceil(line.y() + line.height())), rect.top, height);
        out.words.push_back(rect);
    }
    return out;
}

RenderedVerse VerseRenderer::renderToFit(const QString& text, const QString& verseMark, int pixelSize,
                                         int maxHeight) const {
    // Always ends: a size at or below 12, including a starting size below 12, returns on its first
    // render.
    for (int size = pixelSize;; --size) {
        RenderedVerse verse = render(text, verseMark, size);
        if (verse.frame.height <= maxHeight || size <= kSmallestPixelSize) return verse;
    }
}

}  // namespace mkdata
