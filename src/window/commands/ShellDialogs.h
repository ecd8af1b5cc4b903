#pragma once
// The program's modal dialogs as the menus and keys open them, each between
// showTitleWindow(false) and showTitleWindow(true).

namespace sarovend {

class ShellDialogs {
public:
    virtual ~ShellDialogs() = default;
    virtual void rangeModeSettings() = 0;  // "Range mode settings"
    virtual void quickSuraSelect() = 0;    // "Quick Sura Select"
    virtual void moveToVerse() = 0;        // "Move to Verse" for the open sura
    virtual void about() = 0;
    virtual void mp3Folder() = 0;      // "Set Sarovend MP3 Folder"
    virtual void reciterFolder() = 0;  // the same dialog as "Add Reciter Folder"
};

}  // namespace sarovend
