#include "window/commands/Commands.h"

#include <exception>
#include <utility>

namespace sarovend {

QAction* Commands::add(const QString& name, const QString& text, std::function<void()> run, const QKeySequence& key) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!key.isEmpty()) action->setShortcut(key);
    // The window's key handler runs the keys itself (by the key's place on any layout).
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, [name, run = std::move(run)] {
        try {
            run();
        } catch (const std::exception& error) {
            qWarning("The command %s failed: %s", qPrintable(name), error.what());
        }
    });
    actions_[name] = action;
    return action;
}

QAction* Commands::action(const QString& name) const {
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

bool Commands::trigger(const QString& name) {
    QAction* command = action(name);
    if (!command || !command->isEnabled()) return false;
    command->trigger();
    return true;
}

QStringList Commands::names() const {
    QStringList out;
    for (const auto& entry : actions_) out << entry.first;
    return out;
}

}  // namespace sarovend
