/*
 * A non-editable combo box of suras whose suraChosen signal fires once for every choice, including
 * a choice of the item already selected. The changedInChoice_ flag stops a choice that changed the
 * index from being announced twice, once by currentIndexChanged and again by activated. Keys are
 * filtered both on the box and on its popup view: arrows are dropped only while the list is
 * closed, and the digits 1 to 9 are always dropped. checkMp3 rewrites item texts under a signal
 * blocker, so the selection and its signals stay untouched.
 */
#include "views/SuraSelector.h"

#include "core/SuraCatalogue.h"
#include "core/VerseFiles.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <utility>

namespace sarovend {

SuraSelector::SuraSelector(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(20);
    // A list that drops below the selector, whatever the style prefers.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // Keys typed while the list is open go to the view and never reach keyPressEvent, so the
    // filter is what drops them there.
    view()->installEventFilter(this);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        // Example: item 3 is selected and the user picks 5. This lambda emits suraChosen and sets
        // the flag, so the activated handler that follows clears the flag and stays silent. If the
        // user picks 3 again, the index does not change, the flag is still false, and activated
        // emits instead.
        changedInChoice_ = true;
        emit suraChosen();
    });
    // The list reports every choice, after the selection change it may have made.
    connect(this, &QComboBox::activated, this, [this] {
        if (!std::exchange(changedInChoice_, false)) emit suraChosen();
    });
}

// setCurrentIndex emits nothing when the index is unchanged, so choosing the current item emits
// directly. An index of -1 always takes the setCurrentIndex path.
void SuraSelector::choose(int index) {
    if (index >= 0 && index == currentIndex())
        emit suraChosen();
    else
        setCurrentIndex(index);
}

void SuraSelector::fillSuras() {
    // The blocker keeps clear, addItem and the final reset to -1 from emitting
    // currentIndexChanged, so filling the list never opens a sura.
    const QSignalBlocker block(this);
    clear();
    for (int sura = 1; sura <= kSuraCount; ++sura) {
        const std::string_view name = suraDisplayName(sura);
        addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), sura);
    }
    setCurrentIndex(-1);
}

void SuraSelector::setListColors(const QColor& back, const QColor& text) {
    // The whole style sheet is replaced, so the combobox-popup rule from the constructor has to be
    // repeated here.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"
                                 "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %2;"
                                 " selection-background-color: %2; selection-color: %1; outline: 0; }")
                      .arg(back.name(), text.name()));
}

// Item data holds the sura number stored by fillSuras.
int SuraSelector::selectedSura() const { return currentIndex() < 0 ? 0 : itemData(currentIndex()).toInt(); }

void SuraSelector::checkMp3(const std::string& mp3Folder) {
    std::vector<std::string> texts;
    std::vector<int> suras;
    // texts and suras are parallel by item index. After the call, texts is compared with the
    // current item texts, and only the items that differ are rewritten.
    texts.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) {
        texts.push_back(itemText(i).toStdString());
        suras.push_back(itemData(i).toInt());
    }
    // A sura kept one verse a file counts as recorded when every one of its verse files is there.
    sarovend::checkMp3(texts, suras, mp3Folder, [&mp3Folder](const std::string& path) {
        // A file name that maps to a sura is judged on the whole folder through suraRecorded;
        // otherwise the single path is checked.
        const int sura = suraOfRecordingName(fileNameOf(path));
        return sura != 0 ? suraRecorded(mp3Folder, sura) : recordingExists(path);
    });
    // Changing item texts leaves the selection alone and raises no selection change.
    const QSignalBlocker block(this);
    for (int i = 0; i < count(); ++i) {
        const QString text = QString::fromStdString(texts[static_cast<std::size_t>(i)]);
        if (itemText(i) != text) setItemText(i, text);
    }
}

bool SuraSelector::isRecorded(int sura) const {
    const int index = findData(sura);
    // When findData gives -1 for an unknown sura, it counts as recorded.
    return index < 0 || !itemText(index).contains(QLatin1String(kMp3MissingMark));
}

void SuraSelector::showPopup() {
    // Every drop of the list starts a fresh choice, so a flag left over from an earlier selection
    // change cannot hide this choice.
    changedInChoice_ = false;
    dropped_ = true;
    QComboBox::showPopup();
}

void SuraSelector::hidePopup() {
    QComboBox::hidePopup();
    dropped_ = false;
}

bool SuraSelector::discards(const QKeyEvent* event) const {
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    if (arrow && !dropped_) return true;
    const QString text = event->text();
    // Only a single typed character from 1 to 9 is dropped; 0 and longer texts go through.
    return text.size() == 1 && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('9');
}

void SuraSelector::keyPressEvent(QKeyEvent* event) {
    if (discards(event)) {
        event->accept();
        return;
    }
    // The flag is cleared before the key is handled, so it reflects only what this key changes.
    changedInChoice_ = false;
    QComboBox::keyPressEvent(event);
}

void SuraSelector::wheelEvent(QWheelEvent* event) {
    changedInChoice_ = false;
    QComboBox::wheelEvent(event);
}

bool SuraSelector::eventFilter(QObject* watched, QEvent* event) {
    // Keys typed while the list is open go to the list view: the digits are discarded there too.
    if (watched == view() && event->type() == QEvent::KeyPress && discards(static_cast<QKeyEvent*>(event))) return true;
    return QComboBox::eventFilter(watched, event);
}

}  // namespace sarovend
