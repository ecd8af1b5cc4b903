#include "window/commands/ReciterMenu.h"

#include "core/ReciterList.h"
#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "platform/Dialogs.h"
#include "window/MainWindow.h"
#include "window/commands/Commands.h"
#include "window/commands/ShellDialogs.h"

namespace sarovend {

QStringList ReciterMenu::folders() const {
    QStringList listed = readReciterFolders(*p_.store);
    // The folder in use, also when it is the default one that no setting names.
    const QString current = p_.window->model().reciterFolder();
    if (!current.isEmpty() && !listed.contains(current)) {
        listed.prepend(current);
        if (listed.size() > kMostReciters) listed.removeLast();
    }
    // The reciters installed with the player, so that a first start offers them all.
    for (const QString& installed : installedReciterFolders(p_.programFolder))
        if (listed.size() < kMostReciters && !listed.contains(installed)) listed << installed;
    return listed;
}

std::vector<MenuItem> ReciterMenu::mainMenuItems() {
    const QString current = p_.window->model().reciterFolder();
    std::vector<MenuItem> list;
    const QStringList listed = folders();
    for (qsizetype i = 0; i < listed.size(); ++i) {
        QString name = reciterName(listed[i]);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(name) : name;
        list.push_back(menuItem({QStringLiteral("useReciter"), static_cast<int>(i)}, text, listed[i] == current));
    }
    if (!listed.isEmpty()) list.push_back(menuSeparator());
    list.push_back(menuItem({QStringLiteral("addReciterFolder")}, QStringLiteral("&Add Reciter Folder..."), false,
                            p_.folderDialog == nullptr));
    return {submenu(QStringLiteral("Rec&iter"), std::move(list))};
}

void ReciterMenu::addCommands(Commands& c) {
    c.add(QStringLiteral("useReciter"), QStringLiteral("Use Reciter"), [this](int index) {
        const QStringList listed = folders();
        if (index >= 0 && index < listed.size()) use(listed[index]);
    });
    c.add(QStringLiteral("addReciterFolder"), QStringLiteral("Add Reciter Folder"), [this] {
        if (p_.folderDialog) p_.folderDialog->reciterFolder();
    });
}

void ReciterMenu::use(const QString& chosen) {
    MainWindow& w = *p_.window;
    const QString folder = withSlash(chosen);
    const bool reciting = p_.reciting && p_.reciting();
    // The folder left stays listed, also when it was the default one.
    if (const QString left = w.model().reciterFolder(); !left.isEmpty()) writeNewestReciter(*p_.store, left);
    writeMp3Folder(*p_.store, folder);
    writeNewestReciter(*p_.store, folder);
    w.model().setReciterFolder(folder);
    w.checkMp3();
    // The folder serves this session either way; the user hears when the next one will not know it.
    if (!p_.store->sync() && p_.dialogs)
        p_.dialogs->message(&w, QMessageBox::Warning, QStringLiteral("Sarovend"),
                            QStringLiteral("The MP3 folder could not be saved in %1.").arg(p_.store->filePath(kAppSV)));
    if (p_.reopenRecording) p_.reopenRecording();
    if (reciting && p_.reciteFromCurrent) p_.reciteFromCurrent();
}

}  // namespace sarovend
