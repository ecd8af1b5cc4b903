#pragma once
// The About dialog "About Sarovend": three tabs, "Sarovend", "Keyboard Shortcuts" and
// "Version History", whose pages show the members About.txt, keyboard.txt and version.txt of
// the packed data file main.dat (compressed members, Windows-1252 text), and the start-up
// choice.
//
// The members are decoded in memory; nothing is written into the data folder. A member that
// cannot be read (main.dat missing or damaged, the member missing or not decoding intact)
// leaves its page empty; one message box titled "Error" then names every member that could not
// be read and why.
//
// The tabs are a tab bar drawn as a row of captions between thin lines, the current one bold. A
// caption turns blue while a mouse button is held down on it; releasing the button turns it
// black again and shows its page. From the keyboard, the tab bar takes the focus first (Left and
// Right on it choose the page), and Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up
// turn the pages from anywhere in the dialog. Each page's text is named after its tab for a
// screen reader. Enter never closes the dialog: the dialog takes it before its controls and
// moves the focus on, as Tab would.

#include "shell/SecondaryDialog.h"

#include <array>

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace sarovend {

class Dialogs;

class AboutDialog : public SecondaryDialog {
    Q_OBJECT
public:
    // showAtStartup: the stored choice "About"/"Show3"; the box "Don't show this screen on
    // startup" is its opposite. dataFolder: the folder holding main.dat; when empty, no texts
    // are read. dialogs: where a text that cannot be read is reported (the desktop's own
    // message box when null); it must outlive the constructor. parent: the main window.
    explicit AboutDialog(bool showAtStartup, QWidget* parent = nullptr, const QString& dataFolder = QString(),
                         Dialogs* dialogs = nullptr);

    // The choice to save as "About"/"Show3" when the dialog closes.
    bool showAtStartup() const;
    // The index of the tab whose page is shown.
    int currentTab() const;

    // The controls.
    QTabBar* tabs = nullptr;
    std::array<QFrame*, 3> tabPages{};
    QPlainTextEdit* aboutText = nullptr;
    QPlainTextEdit* shortcutsText = nullptr;
    QPlainTextEdit* versionText = nullptr;
    QCheckBox* dontShowOnStartupCheck = nullptr;
    QPushButton* closeButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadTexts(const QString& dataFolder, Dialogs* dialogs);
    QStackedWidget* pages_ = nullptr;
};

}  // namespace sarovend
