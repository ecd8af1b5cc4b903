#include "window/commands/KeyboardShortcuts.h"

#include "controls/KeyCodes.h"
#include "core/SettingsTable.h"
#include "window/MainWindow.h"
#include "engine/RangePlayer.h"
#include "engine/TransportPanel.h"
#include "window/commands/FindAndBookmarks.h"
#include "window/commands/PanelLayout.h"
#include "window/commands/ShellDialogs.h"
#include "views/SuraViews.h"

#include <QApplication>

#include <algorithm>
#include <exception>

namespace sarovend {

namespace {

enum Key : int {
    kPageUp = 33, kPageDown = 34, kHome = 36, kUp = 38, kDown = 40,
    kA = 65, kC = 67, kD = 68, kF = 70, kL = 76, kM = 77, kN = 78, kP = 80, kR = 82, kS = 83, kV = 86, kX = 88, kY = 89, kZ = 90,
    kDigit1 = 49, kDigit9 = 57, kPad1 = 97, kPad9 = 105, kPadPlus = 107, kPadMinus = 109, kF1 = 112, kF4 = 115,
};

// One statement of the handler: a failure skips it, the next one runs.
template <typename Step>
void guarded(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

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
    guarded([&] { w.rangeSliders[1]->setCurPosition(w.rangeSliders[0]->curPosition() + length - 1); });
    guarded([&] { t_.player->play(); });
}

void KeyboardShortcuts::changeVolume(int delta) {
    PictureSlider* volume = t_.window->volumeSlider;
    guarded([&] { volume->setCurPosition(std::clamp(volume->curPosition() + delta, 0, 1000)); });
    guarded([&] { t_.player->applyVolume(volume->curPosition()); });
}

void KeyboardShortcuts::restoreSavedPosition() {
    MainWindow& w = *t_.window;
    const SavedPosition saved = readSavedPosition(*t_.store);
    guarded([&] { w.suraSelector->setCurrentIndex(saved.sura); });
    guarded([&] { w.rangeSliders[0]->setCurPosition(saved.rangeBegin.value_or(w.rangeSliders[0]->min())); });
    guarded([&] { w.rangeSliders[1]->setCurPosition(saved.rangeEnd.value_or(w.rangeSliders[1]->max())); });
    guarded([&] { w.rangeSliders[2]->setCurPosition(saved.currentPos.value_or(w.rangeSliders[2]->min())); });
    w.state().currentEntry = saved.curVerse;
    if (w.suraSelector->currentIndex() >= 0) guarded([&] { t_.views->setText(); });
}

void KeyboardShortcuts::keyPressed(int& keyCode, int& shift) {
    MainWindow& w = *t_.window;
    const bool alt = (shift & kAltMask) != 0;
    const bool ctrl = (shift & kCtrlMask) != 0;

    // 1. Keys that work without an open sura.
    if (keyCode == kR && ctrl) guarded([&] { t_.dialogs->rangeModeSettings(); });
    if (keyCode == kS && !alt) guarded([&] { t_.dialogs->quickSuraSelect(); });
    if (keyCode == kL && !alt) guarded([&] { restoreSavedPosition(); });
    if (keyCode == kF && ctrl && t_.verses) guarded([&] { t_.verses->findVerse(); });

    // 2. The rest needs a sura.
    if (w.suraSelector->currentIndex() < 0) return;

    // 3. The Arabic page's up and down keys (the panes' own text boxes keep them).
    if ((keyCode == kDown || keyCode == kUp) && pageScrolls()) guarded([&] { t_.views->pageKey(keyCode == kDown); });

    // 4. The pause key.
    if (keyCode == kP && !alt) {
        guarded([&] { t_.player->pauseToggle(); });
    } else {
        // 5. Modes, panels and closing with Alt.
        if (alt) {
            switch (keyCode) {
            case kR:
            case kV: {
                const int mode = keyCode == kR ? 0 : 1;
                guarded([&] {
                    w.reciteModeOptions[static_cast<std::size_t>(mode)]->setValue(true);
                    t_.transport->modeChosen(mode);
                });
                break;
            }
            case kA: guarded([&] { t_.panels->togglePanel(1); }); break;
            case kP: guarded([&] { t_.panels->togglePanel(2); }); break;
            case kY: guarded([&] { t_.panels->togglePanel(3); }); break;
            case kS: guarded([&] { t_.panels->togglePanel(4); }); return;
            case kF4: w.close(); return;
            default: break;
            }
        }
        // The verse keys of Recite Verse; X replays in either mode.
        if (t_.player->recitesVerse()) {
            if (keyCode == kC) guarded([&] { t_.player->nextVerse(); });
            if (keyCode == kZ) guarded([&] { t_.player->previousVerse(); });
        }
        if (keyCode == kX) guarded([&] { t_.player->play(); });

        // Ranges, suras and the verse dialog, in either mode.
        if (keyCode == kM) guarded([&] { t_.player->nextRange(); });
        if (keyCode == kN) guarded([&] { t_.player->previousRange(); });
        if (keyCode >= kDigit1 && keyCode <= kDigit9) playRangeOf(keyCode - kDigit1 + 1);
        if (keyCode >= kPad1 && keyCode <= kPad9) playRangeOf(keyCode - kPad1 + 1);
        if (keyCode == kV && !alt) guarded([&] { t_.dialogs->moveToVerse(); });
        if (keyCode == kHome) {
            guarded([&] { w.rangeSliders[0]->setCurPosition(0); });
            guarded([&] { w.rangeSliders[1]->setCurPosition(w.rangeSliders[1]->max()); });
            guarded([&] { w.rangeSliders[2]->setCurPosition(0); });
            guarded([&] { t_.player->play(); });
        }
        if (keyCode == kPageUp) guarded([&] { t_.player->previousSura(); });
        if (keyCode == kPageDown) guarded([&] { t_.player->nextSura(); });
        if (keyCode == kD && ctrl && t_.verses) guarded([&] { t_.verses->addBookmark(); });
    }

    // 6. Volume and help.
    if (keyCode == kPadPlus) changeVolume(100);
    if (keyCode == kPadMinus) changeVolume(-100);
    if (keyCode == kF1) guarded([&] { t_.dialogs->about(); });
}

}  // namespace sarovend
