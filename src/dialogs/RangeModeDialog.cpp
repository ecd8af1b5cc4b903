/*
 * Builds the range mode dialog, loads its controls from RecitationState in startUp, and on OK
 * writes the checked values to both the state and the settings store. Field checks are split in
 * two steps. The event filter records which field lost the focus and queues settleLeftField, which
 * validates it after the focus move is over. helpClicked settles a pending check first and
 * okClicked checks both fields again, so neither acts on a refused text. restoringFocus_ keeps the
 * focus handed back to a refused field from queueing a further check.
 */
#include "dialogs/RangeModeDialog.h"

#include "core/RecitationState.h"
#include "core/SettingsTable.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sarovend {

namespace {

const QString kHelpTitle = QStringLiteral("Range mode settings - Help");

// The index follows helpButtons: 0 repeat count, 1 next range, 2 pause; any other index, 3
// included, gives the after-sura text.
QString helpText(int index) {
    switch (index) {
        case 0:
            return QStringLiteral(
                "This option determines how many times a range will be recited.\n"
                "Range is the verses between the sliders 'Range Begin' and 'Range End'. You can select a range by "
                "adjusting these sliders. On opening a sura, complete sura is selected as the range\n"
                "\n"
                "Unlimited Times : If this option is selected then the selected range will be recited continuously. If "
                "only part of a sura is selected then you can advance to next range by pressing letter 'm'. You can "
                "advance to previous or next sura by pressing PageUp or PageDown key\n"
                "No of times : The selected range will be recited specified no of times.\n"
                "\n"
                "Tip : If you want to recite the same verse multiple no of times then drag the 'Range Begin' and "
                "'Range End' to the same verse.");
        case 1:
            return QStringLiteral(
                "If this option is checked then after completing the specified no of times in the above option, next "
                "range is selected and recited. No of verses in the new range will be same as current range.");
        case 2:
            return QStringLiteral("No of seconds to be paused after completing a range.");
        default:
            return QStringLiteral(
                "This option determine what to do after current sura is completed. This will have no effect if "
                "unlimited times option is selected above. ");
    }
}

// A "?" button, spoken as what it explains.
QPushButton* makeHelpButton(const QString& explains, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("?"), parent);
    // Wide enough for two question marks plus 12 pixels of margin, so the button stays narrow
    // beside its row.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 12);
    // Example: the pause's button is named "Help on the pause" instead of a bare "?".
    button->setAccessibleName(QStringLiteral("Help on ") + explains);
    return button;
}

// Tab enters a group of options at its chosen one and skips the others, as Qt arranges itself
// only once an option of the group has had the focus: the arrows then move and choose from
// there, where from an option not chosen they would only move.
template <std::size_t N>
void tabToChosen(const std::array<QRadioButton*, N>& options) {
    // Options not chosen keep ClickFocus, so the mouse can still focus them while Tab passes them
    // by.
    for (QRadioButton* option : options) option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace

RangeModeDialog::RangeModeDialog(RecitationState& state, SettingsStore& store, Dialogs& dialogs, QWidget* parent)
    : RecitationDialog(QStringLiteral("Range mode settings"), parent), state_(state), store_(store), dialogs_(dialogs) {
    setObjectName(QStringLiteral("RangeModeDialog"));

    rangeModeBox = new QGroupBox(this);
    textLabels[0] = new QLabel(QStringLiteral("Recite selected range "), rangeModeBox);
    repeatOptions[0] = new QRadioButton(QStringLiteral("Unlimited times"), rangeModeBox);
    repeatOptions[1] = new QRadioButton(rangeModeBox);
    // Its words are the field beside it; the help calls the option so.
    repeatOptions[1]->setAccessibleName(QStringLiteral("No of times"));
    timesEdit = new QLineEdit(QStringLiteral("1"), rangeModeBox);
    timesEdit->setAlignment(Qt::AlignRight);
    unitLabel = new QLabel(QStringLiteral("time(s)"), rangeModeBox);
    // The buddy pairing lets the field be spoken with this label's text.
    unitLabel->setBuddy(timesEdit);
    helpButtons[0] = makeHelpButton(QStringLiteral("the repeat count"), rangeModeBox);
    helpButtons[0]->setToolTip(QStringLiteral("Help"));
    nextRangeCheck = new QCheckBox(QStringLiteral("Recite next Range after current Range"), rangeModeBox);
    helpButtons[1] = makeHelpButton(QStringLiteral("the next range"), rangeModeBox);
    textLabels[1] = new QLabel(QStringLiteral("Pause "), rangeModeBox);
    pauseEdit = new QLineEdit(QStringLiteral("1"), rangeModeBox);
    pauseEdit->setAlignment(Qt::AlignRight);
    textLabels[1]->setBuddy(pauseEdit);
    textLabels[2] = new QLabel(QStringLiteral("second(s) after Range"), rangeModeBox);
    helpButtons[2] = makeHelpButton(QStringLiteral("the pause"), rangeModeBox);
    afterSuraBox = new QGroupBox(QStringLiteral("After Current Sura"), rangeModeBox);
    afterSuraOptions[0] = new QRadioButton(QStringLiteral("Recite Next Sura"), afterSuraBox);
    afterSuraOptions[1] = new QRadioButton(QStringLiteral("Recite same sura again"), afterSuraBox);
    afterSuraOptions[2] = new QRadioButton(QStringLiteral("Stop Recitation"), afterSuraBox);
    helpButtons[3] = makeHelpButton(QStringLiteral("After Current Sura"), afterSuraBox);
    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);

    // Each set of radio buttons gets its own group, so choosing in one set never clears the other.
    auto* timesGroup = new QButtonGroup(this);
    for (QRadioButton* option : repeatOptions) timesGroup->addButton(option);
    auto* suraGroup = new QButtonGroup(this);
    for (QRadioButton* option : afterSuraOptions) suraGroup->addButton(option);
    for (QLineEdit* field : {timesEdit, pauseEdit}) {
        // Sized for about seven digits plus margin.
        field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
        // The dialog filters both fields' focus events to select their text on entry and check it
        // on exit.
        field->installEventFilter(this);
    }

    // Layout, in the order the focus moves through the controls.
    auto* frame1 = new QGridLayout(rangeModeBox);
    frame1->addWidget(textLabels[0], 0, 0, 1, 2);
    frame1->addWidget(repeatOptions[0], 1, 0);
    frame1->addWidget(helpButtons[0], 1, 1, Qt::AlignRight);
    auto* times = new QHBoxLayout;
    times->addWidget(repeatOptions[1]);
    times->addWidget(timesEdit);
    times->addWidget(unitLabel);
    times->addStretch();
    frame1->addLayout(times, 2, 0);
    frame1->addWidget(nextRangeCheck, 3, 0);
    frame1->addWidget(helpButtons[1], 3, 1, Qt::AlignRight);
    auto* pause = new QHBoxLayout;
    pause->addWidget(textLabels[1]);
    pause->addWidget(pauseEdit);
    pause->addWidget(textLabels[2]);
    pause->addStretch();
    frame1->addLayout(pause, 4, 0);
    frame1->addWidget(helpButtons[2], 4, 1, Qt::AlignRight);
    auto* frame2 = new QGridLayout(afterSuraBox);
    // Three after-sura options in rows 0 to 2, with the help button beside the first.
    for (int i = 0; i < 3; ++i) frame2->addWidget(afterSuraOptions[static_cast<std::size_t>(i)], i, 0);
    frame2->addWidget(helpButtons[3], 0, 1, Qt::AlignRight);
    frame1->addWidget(afterSuraBox, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rangeModeBox);
    layout->addLayout(buttons);
    // Called once the layout holds all controls, so the fixed size applies to the finished layout.
    fixBorder();

    // Each lambda keeps its own index, so button i shows helpText(i).
    for (int i = 0; i < 4; ++i)
        connect(helpButtons[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { helpClicked(i); });
    connect(okButton, &QPushButton::clicked, this, &RangeModeDialog::okClicked);
    // Cancel rejects without any field check; the event filter also skips the check when the focus
    // goes to cancelButton.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog's own defaults, which loading then changes.
    repeatOptions[1]->setChecked(true);
    nextRangeCheck->setChecked(true);
    afterSuraOptions[0]->setChecked(true);
    // Runs after the defaults so the state overrides them.
    startUp();
}

void RangeModeDialog::startUp() {
    // repeatCount 0 means unlimited; the times field then shows 1, a valid count should No of
    // times be chosen later. Example: repeatCount 3 checks No of times and shows "3".
    if (state_.repeatCount != 0) {
        repeatOptions[1]->setChecked(true);
        timesEdit->setText(QString::number(state_.repeatCount));
    } else {
        repeatOptions[0]->setChecked(true);
        timesEdit->setText(QStringLiteral("1"));
    }
    pauseEdit->setText(QString::number(state_.pauseSeconds));
    nextRangeCheck->setChecked(state_.nextRangeFollows);
    // Each option whose flag is set is selected in turn; with none set, the dialog's default stays.
    const std::array<bool, 3> flags = {state_.nextSuraFollows, state_.restartSura, state_.stopRecitation};
    // With several flags set, the last in the order next sura, restart, stop stays checked, since
    // its group keeps one option.
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) afterSuraOptions[i]->setChecked(true);

    // Done after loading, since the focus policy follows which option is checked at this point.
    tabToChosen(repeatOptions);
    tabToChosen(afterSuraOptions);
    // The dialog opens on the chosen option of its first group.
    for (QRadioButton* option : repeatOptions)
        if (option->isChecked()) option->setFocus();
}

bool RangeModeDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only the two number fields are handled here; any other watched object goes straight to the
    // base class.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field) return RecitationDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Selecting the whole text on entry lets typing replace the old value.
        field->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
        // The cast holds because a FocusOut event is a QFocusEvent.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The window losing the focus (to a message box, another program) leaves no field; the
        // focus given back to a refused field leaves none either; Cancel checks nothing.
        const bool leavesField = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                                 !restoringFocus_ && QApplication::focusWidget() != cancelButton;
        // Checked once the press or key that moved the focus is over, or before OK or a help
        // button acts on that press: neither acts while the field is refused, and the field
        // is refused once.
        if (leavesField) {
            // leftField_ is a QPointer, so a field deleted before the queued call runs reads as
            // null.
            leftField_ = field;
            // Several focus-outs before the queue runs queue several calls; the first clears
            // leftField_, so the later ones find nothing and return true.
            QMetaObject::invokeMethod(
                this, [this] { settleLeftField(); }, Qt::QueuedConnection);
        }
    }
    return RecitationDialog::eventFilter(watched, event);
}

bool RangeModeDialog::settleLeftField() {
    QLineEdit* field = leftField_;
    leftField_ = nullptr;
    // Nothing is checked once the check is done, once the dialog has closed or when the focus is
    // back in the field; true lets a help button act.
    if (!field || !isVisible() || field->hasFocus()) return true;
    return validateField(field);
}

bool RangeModeDialog::validateField(QLineEdit* field) {
    const auto value = parseNumericText(field->text());
    // Example: "2.5" gives 2 and passes for timesEdit; "0.4" gives 0 and fails there, yet passes
    // for pauseEdit, which needs only a value.
    const bool accepted = field == timesEdit ? value && *value > 0 : value.has_value();
    if (accepted) return true;
    dialogs_.message(this, QMessageBox::NoIcon, QString::fromLatin1(kDialogMessageTitle),
                     field == timesEdit ? QStringLiteral("please enter a number greater than 0 ")
                                        : QStringLiteral("please enter a number"));
    // The flag is set only around setFocus, so the FocusOut that handing the focus back raises in
    // another field queues no second check.
    restoringFocus_ = true;
    field->setFocus(Qt::OtherFocusReason);
    restoringFocus_ = false;
    field->selectAll();
    return false;
}

void RangeModeDialog::okClicked() {
    // Drops a pending check, since both fields are checked here and a queued call would then find
    // nothing.
    leftField_ = nullptr;
    // timesEdit goes first; if it fails, pauseEdit is not checked and raises no second message.
    if (!validateField(timesEdit) || !validateField(pauseEdit)) return;

    RangeModeSettings values;
    QString repeatCountText;
    // Unlimited stores 0 and the text "0" whatever timesEdit holds, although that field was still
    // checked above.
    if (repeatOptions[0]->isChecked()) {
        values.repeatCount = 0;
        repeatCountText = QStringLiteral("0");
    } else {
        // The dereference holds because validateField accepted this same text just above.
        values.repeatCount = *parseNumericText(timesEdit->text());
        repeatCountText = timesEdit->text();
    }
    values.pauseSeconds = *parseNumericText(pauseEdit->text());
    values.nextRangeFollows = nextRangeCheck->isChecked();
    values.nextSuraFollows = afterSuraOptions[0]->isChecked();
    values.restartSura = afterSuraOptions[1]->isChecked();
    values.stopRecitation = afterSuraOptions[2]->isChecked();

    setRangeMode(state_, values);
    // The store gets the texts as typed, so "2.5" is written as "2.5" while the state gets 2.
    writeRangeModeSettings(store_, values, repeatCountText, pauseEdit->text());
    // On disk at once. A store that cannot be written is told at shut-down, which writes again.
    store_.sync();
    accept();
}

void RangeModeDialog::helpClicked(int index) {
    // While a field is refused, its message and returned focus take the place of the help message.
    if (!settleLeftField()) return;
    dialogs_.message(this, QMessageBox::Information, kHelpTitle, helpText(index), QMessageBox::Ok);
}

int showRangeModeSetup(RecitationState& state, SettingsStore& store, Dialogs& dialogs, QWidget* parent) {
    // On the heap: should its parent go while it is up, the dialog goes with it.
    QPointer<RangeModeDialog> dialog = new RangeModeDialog(state, store, dialogs, parent);
    // The QPointer goes null if the parent deleted the dialog during runModal, and the delete
    // below then does nothing.
    const int result = dialogs.runModal(*dialog);
    delete dialog.data();
    return result;
}

}  // namespace sarovend
