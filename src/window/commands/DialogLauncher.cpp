/*
 * Opens each dialog from the launcher's parts. The range mode setup and the quick sura and verse
 * selectors are handed on to their own helpers, while About and the two folder dialogs are built
 * here and run modal through Dialogs.
 */
#include "window/commands/DialogLauncher.h"

#include "core/SettingsTable.h"
#include "window/MainWindow.h"
#include "dialogs/QuickSelect.h"
#include "dialogs/QuickSuraDialog.h"
#include "dialogs/QuickVerseDialog.h"
#include "dialogs/RangeModeDialog.h"
#include "shell/AboutDialog.h"
#include "shell/Mp3FolderDialog.h"

namespace sarovend {

void DialogLauncher::rangeModeSettings() { showRangeModeSetup(p_.window->state(), *p_.store, *p_.dialogs, p_.window); }

void DialogLauncher::quickSuraSelect() { p_.quick->showQuickSuraSelect(); }

void DialogLauncher::moveToVerse() { p_.quick->callVerseSelector(); }

void DialogLauncher::about() {
    const bool show = readShowAboutAtStart(*p_.store);
    AboutDialog dialog(show, p_.window, p_.dataFolder, p_.dialogs);
    p_.dialogs->runModal(dialog);
    // The dialog's check box is written back only while the window is still loaded; if the window
    // was unloaded during the dialog, the stored setting is left as it was.
    if (p_.window->isUnloaded()) return;
    writeShowAboutAtStart(*p_.store, dialog.showAtStartup());
}

void DialogLauncher::mp3Folder() { folderDialog(QStringLiteral("Set Sarovend MP3 Folder")); }

void DialogLauncher::reciterFolder() { folderDialog(QStringLiteral("Add Sarovend Reciter Folder")); }

void DialogLauncher::folderDialog(const QString& title) {
    MainWindow& w = *p_.window;
    std::vector<int> suras;
    // The folder dialog gets the sura numbers held in the selector's item data, in list order.
    for (int i = 0; i < w.suraSelector->count(); ++i) suras.push_back(w.suraSelector->itemData(i).toInt());
    Mp3FolderDialog dialog(
        w.model().reciterFolder(), std::move(suras), *p_.dialogs,
        [this](const QString& folder) {
            if (p_.useMp3Folder) p_.useMp3Folder(folder);
        },
        &w);
    dialog.setWindowTitle(title);
    p_.dialogs->runModal(dialog);
}

}  // namespace sarovend
