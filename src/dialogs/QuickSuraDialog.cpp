/*
 * Turns a typed sura number into a selectSura call with list index number - 1. numberChanged
 * accepts as soon as the kSuraCount check leaves no room for another digit. acceptKey accepts on
 * Enter, or on v/V, which then also runs callVerseSelector once pending events have run.
 */
#include "dialogs/QuickSuraDialog.h"

#include "core/SuraCatalogue.h"

namespace sarovend {

QuickSuraDialog::QuickSuraDialog(Actions actions, QWidget* parent)
    : QuickNumberDialog(QStringLiteral("Quick Sura Select"), QStringLiteral("Type the Sura no and Press Enter Key. "),
                        QStringLiteral("Sura No"), QStringLiteral("0123456789vV"), parent),
      actions_(std::move(actions)) {
    setObjectName(QStringLiteral("QuickSuraDialog"));
}

void QuickSuraDialog::acceptKey(int& keyAscii) {
    const bool verseNext = keyAscii == 'v' || keyAscii == 'V';
    const long sura = typedValue();
    // Key 13 is Enter. Example: "2" then Enter opens sura 2; "2" then "v" opens it and then Move
    // to Verse.
    if ((keyAscii == 13 || verseNext) && sura >= 1 && sura <= kSuraCount) {
        // Zeroing the key keeps the accepting Enter or "v" out of the box.
        keyAscii = 0;
        openSura(sura);
        if (actions_.letEventsRun) actions_.letEventsRun();
        if (verseNext && actions_.callVerseSelector) actions_.callVerseSelector();
    }
    // Otherwise the key goes to the box: a "v" after a number out of range is typed.
}

void QuickSuraDialog::numberChanged() {
    if (typedValueWithDigit() <= kSuraCount) return;
    const long sura = typedValue();
    // A value past kSuraCount is not opened here, and the dialog stays up.
    if (sura <= kSuraCount) openSura(sura);
}

void QuickSuraDialog::openSura(long sura) {
    // The dialog is closed before selectSura runs, so the sura opens with this dialog no longer
    // modal.
    done(Accepted);
    if (actions_.selectSura) actions_.selectSura(static_cast<int>(sura - 1));
}

}  // namespace sarovend
