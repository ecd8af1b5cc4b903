#pragma once
// The dialog "Set Sarovend MP3 Folder": shows the folder of recordings and lets the user choose
// another one with "&Change".
//
// A chosen folder is taken when it holds at least one recording of the sura list: a readable
// regular file named by the three-digit sura number ("001.mp3" .. "114.mp3"), or by that and a
// three-digit verse number ("114001.mp3", a folder kept one verse a file). A folder without
// any gets the message "No Mp3 Files readable by Sarovend found in " and the folder; the dialog
// then stays up and the old folder stays in force. A taken folder, with a trailing "/", goes to
// the folderChanged callback (the caller saves it as "Main"/"MP3Folder", makes it mp3Folder
// and marks the missing recordings), is shown in folderEdit, and the dialog is hidden with
// accept(); it may be kept and shown again. Cancelling the folder chooser changes nothing.

#include "shell/SecondaryDialog.h"

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sarovend {

class Dialogs;

class Mp3FolderDialog : public SecondaryDialog {
    Q_OBJECT
public:
    // Receives a newly taken folder, ending in "/". When it throws, the message box tells the
    // error's description and the change goes no further.
    using FolderChanged = std::function<void(const QString& mp3Folder)>;

    // mp3Folder: the current folder; suraNumbers: the suras of the sura list, in list order.
    // dialogs (the folder chooser and the message box) must outlive the dialog; parent: the
    // main window.
    Mp3FolderDialog(const QString& mp3Folder, std::vector<int> suraNumbers, Dialogs& dialogs,
                    FolderChanged folderChanged, QWidget* parent = nullptr);

    // The path of a sura's recording in folder: "/" between the two unless folder ends in one.
    static QString recordingPath(const QString& folder, int sura);

    // The controls.
    QLabel* currentFolderLabel = nullptr;
    QLineEdit* folderEdit = nullptr;
    QPushButton* changeButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    void changeClicked();
    void showFolder(const QString& folder);

    std::vector<int> suraNumbers_;
    Dialogs& dialogs_;
    FolderChanged folderChanged_;
};

}  // namespace sarovend
