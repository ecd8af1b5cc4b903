/*
 * Lets the user edit the range mode settings of a RecitationState: how many times a range is
 * recited (0 for unlimited), whether the next range follows, the pause after a range, and what
 * follows a finished sura. The constructor builds the form and loads it from the state through
 * Form_Load. The two number fields are checked when the focus leaves them, through a queued
 * settleLeftField, and again by OK, which writes both the state and the settings store.
 * showRangeModeSetup runs the dialog modally through execBracketed and deletes it afterwards.
 */
#include "engine/RangeModeDialog.h"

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

// Index 3, the After Current Sura button, and any other index outside 0..2 get the last text.
QString helpText(int Index) {
    switch (Index) {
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

QPushButton* makeHelpButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("?"), parent);
    // Two question marks wide plus 12 pixels of frame.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 12);
    return button;
}

}  // namespace

RangeModeDialog::RangeModeDialog(RecitationState& state, SettingsStore& store, Dialogs& dialogs, QWidget* parent)
    : EngineDialog(QStringLiteral("Range mode settings"), parent), state_(state), store_(store), dialogs_(dialogs) {
    setObjectName(QStringLiteral("RangeModeDialog"));

    Frame1 = new QGroupBox(this);
    Label1[0] = new QLabel(QStringLiteral("Recite selected range "), Frame1);
    optTimes[0] = new QRadioButton(QStringLiteral("Unlimited times"), Frame1);
    // Has no text: txtTimes and Label2 sit beside it in the layout, so the row reads as the number
    // of times.
    optTimes[1] = new QRadioButton(Frame1);
    txtTimes = new QLineEdit(QStringLiteral("1"), Frame1);
    txtTimes->setAlignment(Qt::AlignRight);
    Label2 = new QLabel(QStringLiteral("time(s)"), Frame1);
    cmdHelp[0] = makeHelpButton(Frame1);
    cmdHelp[0]->setToolTip(QStringLiteral("Help"));
    chkNextRange = new QCheckBox(QStringLiteral("Recite next Range after current Range"), Frame1);
    cmdHelp[1] = makeHelpButton(Frame1);
    Label1[1] = new QLabel(QStringLiteral("Pause "), Frame1);
    txtPause = new QLineEdit(QStringLiteral("1"), Frame1);
    txtPause->setAlignment(Qt::AlignRight);
    Label1[2] = new QLabel(QStringLiteral("second(s) after Range"), Frame1);
    cmdHelp[2] = makeHelpButton(Frame1);
    Frame2 = new QGroupBox(QStringLiteral("After Current Sura"), Frame1);
    optSuraComplete[0] = new QRadioButton(QStringLiteral("Recite Next Sura"), Frame2);
    optSuraComplete[1] = new QRadioButton(QStringLiteral("Recite same sura again"), Frame2);
    optSuraComplete[2] = new QRadioButton(QStringLiteral("Stop Recitation"), Frame2);
    cmdHelp[3] = makeHelpButton(Frame2);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);

    // The two groups keep the times options and the after-sura options exclusive, each within its
    // own set.
    auto* timesGroup = new QButtonGroup(this);
    for (QRadioButton* option : optTimes) timesGroup->addButton(option);
    auto* suraGroup = new QButtonGroup(this);
    for (QRadioButton* option : optSuraComplete) suraGroup->addButton(option);
    for (QLineEdit* field : {txtTimes, txtPause}) {
        // Each field fits seven digits plus 12 pixels; the filter selects its text on focus and
        // checks it when the focus leaves.
        field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
        field->installEventFilter(this);
    }

    // Layout, in the order the focus moves through the controls.
    auto* frame1 = new QGridLayout(Frame1);
    frame1->addWidget(Label1[0], 0, 0, 1, 2);
    frame1->addWidget(optTimes[0], 1, 0);
    frame1->addWidget(cmdHelp[0], 1, 1, Qt::AlignRight);
    auto* times = new QHBoxLayout;
    times->addWidget(optTimes[1]);
    times->addWidget(txtTimes);
    times->addWidget(Label2);
    times->addStretch();
    frame1->addLayout(times, 2, 0);
    frame1->addWidget(chkNextRange, 3, 0);
    frame1->addWidget(cmdHelp[1], 3, 1, Qt::AlignRight);
    auto* pause = new QHBoxLayout;
    pause->addWidget(Label1[1]);
    pause->addWidget(txtPause);
    pause->addWidget(Label1[2]);
    pause->addStretch();
    frame1->addLayout(pause, 4, 0);
    frame1->addWidget(cmdHelp[2], 4, 1, Qt::AlignRight);
    auto* frame2 = new QGridLayout(Frame2);
    for (int i = 0; i < 3; ++i) frame2->addWidget(optSuraComplete[static_cast<std::size_t>(i)], i, 0);
    frame2->addWidget(cmdHelp[3], 0, 1, Qt::AlignRight);
    frame1->addWidget(Frame2, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    fixBorder();

    for (int i = 0; i < 4; ++i)
        connect(cmdHelp[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdHelp_Click(i); });
    connect(cmdOK, &QPushButton::clicked, this, &RangeModeDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The form's own defaults, which loading then changes.
    optTimes[1]->setChecked(true);
    chkNextRange->setChecked(true);
    optSuraComplete[0]->setChecked(true);
    Form_Load();
}

void RangeModeDialog::Form_Load() {
    // A repeat count of 0 stands for unlimited; the times field then shows 1, ready for the other
    // option.
    if (state_.repeatCount != 0) {
        optTimes[1]->setChecked(true);
        txtTimes->setText(QString::number(state_.repeatCount));
    } else {
        optTimes[0]->setChecked(true);
        txtTimes->setText(QStringLiteral("1"));
    }
    txtPause->setText(QString::number(state_.pauseSeconds));
    chkNextRange->setChecked(state_.nextRangeFollows);
    // Each option whose flag is set is selected in turn; with none set, the form's default stays.
    const std::array<bool, 3> flags = {state_.nextSuraFollows, state_.restartSura, state_.stopRecitation};
    // Because the options share a group, the last flag set wins: with restartSura and
    // stopRecitation both set, Stop Recitation is selected.
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) optSuraComplete[i]->setChecked(true);
}

bool RangeModeDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only the two line edits carry this filter; anything else goes straight to the base class.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field) return EngineDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Selecting the text on focus lets a typed number replace the old one.
        field->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The window losing the focus (to a message box, another program) leaves no field; the
        // focus given back to a refused field leaves none either; Cancel checks nothing.
        const bool leavesField = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                                 !restoringFocus_ && QApplication::focusWidget() != cmdCancel;
        // Checked once the press or key that moved the focus is over, or before OK or a help
        // button acts on that press: neither acts while the field is refused, and the field
        // is refused once.
        if (leavesField) {
            // A single slot: a field left before the queued check runs replaces the one already
            // waiting.
            leftField_ = field;
            QMetaObject::invokeMethod(this, [this] { settleLeftField(); }, Qt::QueuedConnection);
        }
    }
    return EngineDialog::eventFilter(watched, event);
}

bool RangeModeDialog::settleLeftField() {
    // Cleared before checking, so the queued call and an OK or help press check the field at most
    // once between them.
    QLineEdit* field = leftField_;
    leftField_ = nullptr;
    // There is nothing to refuse when no field is waiting, the dialog has closed, or the focus has
    // come back to the field.
    if (!field || !isVisible() || field->hasFocus()) return true;
    return validateField(field);
}

bool RangeModeDialog::validateField(QLineEdit* field) {
    const auto value = parseNumericText(field->text());
    // The times field needs a number above 0; the pause field accepts any text that
    // parseNumericText reads.
    const bool accepted = field == txtTimes ? value && *value > 0 : value.has_value();
    if (accepted) return true;
    dialogs_.message(this, QMessageBox::NoIcon, QString::fromLatin1(kEngineMessageTitle),
                     field == txtTimes ? QStringLiteral("please enter a number greater than 0 ")
                                       : QStringLiteral("please enter a number"));
    // Set around setFocus so that the focus change it causes is not taken as leaving a field and
    // checked again.
    restoringFocus_ = true;
    field->setFocus(Qt::OtherFocusReason);
    restoringFocus_ = false;
    // Selects the refused text so that the next typing replaces it.
    field->selectAll();
    return false;
}

void RangeModeDialog::cmdOK_Click() {
    // Drops a pending queued check; both fields are checked here instead, times first, stopping at
    // the first one refused.
    leftField_ = nullptr;
    // The times field is checked even while Unlimited times is selected.
    if (!validateField(txtTimes) || !validateField(txtPause)) return;

    RangeModeSettings values;
    QString repeatCountText;
    if (optTimes[0]->isChecked()) {
        // Unlimited is stored as 0, both in the state and as the text written to the store,
        // whatever the times field holds.
        values.repeatCount = 0;
        repeatCountText = QStringLiteral("0");
    } else {
        // Both fields parse here, since both have passed validateField above.
        values.repeatCount = *parseNumericText(txtTimes->text());
        repeatCountText = txtTimes->text();
    }
    values.pauseSeconds = *parseNumericText(txtPause->text());
    values.nextRangeFollows = chkNextRange->isChecked();
    values.nextSuraFollows = optSuraComplete[0]->isChecked();
    values.restartSura = optSuraComplete[1]->isChecked();
    values.stopRecitation = optSuraComplete[2]->isChecked();

    // The state changes first; then the store takes the same values, with the texts as they were
    // typed.
    setRangeMode(state_, values);
    writeRangeModeSettings(store_, values, repeatCountText, txtPause->text());
    // On disk at once. A store that cannot be written is told at shut-down, which writes again.
    store_.sync();
    accept();
}

void RangeModeDialog::cmdHelp_Click(int Index) {
    // A field just left is checked first; if it is refused, its message is shown instead of the
    // help.
    if (!settleLeftField()) return;
    dialogs_.message(this, QMessageBox::Information, kHelpTitle, helpText(Index), QMessageBox::Ok);
}

int showRangeModeSetup(RecitationState& state, SettingsStore& store, Dialogs& dialogs,
                       const TitleWindowBracket& ShowTitleWindow, QWidget* parent) {
    // On the heap: should its parent go while it is up, the dialog goes with it.
    QPointer<RangeModeDialog> dialog = new RangeModeDialog(state, store, dialogs, parent);
    // execBracketed wraps the modal run in the title window bracket, and its result is returned as
    // it stands.
    const int result = execBracketed(*dialog, dialogs, ShowTitleWindow);
    // The QPointer is null if the parent took the dialog with it, and deleting null does nothing.
    delete dialog.data();
    return result;
}

}  // namespace sarovend
