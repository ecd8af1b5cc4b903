/*
 * Turns a list of two-colour frames into the bytes of one GIF kept in memory, and draws the
 * triangle frames used as scroll arrows. writeGif opens a giflib writer whose output callback
 * appends every block to a local byte vector, writes the screen descriptor with a two-entry colour
 * table, then for each frame a graphic control extension, an image descriptor and its pixel rows.
 * A guard closes the writer if any step throws; on success it is released and closed by hand, so a
 * failure while finishing the file can still be reported.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace mkdata {
namespace {

// Both the screen background and each frame's transparency name this entry, so pixels without ink
// show through.
constexpr int kTransparentIndex = 1;

// giflib's output callback: UserData is the vector passed to EGifOpen, and returning the full
// length tells giflib every byte was taken.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

void check(int result, GifFileType* gif, const char* step) {
    if (result != GIF_OK)
        throw std::runtime_error(std::string("giflib failed at ") + step + ": " + GifErrorString(gif->Error));
}

}  // namespace

std::vector<std::uint8_t> writeGif(const std::vector<Frame>& frames) {
    if (frames.empty()) throw std::runtime_error("a GIF needs at least one frame");
    std::vector<std::uint8_t> bytes;
    int error = 0;
    // The writer keeps &bytes as its UserData, so bytes must stay alive until the writer is
    // closed.
    GifFileType* gif = EGifOpen(&bytes, appendBytes, &error);
    if (!gif) throw std::runtime_error(std::string("giflib cannot open a writer: ") + GifErrorString(error));
    auto closer = [](GifFileType* g) {
        int e = 0;
        if (g) EGifCloseFile(g, &e);
    };
    // If anything below throws, the guard closes the writer and drops its close error, since an
    // exception is already on its way out.
    std::unique_ptr<GifFileType, decltype(closer)> guard(gif, closer);

    // Asks for the GIF89a header, which the graphic control extensions need.
    EGifSetGifVersion(gif, true);
    const GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    // The screen takes the largest width and the largest height over all frames: frames of 20x10
    // and 16x30 give a 20x30 screen.
    int width = 0, height = 0;
    for (const Frame& f : frames) {
        width = std::max(width, f.width);
        height = std::max(height, f.height);
    }
    const int screen = EGifPutScreenDesc(gif, width, height, 1, kTransparentIndex, map);
    // The map is freed before the result is checked, so a throwing check does not leave it behind.
    GifFreeMapObject(map);
    check(screen, gif, "the screen descriptor");

    std::vector<GifPixelType> row;
    for (const Frame& f : frames) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = kTransparentIndex;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), gif,
              "a graphic control extension");
        // Every frame sits at (0, 0), is not interlaced and has no local colour map, so it uses
        // the two-entry global table.
        check(EGifPutImageDesc(gif, 0, 0, f.width, f.height, false, nullptr), gif, "an image descriptor");
        row.resize(static_cast<std::size_t>(f.width));
        for (int y = 0; y < f.height; ++y) {
            // ink is row-major with width entries per row: in a 10-pixel-wide frame, pixel (3, 2)
            // is ink[23]. Nonzero ink becomes entry 0 (black), anything else the transparent
            // entry.
            for (int x = 0; x < f.width; ++x)
                row[static_cast<std::size_t>(x)] =
                    f.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)]
                        ? 0
                        : kTransparentIndex;
            check(EGifPutLine(gif, row.data(), f.width), gif, "a pixel row");
        }
    }
    // Released first so the guard cannot close the same writer a second time.
    GifFileType* raw = guard.release();
    if (EGifCloseFile(raw, &error) != GIF_OK)
        throw std::runtime_error(std::string("giflib cannot finish the file: ") + GifErrorString(error));
    return bytes;
}

Frame arrowFrame(bool up, int width, int height) {
    Frame f;
    f.width = width;
    f.height = height;
    f.ink.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // A triangle with a 2-pixel margin: its tip row is one pixel wide (two for even widths).
    const int margin = 2;
    const int rows = height - 2 * margin;
    const double centre = (width - 1) / 2.0;
    const double halfBase = (width - 2 * margin) / 2.0;
    for (int r = 0; r < rows; ++r) {
        const double half = halfBase * (r + 1) / rows;
        // Row r widens with r, so row 0 is the tip: at the top margin for an up arrow, at the
        // bottom margin for a down one. For width 9 and height 9, rows is 5, centre 4 and halfBase
        // 2.5; row 0 has half 0.5 and inks only x = 4, row 4 has half 2.5 and inks x = 2 to 6.
        const int y = up ? margin + r : height - 1 - margin - r;
        for (int x = 0; x < width; ++x)
            if (std::abs(x - centre) < half) f.ink[static_cast<std::size_t>(y * width + x)] = 1;
    }
    return f;
}

}  // namespace mkdata
