#pragma once
// The sura selector: a drop-down list of the 114 suras (item data = the sura number) that can
// only be chosen from. While its list is closed the four arrow keys are discarded, so they never
// move the selection; the digits 1 to 9 are always discarded (digits belong to quick selection).
// Every choice of a sura, also of the one already selected, is announced by suraChosen: that is
// what opens it.

#include "content/VerseNumbers.h"

#include <QComboBox>

#include <string>

namespace sarovend {

class SuraSelector : public QComboBox {
    Q_OBJECT
public:
    explicit SuraSelector(QWidget* parent = nullptr);

    // Fills the 114 items in sura order; the selection becomes -1 (none).
    void fillSuras();
    // The sura number of the selected item, 0 when none is selected.
    int selectedSura() const;
    // What a range slider at an entry shows as its tooltip: the entry, one more in sura 9
    // (whose first entry is verse 1).
    static QString rangeToolTip(int entry, int sura) { return QString::number(dataVerseOfEntry(sura, entry)); }
    // Chooses an item as the user would: the item already selected is chosen again.
    void choose(int index);
    // Refreshes the missing-recording marks against the MP3 folder (the selection stays).
    void checkMp3(const std::string& mp3Folder);
    // Whether the last check found the sura's recording there (an unknown sura: true).
    bool isRecorded(int sura) const;

    // Colours of the dropped list: its background and text; the chosen item inverts them.
    void setListColors(const QColor& back, const QColor& text);

    bool isListDropped() const { return dropped_; }
    void showPopup() override;
    void hidePopup() override;

signals:
    // A new selection, or the selected item chosen again (from the list, or by choose()).
    void suraChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool discards(const QKeyEvent* event) const;
    bool dropped_ = false;
    // The selection changed since the user began a choice: the choice itself announces nothing.
    bool changedInChoice_ = false;
};

}  // namespace sarovend
