#pragma once
// The sura selector: a drop-down list of the 114 suras (item data = the sura number) that can
// only be chosen from. While its list is closed the four arrow keys are discarded, so they never
// move the selection; the digits 1 to 9 are always discarded (digits belong to quick selection).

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
    static QString rangeToolTip(int entry, int sura) { return QString::number(sura == 9 ? entry + 1 : entry); }
    // Refreshes the missing-recording marks against the MP3 folder (the selection stays).
    void checkMp3(const std::string& mp3Folder);

    // Colours of the dropped list: its background and text; the chosen item inverts them.
    void setListColors(const QColor& back, const QColor& text);

    bool isListDropped() const { return dropped_; }
    void showPopup() override;
    void hidePopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool discards(const QKeyEvent* event) const;
    bool dropped_ = false;
};

}  // namespace sarovend
