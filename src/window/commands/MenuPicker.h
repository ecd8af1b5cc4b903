#pragma once
// A pop-up menu built on the fly: its items, each naming the command it runs, shown at the
// cursor; the chosen command comes back after the menu has closed (none when it was dismissed).
// Tests answer with a command of their choice instead of showing it.

#include <QString>

#include <vector>

class QWidget;

namespace sarovend {

// A command of the collection (Commands) by its name, with the value it acts on where it takes
// one: a panel, a speed, a bookmark, a reciter. An empty name: no command.
struct MenuCommand {
    QString name;
    int argument = 0;

    bool isEmpty() const { return name.isEmpty(); }
    friend bool operator==(const MenuCommand&, const MenuCommand&) = default;
};

struct MenuItem {
    MenuCommand command;  // none for a separator and a submenu
    QString text;         // "&" marks the access key; empty: a separator
    bool checked = false;
    bool grayed = false;
    std::vector<MenuItem> submenu;

    bool isSeparator() const { return text.isEmpty(); }
};

inline MenuItem menuItem(const MenuCommand& command, const QString& text, bool checked = false, bool grayed = false) {
    return MenuItem{command, text, checked, grayed, {}};
}
inline MenuItem menuSeparator() { return MenuItem{}; }
inline MenuItem submenu(const QString& text, std::vector<MenuItem> items) {
    return MenuItem{{}, text, false, false, std::move(items)};
}

// Gives every item of the menu (and of each submenu) an access key of its own: an item whose key
// an item above it already has takes the first letter or digit of its text that no item of the
// menu has, or none when there is no such letter. The other items keep theirs.
void makeAccessKeysDistinct(std::vector<MenuItem>& items);

class MenuPicker {
public:
    virtual ~MenuPicker() = default;
    virtual MenuCommand pick(QWidget* owner, const std::vector<MenuItem>& items) = 0;
};

// A QMenu at the cursor.
class QtMenuPicker final : public MenuPicker {
public:
    MenuCommand pick(QWidget* owner, const std::vector<MenuItem>& items) override;
};

}  // namespace sarovend
