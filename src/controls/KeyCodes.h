#pragma once
// Key, button and shift codes as the controls' events carry them: the classic virtual-key
// numbers (38 up, 40 down, 80 "P", 107 keypad plus ...), buttons 1 left, 2 right, 4 middle,
// and the shift state 1 Shift, 2 Ctrl, 4 Alt.

class QKeyEvent;
class QMouseEvent;

#include <Qt>

namespace sarovend {

enum ShiftMask { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
enum MouseButtonCode { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

// The virtual-key code of a key event (0 when the key has none). Letters and digits follow the
// key's place on the keyboard, as a US layout names it, whatever layout is active: P is the
// key right of O also when an Arabic or French layout types another character there.
int virtualKeyCode(const QKeyEvent* event);
// The letter or digit (its virtual-key code) a US layout puts on an XKB key code, 0 for any
// other key.
int usLayoutKeyAt(unsigned xkbKeyCode);
// The virtual-key code of a Qt key; keypad keys when keypad is true.
int virtualKeyCode(int qtKey, bool keypad);
int shiftState(Qt::KeyboardModifiers modifiers);
// The button that caused a press or release (or, for a move, the buttons held).
int buttonCode(Qt::MouseButton button);
int buttonsCode(Qt::MouseButtons buttons);

}  // namespace sarovend
