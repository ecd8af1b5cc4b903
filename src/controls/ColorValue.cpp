/*
 * Converts stored colour values to QColor and back: system colours are looked up by index in the
 * application palette, and other values are unpacked as three bytes.
 */
#include "controls/ColorValue.h"

#include <QApplication>
#include <QPalette>

namespace sarovend {

QColor toQColor(ColorValue value) {
    if (isSystemColor(value)) {
        const QPalette palette = QGuiApplication::palette();
        // Only the low byte selects the palette role; an index not listed, such as 0x01, falls
        // back to Window.
        switch (value & 0xFF) {
            case 0x0F:
                return palette.color(QPalette::Button);
            case 0x10:
                return palette.color(QPalette::Dark);
            case 0x12:
                return palette.color(QPalette::ButtonText);
            case 0x14:
                return palette.color(QPalette::Light);
            case 0x05:
                return palette.color(QPalette::Base);
            case 0x08:
                return palette.color(QPalette::Text);
            default:
                return palette.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(value & 255), static_cast<int>((value >> 8) & 255),
                  static_cast<int>((value >> 16) & 255));
}

ColorValue fromQColor(const QColor& color) { return rgbValue(color.red(), color.green(), color.blue()); }

ColorValue resolvedColor(ColorValue value) {
    // Plain values lose their top byte: 0x12345678 resolves to 0x345678.
    return isSystemColor(value) ? fromQColor(toQColor(value)) : (value & 0xFFFFFF);
}

}  // namespace sarovend
