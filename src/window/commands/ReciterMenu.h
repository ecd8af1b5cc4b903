#pragma once
// "&Reciter" in the main menu (both forms): the recordings folders used, newest first, each
// named after its reciter, the one in use checked, and "&Add Reciter Folder..." (the MP3 folder
// dialog). Choosing a folder, from the list or the dialog, switches at once: it becomes the folder
// in use (Main/MP3Folder) and the newest of the list, the sura list marks what it lacks, the open
// sura's recording comes from it, and a recitation in progress goes on from the verse it was at,
// in the new voice.

#include "window/commands/PopupMenus.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace sarovend {

class Dialogs;
class MainWindow;
class SettingsStore;
class ShellDialogs;

struct ReciterMenuParts {
    MainWindow* window = nullptr;          // required: the state, the sura list's marks
    SettingsStore* store = nullptr;        // required
    Dialogs* dialogs = nullptr;            // tells a failed save; null: nothing is told
    ShellDialogs* folderDialog = nullptr;  // "Add Reciter Folder..."; null: the item is grayed
    // Its folders that hold a reciter.txt are offered after those the user has used; empty: none.
    QString programFolder;
    // The open sura's recording opened again from the folder in use; empty: nothing reopens.
    std::function<void()> reopenRecording;
    // Whether a recitation is going on (not paused), and how it goes on from the current verse.
    std::function<bool()> reciting;
    std::function<void()> reciteFromCurrent;
};

class ReciterMenu final : public MainMenuSection {
public:
    explicit ReciterMenu(ReciterMenuParts parts) : p_(std::move(parts)) {}

    std::vector<MenuItem> mainMenuItems() override;
    // useReciter (the folder's place in the list) and addReciterFolder.
    void addCommands(Commands& commands) override;

    // Switches to the recordings in folder.
    void use(const QString& folder);
    QStringList folders() const;

private:
    ReciterMenuParts p_;
};

}  // namespace sarovend
