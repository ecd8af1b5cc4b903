#pragma once
// Finding a verse by its words, and bookmarks: "&Find Verse..." and the "&Bookmarks" submenu of
// the main menu (both forms), Ctrl+F and Ctrl+D, and the dialogs they open. A verse found or a
// bookmark chosen opens its sura and is recited the way a verse link on the clipboard is.
//
// The index of the translations is built on the first search and again when one of the three
// archives has changed since (another size or time of change). The bookmarks are read from the
// settings store when first needed (a damaged entry is left out with one message) and written
// back at once after every change.

#include "shell/SecondaryDialog.h"
#include "shell/bookmarks/BookmarkStore.h"
#include "window/commands/PopupMenus.h"
#include "views/VerseLinkText.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;

namespace sarovend {

class Dialogs;
class PaneNames;
class PanelColours;
class SettingsStore;
class MainWindow;

namespace find {
class VerseIndex;
}

struct FindAndBookmarksParts {
    MainWindow* window = nullptr;          // required: the open sura and its range; the dialogs' parent
    SettingsStore* store = nullptr;        // required: the bookmarks
    Dialogs* dialogs = nullptr;            // required: runs the dialogs, shows the messages
    PanelColours* colours = nullptr;       // the results take the Pickthal pane's colours; null: the defaults
    QString dataFolder;                    // p.dat, y.dat and s.dat
    const PaneNames* paneNames = nullptr;  // the results' panes; null: their usual names
    // Opens the sura and recites the verses; required.
    std::function<void(const VerseLink& link)> recite;
    // Tells a screen reader what a command did ("Bookmark saved"); may be empty.
    std::function<void(const QString& result)> tell;
};

class FindAndBookmarks final : public MainMenuSection {
public:
    explicit FindAndBookmarks(FindAndBookmarksParts parts);
    ~FindAndBookmarks() override;

    // Ctrl+F.
    void findVerse();
    // Ctrl+D: the open sura's range, under a name the user gives; nothing without an open sura.
    void addBookmark();
    void organiseBookmarks();
    // Opens bookmark `index` of the list and recites its range.
    void reciteBookmark(std::size_t index);
    const std::vector<Bookmark>& bookmarks();

    std::vector<MenuItem> mainMenuItems() override;
    // findVerse, addBookmark (Ctrl+F and Ctrl+D), organiseBookmarks and reciteBookmark (the
    // bookmark's place in the list).
    void addCommands(Commands& commands) override;

    // The index the last search used; null before the first.
    const find::VerseIndex* index() const { return index_.get(); }

private:
    const find::VerseIndex& currentIndex();
    PaneColours paneColours() const;
    void loadBookmarks();
    // Writes the list back; false, and the user told, when it could not be saved.
    bool saveBookmarks();
    void runModal(QDialog& dialog);

    FindAndBookmarksParts p_;
    std::unique_ptr<find::VerseIndex> index_;
    std::string indexedFiles_;  // what the archives were when the index was built
    QString lastQuery_;
    std::optional<std::vector<Bookmark>> bookmarks_;  // read on first use
    QStringList damaged_;                             // entries left out, until the next write moves them aside
};

}  // namespace sarovend
