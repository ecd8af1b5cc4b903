#pragma once
// "Move to Verse": jumps to a verse of the open sura, typed with the digits alone, and recites
// from it. A number is taken as soon as no further digit could follow, or with Enter; one above
// the sura's verse count V is refused with "Only V verses in this sura" once the dialog has
// closed (Enter ignores it). Esc closes it with no change.
//
// V is totalVerseNos - 1, since entry 0 is the unnumbered opening line; in suras 1 and 9, whose
// opening entry is a verse, it is totalVerseNos. Verse 0 (Enter only) is the opening line,
// except in suras 1 and 9, where 0 and Enter only close the dialog.

#include "dialogs/QuickNumberDialog.h"

#include <cstdint>
#include <functional>

namespace sarovend {

class Dialogs;

class QuickVerseDialog : public QuickNumberDialog {
    Q_OBJECT
public:
    struct Actions {
        // The sura number of suraSelector's selected item (0 while none is open).
        std::function<int()> openSura;
        // Shows the typed verse number and recites from it (RangePlayer::moveToVerse).
        std::function<void(int verse)> moveToVerse;
    };

    // dialogs: the message box of a number too large.
    QuickVerseDialog(Dialogs& dialogs, Actions actions, QWidget* parent = nullptr);

    // The entry count of the open sura (verseCount); the caller sets it before showing.
    std::int16_t totalVerseNos() const { return TotalVerseNos_; }
    void setTotalVerseNos(std::int16_t totalVerseNos) { TotalVerseNos_ = totalVerseNos; }

protected:
    void acceptKey(int& keyAscii) override;
    void numberChanged() override;

private:
    // The verse count V of the open sura.
    long verseCount() const;
    bool opensWithVerse() const;
    void moveTo(long verse);

    Dialogs& dialogs_;
    Actions actions_;
    std::int16_t TotalVerseNos_ = 0;
};

}  // namespace sarovend
