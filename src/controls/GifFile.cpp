/*
 * Reads a GIF file into its frames and turns each frame into a bitmap that can be painted on a
 * canvas. parse walks the raw bytes once. For each image descriptor it records the position, size
 * and colour table, with the graphic-control values read before it, and it may rewrite palette
 * bytes in the kept copy. decodeFrame later cuts one frame out as a one-image GIF with
 * standaloneGif, decodes it through giflib in decodeOneImage and caches the bitmap. drawGifFrame
 * copies a decoded frame onto a 32-bit canvas and keys out its transparent colour, and canvasSize
 * gives the size for that canvas.
 */
#include "controls/GifFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sarovend {

namespace {

// Frames and canvases larger than this many pixels are refused as damage: no page of the
// program comes near it, and a bogus size must not make the control allocate gigabytes.
constexpr qint64 kMaxPixels = 32LL * 1024 * 1024;

// Little-endian 16-bit value at p; each caller has checked that p + 1 lies inside the bytes.
int u16(const QByteArray& b, qsizetype p) {
    return static_cast<unsigned char>(b[p]) | (static_cast<unsigned char>(b[p + 1]) << 8);
}

std::uint8_t byteAt(const QByteArray& b, qsizetype p) { return static_cast<std::uint8_t>(b[p]); }

// Skips data sub-blocks starting at p (a size byte, that many bytes, ... a zero size).
// Returns the position of the zero terminator, or -1 when the bytes end first.
qsizetype subBlocksTerminator(const QByteArray& b, qsizetype p) {
    const qsizetype n = b.size();
    while (p < n) {
        const int len = byteAt(b, p);
        if (len == 0) return p;
        // Example: sizes 3 then 0 starting at p = 20 move p to 24, which is returned; a size that
        // carries p past the end gives -1.
        p += len + 1;
    }
    return -1;
}

// Writes a packed colour into entry i, low byte first, the inverse of paletteColor.
void setPaletteEntry(GifPalette& palette, int i, std::uint32_t value) {
    palette[static_cast<std::size_t>(3 * i)] = static_cast<std::uint8_t>(value & 255);
    palette[static_cast<std::size_t>(3 * i + 1)] = static_cast<std::uint8_t>((value >> 8) & 255);
    palette[static_cast<std::size_t>(3 * i + 2)] = static_cast<std::uint8_t>((value >> 16) & 255);
}

// The state giflib's read callback works on: the GIF in memory and how far it has been read.
struct MemoryReader {
    const unsigned char* data;
    qsizetype size;
    qsizetype pos;
};

// Hands giflib up to n further bytes and moves the position on; near the end it returns fewer,
// then 0.
int readFromMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const qsizetype count = std::min<qsizetype>(n, reader->size - reader->pos);
    if (count <= 0) return 0;
    std::memcpy(out, reader->data + reader->pos, static_cast<std::size_t>(count));
    reader->pos += count;
    return static_cast<int>(count);
}

}  // namespace

// Entry i as one number, first byte in bits 0–7, second in 8–15, third in 16–23; an entry holding
// 10, 20, 30 gives 0x1E140A.
std::uint32_t paletteColor(const GifPalette& palette, int i) {
    const auto k = static_cast<std::size_t>(3 * i);
    return palette[k] | (static_cast<std::uint32_t>(palette[k + 1]) << 8) |
           (static_cast<std::uint32_t>(palette[k + 2]) << 16);
}

std::uint32_t GifFrame::transparentColor() const { return paletteColor(palette, transparentIndex & 255); }

// Component 1 is the low byte, 2 the middle, 3 the high; a value outside 0–0xFFFFFF, or any other
// component, gives 255.
std::uint8_t gifColorComponent(std::int64_t rgbValue, int component) {
    if (rgbValue < 0 || rgbValue > 0xFFFFFF) return 255;
    switch (component) {
        case 1:
            return static_cast<std::uint8_t>(rgbValue & 255);
        case 2:
            return static_cast<std::uint8_t>((rgbValue >> 8) & 255);
        case 3:
            return static_cast<std::uint8_t>((rgbValue >> 16) & 255);
        default:
            return 255;
    }
}

// Resets every field parse fills, so a new parse keeps nothing of the previous file.
void GifFile::clear() {
    screenWidth = screenHeight = 0;
    backgroundIndex = 0;
    globalTable = false;
    globalSizeCode = 0;
    globalPalette.fill(0);
    bytes.clear();
    frames.clear();
}

// Bytes not starting with GIF8 give isGif false and no error; otherwise the error names where the
// bytes end early. Frames completed before that point stay in frames. The bytes are kept, possibly
// with palette entries rewritten, for standaloneGif to cut from.
GifParseResult GifFile::parse(QByteArray fileBytes, std::uint32_t foreColor, bool changeTransparentColor) {
    clear();
    GifParseResult result;
    bytes = std::move(fileBytes);
    const qsizetype n = bytes.size();
    if (n < 4 || !bytes.startsWith("GIF8")) return result;
    result.isGif = true;
    if (n < 13) {
        result.error = QStringLiteral("the file ends inside its header");
        return result;
    }

    // Screen size, then the packed byte: bit 7 says a global table follows, and the low three bits
    // give 2^(code+1) entries, so code 7 gives 256 entries, 768 bytes.
    screenWidth = u16(bytes, 6);
    screenHeight = u16(bytes, 8);
    const std::uint8_t packed = byteAt(bytes, 10);
    globalTable = (packed & 0x80) != 0;
    globalSizeCode = packed & 7;
    backgroundIndex = byteAt(bytes, 11);
    qsizetype pos = 13;
    int globalEntries = 0;

    if (globalTable) {
        globalEntries = 1 << (globalSizeCode + 1);
        if (13 + 3 * globalEntries > n) {
            result.error = QStringLiteral("the file ends inside its colour table");
            return result;
        }
        // Pure black in entries 0 and 1 takes the text colour (a signed 32-bit value, so that
        // a system colour is out of range and gives white).
        const auto fore = static_cast<std::int64_t>(static_cast<std::int32_t>(foreColor));
        // The change is written into the kept bytes as well, so frames cut out and decoded later
        // carry the new colour.
        for (int entry = 0; entry < 2 && entry < globalEntries; ++entry) {
            const qsizetype p = 13 + 3 * entry;
            if (bytes[p] == 0 && bytes[p + 1] == 0 && bytes[p + 2] == 0) {
                bytes[p] = static_cast<char>(gifColorComponent(fore, 1));
                bytes[p + 1] = static_cast<char>(gifColorComponent(fore, 2));
                bytes[p + 2] = static_cast<char>(gifColorComponent(fore, 3));
            }
        }
        std::memcpy(globalPalette.data(), bytes.constData() + 13, static_cast<std::size_t>(3 * globalEntries));
        pos += 3 * globalEntries;
    }

    // current gathers the graphic-control values for the next frame; begin marks where that
    // frame's bytes, its extensions and descriptor, start.
    GifFrame current;
    current.begin = pos;
    // 0x2C starts an image descriptor, 0x21 an extension and 0x3B the trailer; any other byte is
    // stepped over one at a time.
    while (pos < n) {
        const std::uint8_t c = byteAt(bytes, pos);
        // A trailer byte ends the scan only within the last five bytes; elsewhere it is stepped
        // over like an unknown byte.
        if (c == 0x3B && pos >= n - 5) break;
        if (c == 0x2C) {
            // f is current itself, so it already holds the delay, disposal and transparency from a
            // graphic control extension read before this descriptor.
            GifFrame& f = current;
            f.descriptorPos = pos;
            if (pos + 10 > n) {
                result.error = QStringLiteral("the file ends inside an image descriptor");
                break;
            }
            // After the separator come left, top, width and height, then the packed byte: local
            // table 0x80, interlace 0x40, sorted 0x20, size code in the low three bits.
            f.left = u16(bytes, pos + 1);
            f.top = u16(bytes, pos + 3);
            f.width = u16(bytes, pos + 5);
            f.height = u16(bytes, pos + 7);
            const std::uint8_t fp = byteAt(bytes, pos + 9);
            f.localTable = (fp & 0x80) != 0;
            f.interlace = (fp & 0x40) != 0;
            f.sorted = (fp & 0x20) != 0;
            f.localSizeCode = fp & 7;
            qsizetype q = pos + 10;
            if (f.localTable) {
                f.paletteEntries = 1 << (f.localSizeCode + 1);
                if (q + 3 * f.paletteEntries > n) {
                    result.error = QStringLiteral("the file ends inside a frame's colour table");
                    break;
                }
                f.localTablePos = q;
                f.palette.fill(0);
                std::memcpy(f.palette.data(), bytes.constData() + q, static_cast<std::size_t>(3 * f.paletteEntries));
                q += 3 * f.paletteEntries;
            } else {
                // The frame copies the global palette as it stands now, including any change made
                // for an earlier frame's transparency.
                f.palette = globalPalette;
                f.paletteEntries = globalEntries;
            }
            // The LZW code size byte, then the data sub-blocks up to their terminator.
            const qsizetype terminator = q < n ? subBlocksTerminator(bytes, q + 1) : -1;
            if (terminator < 0) {
                result.error = QStringLiteral("the file ends inside the image data of frame %1").arg(frames.size());
                break;
            }
            // end is the zero byte that closes the image data; the next record starts at end + 1.
            f.end = terminator;

            // A transparent entry whose colour another entry shares gets a colour of its own,
            // in the palette and in the table's bytes, so that the frame decodes with it.
            if (changeTransparentColor && f.transparent && f.transparentIndex < f.paletteEntries) {
                const int ti = f.transparentIndex;
                const std::uint32_t t = paletteColor(f.palette, ti);
                // shared is true when any other entry has exactly the transparent entry's packed
                // colour.
                bool shared = false;
                for (int j = 0; j < f.paletteEntries && !shared; ++j)
                    shared = j != ti && paletteColor(f.palette, j) == t;
                if (shared) {
                    // The new colour is half the second-largest packed value, and a tie at the top
                    // makes second equal largest. Example: largest 0xFFFFFF and second 0x808080
                    // give 0x404040.
                    std::uint32_t largest = 0, second = 0;
                    for (int j = 0; j < f.paletteEntries; ++j) {
                        const std::uint32_t v = paletteColor(f.palette, j);
                        if (v > largest) {
                            second = largest;
                            largest = v;
                        } else if (v > second) {
                            second = v;
                        }
                    }
                    const auto fresh = static_cast<std::uint32_t>(std::nearbyint(second / 2.0));
                    setPaletteEntry(f.palette, ti, fresh);
                    // The global table starts at 13 and a local one at localTablePos; writing
                    // there keeps the bytes standaloneGif copies in step with the palette.
                    const qsizetype tablePos = f.localTable ? f.localTablePos : 13;
                    bytes[tablePos + 3 * ti] = static_cast<char>(fresh & 255);
                    bytes[tablePos + 3 * ti + 1] = static_cast<char>((fresh >> 8) & 255);
                    bytes[tablePos + 3 * ti + 2] = static_cast<char>((fresh >> 16) & 255);
                    // A changed global entry also goes into globalPalette, which later frames
                    // without a local table copy.
                    if (!f.localTable) setPaletteEntry(globalPalette, ti, fresh);
                }
            }

            // The frame is stored as a copy and current is reset, so graphic-control values never
            // carry over to the next frame.
            frames.push_back(f);
            pos = f.end + 1;
            current = GifFrame{};
            current.begin = pos;
            // A trailer directly after a frame ends the scan; when it is the last byte, the check
            // at the top of the loop ends it instead.
            if (pos < n && byteAt(bytes, pos) == 0x3B && pos != n - 1) break;
            continue;
        }
        // Application, comment, plain text and graphic control extensions are skipped by their
        // sub-blocks; any other label is stepped over byte by byte.
        if (c == 0x21 && pos + 1 < n) {
            const std::uint8_t label = byteAt(bytes, pos + 1);
            if (label == 0xFF || label == 0xFE || label == 0x01 || label == 0xF9) {
                // pos + 2 is the block's size byte and pos + 3 its packed byte (disposal in bits
                // 2–4, user input bit 1, transparency bit 0), followed by the delay and the
                // transparent index.
                if (label == 0xF9 && pos + 6 < n) {
                    const std::uint8_t gp = byteAt(bytes, pos + 3);
                    current.disposal = (gp >> 2) & 7;
                    current.userInput = (gp & 2) != 0;
                    current.transparent = (gp & 1) != 0;
                    current.delay = u16(bytes, pos + 4);
                    current.transparentIndex = byteAt(bytes, pos + 6);
                }
                const qsizetype terminator = subBlocksTerminator(bytes, pos + 2);
                if (terminator < 0) {
                    result.error = QStringLiteral("the file ends inside an extension block");
                    break;
                }
                pos = terminator + 1;
                continue;
            }
        }
        ++pos;
    }
    return result;
}

// Builds a complete GIF holding frame i alone, closed by the trailer ';'.
QByteArray GifFile::standaloneGif(int i) const {
    const GifFrame& f = frames.at(static_cast<std::size_t>(i));
    QByteArray out;
    // A local table is moved into the header as the global one, flag 0x80 plus the frame's size
    // code, placed right after the 13 header bytes.
    if (f.localTable) {
        const qsizetype tableBytes = 3 * f.paletteEntries;
        out.reserve(13 + tableBytes + (f.end + 2 - f.begin));
        out.append(bytes.constData(), 13);
        out[10] = static_cast<char>(0x80 + f.localSizeCode);
        out.append(bytes.constData() + f.localTablePos, tableBytes);
        const qsizetype head = out.size();
        out.append(bytes.constData() + f.begin, f.localTablePos - f.begin);
        // packedAt is the descriptor's packed byte within out; keeping bits 0x78 clears its
        // local-table flag and size code but keeps interlace and sort.
        const qsizetype packedAt = head + (f.descriptorPos + 9 - f.begin);
        out[packedAt] = static_cast<char>(static_cast<std::uint8_t>(out[packedAt]) & 0x78);
        const qsizetype rest = f.localTablePos + tableBytes;
        // Copies the image data up to and including its zero terminator.
        out.append(bytes.constData() + rest, f.end + 1 - rest);
    } else {
        // Everything before the first frame (header, global table, leading extensions) serves as
        // the head, then this frame's bytes and a zero terminator.
        const qsizetype head = frames.front().begin;
        out.reserve(head + (f.end - f.begin) + 2);
        out.append(bytes.constData(), head);
        out.append(bytes.constData() + f.begin, f.end - f.begin);
        out.append('\0');
    }
    out.append(';');
    return out;
}

// On failure it returns a null image and, when error is given, a giflib message or a reason of its
// own.
QImage GifFile::decodeOneImage(const QByteArray& gif, QString* error) {
    MemoryReader reader{reinterpret_cast<const unsigned char*>(gif.constData()), gif.size(), 0};
    int code = 0;
    GifFileType* file = DGifOpen(&reader, readFromMemory, &code);
    if (!file) {
        if (error) *error = QString::fromLatin1(GifErrorString(code));
        return {};
    }
    // The first image is decoded straight into the bitmap's rows, with its colour table.
    QImage image;
    QString why;
    bool done = false;
    // Extensions before the first image are skipped; once an image descriptor is handled the loop
    // ends, and any other record means no image follows.
    while (!done) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file, &record) == GIF_ERROR) {
            why = QString::fromLatin1(GifErrorString(file->Error));
            break;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            done = true;
            if (DGifGetImageDesc(file) == GIF_ERROR) {
                why = QString::fromLatin1(GifErrorString(file->Error));
                break;
            }
            const int w = file->Image.Width, h = file->Image.Height;
            const ColorMapObject* map = file->Image.ColorMap ? file->Image.ColorMap : file->SColorMap;
            if (w <= 0 || h <= 0 || static_cast<qint64>(w) * h > kMaxPixels) {
                why = QStringLiteral("the frame has no usable size");
                break;
            }
            if (!map) {
                why = QStringLiteral("the frame has no colour table");
                break;
            }
            // Indices at or past the map's ColorCount stay black.
            QList<QRgb> colors(256, qRgb(0, 0, 0));
            for (int k = 0; k < map->ColorCount && k < 256; ++k)
                colors[k] = qRgb(map->Colors[k].Red, map->Colors[k].Green, map->Colors[k].Blue);
            QImage decoded(w, h, QImage::Format_Indexed8);
            if (decoded.isNull()) {
                why = QStringLiteral("out of memory for the frame");
                break;
            }
            decoded.setColorTable(colors);
            bool ok = true;
            if (file->Image.Interlace) {
                // Interlaced rows arrive in four passes; for h = 10 the order is 0, 8, then 4,
                // then 2, 6, then 1, 3, 5, 7, 9.
                const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
                for (int pass = 0; pass < 4 && ok; ++pass)
                    for (int y = starts[pass]; y < h && ok; y += steps[pass])
                        ok = DGifGetLine(file, decoded.scanLine(y), w) == GIF_OK;
            } else {
                for (int y = 0; y < h && ok; ++y) ok = DGifGetLine(file, decoded.scanLine(y), w) == GIF_OK;
            }
            if (!ok) {
                why = QString::fromLatin1(GifErrorString(file->Error));
                break;
            }
            image = std::move(decoded);
        } else if (record == EXTENSION_RECORD_TYPE) {
            int extCode = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(file, &extCode, &ext) == GIF_ERROR) {
                why = QString::fromLatin1(GifErrorString(file->Error));
                break;
            }
            // ext becomes null after the last sub-block; on error, done stops the outer loop as
            // well.
            while (ext) {
                if (DGifGetExtensionNext(file, &ext) == GIF_ERROR) {
                    why = QString::fromLatin1(GifErrorString(file->Error));
                    done = true;
                    break;
                }
            }
        } else {
            why = QStringLiteral("the stream holds no image");
            break;
        }
    }
    // error is filled only when no image came out.
    if (image.isNull() && error) *error = why;
    int closeCode = 0;
    DGifCloseFile(file, &closeCode);
    return image;
}

// Decodes frame i once and caches the result; a later call returns the cached outcome without
// filling error again.
bool GifFile::decodeFrame(std::size_t i, QString* error) {
    GifFrame& f = frames.at(i);
    if (f.decodeTried) return !f.bitmap.isNull();
    f.decodeTried = true;
    QString why;
    // The descriptor's size is checked before a standalone GIF is built for it.
    if (static_cast<qint64>(f.width) * f.height > kMaxPixels)
        why = QStringLiteral("the frame is too large");
    else
        f.bitmap = decodeOneImage(standaloneGif(static_cast<int>(i)), &why);
    if (f.bitmap.isNull() && error) *error = QStringLiteral("frame %1 cannot be decoded (%2)").arg(i).arg(why);
    return !f.bitmap.isNull();
}

// Disposal 2 fills the whole canvas with back before drawing. Nothing is drawn for a bitmap that
// is not 8-bit indexed, a canvas that is not 32 bits deep, or a frame starting off the canvas.
void drawGifFrame(QImage& canvas, const GifFrame& frame, QRgb back) {
    if (frame.disposal == 2) canvas.fill(back);
    const QImage& src = frame.bitmap;
    if (!src.isNull() && src.format() == QImage::Format_Indexed8 && canvas.depth() == 32 &&
        frame.left < canvas.width() && frame.top < canvas.height()) {
        // Only the part of the frame that lies on the canvas is drawn.
        const int w = std::min({frame.width, src.width(), canvas.width() - frame.left});
        // Example: a canvas 128 wide and a frame 50 wide at left 100 draw 28 columns.
        const int h = std::min({frame.height, src.height(), canvas.height() - frame.top});
        // The frame's colours, and for colour keying a mask per entry: all ones where the
        // entry has the transparent colour; canvas = ((canvas XOR frame) AND mask) XOR frame.
        std::array<QRgb, 256> colors{};
        // A mask of all ones leaves the canvas pixel as it was; a mask of zero gives the frame
        // colour c.
        std::array<QRgb, 256> masks{};
        const QList<QRgb> table = src.colorTable();
        // The key ignores alpha, and every entry with that colour is keyed out, not only
        // transparentIndex, which is why parse can give a shared transparent entry a colour of its
        // own.
        const std::uint32_t t = frame.transparentColor();
        const QRgb key =
            qRgb(static_cast<int>(t & 255), static_cast<int>((t >> 8) & 255), static_cast<int>((t >> 16) & 255)) &
            0xFFFFFF;
        for (qsizetype i = 0; i < table.size() && i < 256; ++i) {
            colors[static_cast<std::size_t>(i)] = table[i];
            masks[static_cast<std::size_t>(i)] = frame.transparent && (table[i] & 0xFFFFFF) == key ? 0xFFFFFFFFu : 0u;
        }
        for (int y = 0; y < h; ++y) {
            const uchar* s = src.constScanLine(y);
            auto* d = reinterpret_cast<QRgb*>(canvas.scanLine(frame.top + y)) + frame.left;
            if (frame.transparent) {
                for (int x = 0; x < w; ++x) {
                    const QRgb c = colors[s[x]];
                    d[x] = ((d[x] ^ c) & masks[s[x]]) ^ c;
                }
            } else {
                for (int x = 0; x < w; ++x) d[x] = colors[s[x]];
            }
        }
    }
}

// The screen size widened to the largest frame width and height, without frame offsets, with the
// width rounded up to a multiple of 32 (100 gives 128).
QSize GifFile::canvasSize() const {
    int w = screenWidth, h = screenHeight;
    for (const GifFrame& f : frames) {
        w = std::max(w, f.width);
        h = std::max(h, f.height);
    }
    w = (w + 31) / 32 * 32;
    return {w, h};
}

}  // namespace sarovend
