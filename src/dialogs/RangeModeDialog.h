#pragma once
// The "Range mode settings" dialog: how many times a range is recited, whether the next range
// follows, the pause after a range and what follows the end of a sura. It edits the six
// range-mode values of the recitation state (repeatCount, pauseSeconds, nextRangeFollows, nextSuraFollows,
// restartSura, stopRecitation) and writes them to the settings store at once on OK.
//
// The two number fields take a numeric text (see parseNumericText): blanks around, a sign,
// digits with a decimal point and an exponent. Its value is the nearest integer, a half going to
// the even neighbour, and the store keeps the text as typed.
// - timesEdit is accepted when its value is greater than 0: "2.5" is accepted, stored as typed
//   and used as 2; "0", "-3" and also "0.4" and "0.5" (which round to 0 and would mean
//   unlimited) are refused with "please enter a number greater than 0 ".
// - pauseEdit is accepted when it is numeric: "0" and "-1" are accepted (a pause of 0 waits one
//   timer granule; the range player waits a negative pause as 0). Other text is refused with
//   "please enter a number".
// - Counts above 32767 are accepted, stored as typed and kept whole in repeatCount (32-bit);
//   the range player counts them as 32767 repetitions left.
// - Numeric texts whose value lies beyond the 32-bit range ("1e10", "99999999999") are refused
//   with the field's message, like any text that cannot be a count or a pause, so OK never meets
//   a text it cannot convert.
// A field is checked when the focus leaves it for any control but Cancel (also while "Unlimited
// times" is selected); a refused field gets the focus back with its text selected, and a help
// button or OK pressed to leave it does not act. OK checks both fields again before it takes
// anything, since Enter reaches OK without leaving the field. Cancel, Esc and the close button
// change nothing.
//
// By keyboard: the dialog opens on the chosen repeat option; Tab enters each group of options at
// its chosen one, and the arrows move through a group choosing the option they reach. Each
// field is spoken with the label beside it and each "?" as what it explains.

#include "dialogs/RecitationDialog.h"

#include <QLineEdit>
#include <QPointer>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace sarovend {

class Dialogs;
class SettingsStore;
struct RecitationState;

class RangeModeDialog : public RecitationDialog {
    Q_OBJECT
public:
    // Loads the values of state into the controls. state, store and dialogs (its message boxes)
    // must outlive the dialog; parent: the main window.
    RangeModeDialog(RecitationState& state, SettingsStore& store, Dialogs& dialogs, QWidget* parent = nullptr);

    // The controls.
    QGroupBox* rangeModeBox = nullptr;
    std::array<QLabel*, 3> textLabels{};
    std::array<QRadioButton*, 2> repeatOptions{};
    QLineEdit* timesEdit = nullptr;
    QLabel* unitLabel = nullptr;
    std::array<QPushButton*, 4> helpButtons{};
    QCheckBox* nextRangeCheck = nullptr;
    QLineEdit* pauseEdit = nullptr;
    QGroupBox* afterSuraBox = nullptr;
    std::array<QRadioButton*, 3> afterSuraOptions{};
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startUp();
    void okClicked();
    void helpClicked(int index);
    // The field's check on leaving it; a refused field gets its message and the focus back.
    bool validateField(QLineEdit* field);
    // Checks the field the focus last left, unless that is done or the focus is back in it.
    bool settleLeftField();

    RecitationState& state_;
    SettingsStore& store_;
    Dialogs& dialogs_;
    QPointer<QLineEdit> leftField_;
    bool restoringFocus_ = false;
};

// Ctrl+R and the main menu's "Range Mode Settings": a new dialog on state and store, shown
// modally through dialogs (Dialogs::runModal). What OK changes is in state and in the store when
// it returns. Returns the dialog's result code.
int showRangeModeSetup(RecitationState& state, SettingsStore& store, Dialogs& dialogs, QWidget* parent);

}  // namespace sarovend
