/*
 * Keeps the commands as QActions in a map by name, each a child of this object. add connects an
 * action's triggered signal to the given function, and trigger passes an int argument through the
 * action's data before firing it. A command without an argument is a one-argument command that
 * drops it. An exception a command throws is caught in the slot and logged, and trigger still
 * returns true.
 */
#include "window/commands/Commands.h"

#include <exception>
#include <utility>

namespace sarovend {

QAction* Commands::make(const QString& name, const QString& text) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    // The window's key handler runs the keys itself (by the key's place on any layout).
    action->setShortcutContext(Qt::WidgetShortcut);
    // Adding a name a second time deletes the earlier action, so action() and trigger only ever
    // reach the newest one.
    if (QAction* earlier = std::exchange(actions_[name], action)) delete earlier;
    return action;
}

QAction* Commands::add(const QString& name, const QString& text, std::function<void()> run, const QKeySequence& key) {
    QAction* action = add(name, text, std::function<void(int)>([run = std::move(run)](int) { run(); }));
    if (!key.isEmpty()) action->setShortcut(key);
    return action;
}

QAction* Commands::add(const QString& name, const QString& text, std::function<void(int argument)> run) {
    QAction* action = make(name, text);
    connect(action, &QAction::triggered, this, [name, action, run = std::move(run)] {
        try {
            run(action->data().toInt());
        } catch (const std::exception& error) {
            qWarning("The command %s failed: %s", qPrintable(name), error.what());
        }
    });
    return action;
}

QAction* Commands::action(const QString& name) const {
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

bool Commands::trigger(const QString& name, int argument) {
    QAction* command = action(name);
    if (!command || !command->isEnabled()) return false;
    // The argument travels in the action's data, which the slot connected in add reads back with
    // toInt; it stays set after the call.
    command->setData(argument);
    command->trigger();
    return true;
}

QStringList Commands::names() const {
    QStringList out;
    for (const auto& entry : actions_) out << entry.first;
    return out;
}

}  // namespace sarovend
