#pragma once
// The player's commands by name: one QAction each, with its text and the key that runs it. The
// keyboard map, the menus, the media bus and the tests run a command by its name; what a command
// does is given once, where the collection is filled. A command over a list (a panel, a speed, a
// bookmark, a reciter) is one action too, run with the item it acts on.

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace sarovend {

class Commands : public QObject {
    Q_OBJECT
public:
    explicit Commands(QObject* parent = nullptr) : QObject(parent) {}

    // Adds a command; a name is given once.
    QAction* add(const QString& name, const QString& text, std::function<void()> run, const QKeySequence& key = {});
    QAction* add(const QString& name, const QString& text, std::function<void(int argument)> run);
    // The command of that name; null when there is none.
    QAction* action(const QString& name) const;
    // Runs the command of that name; false when there is none or it is disabled. A command that
    // fails is told in the log and the program goes on.
    bool trigger(const QString& name, int argument = 0);
    QStringList names() const;

private:
    QAction* make(const QString& name, const QString& text);

    std::map<QString, QAction*> actions_;
};

}  // namespace sarovend
