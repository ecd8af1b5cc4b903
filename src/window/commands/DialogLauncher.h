#pragma once
// Opens the program's dialogs for the menus and keys, each modal (Dialogs::runModal: the title
// window hidden meanwhile, unless the program is shutting down).

#include "window/commands/ShellDialogs.h"

#include <QString>

#include <functional>

namespace sarovend {

class Dialogs;
class QuickSelect;
class SettingsStore;
class MainWindow;

struct DialogLauncherParts {
    MainWindow* window = nullptr;
    SettingsStore* store = nullptr;
    Dialogs* dialogs = nullptr;
    QuickSelect* quick = nullptr;
    QString dataFolder;  // main.dat, the About dialog's texts
    // A folder chosen in the MP3 folder dialog is put to use here; required for that dialog.
    std::function<void(const QString& folder)> useMp3Folder;
};

class DialogLauncher final : public ShellDialogs {
public:
    explicit DialogLauncher(const DialogLauncherParts& parts) : p_(parts) {}

    void rangeModeSettings() override;
    void quickSuraSelect() override;
    void moveToVerse() override;
    void about() override;
    void mp3Folder() override;
    void reciterFolder() override;

private:
    void folderDialog(const QString& title);
    DialogLauncherParts p_;
};

}  // namespace sarovend
