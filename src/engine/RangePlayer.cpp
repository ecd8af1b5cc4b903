#include "engine/RangePlayer.h"

#include "core/RecitationModel.h"
#include "core/RecitationState.h"
#include "core/MainWindowParts.h"
#include "core/Clock.h"

#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace sarovend {

namespace {

// The timer wakes this long before a predicted verse end and then polls every millisecond.
constexpr long kWakeEarlyMs = 3;
// Longest sleep between two looks at the position (a paused or stalled recording).
constexpr long kLongestSleepMs = 100;
// How often the timer looks while the step after a pause runs with events running (opening the
// next sura): its own ticks are dropped then.
constexpr int kDuringStepMs = 50;
// Longest sleep between two looks at the clock in the pause between repetitions. The clock
// measures the pause, not the timer, so the timer only wakes the player to read it.
constexpr std::int64_t kPauseLookMs = 100;
// Longest sleep between two looks at a verse that Recite Verse plays, to see it end.
constexpr long kVerseLookMs = 250;

}  // namespace

RangePlayer::RangePlayer(RangePlayerParts parts) : p_(std::move(parts)) {
    if (!p_.letEventsRun) p_.letEventsRun = [] {};
    if (!p_.shuttingDown) p_.shuttingDown = [] { return false; };
    p_.trackingTimer->setTimerType(Qt::PreciseTimer);
    connect(p_.trackingTimer, &QTimer::timeout, this, &RangePlayer::trackingTick);
    pauseTimer_.setSingleShot(true);
    pauseTimer_.setTimerType(Qt::PreciseTimer);
    connect(&pauseTimer_, &QTimer::timeout, this, &RangePlayer::pauseOver);
    verseLook_.setSingleShot(true);
    connect(&verseLook_, &QTimer::timeout, this, &RangePlayer::lookAtVerse);
}

bool RangePlayer::recitesRange() const { return m().recitesRange(); }

int RangePlayer::speed() const { return m().speedPercent(); }

bool RangePlayer::trackingOn() const { return p_.trackingTimer->isActive(); }

void RangePlayer::enableTracking() {
    p_.trackingTimer->setInterval(1);
    p_.trackingTimer->start();
}

void RangePlayer::disableTracking() { p_.trackingTimer->stop(); }

void RangePlayer::finish() {
    disableTracking();
    m().setReciting(false);
}

void RangePlayer::send(const std::string& command) {
    if (p_.audio) p_.audio->sendCommand(command);
}

long RangePlayer::position() {
    if (!p_.audio) return 0;
    const std::string reply = p_.audio->sendCommand("status " + p_.state->mp3Device + " position");
    long value = 0;
    const auto [end, error] = std::from_chars(reply.data(), reply.data() + reply.size(), value);
    return error == std::errc() ? value : 0;
}

bool RangePlayer::hasEntry(int entry) const {
    return entry >= 0 && static_cast<std::size_t>(entry) < p_.state->verses.size();
}
std::int32_t RangePlayer::startOf(int entry) const {
    return hasEntry(entry) ? p_.state->verses[static_cast<std::size_t>(entry)].startMs : 0;
}
std::int32_t RangePlayer::endOf(int entry) const {
    return hasEntry(entry) ? p_.state->verses[static_cast<std::size_t>(entry)].endMs : 0;
}

void RangePlayer::playRange(int from, int to) {
    const std::string& device = p_.state->mp3Device;
    // A new play replaces a paused one: the device is playing again.
    m().setPaused(false);
    m().setReciting(true);
    verseLook_.stop();
    // Opening a recording sets the audio service back to the recording's own speed.
    send("set " + device + " speed " + std::to_string(m().speedPercent()));
    send("play " + device + " from " + std::to_string(startOf(from)) + " to " + std::to_string(endOf(to)));
}

void RangePlayer::applyVolume(int position) {
    send("setaudio " + p_.state->mp3Device + " volume to " + std::to_string(position));
}

void RangePlayer::applyVolume() { applyVolume(m().volume()); }

void RangePlayer::setSpeed(int percent) {
    m().setSpeedPercent(percent);
    if (!p_.state->mp3Device.empty())
        send("set " + p_.state->mp3Device + " speed " + std::to_string(m().speedPercent()));
    currentVerseMoved();
}

void RangePlayer::play() {
    RecitationState& s = *p_.state;
    if (p_.suras->selectedIndex() < 0) return;
    if (m().paused()) {
        pauseToggle();
        return;
    }
    interrupt();
    disableTracking();
    m().setPaused(false);
    p_.views->hideWordBox();
    if (recitesVerse()) {
        const int current = m().currentEntry();
        playRange(current, current);
        applyVolume();
        watchVerse();
        p_.letEventsRun();
    } else {
        playRange(m().rangeBegin(), m().rangeEnd());
        applyVolume();
        m().setRepeatsLeft(std::clamp<std::int32_t>(s.repeatCount, 0, INT16_MAX));
        enableTracking();
        m().setCurrentEntry(m().rangeBegin());
    }
}

void RangePlayer::stop() {
    interrupt();
    // A stopped recording is not paused: the next Play starts the range again.
    m().setPaused(false);
    send("stop " + p_.state->mp3Device);
    m().setCurrentEntry(m().rangeBegin());
    verseLook_.stop();
    finish();
}

void RangePlayer::pauseToggle() {
    RecitationState& s = *p_.state;
    if (p_.suras->selectedIndex() < 0) return;
    if (waitingBetweenRepetitions()) {
        // In the pause between repetitions nothing is playing: the step that waits is held
        // until the resume and then goes on (at once if the pause is over by then).
        m().setPaused(!m().paused());
        if (!m().paused()) armPause();
        return;
    }
    interrupt();
    if (m().paused()) {
        send("resume " + s.mp3Device);
        m().setPaused(false);
        currentVerseMoved();  // the timer slept as for a still position: look again at once
    } else {
        send("pause " + s.mp3Device);
        m().setPaused(true);
    }
}

void RangePlayer::nextSura() {
    const int index = p_.suras->selectedIndex();
    if (index + 1 >= p_.suras->count()) return;
    p_.suras->select(index + 1);
    if (p_.suras->selectedIndex() != index + 1) return;  // the sura could not be opened
    play();
}

void RangePlayer::previousSura() {
    const int index = p_.suras->selectedIndex();
    if (index <= 0) return;
    p_.suras->select(index - 1);
    if (p_.suras->selectedIndex() != index - 1) return;
    play();
}

void RangePlayer::modeChanged() {
    send("stop " + p_.state->mp3Device);
    play();
}

int RangePlayer::stepLength() const {
    const int remembered = std::min(m().rangeStep(), int(INT16_MAX));
    return remembered > 0 ? remembered : m().rangeEnd() - m().rangeBegin();
}

void RangePlayer::nextRange() {
    if (m().rangeEnd() == m().lastEntry()) return;
    const int length = std::max(0, m().rangeEnd() - m().rangeBegin());
    m().setRangeBegin(m().rangeEnd() + 1);
    const int begin = m().rangeBegin();
    m().setRangeStep(m().lastEntry() < begin + length ? length : 0);
    m().setRangeEnd(begin + length);
    m().setCurrentEntry(begin);
    play();
}

void RangePlayer::previousRange() {
    if (m().rangeBegin() == 0) return;
    const int length = std::max(0, stepLength());
    m().setRangeBegin(m().rangeBegin() - length - 1);
    const int begin = m().rangeBegin();
    m().setRangeEnd(begin + length);
    m().setCurrentEntry(begin);
    play();
}

void RangePlayer::nextVerse() {
    RecitationState& s = *p_.state;
    s.mouseBusy = true;
    p_.views->hideWordBox();
    const int current = m().currentEntry();
    m().setCurrentEntry(current != m().rangeEnd() ? current + 1 : m().rangeBegin());
    play();
    s.mouseBusy = false;
}

void RangePlayer::previousVerse() {
    RecitationState& s = *p_.state;
    s.mouseBusy = true;
    p_.views->hideWordBox();
    const int current = m().currentEntry();
    m().setCurrentEntry(current != m().rangeBegin() ? current - 1 : m().rangeEnd());
    play();
    s.mouseBusy = false;
}

void RangePlayer::reciteFromCurrent() { pageClicked(Qt::LeftButton); }

void RangePlayer::pageClicked(Qt::MouseButton button) {
    RecitationState& s = *p_.state;
    if (p_.suras->selectedIndex() < 0) return;
    s.mouseBusy = true;
    p_.views->hideWordBox();
    interrupt();
    if (button == Qt::LeftButton) {
        const int current = m().currentEntry();
        if (recitesVerse()) {
            playRange(current, current);
            watchVerse();
        } else {
            enableTracking();
            playRange(current, m().rangeEnd());
        }
    } else if (button == Qt::RightButton) {
        if (recitesVerse()) {
            nextVerse();
        } else if (m().currentEntry() < m().rangeEnd()) {
            enableTracking();
            m().setCurrentEntry(m().currentEntry() + 1);
            playRange(m().currentEntry(), m().rangeEnd());
        }
    }
    s.mouseBusy = false;
}

void RangePlayer::callSetTextAndRange(std::int16_t& verseBegin, std::int16_t& verseEnd) {
    const int sura = p_.suras->selectedSura();
    if (opensWithFirstVerse(sura)) {
        --verseBegin;
        if (verseEnd != verseBegin) --verseEnd;
    }
    m().setRangeBegin(verseBegin);
    m().setRangeEnd(verseEnd);
    m().setCurrentEntry(m().rangeBegin());
    applyVolume();
    reciteFromCurrent();
}

void RangePlayer::moveToVerse(int verse) {
    const int entry = entryOfVerse(p_.suras->selectedSura(), verse);
    if (!hasEntry(entry)) return;
    m().setCurrentEntry(entry);
    applyVolume();
    reciteFromCurrent();
}

// --- Tracking ---

void RangePlayer::trackingTick() {
    if (inTick_) {
        // The step after a pause runs with events running (a sura opens): the ticks that fall
        // due meanwhile are dropped.
        p_.trackingTimer->setInterval(kDuringStepMs);
        return;
    }
    tick();
    reschedule();
}

void RangePlayer::currentVerseMoved() {
    if (trackingOn() && !inTick_) p_.trackingTimer->setInterval(1);
}

void RangePlayer::suraOpened() {
    // The recording that was paused is closed: the next Play starts the new sura.
    m().setPaused(false);
    if (openingsByStep_ > 0) return;
    interrupt();
    // The recording in use was closed: nothing recites until a command starts the new sura.
    verseLook_.stop();
    m().setReciting(false);
}

void RangePlayer::interrupt() {
    ++interruptions_;
    // The command replaces whatever waited for the end of the pause.
    afterPause_ = AfterPause::Nothing;
    pauseTimer_.stop();
}

void RangePlayer::reschedule() {
    if (!trackingOn() || inTick_) return;
    long sleep = kLongestSleepMs;
    // Paused, or in the pause between repetitions (the range end is handled), nothing is due.
    if (recitesRange() && !m().paused() && !waitingBetweenRepetitions()) {
        // The position the tick read, when it changed nothing; else a fresh one.
        const long now = quietPosition_ >= 0 ? std::exchange(quietPosition_, -1) : position();
        const int end = m().rangeEnd();
        long next = hasEntry(end) ? endOf(end) : std::numeric_limits<long>::max();
        const int current = m().currentEntry();
        const bool catchingUp = current != end && hasEntry(current);
        if (catchingUp) next = std::min<long>(next, endOf(current));
        // Past the range end with nothing left to do there (no repetition left, nothing to
        // follow): only a command moves on from here, and every command re-arms the timer.
        const bool stranded = !catchingUp && hasEntry(end) && now >= endOf(end);
        // The position moves speed/100 ms a millisecond.
        if (!stranded && next != std::numeric_limits<long>::max())
            sleep = std::clamp((next - now) * 100 / m().speedPercent() - kWakeEarlyMs, 1L, kLongestSleepMs);
    }
    if (p_.trackingTimer->interval() != sleep) p_.trackingTimer->setInterval(static_cast<int>(sleep));
}

void RangePlayer::tick() {
    // While paused the position stands still and nothing is due; in the pause between
    // repetitions the range end was handled already.
    if (inTick_ || waitingBetweenRepetitions() || !recitesRange() || m().paused()) return;
    inTick_ = true;
    try {
        const long P = position();
        quietPosition_ = P;
        const int current = m().currentEntry();
        if (hasEntry(m().rangeEnd()) && P >= endOf(m().rangeEnd()) && soundRanOut(current, m().rangeEnd())) {
            inTick_ = false;
            return;
        }
        // The verse advance: one entry a tick.
        if (current != m().rangeEnd() && hasEntry(current) && P >= endOf(current)) {
            quietPosition_ = -1;
            p_.views->hideWordBox();
            m().setCurrentEntry(current + 1);
        }
        // The end of the range, in the same tick.
        const int end = m().rangeEnd();
        if (hasEntry(end) && P >= endOf(end)) {
            quietPosition_ = -1;
            endOfRange();
        }
    } catch (const std::exception& error) {
        // The tick ends here and the next one starts afresh; the log tells what failed.
        qWarning("A tracking tick failed: %s", error.what());
    }
    inTick_ = false;
}

bool RangePlayer::soundRanOut(int current, int end) {
    if (!p_.audio) return false;
    const std::string reply = p_.audio->sendCommand("status " + p_.state->mp3Device + " soundend");
    long soundEnd = 0;
    const auto [last, error] = std::from_chars(reply.data(), reply.data() + reply.size(), soundEnd);
    if (error != std::errc() || soundEnd >= endOf(end)) return false;
    int shortEntry = current;
    while (shortEntry < end && endOf(shortEntry) <= soundEnd) ++shortEntry;
    quietPosition_ = -1;
    p_.views->hideWordBox();
    const std::int32_t before = endOf(shortEntry);
    if (p_.retime) {
        p_.retime();
        applyVolume();  // opening the recording again set the service's volume back
    }
    // Timings that stay as they were leave a damaged recording, not a wrong length: the verses
    // after the verse would run out as well, so the range ends there.
    if (!hasEntry(shortEntry) || endOf(shortEntry) == before) shortEntry = end;
    if (shortEntry >= end) {
        m().setCurrentEntry(end);
        endOfRange();
    } else {
        m().setCurrentEntry(shortEntry + 1);
        playRange(shortEntry + 1, end);
    }
    return true;
}

void RangePlayer::endOfRange() {
    RecitationState& s = *p_.state;
    if (s.repeatCount == 0) {
        pauseThen(AfterPause::RepeatRange);
    } else if (m().repeatsLeft() > 1) {
        m().setRepeatsLeft(m().repeatsLeft() - 1);
        pauseThen(AfterPause::RepeatRange);
    } else if (m().repeatsLeft() == 1) {
        if (m().currentEntry() == m().lastEntry()) {
            afterSura();
        } else if (s.nextRangeFollows) {
            pauseThen(AfterPause::NextRange);
        } else {
            finish();  // the device has stopped at the range end
        }
    } else {
        m().setReciting(false);  // nothing is left to do here; only a command moves on
    }
}

void RangePlayer::afterSura() {
    const RecitationState& s = *p_.state;
    if (s.nextSuraFollows) {
        if (p_.suras->selectedSura() >= 114) {
            finish();
            return;
        }
        pauseThen(AfterPause::NextSura);
    } else if (s.restartSura) {
        pauseThen(AfterPause::RestartSura);
    } else if (s.stopRecitation) {
        finish();
    }
}

void RangePlayer::pauseThen(AfterPause step) {
    afterPause_ = step;
    pauseUntilMs_ = p_.clock->nowMs() + std::int64_t{std::max(p_.state->pauseSeconds, 0)} * 1000;
    armPause();
}

void RangePlayer::armPause() {
    // One millisecond past the end: the pause is over only once the clock is beyond it.
    const std::int64_t left = pauseUntilMs_ - p_.clock->nowMs() + 1;
    pauseTimer_.start(static_cast<int>(std::clamp<std::int64_t>(left, 0, kPauseLookMs)));
}

void RangePlayer::pauseOver() {
    if (!waitingBetweenRepetitions()) return;
    if (p_.shuttingDown()) {
        afterPause_ = AfterPause::Nothing;  // nothing starts once the program is closing
        return;
    }
    if (p_.clock->nowMs() <= pauseUntilMs_) {
        armPause();
        return;
    }
    // Paused during the pause: the step stays until the resume arms the timer again.
    if (m().paused()) return;
    const AfterPause step = std::exchange(afterPause_, AfterPause::Nothing);
    // The step runs as the tick that saw the range end would: no tick runs inside it.
    inTick_ = true;
    try {
        switch (step) {
            case AfterPause::RepeatRange:
                repeatRange();
                break;
            case AfterPause::NextRange:
                nextRange();
                break;
            case AfterPause::NextSura:
                openNextSura();
                break;
            case AfterPause::RestartSura:
                restartSura();
                break;
            case AfterPause::Nothing:
                break;
        }
    } catch (const std::exception& error) {
        qWarning("The step after the pause between repetitions failed: %s", error.what());
    }
    inTick_ = false;
    reschedule();
}

void RangePlayer::repeatRange() {
    const int begin = m().rangeBegin();
    m().setCurrentEntry(begin);
    playRange(begin, m().rangeEnd());
    applyVolume();
}

void RangePlayer::openNextSura() {
    const bool wholeSura = m().rangeEnd() == m().lastEntry() && m().rangeBegin() == 0;
    const int length = wholeSura ? 0 : stepLength();
    const int next = p_.suras->selectedIndex() + 1;
    const std::uint64_t before = interruptions_;
    ++openingsByStep_;
    p_.suras->select(next);
    --openingsByStep_;
    if (p_.suras->selectedIndex() != next) {
        finish();  // the next sura could not be opened
        return;
    }
    if (before != interruptions_ || p_.shuttingDown()) return;  // a command came while it opened
    if (!wholeSura && m().lastEntry() >= length) m().setRangeEnd(m().rangeBegin() + length);
    play();
}

void RangePlayer::restartSura() {
    const int length = stepLength();
    m().setRangeBegin(0);
    m().setRangeEnd(m().rangeBegin() + length);
    play();
}

void RangePlayer::watchVerse() {
    const int entry = m().currentEntry();
    const long left = hasEntry(entry) ? endOf(entry) - position() : 0;
    verseLook_.start(static_cast<int>(std::clamp(left * 100 / m().speedPercent() + 1, 1L, kVerseLookMs)));
}

void RangePlayer::lookAtVerse() {
    if (!m().reciting() || recitesRange() || trackingOn()) return;
    const std::string mode =
        p_.audio ? p_.audio->sendCommand("status " + p_.state->mp3Device + " mode") : std::string();
    if (mode == "playing") {
        watchVerse();
    } else if (mode == "paused") {
        verseLook_.start(static_cast<int>(kVerseLookMs));
    } else {
        m().setReciting(false);  // the verse has ended, or its recording cannot play
    }
}

}  // namespace sarovend
