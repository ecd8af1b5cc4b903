#pragma once
// Where the audio thread publishes what is being heard, so that the program's thread can ask for
// the position without a lock: one writer at a time (the sink, under its own lock), any number of
// readers, a sequence counter around the fields.

#include <atomic>
#include <cstdint>

namespace sarovend {

enum class PlaybackMode : std::int64_t { Stopped = 0, Playing = 1, Paused = 2 };

// The state of the current play request, anchored to a moment of the clock.
struct PlaybackState {
    std::int64_t baseMs = 0;   // file position (ms) of the request's first sample
    std::int64_t heardUs = 0;  // sound of this request that had reached the speaker at clockMs
    std::int64_t clockMs = 0;  // when heardUs was true
    std::int64_t stopMs = 0;   // file position (ms) where the request's sound ends
    std::int64_t endMs = 0;    // the position reported once the sound has ended (the requested end)
    // Recording played per sound heard, in percent: 100 plays the recording as it is, 50 takes
    // twice as long. heardUs and clockMs count sound heard; positions count the recording.
    std::int64_t speedPct = 100;
    bool advancing = false;  // heardUs grows with the clock from clockMs on
    bool finished = false;   // the sound has ended
    PlaybackMode mode = PlaybackMode::Stopped;

    // The sound of this request heard by nowMs, in microseconds.
    std::int64_t heardAtUs(std::int64_t nowMs) const {
        return advancing && nowMs > clockMs ? heardUs + (nowMs - clockMs) * 1000 : heardUs;
    }

    // The file position reached once soundUs of the request has been heard.
    std::int64_t positionAfterUs(std::int64_t soundUs) const { return baseMs + soundUs * speedPct / 100000; }

    // The file position after `frames` frames of the request's sound at `rate`, rounded up: a
    // request that ran its full length must not end a fraction of a ms early.
    std::int64_t positionAfterFrames(std::int64_t frames, int rate) const {
        return baseMs + (frames * 1000 * speedPct / 100 + rate - 1) / rate;
    }

    // The position the heard sound has reached at nowMs, not yet held at the end.
    std::int64_t rawPositionMs(std::int64_t nowMs) const { return positionAfterUs(heardAtUs(nowMs)); }

    // Whether the request's last sample has been heard by nowMs.
    bool endedAt(std::int64_t nowMs) const { return finished || rawPositionMs(nowMs) >= stopMs; }

    // The audible position at nowMs, in ms from the start of the file. Once the sound has ended
    // the device stands at the requested end.
    std::int64_t positionMs(std::int64_t nowMs) const { return endedAt(nowMs) ? endMs : rawPositionMs(nowMs); }

    PlaybackMode modeAt(std::int64_t nowMs) const {
        return mode == PlaybackMode::Playing && endedAt(nowMs) ? PlaybackMode::Stopped : mode;
    }

    // Pauses at nowMs, holding the position the sound has reached; false when nothing is
    // playing any more.
    bool pauseAt(std::int64_t nowMs) {
        if (mode != PlaybackMode::Playing || endedAt(nowMs)) {
            return false;
        }
        heardUs = heardAtUs(nowMs);
        clockMs = nowMs;
        advancing = false;
        mode = PlaybackMode::Paused;
        return true;
    }

    // The sound server ran out of samples at nowMs, having taken all writtenUs of the request.
    // Before the request's last sample was written that is a gap: the sound stands there until
    // the server reports it running again. After it, the end is arriving: what ran out was taken
    // from the server but may still be on its way to the speaker, so a running clock carries the
    // position on to the end (the end is heard when the clock says, not when the server next
    // reports); a clock that never started has nothing to carry on, and the request has ended.
    void ranDryAt(std::int64_t nowMs, std::int64_t writtenUs, bool lastWritten) {
        if (lastWritten && advancing) {
            return;
        }
        heardUs = writtenUs;
        clockMs = nowMs;
        advancing = false;
        if (lastWritten) {
            finished = true;
        }
    }

    // Stops at nowMs: the position stays where the sound was, or at the end once it was heard.
    void stopAt(std::int64_t nowMs) {
        if (endedAt(nowMs)) {
            finished = true;
        } else {
            heardUs = heardAtUs(nowMs);
        }
        clockMs = nowMs;
        advancing = false;
        mode = PlaybackMode::Stopped;
    }
};

class PlaybackBoard {
public:
    void publish(const PlaybackState& s) {
        const std::uint64_t seq = seq_.load(std::memory_order_relaxed);
        seq_.store(seq + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        baseMs_.store(s.baseMs, std::memory_order_relaxed);
        heardUs_.store(s.heardUs, std::memory_order_relaxed);
        clockMs_.store(s.clockMs, std::memory_order_relaxed);
        stopMs_.store(s.stopMs, std::memory_order_relaxed);
        endMs_.store(s.endMs, std::memory_order_relaxed);
        speedPct_.store(s.speedPct, std::memory_order_relaxed);
        flags_.store((s.advancing ? 1 : 0) | (s.finished ? 2 : 0) | (static_cast<std::int64_t>(s.mode) << 2),
                     std::memory_order_relaxed);
        seq_.store(seq + 2, std::memory_order_release);
    }

    PlaybackState read() const {
        PlaybackState s;
        for (;;) {
            const std::uint64_t before = seq_.load(std::memory_order_acquire);
            s.baseMs = baseMs_.load(std::memory_order_relaxed);
            s.heardUs = heardUs_.load(std::memory_order_relaxed);
            s.clockMs = clockMs_.load(std::memory_order_relaxed);
            s.stopMs = stopMs_.load(std::memory_order_relaxed);
            s.endMs = endMs_.load(std::memory_order_relaxed);
            s.speedPct = speedPct_.load(std::memory_order_relaxed);
            const std::int64_t flags = flags_.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if ((before & 1) == 0 && seq_.load(std::memory_order_relaxed) == before) {
                s.advancing = (flags & 1) != 0;
                s.finished = (flags & 2) != 0;
                s.mode = static_cast<PlaybackMode>(flags >> 2);
                return s;
            }
        }
    }

private:
    std::atomic<std::uint64_t> seq_{0};
    std::atomic<std::int64_t> baseMs_{0};
    std::atomic<std::int64_t> heardUs_{0};
    std::atomic<std::int64_t> clockMs_{0};
    std::atomic<std::int64_t> stopMs_{0};
    std::atomic<std::int64_t> endMs_{0};
    std::atomic<std::int64_t> speedPct_{100};
    std::atomic<std::int64_t> flags_{0};
};

}  // namespace sarovend
