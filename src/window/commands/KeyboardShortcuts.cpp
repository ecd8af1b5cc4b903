#include "window/commands/KeyboardShortcuts.h"

#include "controls/KeyCodes.h"
#include "core/SettingsTable.h"
#include "window/MainWindow.h"
#include "engine/RangePlayer.h"
#include "window/commands/TransportPanel.h"
#include "window/commands/FindAndBookmarks.h"
#include "window/commands/Guarded.h"
#include "window/commands/PanelLayout.h"
#include "window/commands/ShellDialogs.h"
#include "views/SuraViews.h"

#include <QApplication>

#include <algorithm>

namespace sarovend {

namespace {

enum Key : int {
    kPageUp = 33,
    kPageDown = 34,
    kHome = 36,
    kUp = 38,
    kDown = 40,
    kA = 65,
    kC = 67,
    kD = 68,
    kF = 70,
    kL = 76,
    kM = 77,
    kN = 78,
    kP = 80,
    kR = 82,
    kS = 83,
    kV = 86,
    kX = 88,
    kY = 89,
    kZ = 90,
    kDigit1 = 49,
    kDigit9 = 57,
    kPad1 = 97,
    kPad9 = 105,
    kPadPlus = 107,
    kPadMinus = 109,
    kF1 = 112,
    kF4 = 115,
};

}  // namespace

KeyboardShortcuts::KeyboardShortcuts(const KeyboardTargets& targets) : t_(targets) {}

bool KeyboardShortcuts::pageScrolls() const {
    const MainWindow& w = *t_.window;
    const int sura = w.suraSelector->selectedSura();
    if (sura < 2 || sura > 77) return false;
    const QWidget* focus = QApplication::focusWidget();
    return focus != w.pickthalText && focus != w.yusufText && focus != w.shakirText;
}

void KeyboardShortcuts::playRangeOf(int length) {
    MainWindow& w = *t_.window;
    guarded([&] { w.model().setRangeEnd(w.model().rangeBegin() + length - 1); });
    guarded([&] { t_.player->play(); });
}

void KeyboardShortcuts::changeVolume(int delta) {
    RecitationModel& model = t_.window->model();
    model.setVolume(model.volume() + delta);
    guarded([&] { t_.player->applyVolume(); });
}

void KeyboardShortcuts::restoreSavedPosition() {
    MainWindow& w = *t_.window;
    const SavedPosition saved = readSavedPosition(*t_.store);
    guarded([&] { w.suraSelector->choose(saved.sura); });
    RecitationModel& m = w.model();
    m.setRangeBegin(saved.rangeBegin.value_or(0));
    m.setRangeEnd(saved.rangeEnd.value_or(m.lastEntry()));
    m.setCurrentEntry(saved.currentPos.value_or(saved.curVerse));
    if (w.suraSelector->currentIndex() >= 0) guarded([&] { t_.views->setText(); });
}

void KeyboardShortcuts::keyPressed(int& keyCode, int& shift) {
    // A key the handler acted on goes no further: the control with the focus (the sura list
    // above all, for which Home and the page keys move the selection) does not act on it again.
    if (actOn(keyCode, shift)) keyCode = 0;
}

bool KeyboardShortcuts::actOn(int keyCode, int shift) {
    MainWindow& w = *t_.window;
    bool acted = false;
    const auto act = [&acted](auto&& step) {
        acted = true;
        guarded(step);
    };
    const bool alt = (shift & kAltMask) != 0;
    const bool ctrl = (shift & kCtrlMask) != 0;

    // Keys that work without an open sura.
    if (keyCode == kR && ctrl) act([&] { t_.dialogs->rangeModeSettings(); });
    if (keyCode == kS && !alt) act([&] { t_.dialogs->quickSuraSelect(); });
    if (keyCode == kL && !alt) act([&] { restoreSavedPosition(); });
    if (keyCode == kF && ctrl && t_.verses) act([&] { t_.verses->findVerse(); });

    // The rest needs a sura.
    if (w.suraSelector->currentIndex() < 0) return acted;

    // The Arabic page's up and down keys (the panes' own text boxes keep them).
    if ((keyCode == kDown || keyCode == kUp) && pageScrolls()) guarded([&] { t_.views->pageKey(keyCode == kDown); });

    // The pause key.
    if (keyCode == kP && !alt) {
        act([&] { t_.player->pauseToggle(); });
    } else {
        // Modes, panels and closing with Alt.
        if (alt) {
            switch (keyCode) {
                case kR:
                case kV: {
                    const int mode = keyCode == kR ? 0 : 1;
                    act([&] { t_.transport->modeChosen(mode); });
                    break;
                }
                case kA:
                    act([&] { t_.panels->togglePanel(1); });
                    break;
                case kP:
                    act([&] { t_.panels->togglePanel(2); });
                    break;
                case kY:
                    act([&] { t_.panels->togglePanel(3); });
                    break;
                case kS:
                    act([&] { t_.panels->togglePanel(4); });
                    return acted;
                case kF4:
                    act([&] { w.close(); });
                    return acted;
                default:
                    break;
            }
        }
        // The verse keys of Recite Verse; X replays in either mode.
        if (t_.player->recitesVerse()) {
            if (keyCode == kC) act([&] { t_.player->nextVerse(); });
            if (keyCode == kZ) act([&] { t_.player->previousVerse(); });
        }
        if (keyCode == kX) act([&] { t_.player->play(); });

        // Ranges, suras and the verse dialog, in either mode.
        if (keyCode == kM) act([&] { t_.player->nextRange(); });
        if (keyCode == kN) act([&] { t_.player->previousRange(); });
        if (keyCode >= kDigit1 && keyCode <= kDigit9) act([&] { playRangeOf(keyCode - kDigit1 + 1); });
        if (keyCode >= kPad1 && keyCode <= kPad9) act([&] { playRangeOf(keyCode - kPad1 + 1); });
        if (keyCode == kV && !alt) act([&] { t_.dialogs->moveToVerse(); });
        if (keyCode == kHome) {
            act([&] {
                w.model().setRangeBegin(0);
                w.model().setRangeEnd(w.model().lastEntry());
                w.model().setCurrentEntry(0);
            });
            act([&] { t_.player->play(); });
        }
        if (keyCode == kPageUp) act([&] { t_.player->previousSura(); });
        if (keyCode == kPageDown) act([&] { t_.player->nextSura(); });
        if (keyCode == kD && ctrl && t_.verses) act([&] { t_.verses->addBookmark(); });
    }

    // Volume and help.
    if (keyCode == kPadPlus) act([&] { changeVolume(100); });
    if (keyCode == kPadMinus) act([&] { changeVolume(-100); });
    if (keyCode == kF1) act([&] { t_.dialogs->about(); });
    return acted;
}

}  // namespace sarovend
