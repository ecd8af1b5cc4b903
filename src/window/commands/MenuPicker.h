#pragma once
// A pop-up menu built on the fly: its items with their command ids, shown at the cursor; the
// chosen id comes back after the menu has closed (0 when it was dismissed). Tests answer with an
// id of their choice instead of showing it.

#include <QString>

#include <vector>

class QWidget;

namespace sarovend {

struct MenuItem {
    int id = 0;
    QString text;  // "&" marks the access key; empty: a separator
    bool checked = false;
    bool grayed = false;
    std::vector<MenuItem> submenu;

    bool isSeparator() const { return text.isEmpty(); }
};

// Gives every item of the menu (and of each submenu) an access key of its own: an item whose key
// an item above it already has takes the first letter or digit of its text that no item of the
// menu has, or none when there is no such letter. The other items keep theirs.
void makeAccessKeysDistinct(std::vector<MenuItem>& items);

class MenuPicker {
public:
    virtual ~MenuPicker() = default;
    virtual int pick(QWidget* owner, const std::vector<MenuItem>& items) = 0;
};

// A QMenu at the cursor.
class QtMenuPicker final : public MenuPicker {
public:
    int pick(QWidget* owner, const std::vector<MenuItem>& items) override;
};

}  // namespace sarovend
