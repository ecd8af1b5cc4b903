#pragma once
// The verse and the sura spoken to a screen reader as they change, whatever has the keyboard
// focus: during a recitation, by the keys, a bookmark, a verse found or a verse link. A view of
// the model: it says the verse number the pane shows ("Verse 4", or "The invocation" for the
// line that opens most suras), with the sura's number and name when the sura changed ("Sura 112,
// Al-Ikhlas, verse 1"). Changes that come closer
// together than a listener can follow are joined: the first is said at once, then at most one a
// while (kGapMs), the newest of those that came meanwhile. A change made while a dialog is up is
// said after the dialog has closed.
//
// The results of the user's commands that nothing else shows to a screen reader are said the
// same way, before the verse when both came together: "Paused" and "Resumed", the mode chosen
// ("Recite Verse"), and the volume ("Volume 60 %") unless the focused Volume slider says it;
// whatever else a command tells (tell: "Bookmark saved"); and, after a sura's name, that it has
// no recording to recite.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

namespace sarovend {

class RecitationModel;
class SpokenNotice;

class VerseAnnouncements : public QObject {
    Q_OBJECT
public:
    static constexpr int kGapMs = 700;
    // How often a change made while a dialog is up looks whether it has closed.
    static constexpr int kAfterDialogMs = 500;

    // The notice lives in window; nothing is said while on is false. volumeSlider: while it has
    // the focus, the volume is its own to say.
    VerseAnnouncements(const RecitationModel& model, QWidget* window, bool on, const QWidget* volumeSlider = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);
    // Whether a sura has a recording to recite; unset: every sura has.
    void setRecordingCheck(std::function<bool(int sura)> recorded) { recorded_ = std::move(recorded); }
    // A command's result, said with the next announcement (at once when nothing else is due).
    void tell(const QString& result);
    // The text for the model's current verse, the sura's name and number too when sura differs
    // from the one said last.
    static QString textFor(int sura, int verse, bool withSura);

signals:
    void said(const QString& text);

private:
    void changed();
    void sayNow();
    // What the last commands did, to be said before the verse; empty: nothing.
    QString results() const;

    const RecitationModel& model_;
    SpokenNotice* notice_ = nullptr;
    bool on_ = true;
    QTimer later_;
    QElapsedTimer sinceSaid_;
    int saidSura_ = 0;
    int saidEntry_ = -1;
    const QWidget* volumeSlider_ = nullptr;
    bool pauseChanged_ = false;
    bool modeChanged_ = false;
    bool volumeChanged_ = false;
    QStringList told_;
    std::function<bool(int sura)> recorded_;
};

}  // namespace sarovend
