#pragma once
// The few dialogs the controls open: the colour chooser, a message box and an open-file box.
// The controls reach them through this interface so that tests can answer at once.

#include <QColor>
#include <QString>

class QWidget;

namespace sarovend {

class ControlDialogs {
public:
    virtual ~ControlDialogs() = default;

    // Result of the colour chooser.
    struct ColorAnswer {
        bool accepted = false;
        QColor color;
    };

    virtual ColorAnswer chooseColor(QWidget* parent, const QColor& initial) = 0;
    // A message box with an OK button only.
    virtual void showMessage(QWidget* parent, const QString& text, const QString& title) = 0;
    // An open-file box; an empty result when cancelled.

    // The dialogs the controls use when none is given to them: Qt's own, unless a test or the
    // program installed another (the caller keeps ownership; nullptr restores Qt's).
    static ControlDialogs& current();
    static void setCurrent(ControlDialogs* dialogs);
};

}  // namespace sarovend
