#pragma once
// Message boxes, the folder browser, the colour chooser and modal dialogs, behind one interface
// so that tests can answer them at once without blocking.

#include <QColor>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace sarovend {

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box; returns the button that closed it.
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok) = 0;
    // A folder chosen by the user, or an empty text when the browser was cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) = 0;
    // The colour chosen, or nullopt when the chooser was cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    // Runs a dialog modally; returns its result code.
    virtual int execModal(QDialog& dialog) = 0;

    // Every modal dialog of the program is run through here: between bracket(false) and
    // bracket(true) (the main window leaves the top layer meanwhile).
    int runModal(QDialog& dialog) {
        if (bracket_) bracket_(false);
        const int result = execModal(dialog);
        if (bracket_) bracket_(true);
        return result;
    }
    // What runModal brackets each dialog with; empty: nothing.
    void setModalBracket(std::function<void(bool visible)> bracket) { bracket_ = std::move(bracket); }

private:
    std::function<void(bool visible)> bracket_;
};

// The desktop's own dialogs.
class QtDialogs final : public Dialogs {
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    int execModal(QDialog& dialog) override;
};

}  // namespace sarovend
