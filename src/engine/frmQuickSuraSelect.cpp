/*
 * A number dialog that jumps to a sura. Its key handler lets through only digits, v, Backspace,
 * Enter and Escape. Enter or v with a typed number from 1 to kSuraCount closes the dialog accepted
 * and passes the sura on as a zero-based index, and v then also calls the verse selecter.
 */
#include "engine/frmQuickSuraSelect.h"

#include "core/SuraCatalogue.h"

namespace sarovend {

frmQuickSuraSelect::frmQuickSuraSelect(Actions actions, QWidget* parent)
    : QuickNumberDialog(QStringLiteral("Quick Sura Select"), QStringLiteral("Type the Sura no and Press Enter Key. "),
                        QStringLiteral("Sura No"), parent),
      actions_(std::move(actions)) {
    setObjectName(QStringLiteral("frmQuickSuraSelect"));
}

void frmQuickSuraSelect::txtSuraNo_KeyPress(int& KeyAscii) {
    const bool verseNext = KeyAscii == 'v' || KeyAscii == 'V';
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    // Setting KeyAscii to 0 swallows the key, so the box never receives it.
    if (KeyAscii != 27 && KeyAscii != 8 && KeyAscii != 13 && !digit && !verseNext) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == 27) {
        KeyAscii = 0;
        done(Rejected);
        return;
    }
    const long sura = typedValue();
    if ((KeyAscii == 13 || verseNext) && sura >= 1 && sura <= kSuraCount) {
        KeyAscii = 0;
        openSura(sura);
        if (actions_.letEventsRun) actions_.letEventsRun();
        if (verseNext && actions_.CallVerseSelecter) actions_.CallVerseSelecter();
    }
    // Otherwise the key goes to the box: a "v" after a number out of range is typed.
}

void frmQuickSuraSelect::txtSuraNo_Change() {
    if (typedValueWithDigit() <= kSuraCount) return;
    const long sura = typedValue();
    if (sura <= kSuraCount) openSura(sura);
}

void frmQuickSuraSelect::openSura(long sura) {
    done(Accepted);
    // Sura 2 is passed as index 1.
    if (actions_.selectSura) actions_.selectSura(static_cast<int>(sura - 1));
}

}  // namespace sarovend
