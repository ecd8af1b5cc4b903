#pragma once
// Writes two-colour frames as one GIF89a file with giflib.
//
// Layout, made for the page view's GIF control: a global table of two entries, 0 black (the
// text; the control gives black entries the text colour) and 1 white (transparent); every
// frame at (0, 0) with its own height, a graphic control extension with transparency on
// entry 1 and disposal 2 (restore to background), so a short frame never shows what a taller
// one left behind. The logical screen is as tall as the tallest frame.

#include "VerseImage.h"

#include <cstdint>
#include <vector>

namespace mkdata {

// Throws std::runtime_error when giflib fails or there is no frame.
std::vector<std::uint8_t> writeGif(const std::vector<Frame>& frames);

// The scroll arrows: a filled triangle pointing up or down, width x height pixels.
Frame arrowFrame(bool up, int width, int height);

}  // namespace mkdata
