#pragma once
// The two quick selection dialogs of one main window, made once and shown modally, bracketed
// the way the program brackets its modal dialogs. Key S shows Quick Sura Select; key V and
// MainWindow::callVerseSelector show Move to Verse for the open sura.
//
// Wiring (MainWindow w with its services, and its TransportPanel transport):
//     QuickSelectInputs in;
//     in.dialogs = services.dialogs;
//     in.parent = &w;
//     in.catalogue = &w.state().catalogue;
//     in.openSura = [&w] { return w.suraSelector->selectedSura(); };
//     in.selectSura = [&w](int listIndex) { w.suraSelector->choose(listIndex); };
//     in.callSetText = [&w](std::int16_t& verse) { w.callSetText(verse); };
//     in.callVerseSelector = [&w] { w.callVerseSelector(); };
//     in.showTitleWindow = [&w](bool visible) { if (!w.isUnloaded()) w.showTitleWindow(visible); };
//     auto quick = std::make_unique<QuickSelect>(std::move(in));  // gone before w
//     transport.setVerseSelecter([q = quick.get()] { q->callVerseSelector(); });
// Key S then calls quick->showQuickSuraSelect(), key V w.callVerseSelector().

#include "engine/EngineDialog.h"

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
    Dialogs* dialogs = nullptr;                   // required: runs the dialogs, shows their messages
    QWidget* parent = nullptr;                    // the main window
    const SuraCatalogue* catalogue = nullptr;     // required: verseCount
    std::function<int()> openSura;                // sura number of the selected suraSelector item, 0 for none
    std::function<void(int listIndex)> selectSura;  // selects a suraSelector item, which opens its sura
    std::function<void(std::int16_t& verse)> callSetText;  // MainWindow::callSetText
    // What a sura number ended with "v" calls for the new sura; empty: callVerseSelector below.
    std::function<void()> callVerseSelector;
    std::function<void()> letEventsRun;           // empty: QCoreApplication::processEvents
    TitleWindowBracket showTitleWindow;           // MainWindow::showTitleWindow; empty: no bracket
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
