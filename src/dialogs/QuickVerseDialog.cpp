/*
 * Takes a verse number for the open sura and passes it to moveToVerse. The limit comes from
 * TotalVerseNos_, which the caller sets before showing. opensWithFirstVerse of the open sura
 * decides whether entry 0 counts as a verse, which makes verseCount either TotalVerseNos_ or one
 * less.
 */
#include "dialogs/QuickVerseDialog.h"

#include "content/VerseNumbers.h"
#include "platform/Dialogs.h"

namespace sarovend {

QuickVerseDialog::QuickVerseDialog(Dialogs& dialogs, Actions actions, QWidget* parent)
    : QuickNumberDialog(QStringLiteral("Move to Verse"), QStringLiteral("Type the Verse no and Press Enter Key. "),
                        QStringLiteral("Verse No"), QStringLiteral("0123456789"), parent),
      dialogs_(dialogs), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("QuickVerseDialog"));
}

bool QuickVerseDialog::opensWithVerse() const {
    const int sura = actions_.openSura ? actions_.openSura() : 0;
    return opensWithFirstVerse(sura);
}

// Example: TotalVerseNos_ 8 gives verseCount 7 when entry 0 is the unnumbered opening line, and 8
// when opensWithVerse holds.
long QuickVerseDialog::verseCount() const { return opensWithVerse() ? TotalVerseNos_ : TotalVerseNos_ - 1; }

void QuickVerseDialog::acceptKey(int& keyAscii) {
    const long verse = typedValue();
    // Enter with a number above verseCount is left alone; the key is not zeroed and the dialog
    // stays up.
    if (keyAscii == 13 && verse >= 0 && verse <= verseCount()) {
        keyAscii = 0;
        done(Accepted);
        if (verse == 0 && opensWithVerse()) return;  // no verse 0 there
        moveTo(verse);
    }
}

void QuickVerseDialog::numberChanged() {
    if (typedValueWithDigit() <= TotalVerseNos_) return;
    // The dialog closes before either path, so the message box below shows over the parent window
    // with this dialog already gone.
    done(Accepted);
    const long verse = typedValue();
    if (verse <= verseCount()) {
        moveTo(verse);
    } else {
        // The count in the message is verseCount, not TotalVerseNos_, so the opening line is not
        // counted where it is no verse.
        dialogs_.message(parentWidget(), QMessageBox::NoIcon, QString::fromLatin1(kDialogMessageTitle),
                         QStringLiteral("Only %1 verses in this sura").arg(verseCount()), QMessageBox::Ok);
    }
}

void QuickVerseDialog::moveTo(long verse) {
    if (actions_.moveToVerse) actions_.moveToVerse(static_cast<int>(verse));
}

}  // namespace sarovend
