#pragma once
// The range player on its own, without a window: the recitation model, the audio service on the
// silent sink driven by a hand-moved clock (so the position a tick reads is exact), the small
// demo set's recordings and timings, views that show nothing, and a sura
// choice that opens a sura the way the program does (verse table, model, recording). Ticks are
// run by hand; a tick that leaves the player in the pause between repetitions is followed through
// it at once: the clock is moved past the pause and events run until the step after it has run.

#include "content/SuraContent.h"
#include "core/MainWindowParts.h"
#include "core/RecitationModel.h"
#include "core/RecitationState.h"
#include "engine/AudioService.h"
#include "engine/NullSink.h"
#include "engine/RangePlayer.h"
#include "support/CommandLog.h"
#include "support/ManualClock.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>

namespace sarovend {

// Views that show nothing: the player's tests read what it did from the model.
class SilentViews final : public TextViews {
public:
    void setText() override {}
    void showVersePage(std::int32_t&) override {}
    void loadGifFile(const std::string&) override {}
    void hideWordBox() override {}
    void fillGifPositions() override {}
};

struct PlayerFixture;

// The 114 suras; selecting one opens it (pending events run meanwhile) unless it is among
// `damaged`, which stay closed (as a sura whose data cannot be read: the one open stays, and a
// message is counted).
class OpeningSuras final : public SuraChoice {
public:
    explicit OpeningSuras(PlayerFixture& f) : f_(f) {}
    int selectedIndex() const override { return open_ - 1; }
    int selectedSura() const override { return open_ < 0 ? 0 : open_; }
    int count() const override { return kSuraCount; }
    void select(int index) override;
    std::set<int> damaged;
    int messages = 0;
    // An event that comes while the next sura is being opened (once).
    std::function<void()> whileOpening;

private:
    PlayerFixture& f_;
    int open_ = -1;
};

struct PlayerFixture {
    // opener: how the audio service opens recordings; none opens them as the program does.
    explicit PlayerFixture(RecordingOpener opener = {})
        : service(std::make_unique<NullSink>(clock), clock, {}, std::move(opener)), audio(service), suras(*this) {
        state.catalogue.fillVerseNo();
        model.setReciterFolder(kDemo + "/mp3/");
        RangePlayerParts p;
        p.state = &state;
        p.model = &model;
        p.audio = &audio;
        p.clock = &clock;
        p.views = &views;
        p.suras = &suras;
        p.trackingTimer = &timer;
        p.shuttingDown = [this] { return closed; };
        p.retime = [this] {
            if (retime) retime();
        };
        player_ = std::make_unique<RangePlayer>(std::move(p));
    }

    RangePlayer& player() { return *player_; }
    void open(int sura) { suras.select(sura - 1); }
    void range(int begin, int end) {
        model.setRangeBegin(begin);
        model.setRangeEnd(end);
    }
    int current() const { return model.currentEntry(); }
    long position() { return std::stol(service.send("status " + state.mp3Device + " position")); }
    std::int32_t endOf(int entry) const { return state.verses[static_cast<std::size_t>(entry)].endMs; }
    QString span(int from, int to) const {
        return QString::number(state.verses[static_cast<std::size_t>(from)].startMs) + "-" + QString::number(endOf(to));
    }
    // The clock moved until the recording reaches ms (it must be playing), then one tick, and
    // the pause between repetitions it may have led to.
    void tickAt(long ms) {
        const long now = position();
        if (ms > now) clock.advance(ms - now);
        player().tick();
        throughThePause();
    }
    // In the pause between repetitions: the pause is noted in waits, duringWait runs, the clock
    // moves just past the pause and events run until the step after it has run or was dropped
    // (a step held by the pause toggle waits for the resume, 10 s at most).
    void throughThePause() {
        if (!player().waitingBetweenRepetitions()) return;
        const std::int32_t sec = state.pauseSeconds;
        waits << sec;
        if (duringWait) std::exchange(duringWait, {})();
        clock.advance(std::int64_t(sec) * 1000 + 1);
        (void)QTest::qWaitFor([this] { return !player().waitingBetweenRepetitions(); }, 10000);
    }
    // Ticks at the end of every entry of the range being played, until it ends.
    void playThrough(int end) {
        while (current() < end) tickAt(endOf(current()));
        tickAt(endOf(end));
    }
    // The program shuts down: the recordings are closed and nothing starts any more.
    void close() {
        closed = true;
        audio.sendCommand("close all");
    }

    ManualClock clock;
    AudioService service;
    ServiceChannel audio;
    RecitationState state;
    RecitationModel model;
    SilentViews views;
    OpeningSuras suras;
    QTimer timer;
    QList<int> waits;
    std::function<void()> duringWait;
    // What the player's "time the recording anew" does; none: nothing.
    std::function<void()> retime;
    bool closed = false;
    std::unique_ptr<RangePlayer> player_;
};

inline void OpeningSuras::select(int index) {
    const int sura = index + 1;
    if (sura < 1 || sura > kSuraCount) return;
    if (damaged.count(sura)) {
        ++messages;
        return;
    }
    // Pending events run while a sura opens, as they do in the program.
    if (whileOpening) std::exchange(whileOpening, {})();
    QCoreApplication::processEvents();
    RecitationState& s = f_.state;
    const int count = s.catalogue.verseCount[static_cast<std::size_t>(sura)];
    const std::vector<PosRecord> timings = readSuraTimings((kDemo + "/data").toStdString(), sura, count);
    s.verses.assign(timings.size(), VerseEntry{});
    for (std::size_t i = 0; i < timings.size(); ++i) {
        s.verses[i].startMs = timings[i].start;
        s.verses[i].endMs = timings[i].end;
    }
    s.suraNumber = threeDigitSuraNumber(sura);
    s.mp3Device = "\"" + f_.model.reciterPath() + s.suraNumber + ".mp3\"";
    f_.model.openSura(sura, count - 1);
    open_ = sura;
    f_.audio.sendCommand("close all");
    f_.audio.sendCommand("open " + s.mp3Device + " type MPEGVideo");
    f_.audio.sendCommand("set " + s.mp3Device + " time format milliseconds");
    f_.player().suraOpened();
}

}  // namespace sarovend
