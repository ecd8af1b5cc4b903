// Fuzzes the GIF frame splitter: any bytes are parsed, and every frame is decoded from its
// stand-alone stream and drawn onto a canvas, as the page control does when it first paints it.

#include "controls/GifFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sarovend;
    GifFile gif;
    const GifParseResult parsed =
        gif.parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), 0xFF, true);
    if (!parsed.isGif || gif.frames.empty()) return 0;
    const QSize size2 = gif.canvasSize();
    if (static_cast<qint64>(size2.width()) * size2.height() > 4 * 1024 * 1024) return 0;
    QImage canvas(size2, QImage::Format_RGB32);
    if (canvas.isNull()) return 0;
    canvas.fill(0xFF00B9B9);
    for (std::size_t i = 0; i < gif.frames.size(); ++i)
        if (gif.decodeFrame(i)) drawGifFrame(canvas, gif.frames[i], 0xFF00B9B9);
    return 0;
}
