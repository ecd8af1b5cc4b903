// The range mode settings dialog: what it shows for the recitation state, which typed counts and
// pauses it takes (with the exact messages for the others), what OK puts into the state and the
// settings store at once, that Cancel changes nothing, and the dialog by keyboard with a screen
// reader: every control named, the focus on the chosen options, the arrows within a group.

#include "core/RecitationState.h"
#include "core/SettingsTable.h"
#include "dialogs/RangeModeDialog.h"

#include "fakes/FakeDialogs.h"
#include "support/AccessibleNames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;

namespace {

// The exact text the fake records for a refused count, trailing blank included; typedNumber and
// leavingRefusedCount compare messages character for character, so trimming it would fail them.
const QString kCountMessage = QStringLiteral("please enter a number greater than 0 ");
// The pause has its own, shorter message because zero and negative pauses are taken (see the
// "pause 0" and "pause negative" rows).
const QString kPauseMessage = QStringLiteral("please enter a number");

// What a script left behind in the dialog before it went.
struct Outcome {
    bool open = false;  // the dialog is still up
    QString focused;    // object name of the focused field
    QString selected;   // its selected text
    // Texts of every message the fake recorded up to the end of the script, in the order shown.
    QStringList messages;
};

// Each test builds its own Fixture, so every run starts on a fresh state and an empty temporary
// folder, and nothing carries over between data rows.
struct Fixture {
    QTemporaryDir dir;
    // Built from dir's path, so it must stay declared after dir: members are constructed in
    // declaration order, and swapping them would read the path before the folder exists.
    SettingsStore store{dir.path()};
    // Stands in for the real message boxes and modal loops: it records messages and hands each
    // modal dialog to duringModal.
    FakeDialogs dialogs;
    // Default-constructed, so its defaults are the baseline that refused and cancelled runs are
    // compared against.
    RecitationState state;
    // Gets "hide" or "show" each time the modal bracket is called; one dialog run should leave
    // exactly {"hide", "show"}.
    QStringList brackets;

    // Shows the dialog as Ctrl+R does and runs the script in it while it is up.
    Outcome run(const std::function<void(RangeModeDialog&)>& script) {
        // Captured by reference below; this is sound because the fake calls duringModal inside
        // showRangeModeSetup, before run returns.
        Outcome out;
        // The cast assumes the dialog handed over is the range mode dialog that showRangeModeSetup
        // creates.
        dialogs.duringModal = [&](QDialog& d) {
            auto& f = static_cast<RangeModeDialog&>(d);
            // Named here so that Outcome.focused can report which field held the focus, matching
            // the "timesEdit" and "pauseEdit" strings used in the data.
            f.timesEdit->setObjectName(QStringLiteral("timesEdit"));
            f.pauseEdit->setObjectName(QStringLiteral("pauseEdit"));
            // The dialog must be shown and active for key clicks and focus to land; if activation
            // times out, the script is skipped and out keeps its defaults (closed, no messages).
            f.show();
            if (!QTest::qWaitForWindowActive(&f)) return;
            script(f);
            QCoreApplication::processEvents();  // checks that wait for the focus move to finish
            // Read before the hide below; afterwards the dialog would always report hidden and
            // refusals could not be told from OK.
            out.open = f.isVisible();
            // Only a line edit's focus is recorded; when an option or button has the focus,
            // focused and selected stay empty.
            if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                out.focused = field->objectName();
                out.selected = field->selectedText();
            }
            for (const auto& m : dialogs.messages) out.messages << m.text;
            // Hidden whatever the script did, so a dialog kept up by a refused value does not stay
            // on screen after run returns.
            f.hide();
        };
        // Set before the dialog is shown, so the hide/show pair around its modal run is logged.
        dialogs.setModalBracket([this](bool show) { brackets << (show ? "show" : "hide"); });
        // Returns once the script has run; the state and the store then hold whatever OK
        // committed, or nothing.
        showRangeModeSetup(state, store, dialogs, nullptr);
        return out;
    }
    // True if any of the six range mode keys exists in the RangeModeSetup section; refusal and
    // cancel tests use it to show that nothing reached the store.
    bool storeHasRangeMode() const {
        for (const char* key : {"NoofTimes", "Pause", "NextRange", "NextSura", "RestartSura", "StopRecitation"})
            if (store.contains(kAppSV, QStringLiteral("RangeModeSetup"), QString::fromLatin1(key))) return true;
        return false;
    }
};

// Replaces the field's text by typing, as a user does after the field has selected its text.
void retype(QLineEdit* field, const QString& text) {
    // Tab focus is what makes the field select all its text; the next line checks that, so the
    // Backspace clears the whole old value instead of one character and the typed text replaces
    // it.
    field->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->selectedText(), field->text());
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Clicks an option or check box on its indicator (its middle may lie beyond its text).
void choose(QAbstractButton* button) {
    // Clicks a square one button-height wide at the left end, where the indicator sits, rather
    // than the widget's centre; a button 20 pixels high is clicked at (10, 10).
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
}

}  // namespace

class TestRangeModeSetup : public QObject {
    Q_OBJECT

private slots:
    // What the dialog shows for the state it opens on.
    void load_data() {
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("pause");
        QTest::addColumn<QList<bool>>("flags");  // NextRange, NextSura, RestartSura, StopRecitation
        QTest::addColumn<bool>("unlimited");
        QTest::addColumn<QString>("timesText");
        QTest::addColumn<QString>("pauseText");
        QTest::addColumn<int>("afterSura");  // the selected afterSuraOptions
        QTest::newRow("start-up defaults") << 1 << 1 << QList<bool>{true, true, false, false} << false << "1"
                                           << "1" << 0;
        QTest::newRow("unlimited shows 1") << 0 << 4 << QList<bool>{false, false, true, false} << true << "1"
                                           << "4" << 1;
        QTest::newRow("count and stop") << 7 << 0 << QList<bool>{true, false, false, true} << false << "7"
                                        << "0" << 2;
        QTest::newRow("count above 16 bits")
            << 40000 << -2 << QList<bool>{false, true, false, false} << false << "40000"
            << "-2" << 0;
        // No after-sura flag set (a hand-edited store): the dialog's own choice stays.
        QTest::newRow("no after-sura flag") << 3 << 1 << QList<bool>{true, false, false, false} << false << "3"
                                            << "1" << 0;
    }
    // Builds the dialog directly without showing it, so only the initial state of each control is
    // checked.
    void load() {
        QFETCH(int, times);
        QFETCH(int, pause);
        QFETCH(QList<bool>, flags);
        QFETCH(bool, unlimited);
        QFETCH(QString, timesText);
        QFETCH(QString, pauseText);
        QFETCH(int, afterSura);
        Fixture fx;
        // The state is filled before the dialog is built, because the dialog takes its initial
        // values from it when constructed.
        fx.state.repeatCount = times;
        fx.state.pauseSeconds = pause;
        fx.state.nextRangeFollows = flags[0];
        fx.state.nextSuraFollows = flags[1];
        fx.state.restartSura = flags[2];
        fx.state.stopRecitation = flags[3];
        RangeModeDialog f(fx.state, fx.store, fx.dialogs);
        QCOMPARE(f.windowTitle(), QStringLiteral("Range mode settings"));
        // Exactly one of the two repeat options may be checked.
        QCOMPARE(f.repeatOptions[0]->isChecked(), unlimited);
        QCOMPARE(f.repeatOptions[1]->isChecked(), !unlimited);
        QCOMPARE(f.timesEdit->text(), timesText);
        QCOMPARE(f.pauseEdit->text(), pauseText);
        QCOMPARE(f.nextRangeCheck->isChecked(), flags[0]);
        // Only the option at afterSura may be checked; in the "no after-sura flag" row that is
        // option 0.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.afterSuraOptions[static_cast<std::size_t>(i)]->isChecked(), i == afterSura);
    }

    // A typed count or pause, confirmed with a click on OK: taken (as the nearest integer, a half
    // to the even neighbour, and stored as typed) or refused with the field's message, the
    // focus and the selected text staying in the field and nothing changed.
    void typedNumber_data() {
        // Holds the object name given in run, so the same string selects the field and is compared
        // with Outcome.focused.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("used");  // -999: refused
        // 2.5 lies halfway, so it rounds to the even neighbour 2, while the store keeps "2.5".
        QTest::newRow("count 2.5 used as 2") << "timesEdit"
                                             << "2.5" << 2;
        // Also halfway, but here the even neighbour is 4.
        QTest::newRow("count 3.5 used as 4") << "timesEdit"
                                             << "3.5" << 4;
        QTest::newRow("count 0.6 used as 1") << "timesEdit"
                                             << "0.6" << 1;
        QTest::newRow("count with blanks") << "timesEdit"
                                           << " 7 " << 7;
        // Exponent notation is read as a number: 1e3 is 1000.
        QTest::newRow("count exponent") << "timesEdit"
                                        << "1e3" << 1000;
        // Counts are not limited to 16 bits; 40000 is taken unchanged.
        QTest::newRow("count above 32767") << "timesEdit"
                                           << "40000" << 40000;
        // The largest 32-bit signed value is the highest count taken.
        QTest::newRow("count largest") << "timesEdit"
                                       << "2147483647" << 2147483647;
        QTest::newRow("count 0") << "timesEdit"
                                 << "0" << -999;
        QTest::newRow("count -3") << "timesEdit"
                                  << "-3" << -999;
        // 0.5 rounds to even 0, which is not greater than 0, so it is refused even though the
        // typed value is above zero.
        QTest::newRow("count 0.5 rounds to 0") << "timesEdit"
                                               << "0.5" << -999;
        QTest::newRow("count 0.4 rounds to 0") << "timesEdit"
                                               << "0.4" << -999;
        QTest::newRow("count text") << "timesEdit"
                                    << "two" << -999;
        QTest::newRow("count empty") << "timesEdit"
                                     << "" << -999;
        // One above the 32-bit maximum is refused rather than wrapped or clamped.
        QTest::newRow("count beyond 32 bits") << "timesEdit"
                                              << "2147483648" << -999;
        QTest::newRow("count exponent beyond 32 bits") << "timesEdit"
                                                       << "1e10" << -999;
        // An exponent this large overflows a double, and the result is refused like any other
        // out-of-range count.
        QTest::newRow("count huge exponent") << "timesEdit"
                                             << "9e99999999999" << -999;
        // A thousands separator makes the text unreadable as a number.
        QTest::newRow("count thousands separator") << "timesEdit"
                                                   << "1,000" << -999;
        // Unlike the count, a pause of 0 or below is accepted.
        QTest::newRow("pause 0") << "pauseEdit"
                                 << "0" << 0;
        QTest::newRow("pause negative") << "pauseEdit"
                                        << "-1" << -1;
        QTest::newRow("pause 2.5 used as 2") << "pauseEdit"
                                             << "2.5" << 2;
        // Underflows to zero and is taken as a pause of 0.
        QTest::newRow("pause tiny exponent") << "pauseEdit"
                                             << "1e-400" << 0;
        QTest::newRow("pause text") << "pauseEdit"
                                    << "1 s" << -999;
        QTest::newRow("pause empty") << "pauseEdit"
                                     << "" << -999;
        // One below the 32-bit minimum is refused.
        QTest::newRow("pause beyond 32 bits") << "pauseEdit"
                                              << "-2147483649" << -999;
        QTest::newRow("pause point alone") << "pauseEdit"
                                           << "." << -999;
    }
    void typedNumber() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, used);
        // -999 marks a refusal, so any other value means the text should be taken as that number.
        const bool taken = used != -999;
        Fixture fx;
        const Outcome out = fx.run([&](RangeModeDialog& f) {
            retype(field == "timesEdit" ? f.timesEdit : f.pauseEdit, typed);
            // A mouse click on OK takes the focus out of the field, so the field's own check runs
            // before OK is handled.
            QTest::mouseClick(f.okButton, Qt::LeftButton);
        });
        // A fresh state supplies the values a refused run must leave unchanged.
        const RecitationState before;
        if (taken) {
            QVERIFY(out.messages.isEmpty());
            QVERIFY(!out.open);
            QCOMPARE(field == "timesEdit" ? fx.state.repeatCount : fx.state.pauseSeconds, used);
            const QString key = field == "timesEdit" ? "NoofTimes" : "Pause";
            // The store keeps the text as typed ("2.5"), not the rounded value in the state;
            // "absent" tells a missing key apart from an empty one.
            QCOMPARE(fx.store.readText(kAppSV, "RangeModeSetup", key, "absent"), typed);
        } else {
            // Exactly one message, and it is the edited field's own.
            QCOMPARE(out.messages, QStringList{field == "timesEdit" ? kCountMessage : kPauseMessage});
            QVERIFY(out.open);
            // The focus goes back to the refused field with all its text selected, so the user's
            // next keys replace it.
            QCOMPARE(out.focused, field);
            QCOMPARE(out.selected, typed);
            QCOMPARE(fx.state.repeatCount, before.repeatCount);
            QCOMPARE(fx.state.pauseSeconds, before.pauseSeconds);
            // A refusal writes none of the six keys.
            QVERIFY(!fx.storeHasRangeMode());
        }
    }

    // How the focus leaves a refused count: every way but Cancel checks it, once.
    void leavingRefusedCount_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Tab") << "tab" << true;
        QTest::newRow("click on the pause") << "pause" << true;
        QTest::newRow("click on Unlimited times") << "unlimited" << true;
        // Leaving for a help button triggers the check too; the single expected message also shows
        // that the help box did not open.
        QTest::newRow("click on a help button") << "help" << true;
        // Enter in the field triggers OK while the focus is still in the field; the count is
        // checked anyway.
        QTest::newRow("Enter (OK without leaving)") << "enter" << true;
        // Cancel and Esc close the dialog without checking the field, so no message is expected.
        QTest::newRow("click on Cancel") << "cancel" << false;
        QTest::newRow("Esc") << "esc" << false;
    }
    void leavingRefusedCount() {
        QFETCH(QString, how);
        QFETCH(bool, refused);
        Fixture fx;
        const Outcome out = fx.run([&](RangeModeDialog& f) {
            // A count of 0 is always refused, so every route that checks the field must show the
            // message.
            retype(f.timesEdit, "0");
            if (how == "tab") QTest::keyClick(f.timesEdit, Qt::Key_Tab);
            if (how == "pause") QTest::mouseClick(f.pauseEdit, Qt::LeftButton);
            if (how == "unlimited") choose(f.repeatOptions[0]);
            if (how == "help") QTest::mouseClick(f.helpButtons[1], Qt::LeftButton);
            if (how == "enter") QTest::keyClick(f.timesEdit, Qt::Key_Return);
            if (how == "cancel") QTest::mouseClick(f.cancelButton, Qt::LeftButton);
            if (how == "esc") QTest::keyClick(f.timesEdit, Qt::Key_Escape);
        });
        if (refused) {
            QCOMPARE(out.messages, QStringList{kCountMessage});  // and the help box did not open
            QVERIFY(out.open);
            QCOMPARE(out.focused, QStringLiteral("timesEdit"));
            QCOMPARE(out.selected, QStringLiteral("0"));
        } else {
            QVERIFY(out.messages.isEmpty());
            QVERIFY(!out.open);
        }
        // The fresh state's count, 1, stays whether the count was refused or the dialog cancelled.
        QCOMPARE(fx.state.repeatCount, 1);
        QVERIFY(!fx.storeHasRangeMode());
    }

    // OK puts every choice into the state and onto disk at once, in the form start-up reads.
    void okStoresAtOnce_data() {
        QTest::addColumn<bool>("unlimited");
        QTest::addColumn<bool>("nextRange");
        QTest::addColumn<int>("afterSura");
        QTest::newRow("unlimited, restart sura") << true << false << 1;
        QTest::newRow("count, next range, stop") << false << true << 2;
        QTest::newRow("count, next sura") << false << false << 0;
    }
    void okStoresAtOnce() {
        QFETCH(bool, unlimited);
        QFETCH(bool, nextRange);
        QFETCH(int, afterSura);
        Fixture fx;
        // Starts the state on the opposite value, because the dialog loads the check box from it
        // and the single click below then flips it to nextRange.
        fx.state.nextRangeFollows = !nextRange;
        const Outcome out = fx.run([&](RangeModeDialog& f) {
            // "4.5" is halfway, so the count becomes 4 while the store keeps "4.5"; with Unlimited
            // chosen both become 0.
            retype(f.timesEdit, "4.5");
            retype(f.pauseEdit, "3");
            choose(f.repeatOptions[unlimited ? 0 : 1]);
            choose(f.nextRangeCheck);
            choose(f.afterSuraOptions[static_cast<std::size_t>(afterSura)]);
            // Enter sent to the dialog itself acts as OK.
            QTest::keyClick(&f, Qt::Key_Return);
        });
        QVERIFY(out.messages.isEmpty());
        QVERIFY(!out.open);
        // One modal run means exactly one hide and one show.
        QCOMPARE(fx.brackets, (QStringList{"hide", "show"}));

        QCOMPARE(fx.state.repeatCount, unlimited ? 0 : 4);
        QCOMPARE(fx.state.pauseSeconds, 3);
        QCOMPARE(fx.state.nextRangeFollows, nextRange);
        QCOMPARE(fx.state.nextSuraFollows, afterSura == 0);
        QCOMPARE(fx.state.restartSura, afterSura == 1);
        QCOMPARE(fx.state.stopRecitation, afterSura == 2);

        // Another store on the same folder sees the values: they are on disk.
        SettingsStore disk(fx.dir.path());
        const auto stored = [&](const char* key) {
            return disk.readText(kAppSV, "RangeModeSetup", QString::fromLatin1(key), "absent");
        };
        QCOMPARE(stored("NoofTimes"), unlimited ? QStringLiteral("0") : QStringLiteral("4.5"));
        QCOMPARE(stored("Pause"), QStringLiteral("3"));
        // The flags are stored as "1" or "0".
        QCOMPARE(stored("NextRange"), nextRange ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(stored("NextSura"), afterSura == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(stored("RestartSura"), afterSura == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(stored("StopRecitation"), afterSura == 2 ? QStringLiteral("1") : QStringLiteral("0"));
        // The next start reads what this session uses.
        const StartupSettings next = readStartupSettings(disk, {});
        QCOMPARE(next.repeatCount, fx.state.repeatCount);
        QCOMPARE(next.pauseSeconds, fx.state.pauseSeconds);
        QCOMPARE(next.nextRangeFollows, fx.state.nextRangeFollows);
        QCOMPARE(next.nextSuraFollows, fx.state.nextSuraFollows);
        QCOMPARE(next.restartSura, fx.state.restartSura);
        QCOMPARE(next.stopRecitation, fx.state.stopRecitation);
    }

    // Cancel after changing every control leaves the six settings and the store as they were.
    void cancelChangesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("closed") << "close";
    }
    void cancelChangesNothing() {
        QFETCH(QString, how);
        Fixture fx;
        // A count of 5, unlike the default, makes a change to Unlimited or to 9 visible if Cancel
        // did not discard it.
        fx.state.repeatCount = 5;
        // Copied before the run so that every field can be compared afterwards.
        const RecitationState before = fx.state;
        const Outcome out = fx.run([&](RangeModeDialog& f) {
            retype(f.timesEdit, "9");
            retype(f.pauseEdit, "8");
            choose(f.repeatOptions[0]);
            choose(f.nextRangeCheck);
            choose(f.afterSuraOptions[2]);
            // Confirms that the clicks took effect, so Cancel really has changes to drop.
            QVERIFY(f.repeatOptions[0]->isChecked() && !f.nextRangeCheck->isChecked() &&
                    f.afterSuraOptions[2]->isChecked());
            if (how == "cancel") QTest::mouseClick(f.cancelButton, Qt::LeftButton);
            if (how == "esc") QTest::keyClick(&f, Qt::Key_Escape);
            // Closing the window must behave like Cancel.
            if (how == "close") f.close();
        });
        QVERIFY(!out.open);
        QVERIFY(out.messages.isEmpty());
        QCOMPARE(fx.brackets, (QStringList{"hide", "show"}));
        QCOMPARE(fx.state.repeatCount, before.repeatCount);
        QCOMPARE(fx.state.pauseSeconds, before.pauseSeconds);
        QCOMPARE(fx.state.nextRangeFollows, before.nextRangeFollows);
        QCOMPARE(fx.state.nextSuraFollows, before.nextSuraFollows);
        QCOMPARE(fx.state.restartSura, before.restartSura);
        QCOMPARE(fx.state.stopRecitation, before.stopRecitation);
        QVERIFY(!fx.storeHasRangeMode());
        // Stronger than the key check above: not even an empty settings file is created.
        QVERIFY(!QFile::exists(fx.store.filePath(kAppSV)));
    }

    // Each "?" tells its part of the dialog in an information box.
    void help_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Only the beginning and end of each text are compared; the middle is not checked.
        QTest::newRow("times")
            << 0 << "This option determines how many times a range will be recited.\nRange is"
            << "the selected range will be recited continuously. If only part of a sura is selected "
               "then you can advance to next range by pressing letter 'm'. You can advance to "
               "previous or next sura by pressing PageUp or PageDown key\nNo of times : The selected "
               "range will be recited specified no of times.\n\nTip : If you want to recite the same "
               "verse multiple no of times then drag the 'Range Begin' and 'Range End' to the same "
               "verse.";
        QTest::newRow("next range") << 1 << "If this option is checked then after completing the specified no of times"
                                    << " No of verses in the new range will be same as current range.";
        // Start and end are the same sentence, so the text must begin and end with it.
        QTest::newRow("pause") << 2 << "No of seconds to be paused after completing a range."
                               << "No of seconds to be paused after completing a range.";
        QTest::newRow("after sura") << 3 << "This option determine what to do after current sura is completed."
                                    << " This will have no effect if unlimited times option is selected above. ";
    }
    void help() {
        QFETCH(int, index);
        QFETCH(QString, start);
        QFETCH(QString, end);
        Fixture fx;
        const Outcome out = fx.run([&](RangeModeDialog& f) {
            QTest::mouseClick(f.helpButtons[static_cast<std::size_t>(index)], Qt::LeftButton);
        });
        // One click shows exactly one information box.
        QCOMPARE(fx.dialogs.messages.size(), 1);
        const auto& m = fx.dialogs.messages.first();
        QCOMPARE(m.title, QStringLiteral("Range mode settings - Help"));
        QCOMPARE(m.icon, QMessageBox::Information);
        QVERIFY2(m.text.startsWith(start), qPrintable(m.text));
        QVERIFY2(m.text.endsWith(end), qPrintable(m.text));
        // Closing the help box leaves the settings dialog up.
        QVERIFY(out.open);
    }

    // A screen reader tells every control apart: the option without a text, both fields and the
    // four "?" buttons too.
    void everyControlNamed() {
        Fixture fx;
        RangeModeDialog f(fx.state, fx.store, fx.dialogs);
        // Checked on the unshown dialog; any problems are joined into the failure text.
        const QStringList problems = testing::namingProblems(f);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // The dialog opens on the chosen option of its first group, and Tab stops at the chosen
    // option of each group and at no other option.
    void focusOnChosenOptions_data() {
        QTest::addColumn<int>("times");
        QTest::addColumn<QList<bool>>("afterSura");  // NextSura, RestartSura, StopRecitation
        QTest::addColumn<int>("repeatOption");       // the one checked
        QTest::addColumn<int>("afterSuraOption");
        QTest::newRow("count, next sura") << 3 << QList<bool>{true, false, false} << 1 << 0;
        QTest::newRow("unlimited, stop") << 0 << QList<bool>{false, false, true} << 0 << 2;
        QTest::newRow("count, same sura") << 1 << QList<bool>{false, true, false} << 1 << 1;
    }
    void focusOnChosenOptions() {
        QFETCH(int, times);
        QFETCH(QList<bool>, afterSura);
        QFETCH(int, repeatOption);
        QFETCH(int, afterSuraOption);
        Fixture fx;
        fx.state.repeatCount = times;
        fx.state.nextSuraFollows = afterSura[0];
        fx.state.restartSura = afterSura[1];
        fx.state.stopRecitation = afterSura[2];
        QWidget* first = nullptr;
        QList<QWidget*> tabbedOptions;
        fx.run([&](RangeModeDialog& f) {
            // Wherever the focus sits when the dialog opens is the start of the round.
            first = QApplication::focusWidget();
            QVERIFY(first);
            // Once round the dialog by Tab.
            for (int step = 0; step < 40; ++step) {
                QWidget* now = QApplication::focusWidget();
                QVERIFY(now);
                // Records each radio button the Tab key stops at, in order.
                if (qobject_cast<QRadioButton*>(now)) tabbedOptions << now;
                QTest::keyClick(now, Qt::Key_Tab);
                // Lets the focus move finish before it is compared with the start.
                QCoreApplication::processEvents();
                if (QApplication::focusWidget() == first) break;
            }
            QCOMPARE(QApplication::focusWidget(), first);
            // The dialog opens on the checked repeat option.
            QCOMPARE(first, f.repeatOptions[static_cast<std::size_t>(repeatOption)]);
            // Exactly two option stops in one round: the checked option of each group, repeat
            // group first.
            QCOMPARE(tabbedOptions, (QList<QWidget*>{f.repeatOptions[static_cast<std::size_t>(repeatOption)],
                                                     f.afterSuraOptions[static_cast<std::size_t>(afterSuraOption)]}));
        });
        // Non-null only if the script ran; if the dialog never became active, run skips the
        // script.
        QVERIFY(first);  // the script ran
    }

    // Reached by keyboard from where the dialog opens, the arrows move through the options of
    // one group and choose the one they reach; they neither leave the group nor touch the other.
    void arrowsWithinGroup_data() {
        QTest::addColumn<int>("times");      // 0: unlimited
        QTest::addColumn<int>("afterSura");  // the after-sura option chosen
        QTest::addColumn<int>("group");      // 0 the repeat options, 1 the after-sura options (Tab to them)
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("to");  // the option chosen and focused after the keys
        // A count of 3 checks "No of times" (option 1); Up moves to Unlimited.
        QTest::newRow("repeat: up to Unlimited") << 3 << 0 << 0 << QList<int>{Qt::Key_Up} << 0;
        QTest::newRow("repeat: down to No of times") << 0 << 0 << 0 << QList<int>{Qt::Key_Down} << 1;
        // Down from the last repeat option does not wrap or move into the after-sura group.
        QTest::newRow("repeat: down stays in the group") << 3 << 0 << 0 << QList<int>{Qt::Key_Down} << 1;
        QTest::newRow("after sura: down, down") << 3 << 0 << 1 << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2;
        QTest::newRow("after sura: up") << 0 << 2 << 1 << QList<int>{Qt::Key_Up} << 1;
        // Up from the first after-sura option stays on it.
        QTest::newRow("after sura: up stays in the group") << 3 << 0 << 1 << QList<int>{Qt::Key_Up} << 0;
        QTest::newRow("after sura: down stays in the group") << 3 << 2 << 1 << QList<int>{Qt::Key_Down} << 2;
    }
    void arrowsWithinGroup() {
        QFETCH(int, times);
        QFETCH(int, afterSura);
        QFETCH(int, group);
        QFETCH(QList<int>, keys);
        QFETCH(int, to);
        Fixture fx;
        fx.state.repeatCount = times;
        fx.state.nextSuraFollows = afterSura == 0;
        fx.state.restartSura = afterSura == 1;
        fx.state.stopRecitation = afterSura == 2;
        QList<QRadioButton*> options;
        fx.run([&](RangeModeDialog& f) {
            // Both arrays are copied into lists so that either group can be handled through the
            // same code.
            const QList<QRadioButton*> repeat(f.repeatOptions.begin(), f.repeatOptions.end());
            const QList<QRadioButton*> suraEnd(f.afterSuraOptions.begin(), f.afterSuraOptions.end());
            options = group == 0 ? repeat : suraEnd;
            const QList<QRadioButton*>& others = group == 0 ? suraEnd : repeat;
            // The index that must stay checked in the other group: for the repeat group it is
            // afterSura, for the after-sura group it is 0 when unlimited and 1 otherwise.
            const int othersChosen = group == 0 ? afterSura : (times == 0 ? 0 : 1);
            // Tabs until the focus is inside the group; since Tab stops only at a group's checked
            // option, it lands on that option. For group 0 no Tab is needed, as the dialog opens
            // there.
            for (int step = 0; step < 40 && !options.contains(QApplication::focusWidget()); ++step) {
                QVERIFY(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            // Each key goes to whatever widget holds the focus at that moment, so the arrows
            // follow the focus from option to option.
            for (int key : keys) QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
            QCOMPARE(QApplication::focusWidget(), options[to]);
            for (int i = 0; i < options.size(); ++i) QCOMPARE(options[i]->isChecked(), i == to);
            // The arrows must not change the choice in the other group.
            for (int i = 0; i < others.size(); ++i) QCOMPARE(others[i]->isChecked(), i == othersChosen);
        });
        // options is filled only inside the script, so a non-empty list shows that the script ran.
        QVERIFY(!options.isEmpty());  // the script ran
    }
};

// Builds the application object and runs each private slot; the widget dialogs need the
// QApplication that QTEST_MAIN creates when the widgets module is in use.
QTEST_MAIN(TestRangeModeSetup)
#include "tst_rangeModeSetup.moc"
