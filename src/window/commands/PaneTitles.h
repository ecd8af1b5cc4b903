#pragma once
// The translation panes' titles as the window shows them: the caption strips (letter-spaced,
// cut short with "..." where a long name would run under the strip's buttons) and the control
// panel's check boxes (a name too long for its box is set smaller, down to four fifths of the
// box's size, and beyond that cut short the same way and said whole in its tooltip). Set once, when the window's
// collaborators are built.

namespace sarovend {

class MainWindow;
class PaneNames;

void showPaneTitles(MainWindow& window, const PaneNames& names);

}  // namespace sarovend
