#pragma once
// The recitation engine: Play, Stop and the pause toggle, the tracking tick that moves the
// current verse with the recording and decides what follows the end of a range (repetition,
// the next range, the next sura, the same sura again, or a stop), the next and previous range,
// and the page click that recites from the current verse.
//
// Tracking is on while trackingTimer runs. Its observable rule: the current verse advances within a
// millisecond or so of the audible position passing the end of the verse, one entry per tick,
// and the end of the range is handled in the tick that sees it. Instead of waking every
// millisecond for the whole recitation, the timer sleeps until shortly before the next verse
// end or range end that the position predicts and then polls every millisecond. Anything that
// moves the position (a pause, a seek, a stalled sound server) only moves the prediction.
//
// The pause between repetitions is a state, not a wait inside the tick. The tick that sees a
// range end followed by a pause (before the range again, the next range, the next sura or the
// same sura again) records that step, arms pauseTimer_ and returns. The step runs from the timer
// once more than the pause's seconds have passed on the clock: the clock measures the pause, the
// timer only wakes the player to read it. Even after a pause of 0 seconds the step runs only once
// the tick has returned. Meanwhile tracking stays on and its ticks do nothing; the pause toggle
// and the commands act on the step as told below; once the program is shutting down the step is
// dropped.
//
// Choices where the usual rules leave a gap:
// - The step length of the next and previous range is the range's real length, however many
//   entries it spans (an 8-bit length would turn a range of 256 or more entries into one
//   entry).
// - A repetition count above 32767 counts as 32767 repetitions left.
// - Any transport command during the pause between repetitions (Play, Stop, a page click, a
//   mode change, another sura opened) takes over: the step that was waiting is dropped instead
//   of starting a recitation the user has just replaced or stopped. So does a command while
//   the next sura is being opened. The pause toggle there holds the step instead: it runs once
//   the wait is over and the recitation is resumed.
// - While paused, ticks do nothing; a new play, Stop or another sura opened ends the pause
//   (the paused recording is stopped or closed then, and Play must start the range).
// - A range end left with nothing to do (no repetition left) is looked at rarely: only a
//   command moves on from there.
// - When the next sura cannot be opened (its data is damaged), the recitation stops instead
//   of starting the sura that stayed open again.

#include "core/AudioChannel.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

namespace sarovend {

class Clock;
class RecitationModel;
class TextViews;
struct RecitationState;

// The sura selector as the engine uses it.
class SuraChoice {
public:
    virtual ~SuraChoice() = default;
    virtual int selectedIndex() const = 0;  // -1: none
    virtual int selectedSura() const = 0;   // 0: none
    virtual int count() const = 0;
    // Selecting an item opens its sura; when this returns, the sura is open (or the opening
    // failed and the selection is back where it was).
    virtual void select(int index) = 0;
};

struct RangePlayerParts {
    RecitationState* state = nullptr;
    // The range, the current verse, the mode and the pause: the player writes them there.
    RecitationModel* model = nullptr;
    AudioChannel* audio = nullptr;
    const Clock* clock = nullptr;
    TextViews* views = nullptr;  // the word box is hidden there; the text follows the model
    SuraChoice* suras = nullptr;
    QTimer* trackingTimer = nullptr;
    // Opens the open sura's recording again and times its verses anew (the verse files found
    // shorter than their lengths said are measured again); none: nothing is timed anew.
    std::function<void()> retime;
    std::function<void()> letEventsRun;
    // True once the program is shutting down: nothing starts after a pause then.
    std::function<bool()> shuttingDown;
};

class RangePlayer : public QObject {
    Q_OBJECT
public:
    explicit RangePlayer(RangePlayerParts parts);

    bool recitesRange() const;
    bool recitesVerse() const { return !recitesRange(); }

    void play();
    void stop();
    void pauseToggle();
    void nextSura();
    void previousSura();
    // The mode buttons: stops, then plays in the chosen mode (index 0 Recite Range, 1 Recite
    // Verse). The Play button's tooltip is the caller's.
    void modeChanged();
    void nextRange();
    void previousRange();
    // Recite Verse's next and previous verse: one entry on (back), wrapping within the range,
    // then Play.
    void nextVerse();
    void previousVerse();
    // A mouse press on the Arabic page: the left button recites from the current verse, the
    // right one from the verse after it (Recite Verse: the next verse).
    void pageClicked(Qt::MouseButton button);
    void reciteFromCurrent();
    void callSetTextAndRange(std::int16_t& verseBegin, std::int16_t& verseEnd);
    // Move to Verse: shows a verse number typed by the user (as the pane numbers verses) and
    // recites from it; a number the open sura does not have changes nothing.
    void moveToVerse(int verse);
    // "setaudio" with the volume slider's position.
    void applyVolume(int position);
    void applyVolume();
    // The recitation speed in per cent of the recording's (50..200): every play request from now
    // on, and the one being heard, go at it. Tracking follows the recording at any speed.
    void setSpeed(int percent);
    int speed() const;

    // One tracking tick; ticks never nest.
    void tick();
    // trackingTimer's timeout: a tick, then the timer set for the next look at the position.
    void trackingTick();
    // The current verse was moved by hand: the next tick looks at once.
    void currentVerseMoved();
    // A sura was opened (by the user or by code); a failed opening is not one.
    void suraOpened();
    bool trackingOn() const;
    // In the pause between repetitions: a step waits for the pause to be over (or for the resume).
    bool waitingBetweenRepetitions() const { return afterPause_ != AfterPause::Nothing; }

private:
    // What follows the pause at a range end.
    enum class AfterPause { Nothing, RepeatRange, NextRange, NextSura, RestartSura };

    void enableTracking();
    void disableTracking();
    // Tracking ends and so does the recitation.
    void finish();
    // Recite Verse plays one verse without tracking: a light timer looks at the recording about
    // when the verse should end, and the recitation is over once it stands.
    void watchVerse();
    void lookAtVerse();
    // The sound stopped before the range's end (a recording shorter than its timings said, as a
    // verse file whose length was wrong): the verse where it stopped has ended, the recording is
    // timed anew and the recitation goes on from the verse after it, or the range ends (also
    // when timing anew changes nothing: the recording is damaged). False when the sound reached
    // the range's end.
    bool soundRanOut(int current, int end);
    void reschedule();
    void endOfRange();
    void afterSura();
    // The range end leads to step once the pause is over.
    void pauseThen(AfterPause step);
    // pauseTimer_ set for the next look at the clock.
    void armPause();
    // pauseTimer_'s timeout: the step runs if the pause is over and nothing holds it.
    void pauseOver();
    void repeatRange();
    void openNextSura();
    void restartSura();
    // The length of the next and previous range: the one remembered, else the range's own.
    int stepLength() const;
    RecitationModel& m() const { return *p_.model; }
    void playRange(int from, int to);
    long position();
    std::int32_t startOf(int entry) const;
    std::int32_t endOf(int entry) const;
    bool hasEntry(int entry) const;
    void send(const std::string& command);
    void interrupt();

    RangePlayerParts p_;
    bool inTick_ = false;
    // The position the last tick read while it changed nothing (-1 otherwise): the timer's
    // next sleep is worked out from it without asking the audio service again.
    long quietPosition_ = -1;
    std::uint64_t interruptions_ = 0;
    int openingsByStep_ = 0;  // sura selections made by the engine itself
    // The step the pause between repetitions leads to, and when on the clock the pause is over
    // (the step runs once the clock is past it).
    AfterPause afterPause_ = AfterPause::Nothing;
    std::int64_t pauseUntilMs_ = 0;
    QTimer pauseTimer_;
    QTimer verseLook_;
};

}  // namespace sarovend
