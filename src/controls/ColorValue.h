#pragma once
// Colour values as the program stores them (red + 256 x green + 65536 x blue; a value with the
// top bit set names a system colour).

#include "content/Twips.h"

#include <QColor>
#include <cstdint>

namespace sarovend {

using ColorValue = std::uint32_t;

// System colours by their stored values.
inline constexpr ColorValue kSysButtonShadow = 0x80000010;
inline constexpr ColorValue kSysButtonText = 0x80000012;
inline constexpr ColorValue kSysButtonHighlight = 0x80000014;
inline constexpr ColorValue kSysButtonFace = 0x8000000F;

inline constexpr ColorValue rgbValue(int red, int green, int blue) {
    return static_cast<ColorValue>(red & 255) | (static_cast<ColorValue>(green & 255) << 8) |
           (static_cast<ColorValue>(blue & 255) << 16);
}

// True when the value names a system colour.
inline constexpr bool isSystemColor(ColorValue value) { return (value & 0x80000000u) != 0; }

// The actual colour of a value: a system colour is looked up in the application palette.
QColor toQColor(ColorValue value);

// The stored value of an actual colour (never a system colour).
ColorValue fromQColor(const QColor& color);

// The actual 24-bit value of a colour value (system colours resolved).
ColorValue resolvedColor(ColorValue value);

}  // namespace sarovend
