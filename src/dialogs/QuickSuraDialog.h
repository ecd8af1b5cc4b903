#pragma once
// "Quick Sura Select": opens a sura by its number, typed with the digits alone. A number is
// taken as soon as no further digit could follow ("20", "114"; "2" and "11" wait), or with
// Enter; ended with "v" or "V", Move to Verse follows for the new sura. Esc closes it with no
// change; numbers outside 1 to 114 are not taken.

#include "dialogs/QuickNumberDialog.h"

#include <functional>

namespace sarovend {

class QuickSuraDialog : public QuickNumberDialog {
    Q_OBJECT
public:
    struct Actions {
        // Selects list index (sura number - 1) in suraSelector, which opens the sura.
        std::function<void(int listIndex)> selectSura;
        // Lets the window process its pending events (the opening's last steps).
        std::function<void()> letEventsRun;
        // Opens Move to Verse for the sura now open (MainWindow::callVerseSelector).
        std::function<void()> callVerseSelector;
    };

    explicit QuickSuraDialog(Actions actions, QWidget* parent = nullptr);

protected:
    void acceptKey(int& keyAscii) override;
    void numberChanged() override;

private:
    // Hides the dialog and selects the sura.
    void openSura(long sura);

    Actions actions_;
};

}  // namespace sarovend
