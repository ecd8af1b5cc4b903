/*
 * Maps the player's keys to named commands. The constructor registers each command with its
 * function and shortcut, and keyPressed, called by the window's key handler, picks a command from
 * the key and its modifiers and runs it by name through Commands. The commands act on the window's
 * RecitationModel and the RangePlayer, or hand over to the dialogs, panel layout, transport panel
 * and popup menus in the targets. The keys for the sura list, menus, dialogs, last position and
 * find work without a selected sura; the rest need one.
 */
#include "window/commands/KeyboardShortcuts.h"

#include "controls/ControlAccessibility.h"
#include "controls/PictureSlider.h"
#include "core/SettingsTable.h"
#include "engine/RangePlayer.h"
#include "views/SuraViews.h"
#include "window/MainWindow.h"
#include "window/commands/Commands.h"
#include "window/commands/Guarded.h"
#include "window/commands/PanelLayout.h"
#include "window/commands/ShellDialogs.h"
#include "window/commands/TransportPanel.h"

#include <QApplication>

namespace sarovend {

KeyboardShortcuts::KeyboardShortcuts(const KeyboardTargets& targets) : t_(targets) {
    // Without a Commands object nothing is registered, and keyPressed then acts on no key.
    if (t_.commands) addCommands(*t_.commands);
}

void KeyboardShortcuts::addCommands(Commands& c) {
    MainWindow& w = *t_.window;
    RangePlayer& player = *t_.player;
    c.add(QStringLiteral("play"), QStringLiteral("Play"), [&player] { player.play(); });
    c.add(QStringLiteral("stop"), QStringLiteral("Stop"), [&player] { player.stop(); });
    c.add(
        QStringLiteral("pause"), QStringLiteral("Pause"), [&player] { player.pauseToggle(); }, QKeySequence(Qt::Key_P));
    c.add(
        QStringLiteral("replay"), QStringLiteral("Recite Again"), [&player] { player.play(); },
        QKeySequence(Qt::Key_X));
    c.add(
        QStringLiteral("nextVerse"), QStringLiteral("Next Verse"), [&player] { player.nextVerse(); },
        QKeySequence(Qt::Key_C));
    c.add(
        QStringLiteral("previousVerse"), QStringLiteral("Previous Verse"), [&player] { player.previousVerse(); },
        QKeySequence(Qt::Key_Z));
    c.add(
        QStringLiteral("nextRange"), QStringLiteral("Next Range"), [&player] { player.nextRange(); },
        QKeySequence(Qt::Key_M));
    c.add(
        QStringLiteral("previousRange"), QStringLiteral("Previous Range"), [&player] { player.previousRange(); },
        QKeySequence(Qt::Key_N));
    c.add(
        QStringLiteral("nextSura"), QStringLiteral("Next Sura"), [&player] { player.nextSura(); },
        QKeySequence(Qt::Key_PageDown));
    c.add(
        QStringLiteral("previousSura"), QStringLiteral("Previous Sura"), [&player] { player.previousSura(); },
        QKeySequence(Qt::Key_PageUp));
    c.add(
        QStringLiteral("wholeSura"), QStringLiteral("Whole Sura"),
        [&w, &player] {
            // Sets the range to every entry from 0 to lastEntry and starts at the first entry
            // before playing.
            w.model().setRangeBegin(0);
            w.model().setRangeEnd(w.model().lastEntry());
            w.model().setCurrentEntry(0);
            player.play();
        },
        QKeySequence(Qt::Key_Home));
    // Registers range1 to range9; Qt's digit key codes are consecutive, so Qt::Key_0 + 3 is
    // Qt::Key_3, the shortcut of range3.
    for (int length = 1; length <= 9; ++length)
        c.add(
            QStringLiteral("range%1").arg(length), QStringLiteral("Range of %1").arg(length),
            [this, length] { playRangeOf(length); }, QKeySequence(Qt::Key_0 + length));
    // Mode 0 is Recite Range and 1 is Recite Verse, the same order as the reciteModeOptions
    // buttons.
    c.add(
        QStringLiteral("reciteRange"), QStringLiteral("Recite Range"), [this] { t_.transport->modeChosen(0); },
        QKeySequence(Qt::ALT | Qt::Key_R));
    c.add(
        QStringLiteral("reciteVerse"), QStringLiteral("Recite Verse"), [this] { t_.transport->modeChosen(1); },
        QKeySequence(Qt::ALT | Qt::Key_V));
    c.add(
        QStringLiteral("volumeUp"), QStringLiteral("Volume Up"), [this] { changeVolume(100); },
        QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
    c.add(
        QStringLiteral("volumeDown"), QStringLiteral("Volume Down"), [this] { changeVolume(-100); },
        QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
    c.add(
        QStringLiteral("quickSuraSelect"), QStringLiteral("Quick Sura Select"),
        [this] { t_.dialogs->quickSuraSelect(); }, QKeySequence(Qt::Key_S));
    c.add(
        QStringLiteral("moveToVerse"), QStringLiteral("Move to Verse"), [this] { t_.dialogs->moveToVerse(); },
        QKeySequence(Qt::Key_V));
    c.add(
        QStringLiteral("rangeModeSettings"), QStringLiteral("Range Mode Settings"),
        [this] { t_.dialogs->rangeModeSettings(); }, QKeySequence(Qt::CTRL | Qt::Key_R));
    c.add(
        QStringLiteral("restorePosition"), QStringLiteral("Last Position"), [this] { restoreSavedPosition(); },
        QKeySequence(Qt::Key_L));
    c.add(
        QStringLiteral("about"), QStringLiteral("About"), [this] { t_.dialogs->about(); }, QKeySequence(Qt::Key_F1));
    // Each panel command carries its panel number, 1 for Arabic to 4 for Shakir, which also
    // indexes paneCheckBoxes.
    const struct {
        const char* name;
        const char* text;
        int panel;
        Qt::Key key;
    } panels[] = {{"toggleArabic", "Arabic Panel", 1, Qt::Key_A},
                  {"togglePickthal", "Pickthal Panel", 2, Qt::Key_P},
                  {"toggleYusuf", "Yusuf Ali Panel", 3, Qt::Key_Y},
                  {"toggleShakir", "Shakir Panel", 4, Qt::Key_S}};
    for (const auto& p : panels) {
        c.add(
            QString::fromLatin1(p.name), QString::fromLatin1(p.text),
            [this, panel = p.panel] { t_.panels->togglePanel(panel); }, QKeySequence(Qt::ALT | p.key));
        // The panel's check box tells its key to a screen reader.
        setAccessKey(w.paneCheckBoxes[static_cast<std::size_t>(p.panel)], QKeySequence(Qt::ALT | p.key));
    }
    c.add(
        QStringLiteral("quit"), QStringLiteral("Shut Down"), [&w] { w.close(); }, QKeySequence(Qt::ALT | Qt::Key_F4));
    c.add(
        QStringLiteral("openSuraList"), QStringLiteral("Open the Sura List"),
        [&w] {
            w.suraSelector->setFocus(Qt::ShortcutFocusReason);
            w.suraSelector->showPopup();
        },
        QKeySequence(Qt::ALT | Qt::Key_Down));
    // panelMenu is registered only with a menus target; without one, Shift+F10 and the Menu key
    // are left to the focused control.
    if (t_.menus)
        c.add(
            QStringLiteral("panelMenu"), QStringLiteral("Panel Menu"), [this] { focusedPanelMenu(); },
            QKeySequence(Qt::SHIFT | Qt::Key_F10));
}

bool KeyboardShortcuts::pageScrolls() const {
    const MainWindow& w = *t_.window;
    const int sura = w.suraSelector->selectedSura();
    // Only suras 2 to 77 page the Arabic text with the arrows; for any other sura, and for sura 0
    // (none), the arrows go to the focused control.
    if (sura < 2 || sura > 77) return false;
    const QWidget* focus = QApplication::focusWidget();
    // The panes' own text boxes and the sliders keep their arrows.
    if (qobject_cast<const PictureSlider*>(focus)) return false;
    return focus != w.pickthalText && focus != w.yusufText && focus != w.shakirText;
}

void KeyboardShortcuts::playRangeOf(int length) {
    MainWindow& w = *t_.window;
    // The range keeps its begin and ends length − 1 entries later: with a begin of 4, key 3 sets
    // the end to 6, a range of three entries.
    w.model().setRangeEnd(w.model().rangeBegin() + length - 1);
    t_.player->play();
}

void KeyboardShortcuts::focusedPanelMenu() {
    const MainWindow& w = *t_.window;
    const QWidget* focus = QApplication::focusWidget();
    // Panel 0, the control panel, is skipped; focus inside any other panel box opens that panel's
    // menu, anything else opens the main menu.
    for (std::size_t panel = 1; panel < w.panelBoxes.size(); ++panel) {
        if (focus && w.panelBoxes[panel]->isAncestorOf(focus)) {
            t_.menus->panelMenu(static_cast<int>(panel));
            return;
        }
    }
    t_.menus->mainMenu(true);
}

void KeyboardShortcuts::changeVolume(int delta) {
    RecitationModel& model = t_.window->model();
    // The model is changed first so applyVolume passes the new value on to the player; one key
    // press is ±100.
    model.setVolume(model.volume() + delta);
    t_.player->applyVolume();
}

void KeyboardShortcuts::restoreSavedPosition() {
    MainWindow& w = *t_.window;
    // Each saved part may be absent: a missing range begin becomes 0, a missing end the last
    // entry, and a missing current position falls back to the saved curVerse.
    const SavedPosition saved = readSavedPosition(*t_.store);
    // Guarded so a failure to choose the sura is logged and the range is still set on whatever
    // sura is open.
    guarded([&] { w.suraSelector->choose(saved.sura); });
    RecitationModel& m = w.model();
    m.setRangeBegin(saved.rangeBegin.value_or(0));
    m.setRangeEnd(saved.rangeEnd.value_or(m.lastEntry()));
    m.setCurrentEntry(saved.currentPos.value_or(saved.curVerse));
    // The text is redrawn only when the selector has a selection.
    if (w.suraSelector->currentIndex() >= 0) guarded([&] { t_.views->setText(); });
}

// A key the handler acted on goes no further: the control with the focus (the sura list above
// all, for which Home and the page keys move the selection) does not act on it again.
bool KeyboardShortcuts::keyPressed(QKeyCombination combination) {
    MainWindow& w = *t_.window;
    bool acted = false;
    // run marks the key as handled whenever the command exists, even if trigger then finds it
    // disabled and does nothing; so a disabled command still keeps its key from the focused
    // control.
    const auto run = [&](const QString& name) {
        // A command the program was built without (Find Verse in a test of the keys alone) leaves
        // its key to the control with the focus.
        if (!t_.commands || !t_.commands->action(name)) return;
        acted = true;
        t_.commands->trigger(name);
    };
    const Qt::Key key = combination.key();
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Only 1 to 9 count; 0 runs no range command.
    const bool digit = key >= Qt::Key_1 && key <= Qt::Key_9;

    // Keys that work without an open sura.
    if (key == Qt::Key_Down && alt) run(QStringLiteral("openSuraList"));
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && modifiers.testFlag(Qt::ShiftModifier)))
        run(QStringLiteral("panelMenu"));
    if (key == Qt::Key_R && ctrl) run(QStringLiteral("rangeModeSettings"));
    // S without Alt opens the quick select; Alt+S is toggleShakir further down, which needs a
    // sura.
    if (key == Qt::Key_S && !alt) run(QStringLiteral("quickSuraSelect"));
    if (key == Qt::Key_L && !alt) run(QStringLiteral("restorePosition"));
    if (key == Qt::Key_F && ctrl) run(QStringLiteral("findVerse"));

    // The rest needs a sura.
    if (w.suraSelector->currentIndex() < 0) return acted;

    // The Arabic page's up and down keys (the panes' own text boxes keep them).
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && !alt && pageScrolls())
        guarded([&] { t_.views->pageKey(key == Qt::Key_Down); });

    // P without Alt is pause, and the else keeps it from every check up to the volume keys; Alt+P
    // reaches the switch below as togglePickthal.
    if (key == Qt::Key_P && !alt) {
        run(QStringLiteral("pause"));
    } else {
        // Modes, panels and closing with Alt.
        if (alt) {
            // Alt+S and Alt+F4 return straight away; the other cases go on to the checks below,
            // where Alt+V, for example, is kept from moveToVerse by its !alt test.
            switch (key) {
                case Qt::Key_R:
                    run(QStringLiteral("reciteRange"));
                    break;
                case Qt::Key_V:
                    run(QStringLiteral("reciteVerse"));
                    break;
                case Qt::Key_A:
                    run(QStringLiteral("toggleArabic"));
                    break;
                case Qt::Key_P:
                    run(QStringLiteral("togglePickthal"));
                    break;
                case Qt::Key_Y:
                    run(QStringLiteral("toggleYusuf"));
                    break;
                case Qt::Key_S:
                    run(QStringLiteral("toggleShakir"));
                    return acted;
                case Qt::Key_F4:
                    run(QStringLiteral("quit"));
                    return acted;
                default:
                    break;
            }
        }
        // The verse keys of Recite Verse; X replays in either mode.
        if (t_.player->recitesVerse()) {
            if (key == Qt::Key_C) run(QStringLiteral("nextVerse"));
            if (key == Qt::Key_Z) run(QStringLiteral("previousVerse"));
        }
        if (key == Qt::Key_X) run(QStringLiteral("replay"));

        // Ranges, suras and the verse dialog, in either mode (the digits of the row and of the
        // keypad alike).
        if (key == Qt::Key_M) run(QStringLiteral("nextRange"));
        if (key == Qt::Key_N) run(QStringLiteral("previousRange"));
        // key − Qt::Key_0 is the digit, e.g. Qt::Key_4 runs range4. Keypad digits come with the
        // same key codes plus KeypadModifier, which this test ignores.
        if (digit) run(QStringLiteral("range%1").arg(key - Qt::Key_0));
        if (key == Qt::Key_V && !alt) run(QStringLiteral("moveToVerse"));
        if (key == Qt::Key_Home) run(QStringLiteral("wholeSura"));
        if (key == Qt::Key_PageUp) run(QStringLiteral("previousSura"));
        if (key == Qt::Key_PageDown) run(QStringLiteral("nextSura"));
        if (key == Qt::Key_D && ctrl) run(QStringLiteral("addBookmark"));
    }

    // Volume: the keypad's plus and minus, and for keyboards without a keypad (or a screen reader
    // that keeps it) the = (+) and - keys of the main block.
    if (key == Qt::Key_Plus || (key == Qt::Key_Equal && !keypad)) run(QStringLiteral("volumeUp"));
    if (key == Qt::Key_Minus) run(QStringLiteral("volumeDown"));
    // F1 opens About only with a selected sura, since it follows the early return above.
    if (key == Qt::Key_F1) run(QStringLiteral("about"));
    return acted;
}

}  // namespace sarovend
