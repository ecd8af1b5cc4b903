#include "controls/KeyPlace.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <iterator>
#include <string_view>

namespace sarovend {

namespace {

// The letter or digit a US layout puts on an XKB key code; Qt::Key_unknown for any other key.
Qt::Key usLayoutKeyAt(unsigned xkbKeyCode) {
    // The XKB key codes of the digit row and the three letter rows (evdev key code + 8).
    constexpr std::string_view kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr unsigned kFirstCode[] = {10, 24, 38, 52};
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
        if (xkbKeyCode >= kFirstCode[row] && xkbKeyCode < kFirstCode[row] + kRows[row].size())
            return static_cast<Qt::Key>(kRows[row][xkbKeyCode - kFirstCode[row]]);  // Qt::Key_A is 'A'
    }
    return Qt::Key_unknown;
}

}  // namespace

QKeyCombination keyByPlace(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // X11 and Wayland report the XKB key code as the native scan code.
    static const bool xkbCodes = QGuiApplication::platformName() == QLatin1String("xcb") ||
                                 QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (xkbCodes && !modifiers.testFlag(Qt::KeypadModifier)) {
        if (const Qt::Key place = usLayoutKeyAt(event->nativeScanCode()); place != Qt::Key_unknown)
            return QKeyCombination(modifiers, place);
    }
    return QKeyCombination(modifiers, static_cast<Qt::Key>(event->key()));
}

}  // namespace sarovend
