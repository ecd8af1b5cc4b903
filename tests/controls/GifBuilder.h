#pragma once
// Writes small GIF files for tests and benchmarks with giflib's encoder: a logical screen,
// an optional global table, and frames with optional local tables and graphic control blocks.

#include <QByteArray>
#include <gif_lib.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace gifbuild {

struct Rgb {
    std::uint8_t r, g, b;
};

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width x height palette indices
    std::vector<Rgb> localTable;       // empty: none (size must be a power of two >= 2)
    bool interlace = false;
    std::optional<int> disposal;  // with transparentIndex: a graphic control block
    std::optional<int> transparentIndex;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> globalTable;  // empty: none
    std::vector<Frame> frames;
    bool applicationBlock = false;  // a looping block before the first frame
    bool commentBlock = false;
};

inline int writeToArray(GifFileType* gif, const GifByteType* data, int n) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), n);
    return n;
}

inline ColorMapObject* makeMap(const std::vector<Rgb>& table) {
    if (table.empty()) return nullptr;
    std::vector<GifColorType> colors(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) colors[i] = {table[i].r, table[i].g, table[i].b};
    return GifMakeMapObject(static_cast<int>(table.size()), colors.data());
}

inline QByteArray build(const Picture& p) {
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToArray, &error);
    if (!gif) return {};
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = makeMap(p.globalTable);
    EGifPutScreenDesc(gif, p.width, p.height, 8, 0, global);
    if (p.applicationBlock) {
        const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        const GifByteType loop[] = {1, 0, 0};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, sizeof app, app);
        EGifPutExtensionBlock(gif, sizeof loop, loop);
        EGifPutExtensionTrailer(gif);
    }
    if (p.commentBlock) {
        const char text[] = "made for a test";
        EGifPutComment(gif, text);
    }
    for (const Frame& f : p.frames) {
        if (f.disposal || f.transparentIndex) {
            const int disposal = f.disposal.value_or(0);
            const GifByteType gce[4] = {static_cast<GifByteType>((disposal << 2) | (f.transparentIndex ? 1 : 0)), 5, 0,
                                        static_cast<GifByteType>(f.transparentIndex.value_or(0))};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
        }
        ColorMapObject* local = makeMap(f.localTable);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local);
        std::vector<GifPixelType> row(static_cast<std::size_t>(f.width));
        std::vector<int> order;  // rows in the order they are stored
        if (f.interlace) {
            const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = starts[pass]; y < f.height; y += steps[pass]) order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) order.push_back(y);
        }
        for (int y : order) {
            for (int x = 0; x < f.width; ++x)
                row[static_cast<std::size_t>(x)] = f.pixels[static_cast<std::size_t>(y * f.width + x)];
            EGifPutLine(gif, row.data(), f.width);
        }
        GifFreeMapObject(local);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    return out;
}

// A frame of one colour index, or of rows cycling through the given indices.
inline Frame solidFrame(int width, int height, std::uint8_t index) {
    Frame f;
    f.width = width;
    f.height = height;
    f.pixels.assign(static_cast<std::size_t>(width * height), index);
    return f;
}

}  // namespace gifbuild
