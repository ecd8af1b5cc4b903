#pragma once
// The recitation as the user sees it: the open sura, the range (Range Begin to Range End) and
// the current verse entry within it, the range step to remember, the recitation mode, whether
// a recitation is under way and whether it is paused, the repetitions left, the speed, the
// volume and the reciter (the recordings folder in use). It is the one place these values are
// kept and written; the sliders, the panes, the Arabic page, the accessibility values and the
// media bus show them and follow the change signals.
//
// Positions are verse entries (0 to lastEntry). Every position is held within 0..lastEntry, as
// the sliders that show them hold theirs: a value outside is brought to the nearer end. A
// setter that leaves a value as it was emits nothing.

#include "core/SettingsTable.h"

#include <QObject>
#include <QString>

#include <string>

namespace sarovend {

class RecitationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int sura READ sura NOTIFY suraChanged)
    Q_PROPERTY(int lastEntry READ lastEntry NOTIFY lastEntryChanged)
    Q_PROPERTY(int rangeBegin READ rangeBegin WRITE setRangeBegin NOTIFY rangeBeginChanged)
    Q_PROPERTY(int rangeEnd READ rangeEnd WRITE setRangeEnd NOTIFY rangeEndChanged)
    Q_PROPERTY(int currentEntry READ currentEntry WRITE setCurrentEntry NOTIFY currentEntryChanged)
    Q_PROPERTY(int rangeStep READ rangeStep WRITE setRangeStep NOTIFY rangeStepChanged)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool reciting READ reciting WRITE setReciting NOTIFY recitingChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(int repeatsLeft READ repeatsLeft WRITE setRepeatsLeft NOTIFY repeatsLeftChanged)
    Q_PROPERTY(int speedPercent READ speedPercent WRITE setSpeedPercent NOTIFY speedPercentChanged)
    Q_PROPERTY(int volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(QString reciterFolder READ reciterFolder WRITE setReciterFolder NOTIFY reciterFolderChanged)

public:
    enum class Mode { ReciteRange, ReciteVerse };
    Q_ENUM(Mode)

    // Before any sura opens the range spans entries 0 to 10.
    static constexpr int kLastEntryBeforeOpening = 10;
    static constexpr int kMinimumSpeed = 50, kMaximumSpeed = 200;  // per cent of the recording's
    static constexpr int kMaximumVolume = 1000;

    explicit RecitationModel(QObject* parent = nullptr) : QObject(parent) {}

    int sura() const { return sura_; }  // 0: none open
    int lastEntry() const { return lastEntry_; }
    int rangeBegin() const { return rangeBegin_; }
    int rangeEnd() const { return rangeEnd_; }
    int currentEntry() const { return currentEntry_; }
    // The length the next and previous range keep when a range was cut short at the sura's end
    // (0: none, the range's own length counts).
    int rangeStep() const { return rangeStep_; }
    Mode mode() const { return mode_; }
    bool recitesRange() const { return mode_ == Mode::ReciteRange; }
    // A recitation is under way from Play (or a page click, a verse link) until it stops or
    // comes to an end with nothing to follow; a pause does not end it.
    bool reciting() const { return reciting_; }
    bool paused() const { return paused_; }
    int repeatsLeft() const { return repeatsLeft_; }
    int speedPercent() const { return speedPercent_; }
    int volume() const { return volume_; }  // 0..1000
    // The recordings folder in use, ending in the path separator.
    const QString& reciterFolder() const { return reciterFolder_; }
    std::string reciterPath() const { return reciterFolder_.toStdString(); }

    // A sura has opened with entries 0..lastEntry (at least 1): the range spans it, the current
    // entry is its first and no step is remembered.
    void openSura(int sura, int lastEntry);
    // The sura's entries are 0..lastEntry (at least 1) without it opening afresh: Range Begin and
    // Range End take the whole sura, the current entry is held within it.
    void spanEntries(int lastEntry);

    void setRangeBegin(int entry);
    void setRangeEnd(int entry);
    void setCurrentEntry(int entry);
    void setRangeStep(int length);
    void setMode(Mode mode);
    void setReciting(bool reciting);
    void setPaused(bool paused);
    void setRepeatsLeft(int count);
    // Held within 50..200.
    void setSpeedPercent(int percent);
    // Held within 0..1000.
    void setVolume(int volume);
    void setReciterFolder(const QString& folder);

signals:
    void suraChanged(int sura);
    void lastEntryChanged(int lastEntry);
    void rangeBeginChanged(int entry);
    void rangeEndChanged(int entry);
    void currentEntryChanged(int entry);
    void rangeStepChanged(int length);
    void modeChanged(sarovend::RecitationModel::Mode mode);
    void recitingChanged(bool reciting);
    void pausedChanged(bool paused);
    void repeatsLeftChanged(int count);
    void speedPercentChanged(int percent);
    void volumeChanged(int volume);
    void reciterFolderChanged(const QString& folder);

private:
    int held(int entry) const;
    void setLastEntry(int lastEntry);

    int sura_ = 0;
    int lastEntry_ = kLastEntryBeforeOpening;
    int rangeBegin_ = 0;
    int rangeEnd_ = 0;
    int currentEntry_ = 0;
    int rangeStep_ = 0;
    Mode mode_ = Mode::ReciteRange;
    bool reciting_ = false;
    bool paused_ = false;
    int repeatsLeft_ = 0;
    int speedPercent_ = 100;
    int volume_ = kDefaultVolume;  // until start-up reads the stored one
    QString reciterFolder_;
};

}  // namespace sarovend
