/*
 * Translates Qt key, modifier and mouse button values into the numeric codes the controls' events
 * carry. The event overload of virtualKeyCode first tries the scan-code lookup of usLayoutKeyAt,
 * so letters and digits follow the physical key. It falls back to the Qt-key overload for every
 * other key, for keypad keys and on platforms other than X11 and Wayland.
 */
#include "controls/KeyCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <iterator>
#include <string_view>

namespace sarovend {

int virtualKeyCode(int key, bool keypad) {
    if (keypad) {
        // Keypad digits have a block of their own: keypad 5 gives 0x60 + 5 = 0x65. Keypad keys not
        // listed here fall through to the main table.
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x60 + (key - Qt::Key_0);
        switch (key) {
            case Qt::Key_Asterisk:
                return 0x6A;
            case Qt::Key_Plus:
                return 0x6B;
            case Qt::Key_Minus:
                return 0x6D;
            case Qt::Key_Period:
                return 0x6E;
            case Qt::Key_Slash:
                return 0x6F;
            default:
                break;
        }
    }
    // Qt's codes for letters and digits already equal the virtual-key numbers, so they pass
    // through unchanged.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // 65..90
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;  // 48..57
    // Function keys run consecutively in both schemes: F3 gives 0x70 + 2 = 0x72.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0x09;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Shift:
            return 0x10;
        case Qt::Key_Control:
            return 0x11;
        case Qt::Key_Alt:
            return 0x12;
        case Qt::Key_Pause:
            return 0x13;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        // Reached for plus, comma, minus and period only without the keypad flag, so the
        // main-keyboard plus and minus differ from the keypad ones returned above.
        case Qt::Key_Plus:
            return 0xBB;
        case Qt::Key_Comma:
            return 0xBC;
        case Qt::Key_Minus:
            return 0xBD;
        case Qt::Key_Period:
            return 0xBE;
        default:
            return 0;
    }
}

// Each row is a run of consecutive key codes. Code 25 lies in the run 24..33, at place 1 of
// QWERTYUIOP, and gives 'W', which is 87; codes between or outside the runs give 0.
int usLayoutKeyAt(unsigned xkbKeyCode) {
    // The XKB key codes of the digit row and the three letter rows (evdev key code + 8).
    constexpr std::string_view kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr unsigned kFirstCode[] = {10, 24, 38, 52};
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
        if (xkbKeyCode >= kFirstCode[row] && xkbKeyCode < kFirstCode[row] + kRows[row].size())
            return kRows[row][xkbKeyCode - kFirstCode[row]];
    }
    return 0;
}

int virtualKeyCode(const QKeyEvent* event) {
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    // X11 and Wayland report the XKB key code as the native scan code.
    static const bool xkbCodes = QGuiApplication::platformName() == QLatin1String("xcb") ||
                                 QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    // The platform test runs once, on the first call. Keypad keys skip the scan-code lookup so
    // keypad digits keep their own codes, and a zero from usLayoutKeyAt sends the key on to the
    // Qt-key table.
    if (xkbCodes && !keypad) {
        if (const int place = usLayoutKeyAt(event->nativeScanCode())) return place;
    }
    return virtualKeyCode(event->key(), keypad);
}

int shiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    // Each modifier adds its bit, so Shift with Alt gives 1 | 4 = 5; other modifiers are ignored.
    if (modifiers & Qt::ShiftModifier) shift |= kShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= kCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= kAltMask;
    return shift;
}

int buttonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return kLeftButton;
        case Qt::RightButton:
            return kRightButton;
        case Qt::MiddleButton:
            return kMiddleButton;
        // Any other button gives 0.
        default:
            return 0;
    }
}

// Left and middle held together give 1 | 4 = 5.
int buttonsCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= kLeftButton;
    if (buttons & Qt::RightButton) code |= kRightButton;
    if (buttons & Qt::MiddleButton) code |= kMiddleButton;
    return code;
}

}  // namespace sarovend
