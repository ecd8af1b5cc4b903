/*
 * Stands in for a sound device by consuming the renderer's samples on a worker thread at the pace
 * of the clock and discarding them, so positions advance as if heard. Each control call changes
 * state_ under mutex_ and publishes it to board_. run then wakes to call pullLocked, which keeps
 * rendering ahead of the heard position, and marks the request stopped once the clock passes
 * stopMs.
 */
#include "engine/NullSink.h"

#include <algorithm>
#include <chrono>

namespace sarovend {

namespace {
constexpr std::int64_t kAheadMs = 200;  // decoded ahead of the clock, as a sound card buffer would hold
constexpr auto kPeriod = std::chrono::milliseconds(20);
constexpr std::size_t kChunkFrames = 4096;
}  // namespace

// The worker starts inside the initializer list, which works only because thread_ is declared
// after every field run reads.
NullSink::NullSink(const Clock& clock) : clock_(clock), thread_([this] { run(); }) {}

NullSink::~NullSink() {
    {
        std::lock_guard lock(mutex_);
        // quit_ is set under the lock so that run, waiting on wake_, sees it when notified; join
        // then waits for the loop to exit before members are destroyed.
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void NullSink::play(const AudioFormat& format, std::unique_ptr<AudioRenderer> renderer, const PlaybackState& request) {
    std::lock_guard lock(mutex_);
    renderer_.reset();
    format_ = format;
    renderedFrames_ = 0;
    state_ = request;
    state_.heardUs = 0;
    state_.clockMs = clock_.nowMs();
    state_.advancing = true;
    // A request whose stopMs is at or before baseMs is finished at once and keeps no renderer.
    state_.finished = request.stopMs <= request.baseMs;
    state_.mode = PlaybackMode::Playing;
    if (!state_.finished) {
        renderer_ = std::move(renderer);
    }
    board_.publish(state_);
    wake_.notify_all();
}

void NullSink::pause() {
    std::lock_guard lock(mutex_);
    if (!state_.pauseAt(clock_.nowMs())) {
        return;
    }
    board_.publish(state_);
}

void NullSink::resume() {
    std::lock_guard lock(mutex_);
    if (state_.mode != PlaybackMode::Paused) {
        return;
    }
    state_.clockMs = clock_.nowMs();
    state_.advancing = true;
    state_.mode = PlaybackMode::Playing;
    board_.publish(state_);
    wake_.notify_all();
}

void NullSink::stopLocked() {
    const std::int64_t now = clock_.nowMs();
    renderer_.reset();
    state_.stopAt(now);
    board_.publish(state_);
}

void NullSink::stop() {
    std::lock_guard lock(mutex_);
    stopLocked();
}

void NullSink::reset() {
    std::lock_guard lock(mutex_);
    renderer_.reset();
    state_ = PlaybackState{};
    board_.publish(state_);
}

// Decodes what the clock has consumed plus a buffer's worth ahead, like a sound card would.
void NullSink::pullLocked() {
    if (!renderer_ || state_.mode != PlaybackMode::Playing) {
        return;
    }
    // Example: 1000 ms heard at 44100 Hz wants (1000 + 200) * 44100 / 1000 = 52920 frames
    // rendered.
    const std::int64_t heardMs = state_.heardAtUs(clock_.nowMs()) / 1000;
    const std::int64_t wanted = (heardMs + kAheadMs) * format_.rate / 1000;
    buffer_.resize(kChunkFrames * static_cast<std::size_t>(format_.channels));
    while (renderedFrames_ < wanted) {
        const auto ask = static_cast<std::size_t>(std::min<std::int64_t>(wanted - renderedFrames_, kChunkFrames));
        const std::size_t got = renderer_->render(buffer_.data(), ask);
        renderedFrames_ += static_cast<std::int64_t>(got);
        if (got < ask) {
            // The sound ends here: earlier than asked when the recording is damaged or short.
            renderer_.reset();
            // The end position rounds the rendered frames up to whole ms, and it only ever
            // shortens stopMs.
            const std::int64_t endMs = state_.positionAfterFrames(renderedFrames_, format_.rate);
            if (endMs < state_.stopMs) {
                state_.stopMs = endMs;
                board_.publish(state_);
            }
            return;
        }
    }
}

void NullSink::run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        // An idle sink sleeps until notified; a playing one wakes every 20 ms to pull more and
        // check for the end.
        const bool idle = state_.finished || state_.mode != PlaybackMode::Playing;
        if (idle) {
            wake_.wait(lock);  // until a play, a resume or the sink goes
        } else {
            wake_.wait_for(lock, kPeriod);
        }
        pullLocked();
        const std::int64_t now = clock_.nowMs();
        // The end is judged by the clock, not by the renderer running out, so the sound still
        // plays to its last heard sample.
        if (state_.mode == PlaybackMode::Playing && !state_.finished && state_.endedAt(now)) {
            renderer_.reset();
            state_.finished = true;
            state_.advancing = false;
            state_.mode = PlaybackMode::Stopped;
            board_.publish(state_);
        }
    }
}

}  // namespace sarovend
