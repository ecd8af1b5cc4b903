/*
 * Builds the two quick selection dialogs once, wires each to the caller's callbacks and shows them
 * modally through Dialogs::runModal. The sura dialog's verse-next action defaults to this object's
 * own callVerseSelector. That method reads the open sura, gives the verse dialog that sura's entry
 * count from the catalogue and shows it.
 */
#include "dialogs/QuickSelect.h"

#include "core/SuraCatalogue.h"
#include "dialogs/QuickSuraDialog.h"
#include "dialogs/QuickVerseDialog.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>

namespace sarovend {

QuickSelect::QuickSelect(QuickSelectInputs inputs) : in_(std::move(inputs)) {
    QuickSuraDialog::Actions sura;
    sura.selectSura = in_.selectSura;
    sura.letEventsRun = in_.letEventsRun ? in_.letEventsRun : [] { QCoreApplication::processEvents(); };
    // The default captures this, so the sura dialog may call it only while this object lives; the
    // destructor deletes that dialog.
    sura.callVerseSelector = in_.callVerseSelector ? in_.callVerseSelector : [this] { callVerseSelector(); };
    suraSelect_ = new QuickSuraDialog(std::move(sura), in_.parent);

    QuickVerseDialog::Actions verse;
    verse.openSura = in_.openSura;
    verse.moveToVerse = in_.moveToVerse;
    verseSelect_ = new QuickVerseDialog(*in_.dialogs, std::move(verse), in_.parent);
}

QuickSelect::~QuickSelect() {
    // The QPointer reads null if the parent window has already deleted the dialog, and deleting
    // null does nothing.
    delete suraSelect_.data();
    delete verseSelect_.data();
}

void QuickSelect::showQuickSuraSelect() {
    if (suraSelect_) run(*suraSelect_);
}

void QuickSelect::callVerseSelector() {
    const int sura = in_.openSura ? in_.openSura() : 0;
    // Sura 0 (none open) or a number past kSuraCount would index verseCount out of range, so
    // nothing is shown then.
    if (!verseSelect_ || sura < 1 || sura > kSuraCount) return;
    verseSelect_->setTotalVerseNos(in_.catalogue->verseCount[static_cast<std::size_t>(sura)]);
    run(*verseSelect_);
}

void QuickSelect::run(QDialog& dialog) {
    if (dialog.isVisible()) return;  // already up
    in_.dialogs->runModal(dialog);
}

}  // namespace sarovend
