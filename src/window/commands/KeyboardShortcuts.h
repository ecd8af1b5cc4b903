#pragma once
// The window's keyboard: one handler sees every key pressed in the main window (and in its
// dropped-down sura list) before the control that has the focus, and decides every shortcut in phases:
// the keys that work without an open sura (Ctrl+R, S, L), the Arabic page's up and down keys,
// the pause key, the Alt keys (modes, panels, F4), the verse and range keys, and last the volume
// keys and F1. Each key runs a named command (Commands). Beyond those, Ctrl+F finds a
// verse by its words (with or without an open sura) and Ctrl+D bookmarks the open sura's range.

#include "core/MainWindowParts.h"

namespace sarovend {

class Commands;
class PanelLayout;
class RangePlayer;
class SettingsStore;
class ShellDialogs;
class SuraViews;
class TransportPanel;
class MainWindow;

struct KeyboardTargets {
    MainWindow* window = nullptr;
    RangePlayer* player = nullptr;
    TransportPanel* transport = nullptr;
    SuraViews* views = nullptr;
    PanelLayout* panels = nullptr;
    ShellDialogs* dialogs = nullptr;
    const SettingsStore* store = nullptr;  // the restore key's saved position
    MenuCommands* menus = nullptr;         // the Menu key and Shift+F10; null: those keys do nothing
    // The named commands: filled with the player's commands here, run by name by the keys (a
    // key whose command is not in the collection is left to the focused control).
    Commands* commands = nullptr;
};

class KeyboardShortcuts final : public KeyboardCommands {
public:
    explicit KeyboardShortcuts(const KeyboardTargets& targets);

    bool keyPressed(QKeyCombination key) override;
    // "L": the sura, range, current verse and verse entry saved at shut-down; nothing plays.
    void restoreSavedPosition();

private:
    void addCommands(Commands& commands);
    bool pageScrolls() const;
    void playRangeOf(int length);
    void changeVolume(int delta);
    // The menu of the panel that holds the keyboard focus (the control panel's: the main menu).
    void focusedPanelMenu();

    KeyboardTargets t_;
};

}  // namespace sarovend
