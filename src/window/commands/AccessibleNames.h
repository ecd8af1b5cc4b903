#pragma once
// What a screen reader calls the main window's controls: each button, slider, picture and pane
// has a name that says what it is or does, the pictures that act on a click are buttons, and
// the sliders' values read as the user reads them (the verse number as shown, the volume in
// per cent). The styled buttons show where the keys go, and the keyboard starts at the sura
// list. Set once, when the window's collaborators are built.

namespace sarovend {

class MainWindow;
class PaneNames;

// paneNames: what the translation panes are called.
void nameControls(MainWindow& window, const PaneNames& paneNames);

}  // namespace sarovend
