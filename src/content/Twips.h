#pragma once
// Twips, the unit the data set's heights, the word map and the stored window places are kept
// in: 15 to a pixel (96 dots an inch). Sizes stay in twips in the data and are turned into
// pixels where a widget is placed or drawn.

#include <cmath>

namespace sarovend {

inline constexpr int kTwipsPerPixel = 15;

constexpr long twipsOfPixels(long pixels) { return pixels * kTwipsPerPixel; }
// Rounded to the nearest pixel.
inline int pixelsOfTwips(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

}  // namespace sarovend
