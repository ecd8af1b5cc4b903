#pragma once
// The views of a recital with every verse change timed as it is shown: how far the audible
// position had gone past the end of the verse before (in ms of the recording), and when on the
// clock. Wraps the program's own views; a change is timed when the model tells it, after the
// program's views (which heard of it first) have shown it.

#include "assembly/ProgramParts.h"
#include "core/AudioChannel.h"
#include "core/RecitationState.h"
#include "window/MainWindow.h"
#include "core/MainWindowParts.h"
#include "engine/RangePlayer.h"
#include "core/Clock.h"
#include "core/RecitationModel.h"

#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace sarovend {

class VerseChangeTimer final : public QObject, public TextViews {
public:
    VerseChangeTimer(TextViews& views, const RecitationState& state, const RecitationModel& model, AudioChannel& audio,
                     const Clock& clock)
        : views_(views), state_(state), model_(model), audio_(audio), clock_(clock) {
        connect(&model_, &RecitationModel::currentEntryChanged, this, &VerseChangeTimer::shown);
    }

    struct Change {
        std::int32_t entry;  // the entry shown
        long lateMs;         // the audible position less the end of the entry before
        std::int64_t atMs;   // the clock when it was shown
    };

    void setText() override { views_.setText(); }
    void shown() {
        const int entry = model_.currentEntry();
        if (!timing || entry <= 0) return;
        const std::string reply = audio_.sendCommand("status " + state_.mp3Device + " position");
        const long position = std::atol(reply.c_str());
        const auto before = static_cast<std::size_t>(entry - 1);
        changes.push_back({entry, position - state_.verses[before].endMs, clock_.nowMs()});
    }
    void fillGifPositions() override { views_.fillGifPositions(); }
    void showVersePage(std::int32_t& verse) override { views_.showVersePage(verse); }
    void loadGifFile(const std::string& letter) override { views_.loadGifFile(letter); }
    void hideWordBox() override { views_.hideWordBox(); }

    bool timing = false;
    std::vector<Change> changes;

private:
    TextViews& views_;
    const RecitationState& state_;
    const RecitationModel& model_;
    AudioChannel& audio_;
    const Clock& clock_;
};

// A range player of its own over a window that ProgramParts assembled, on the program's views
// with every verse change timed, and with a timer of its own: a recital measured as it runs.
class TimedRangePlayer {
public:
    // volume: the volume slider's position the plays are sent with.
    TimedRangePlayer(MainWindow& window, TextViews& programViews, AudioChannel& audio, const Clock& clock, int volume)
        : views(programViews, window.state(), window.model(), audio, clock), suras_(window.suraSelector),
          player(parts(window, audio, clock, volume)) {}

    VerseChangeTimer views;

private:
    RangePlayerParts parts(MainWindow& window, AudioChannel& audio, const Clock& clock, int volume) {
        RangePlayerParts p;
        p.state = &window.state();
        p.model = &window.model();
        p.audio = &audio;
        p.clock = &clock;
        p.views = &views;
        p.suras = &suras_;
        p.trackingTimer = &timer_;
        window.model().setVolume(volume);
        return p;
    }

    QTimer timer_;
    SelectorChoice suras_;

public:
    RangePlayer player;
};

}  // namespace sarovend
