#pragma once
// Splitting a GIF file into frames: the header and palettes, the text-colour and
// transparent-colour adjustments, the frame blocks, the stand-alone one-image GIF of each
// frame, and its decoding (giflib) into a bitmap that keeps every palette colour exactly.
// Splitting reads only the block structure; a frame's image data is decoded when the frame is
// first asked for, and its bitmap is kept from then on.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace sarovend {

// 256 entries of red, green, blue.
using GifPalette = std::array<std::uint8_t, 768>;

struct GifFrame {
    // Graphic control extension (zero when the frame has none).
    int disposal = 0;  // 0..7
    bool userInput = false;
    int delay = 0;  // hundredths of a second; read, not used
    bool transparent = false;
    int transparentIndex = 0;

    // Image descriptor.
    int left = 0, top = 0, width = 0, height = 0;
    bool localTable = false;
    int localSizeCode = 0;
    bool interlace = false;
    bool sorted = false;
    qsizetype localTablePos = -1;  // offset of the local table in the file, -1 when none

    GifPalette palette{};    // the local table when present, else a copy of the global one
    int paletteEntries = 0;  // entries that the table really holds

    qsizetype begin = 0;  // first byte of the frame's blocks
    qsizetype descriptorPos = 0;
    qsizetype end = 0;  // the image data's block terminator

    QImage bitmap;             // decoded frame: width x height, 8-bit indices with the colour
                               // table it was decoded with; null until decoded, or when undecodable
    bool decodeTried = false;  // decodeFrame has run for this frame (its outcome is final)

    // The colour of the transparent entry as a 24-bit value (red in the low byte).
    std::uint32_t transparentColor() const;
};

struct GifParseResult {
    bool isGif = false;  // the file starts with "GIF8"
    QString error;       // empty when the file was read whole without damage
};

class GifFile {
public:
    // Reads and prepares the bytes: header, global table (entries 0 and 1 recoloured with
    // foreColor when pure black), frames with their palettes and the transparent-colour
    // adjustment. Damage ends the frame list at the last complete frame and is reported.
    GifParseResult parse(QByteArray bytes, std::uint32_t foreColor, bool changeTransparentColor);

    // The stand-alone one-image GIF of frame i, built from the prepared bytes.
    QByteArray standaloneGif(int i) const;

    // Decodes frame i's stand-alone GIF into its bitmap the first time it is asked for; later
    // calls only answer again. False when the frame cannot be decoded (its bitmap stays null);
    // error receives why on the call that found it out.
    bool decodeFrame(std::size_t i, QString* error = nullptr);

    // Decodes one stand-alone one-image GIF with giflib: width x height of the image, every
    // pixel the index of its palette entry, with that palette as the colour table (so every
    // pixel keeps its colour exactly). A null image when the stream is unusable.
    static QImage decodeOneImage(const QByteArray& gif, QString* error = nullptr);

    // The width and height of the canvas: the largest of the logical screen and all frames,
    // the width raised to the next multiple of 32.
    QSize canvasSize() const;

    void clear();

    int screenWidth = 0, screenHeight = 0;
    int backgroundIndex = 0;
    bool globalTable = false;
    int globalSizeCode = 0;
    GifPalette globalPalette{};
    QByteArray bytes;  // the file bytes with the colour adjustments made
    std::vector<GifFrame> frames;
};

// Draws a frame onto the canvas (RGB32): with disposal method 2 the whole canvas is first filled
// with back; then the frame's bitmap goes to (left, top), colour-keyed when the frame has a
// transparent entry (where the bitmap shows that entry's colour the canvas stays). Only the
// part that lies on the canvas is drawn.
void drawGifFrame(QImage& canvas, const GifFrame& frame, QRgb back);

// Colour value (red + 256 green + 65536 blue) of palette entry i.
std::uint32_t paletteColor(const GifPalette& palette, int i);

// The component of a colour value: 1 red, 2 green, 3 blue; 255 when num is not 1..3 or the
// value is negative or above 0xFFFFFF.
std::uint8_t gifColorComponent(std::int64_t rgbValue, int component);

}  // namespace sarovend
