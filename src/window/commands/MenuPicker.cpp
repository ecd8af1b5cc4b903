/*
 * Turns a tree of MenuItem values into a QMenu, shows it at the cursor and maps the chosen QAction
 * back to its MenuCommand through a map filled while building. A dismissed menu gives an empty
 * command. makeAccessKeysDistinct rewrites item texts so that no menu level repeats an access key.
 */
#include "window/commands/MenuPicker.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <map>

namespace sarovend {

namespace {

// Works recursively, and submenus get items but no command. An item is checkable only when it is
// checked, so unchecked items show no check mark. The map's keys are actions owned by the menu and
// are valid only while it lives.
void fill(QMenu& menu, const std::vector<MenuItem>& items, std::map<const QAction*, MenuCommand>& commands) {
    for (const MenuItem& item : items) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(item.text);
            fill(*sub, item.submenu, commands);
            continue;
        }
        QAction* action = menu.addAction(item.text);
        commands[action] = item.command;
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(!item.grayed);
    }
}

// The position of the access key's "&" in text, or -1 ("&&" is a plain "&").
qsizetype accessKeyAt(const QString& text) {
    // "Save && &Quit" skips the "&&" pair and returns the index of the "&" before Q. A lone "&" at
    // the very end is not a key.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return i;
        ++i;
    }
    return -1;
}

QChar accessKeyOf(const QString& text) {
    const qsizetype at = accessKeyAt(text);
    return at < 0 ? QChar() : text[at + 1].toLower();
}

}  // namespace

void makeAccessKeysDistinct(std::vector<MenuItem>& items) {
    QString keys;  // every item's own key: none is taken from an item that has it
    for (const MenuItem& item : items)
        if (const QChar key = accessKeyOf(item.text); !key.isNull()) keys += key;
    QString taken;
    // With "&Open" above "&Options", the second loses its "&", skips "o" (already in keys) and
    // becomes "O&ptions". Each submenu is handled by the recursive call with its own key sets.
    for (MenuItem& item : items) {
        makeAccessKeysDistinct(item.submenu);
        const qsizetype at = accessKeyAt(item.text);
        if (at < 0) continue;
        const QChar key = item.text[at + 1].toLower();
        if (!taken.contains(key)) {
            taken += key;
            continue;
        }
        item.text.remove(at, 1);
        for (qsizetype i = 0; i < item.text.size(); ++i) {
            const QChar c = item.text[i].toLower();
            if (item.text[i] == QLatin1Char('&')) {
                ++i;  // an escaped "&"
                continue;
            }
            if (!c.isLetterOrNumber() || keys.contains(c) || taken.contains(c)) continue;
            item.text.insert(i, QLatin1Char('&'));
            taken += c;
            break;
        }
    }
}

MenuCommand QtMenuPicker::pick(QWidget* owner, const std::vector<MenuItem>& items) {
    QMenu menu(owner);
    menu.setObjectName(QStringLiteral("popupMenu"));
    std::map<const QAction*, MenuCommand> commands;
    fill(menu, items, commands);
    const QAction* chosen = menu.exec(QCursor::pos());
    // exec returns null when the menu is dismissed, and null is never a key in the map.
    const auto found = commands.find(chosen);
    return found == commands.end() ? MenuCommand{} : found->second;
}

}  // namespace sarovend
