// Sarovend: finds the data folder, opens the settings store and starts the main window.
//
//   sarovend [--data-dir DIR] [NOARABIC]
//
// The data folder is DIR when given, else $SAROVEND_DATA_DIR, else data/ beside the program,
// else the installed share/sarovend/data.

#include "core/SettingsStore.h"
#include "core/frmMain.h"
#include "platform/Dialogs.h"
#include "shell/PanelArt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyleFactory>

#include <cstdio>

using namespace sarovend;

namespace {

QString findDataFolder(QStringList& words) {
    QString chosen;
    for (qsizetype i = 0; i < words.size();) {
        if (words[i] == QLatin1String("--data-dir") && i + 1 < words.size()) {
            chosen = words[i + 1];
            words.remove(i, 2);
        } else if (words[i].startsWith(QLatin1String("--data-dir="))) {
            chosen = words[i].mid(11);
            words.remove(i);
        } else {
            ++i;
        }
    }
    if (!chosen.isEmpty()) return QDir(chosen).absolutePath();
    const QString fromEnvironment = qEnvironmentVariable("SAROVEND_DATA_DIR");
    if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).absolutePath();
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    if (QFileInfo(beside).isDir()) return beside;
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../share/sarovend/data"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sarovend"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(PanelArt::programIcon(PanelColors{}));

    QStringList words = QCoreApplication::arguments().mid(1);
    const QString dataFolder = QDir::cleanPath(findDataFolder(words));

    SettingsStore store;
    QtDialogs dialogs;
    frmMainServices services;
    services.store = &store;
    services.dialogs = &dialogs;
    services.dataFolder = dataFolder;
    // The folder that holds the data folder also holds the default recordings folder "mp3".
    services.applicationFolder = QFileInfo(dataFolder).absolutePath();
    services.commandWords = words;

    frmMain window(std::move(services));
    window.Form_Load();
    return QApplication::exec();
}
