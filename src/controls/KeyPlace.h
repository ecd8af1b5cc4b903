#pragma once
// The key of a key event as the player's shortcuts read it. Letters and digits count by the key's
// place on the keyboard, named as a US layout names it, whatever layout is active: P is the key
// right of O also when an Arabic or French layout types another character there. Every other key
// is Qt's own, with its modifiers (the keypad's keys carry Qt::KeypadModifier).

#include <QKeyCombination>

class QKeyEvent;

namespace sarovend {

QKeyCombination keyByPlace(const QKeyEvent* event);

}  // namespace sarovend
