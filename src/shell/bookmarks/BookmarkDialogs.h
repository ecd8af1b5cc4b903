#pragma once
// The bookmark dialogs. "Add Bookmark" names the range about to be kept (its name starts as the
// range's own, selected, so typing replaces it); "Organise Bookmarks" renames (F2, a double
// click or Rename), deletes and reorders them, and hands the list back when closed with OK.

#include "shell/SecondaryDialog.h"
#include "shell/bookmarks/BookmarkStore.h"

#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace sarovend {

class AddBookmarkDialog : public SecondaryDialog {
    Q_OBJECT
public:
    AddBookmarkDialog(const Bookmark& proposed, QWidget* parent = nullptr);

    // The bookmark to keep once the dialog was closed with OK; its name as typed, trimmed.
    bool added() const { return added_; }
    Bookmark bookmark() const;

    QLineEdit* nameEdit = nullptr;
    QPushButton* okButton = nullptr;

private:
    Bookmark proposed_;
    bool added_ = false;
};

class OrganiseBookmarksDialog : public SecondaryDialog {
    Q_OBJECT
public:
    // The list is shown in the translation panes' colours.
    OrganiseBookmarksDialog(std::vector<Bookmark> bookmarks, const PaneColours& colours, QWidget* parent = nullptr);

    // The list as it stands in the dialog, and whether it was closed with OK.
    std::vector<Bookmark> bookmarks() const;
    bool confirmed() const { return confirmed_; }

    void renameCurrent();
    void deleteCurrent();
    void moveCurrent(int step);  // -1 up, +1 down

    QTreeWidget* bookmarkTree = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* moveUpButton = nullptr;
    QPushButton* moveDownButton = nullptr;

private:
    void updateButtons();

    std::vector<Bookmark> original_;  // by the index each row carries
    bool confirmed_ = false;
};

}  // namespace sarovend
