#include "window/commands/MenuPicker.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace sarovend {

namespace {

void fill(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(item.text);
            fill(*sub, item.submenu);
            continue;
        }
        QAction* action = menu.addAction(item.text);
        action->setData(item.id);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(!item.grayed);
    }
}

}  // namespace

int QtMenuPicker::pick(QWidget* owner, const std::vector<MenuItem>& items) {
    QMenu menu(owner);
    menu.setObjectName(QStringLiteral("popupMenu"));
    fill(menu, items);
    const QAction* chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace sarovend
