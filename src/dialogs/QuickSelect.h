#pragma once
// The two quick selection dialogs of one main window, made once and shown modally, bracketed
// the way the program brackets its modal dialogs. Key S shows Quick Sura Select; key V shows
// Move to Verse for the open sura, whose Enter goes straight to the range player
// (RangePlayer::moveToVerse).

#include "dialogs/RecitationDialog.h"

#include <QPointer>

#include <cstdint>
#include <functional>

class QWidget;

namespace sarovend {

class Dialogs;
class QuickSuraDialog;
class QuickVerseDialog;
struct SuraCatalogue;

struct QuickSelectInputs {
    Dialogs* dialogs = nullptr;                     // required: runs the dialogs, shows their messages
    QWidget* parent = nullptr;                      // the main window
    const SuraCatalogue* catalogue = nullptr;       // required: verseCount
    std::function<int()> openSura;                  // sura number of the selected suraSelector item, 0 for none
    std::function<void(int listIndex)> selectSura;  // selects a suraSelector item, which opens its sura
    std::function<void(int verse)> moveToVerse;     // shows the verse and recites from it
    // What a sura number ended with "v" calls for the new sura; empty: callVerseSelector below.
    std::function<void()> callVerseSelector;
    std::function<void()> letEventsRun;  // empty: QCoreApplication::processEvents
};

class QuickSelect {
public:
    explicit QuickSelect(QuickSelectInputs inputs);
    ~QuickSelect();
    QuickSelect(const QuickSelect&) = delete;
    QuickSelect& operator=(const QuickSelect&) = delete;

    // Key S: Quick Sura Select, modally, bracketed.
    void showQuickSuraSelect();
    // Key V and callVerseSelector: Move to Verse with totalVerseNos = verseCount of the open
    // sura, modally, bracketed. Does nothing while no sura is open.
    void callVerseSelector();

    QuickSuraDialog& suraSelect() { return *suraSelect_; }
    QuickVerseDialog& verseSelect() { return *verseSelect_; }

private:
    void run(QDialog& dialog);

    QuickSelectInputs in_;
    // Owned here; should the parent window go first, it takes them with it.
    QPointer<QuickSuraDialog> suraSelect_;
    QPointer<QuickVerseDialog> verseSelect_;
};

}  // namespace sarovend
