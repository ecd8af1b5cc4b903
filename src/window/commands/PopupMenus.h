#pragma once
// The two pop-up menus of the frameless main window. The main menu carries the window, panel and
// program commands (the full form from the control panel, the short one from "S e t t i n g s");
// each content panel's menu sets or resets its colours, moves it and closes it. The chosen
// command runs by its name after the menu has closed.

#include "core/MainWindowParts.h"
#include "window/commands/MenuPicker.h"

#include <QObject>

#include <vector>

namespace sarovend {

class Commands;
class Dialogs;
class PaneNames;
class PanelColours;
class PanelLayout;
class RecitationSpeed;
class SettingsStore;
class Shell;
class ShellDialogs;
class VerseAnnouncements;
class MainWindow;

// Items a collaborator adds to the main menu (in both of its forms) and the commands behind them.
class MainMenuSection {
public:
    virtual ~MainMenuSection() = default;
    virtual std::vector<MenuItem> mainMenuItems() = 0;
    // Adds the commands its items name.
    virtual void addCommands(Commands& commands) = 0;
};

struct MenuTargets {
    MainWindow* window = nullptr;
    Commands* commands = nullptr;  // required: the menus' commands are added there and run from there
    PanelLayout* panels = nullptr;
    PanelColours* colours = nullptr;
    ShellDialogs* dialogs = nullptr;
    Dialogs* chooser = nullptr;      // the colour chooser
    Shell* shell = nullptr;          // opens the MP3 folder in the file browser; null: nothing opens
    SettingsStore* store = nullptr;  // Always on Top is saved at once
    MenuPicker* picker = nullptr;
    RecitationSpeed* speed = nullptr;             // null: no speed submenu
    MainMenuSection* reciters = nullptr;          // the Reciter submenu; null: none
    MainMenuSection* verses = nullptr;            // Find Verse and the Bookmarks submenu; null: none
    const PaneNames* paneNames = nullptr;         // the panes' items; null: their usual names
    VerseAnnouncements* announcements = nullptr;  // "Announce Verses"; null: no such item
};

class PopupMenus final : public QObject, public MenuCommands {
    Q_OBJECT
public:
    // Wires the panels' menu images, "A b o u t" and the program icon (a click opens About,
    // another button the full main menu), and adds the menus' commands to the collection.
    explicit PopupMenus(const MenuTargets& targets);

    void mainMenu(bool calledFromSystemMenu) override;
    void panelMenu(int panel) override;

    std::vector<MenuItem> mainMenuItems(bool calledFromSystemMenu) const;
    std::vector<MenuItem> panelMenuItems(int panel) const;
    // Runs a chosen command; nothing for none.
    void run(const MenuCommand& command);
    void toggleAlwaysOnTop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addCommands(Commands& commands);
    void chooseColour(int panel, bool text);

    MenuTargets t_;
};

}  // namespace sarovend
