#pragma once
// What a screen reader learns of the custom controls through Qt's accessibility. The picture
// buttons, styled buttons and image links are push buttons, the mode buttons radio buttons
// with their checked state; their press action clicks them exactly as the mouse does. The picture sliders
// are sliders whose value can be read (as the user reads it) and set (as a drag to it does).
// Any other widget given a role with setPressableRole (a picture that acts when clicked) is
// that role with the same press action. Names and descriptions are the widgets' accessible
// name and description (the description falls back to the tooltip). A spoken notice is a
// notification without a name. A button given a key with setAccessKey (a check box the window's
// key handler toggles) tells that key as its shortcut, and its action clicks it.

#include <QAccessible>
#include <QKeySequence>

class QWidget;

namespace sarovend {

// Lets Qt's accessibility find the interfaces of the custom controls; the first call counts.
void installControlAccessibility();

// Makes a widget that acts on a left click an object of the role given (a button, a link) with
// a press action, whatever its class.
void setPressableRole(QWidget* widget, QAccessible::Role role);

// Tells a screen reader the key that acts on a button ("Alt+P"), when the key is handled
// elsewhere than by the button's own shortcut.
void setAccessKey(QWidget* button, const QKeySequence& key);

}  // namespace sarovend
