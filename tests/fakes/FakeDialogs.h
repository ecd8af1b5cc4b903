#pragma once
// Dialogs that answer at once: queued answers are taken in order, otherwise Cancel / nothing.
// Every request is recorded.

#include "platform/Dialogs.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>

namespace sarovend {

class FakeDialogs final : public Dialogs {
public:
    struct Message {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    struct FolderRequest {
        QString title;
        QString startFolder;
    };

    std::deque<QMessageBox::StandardButton> nextButtons;
    std::deque<QString> nextFolders;
    std::deque<std::optional<QColor>> nextColors;
    std::deque<int> nextDialogResults;

    QList<Message> messages;
    QList<FolderRequest> folderRequests;
    QStringList modalDialogs;                           // object names (or class names) of the dialogs run
    std::function<void(QDialog&)> duringModal;          // runs while a modal dialog is "open"
    std::function<void(const Message&)> duringMessage;  // runs while a message box is "open"

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        messages.append({icon, title, text, buttons});
        if (duringMessage) duringMessage(messages.last());
        return take(nextButtons, QMessageBox::Ok);
    }
    QString chooseFolder(QWidget*, const QString& title, const QString& startFolder) override {
        folderRequests.append({title, startFolder});
        return take(nextFolders, QString());
    }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override {
        return take(nextColors, std::optional<QColor>());
    }
    int execModal(QDialog& dialog) override {
        modalDialogs.append(dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                          : dialog.objectName());
        if (duringModal) duringModal(dialog);
        return take(nextDialogResults, int(QDialog::Rejected));
    }

private:
    template <class T>
    static T take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace sarovend
