// The main window as a screen reader sees it, through Qt's accessibility interfaces: every
// control has its role and name, the sliders their values, and the press and value interfaces
// act as the mouse does; a verse change is told once. The real window and collaborators on the
// small demo data set, on the headless desktop with its accessibility bus, so that the
// program's accessibility is on and its events are raised.

#include "support/RecitalFixture.h"

#include "window/commands/Commands.h"

#include "controls/AnimatedGifView.h"
#include "controls/PictureButton.h"
#include "controls/PictureSlider.h"
#include "controls/StyledButton.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>

using namespace sarovend;

namespace {

const QString kShots = QStringLiteral(SAROVEND_BINARY_DIR "/screenshots");

QAccessibleInterface* accessibleOf(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Every accessibility event raised, by object and kind.
QList<std::pair<QObject*, QAccessible::Event>> events;
void recordEvent(QAccessibleEvent* event) { events.append({event->object(), event->type()}); }

// The objects of the tree under an interface, depth first.
void collect(QAccessibleInterface* iface, QList<QAccessibleInterface*>& out) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child) continue;
        out << child;
        collect(child, out);
    }
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(kDemo + "/data/p.dat"), "needs the small demo data set (tst_mkdata makes it)");
        QAccessible::installUpdateHandler(recordEvent);
        // On the desktop with its accessibility bus, accessibility comes on once the program
        // has found the bus.
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bus (scripts/with-desktop.sh starts one)",
                                  20000);
    }

    // Role, name, value and actions of the controls a user works with.
    void controls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");  // "" for none
        QTest::addColumn<bool>("pressable");
        const auto row = [](const char* control, QAccessible::Role role, const char* name, const char* value,
                            bool pressable) {
            QTest::newRow(control) << control << int(role) << name << value << pressable;
        };
        row("play", QAccessible::Button, "Play", "", true);
        row("previous", QAccessible::Button, "Previous Sura", "", true);
        row("recite verse", QAccessible::RadioButton, "Recite Verse", "", true);
        row("range begin", QAccessible::Slider, "Range Begin", "1", false);  // sura 9: entry 0 is verse 1
        row("current verse", QAccessible::Slider, "Current Verse", "1", false);
        row("range end", QAccessible::Slider, "Range End", "129", false);
        row("volume", QAccessible::Slider, "Volume", "50 %", false);
        row("settings", QAccessible::Button, "Settings", "", true);
        row("close shakir", QAccessible::Button, "Close Urdu panel", "", true);
        row("arabic menu", QAccessible::Button, "Arabic Text menu", "", true);
        row("move pickthal up", QAccessible::Button, "Move English panel up", "", true);
        row("companion pickthal", QAccessible::Button, "Open this verse in Morvantel (English)", "", true);
        row("arabic page", QAccessible::Graphic, "Arabic Text", "", false);
        row("pickthal pane", QAccessible::EditableText, "English", "", false);
    }
    void controls() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, pressable);
        Recital r;
        r.open(9);
        MainWindow& w = *r.window;
        const QMap<QString, QWidget*> widgets{
            {"play", w.playButton},
            {"previous", w.previousButton},
            {"recite verse", w.reciteModeOptions[1]},
            {"range begin", w.rangeSliders[0]},
            {"current verse", w.rangeSliders[2]},
            {"range end", w.rangeSliders[1]},
            {"volume", w.volumeSlider},
            {"settings", w.settingsButton},
            {"close shakir", w.closeIcons[4]},
            {"arabic menu", w.menuIcons[1]},
            {"move pickthal up", w.shadeOrUpIcons[2]},
            {"companion pickthal", w.companionLinks[0]},
            {"arabic page", w.arabicPage},
            {"pickthal pane", w.pickthalText},
        };
        QAccessibleInterface* iface = accessibleOf(widgets.value(control));
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        if (!value.isEmpty()) QCOMPARE(iface->text(QAccessible::Value), value);
        QAccessibleActionInterface* actions = iface->actionInterface();
        QCOMPARE(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()), pressable);
    }

    // Pressing through the action interface is a click: Play recites the range, Recite Verse
    // is chosen and checked, Play's description follows the mode, a panel's close image closes
    // the panel.
    void pressActions() {
        Recital r;
        r.open(1);
        MainWindow& w = *r.window;
        accessibleOf(w.playButton)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(r.audio.plays(), QStringList{r.span(0, 6)});
        QVERIFY(r.player().trackingOn());
        QAccessibleInterface* verseMode = accessibleOf(w.reciteModeOptions[1]);
        QVERIFY(!verseMode->state().checked);
        QCOMPARE(accessibleOf(w.playButton)->text(QAccessible::Description), QStringLiteral("Recite Range"));
        events.clear();
        verseMode->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(verseMode->state().checked);
        // Both mode buttons tell their new state.
        for (QObject* option :
             {static_cast<QObject*>(w.reciteModeOptions[0]), static_cast<QObject*>(w.reciteModeOptions[1])})
            QCOMPARE(std::count(events.begin(), events.end(), std::pair{option, QAccessible::StateChanged}), 1);
        QVERIFY(verseMode->state().checkable);
        QVERIFY(!accessibleOf(w.reciteModeOptions[0])->state().checked);
        QCOMPARE(accessibleOf(w.playButton)->text(QAccessible::Description), QStringLiteral("Recite Verse"));
        QVERIFY(w.shakirText->isVisibleTo(&w));
        accessibleOf(w.closeIcons[4])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!w.shakirText->isVisibleTo(&w));
    }

    // Setting Current Verse through the value interface does what dragging there does: the
    // verse is shown. Volume set so is applied.
    void valueInterface() {
        Recital r;
        r.open(2);
        MainWindow& w = *r.window;
        QAccessibleValueInterface* current = accessibleOf(w.rangeSliders[2])->valueInterface();
        QVERIFY(current);
        QCOMPARE(current->minimumValue().toInt(), 0);
        QCOMPARE(current->maximumValue().toInt(), 286);
        current->setCurrentValue(255);
        QCOMPARE(w.rangeSliders[2]->curPosition(), 255);
        QCOMPARE(r.model().currentEntry(), 255);
        const QString shown = accessibleOf(w.pickthalText)->textInterface()->text(0, 20);
        QVERIFY2(shown.startsWith("  2:255."), qPrintable(shown));
        QCOMPARE(accessibleOf(w.arabicPage)->text(QAccessible::Description), QStringLiteral("2:255"));
        current->setCurrentValue(400);  // clamped as a drag is
        QCOMPARE(w.rangeSliders[2]->curPosition(), 286);
        // The volume's value is its per cent, the number a screen reader says.
        QAccessibleValueInterface* volume = accessibleOf(w.volumeSlider)->valueInterface();
        volume->setCurrentValue(80);
        QCOMPARE(r.audio.commands.last(), "setaudio " + QString::fromStdString(r.state().mp3Device) + " volume to 800");
        QCOMPARE(accessibleOf(w.volumeSlider)->text(QAccessible::Value), QStringLiteral("80 %"));
        QCOMPARE(volume->currentValue().toInt(), 80);
        QCOMPARE(volume->maximumValue().toInt(), 100);
        QCOMPARE(volume->minimumStepSize().toInt(), 5);

        // In sura 1 entry i is verse i + 1: the slider says the verse the pane shows.
        r.open(1);
        QCOMPARE(current->maximumValue().toInt(), 7);
        current->setCurrentValue(4);
        QCOMPARE(r.model().currentEntry(), 3);
        QCOMPARE(current->currentValue().toInt(), 4);
        QCOMPARE(accessibleOf(w.rangeSliders[2])->text(QAccessible::Value), QStringLiteral("4"));
    }

    // During a recitation each verse change is told once: the Arabic pane's description and
    // the Current Verse value change with it; ticks that change nothing tell nothing.
    void verseChangesAnnounced() {
        Recital r;
        r.open(1);
        r.player().play();
        MainWindow& w = *r.window;
        const auto told = [&](QObject* object, QAccessible::Event kind) {
            return std::count(events.begin(), events.end(), std::pair{object, kind});
        };
        events.clear();
        r.tickAt(r.endOf(0) - 5);
        r.player().tick();
        QCOMPARE(told(w.arabicPage, QAccessible::DescriptionChanged), 0);
        r.tickAt(r.endOf(0));
        r.player().tick();
        r.tickAt(r.endOf(1));
        QCOMPARE(told(w.arabicPage, QAccessible::DescriptionChanged), 2);
        QCOMPARE(told(w.rangeSliders[2], QAccessible::ValueChanged), 2);
        QCOMPARE(accessibleOf(w.arabicPage)->text(QAccessible::Description), QStringLiteral("1:3"));
    }

    // Without a mouse: Tab walks the control panel in visual order (the panels' check boxes
    // after the mode buttons, top to bottom) and then the panes; Space presses the focused
    // button; the left and right arrows move a focused slider a step.
    void keyboardOnly() {
        Recital r;
        r.open(1);
        MainWindow& w = *r.window;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.playButton->setFocus();
        QTest::keyClick(w.playButton, Qt::Key_Space);
        QCOMPARE(r.audio.plays(), QStringList{r.span(0, 6)});
        w.reciteModeOptions[1]->setFocus();
        QTest::keyClick(w.reciteModeOptions[1], Qt::Key_Return);
        QVERIFY(w.reciteModeOptions[1]->value());
        w.rangeSliders[0]->setFocus();
        QTest::keyClick(w.rangeSliders[0], Qt::Key_Right);
        QTest::keyClick(w.rangeSliders[0], Qt::Key_Right);
        QTest::keyClick(w.rangeSliders[0], Qt::Key_Left);
        QCOMPARE(w.rangeSliders[0]->curPosition(), 1);
        // The C label shows the focus mark of the picture controls: white on the dark panel.
        QLabel* c = w.companionLinks[2];
        c->setFocus();
        QTRY_COMPARE(c->grab().toImage().pixel(0, c->height() / 2), qRgb(255, 255, 255));
        QVERIFY(QDir().mkpath(kShots));
        QVERIFY(w.grab().save(kShots + "/keyboard-focus-on-C.png"));
        w.closeIcons[2]->setFocus();
        QTRY_COMPARE(c->grab().toImage().pixel(0, c->height() / 2), c->palette().color(QPalette::Window).rgb());
        QTest::keyClick(w.closeIcons[2], Qt::Key_Space);
        QVERIFY(!w.pickthalText->isVisibleTo(&w));

        w.menuIcons[0]->setFocus();
        QStringList order;
        for (int i = 0; i < 60 && QApplication::focusWidget(); ++i) {
            order << QApplication::focusWidget()->accessibleName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const QStringList panel{"Sarovend menu",
                                "Minimize",
                                "Toggle Windowshade Mode",
                                "Close Sarovend",
                                "Index",
                                "Settings",
                                "About",
                                "Select Sura",
                                "Previous Sura",
                                "Play",
                                "Pause",
                                "Stop",
                                "Next Sura",
                                "Volume",
                                "Range Begin",
                                "Current Verse",
                                "Range End",
                                "Recite Range",
                                "Recite Verse",
                                "Arabic",
                                "English",
                                "Transliteration",
                                "Urdu",
                                "Arabic Text menu"};
        QCOMPARE(order.mid(0, panel.size()), panel);
        for (const char* pane : {"Transliteration", "Open this verse in Morvantel (Urdu)", "Close Urdu panel"})
            QVERIFY2(order.contains(pane), qPrintable(order.join(", ")));
    }

    // The panels' check boxes tell the key that toggles their panel; their action, and Space
    // once Tab is on one, toggle the panel as a click does, and the keyboard stays on the box.
    void panelCheckBoxes() {
        Recital r;
        r.open(1);
        MainWindow& w = *r.window;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const struct {
            int panel;
            const char* name;
            const char* key;
        } boxes[] = {
            {1, "Arabic", "Alt+A"}, {2, "English", "Alt+P"}, {3, "Transliteration", "Alt+Y"}, {4, "Urdu", "Alt+S"}};
        for (const auto& box : boxes) {
            QCheckBox* check = w.paneCheckBoxes[static_cast<std::size_t>(box.panel)];
            QAccessibleInterface* iface = accessibleOf(check);
            QCOMPARE(int(iface->role()), int(QAccessible::CheckBox));
            QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(box.name));
            QCOMPARE(iface->text(QAccessible::Accelerator), QString::fromLatin1(box.key));
            QAccessibleActionInterface* actions = iface->actionInterface();
            QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
            QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::toggleAction()),
                     QStringList{QString::fromLatin1(box.key)});
            QVERIFY(iface->state().checked);
            actions->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY(!w.panelBoxes[static_cast<std::size_t>(box.panel)]->isVisible());
            QVERIFY(!iface->state().checked);
        }
        // The key a box tells is the one that toggles its panel.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);
        QVERIFY(w.panelBoxes[3]->isVisible());

        w.reciteModeOptions[1]->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.paneCheckBoxes[1]);
        QTest::keyClick(w.paneCheckBoxes[1], Qt::Key_Space);
        QVERIFY(w.panelBoxes[1]->isVisible());
        QVERIFY(w.paneCheckBoxes[1]->isChecked());
        QCOMPARE(QApplication::focusWidget(), w.paneCheckBoxes[1]);
    }

    // Titles drawn letter-spaced ("S e t t i n g s", the caption strips) are read as words, also
    // the control panel's title in window-shade mode.
    void spacedTitlesReadAsWords() {
        Recital r;
        r.open(1);
        MainWindow& w = *r.window;
        w.show();
        const QRegularExpression spaced(QStringLiteral("(^|\\s)\\w \\w \\w(\\s|$)"));
        const auto spacedNames = [&] {
            QList<QAccessibleInterface*> all;
            collect(accessibleOf(&w), all);
            QStringList found;
            for (QAccessibleInterface* iface : all)
                if (!iface->state().invisible && spaced.match(iface->text(QAccessible::Name)).hasMatch())
                    found << iface->text(QAccessible::Name);
            return found;
        };
        QCOMPARE(spacedNames(), QStringList());
        QCOMPARE(accessibleOf(w.captionLabels[0])->text(QAccessible::Name), QStringLiteral("Sarovend 3.1"));
        QCOMPARE(accessibleOf(w.captionLabels[1])->text(QAccessible::Name), QStringLiteral("Arabic Text"));
        r.parts->commands().trigger(QStringLiteral("windowShade"));
        QVERIFY(w.isShadeMode());
        QCOMPARE(accessibleOf(w.captionLabels[0])->text(QAccessible::Name),
                 QStringLiteral("Sarovend 3.1 - Sura ") + w.suraSelector->currentText());
        QCOMPARE(spacedNames(), QStringList());
    }

    // No control a user can reach is nameless.
    void noNamelessControls() {
        Recital r;
        r.open(1);
        MainWindow& w = *r.window;
        w.show();
        QList<QAccessibleInterface*> all;
        collect(accessibleOf(&w), all);
        const QList<QAccessible::Role> interactive{
            QAccessible::Button,   QAccessible::RadioButton,  QAccessible::CheckBox, QAccessible::Slider,
            QAccessible::ComboBox, QAccessible::EditableText, QAccessible::Link};
        QStringList nameless;
        for (QAccessibleInterface* iface : all) {
            if (!interactive.contains(iface->role()) || iface->state().invisible) continue;
            if (iface->text(QAccessible::Name).trimmed().isEmpty())
                nameless << QStringLiteral("%1 (%2)")
                                .arg(iface->object()->metaObject()->className())
                                .arg(int(iface->role()));
        }
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
        QVERIFY(all.size() > 40);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
