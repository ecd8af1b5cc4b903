#include "engine/PulseSink.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>

namespace sarovend {

namespace {
// The audible position is re-anchored on the server's timing reports: often while waiting for the
// sound to start (or start again), rarely while it runs, since the clock then carries it.
constexpr pa_usec_t kWaitingTickUs = 5 * PA_USEC_PER_MSEC;
constexpr pa_usec_t kRunningTickUs = 100 * PA_USEC_PER_MSEC;
constexpr unsigned kRunningTicksPerTimingUpdate = 5;  // a fresh timing report every 500 ms
// A report a little behind the clock's account of a running sound is measurement noise; the
// position does not step back for it.
constexpr std::int64_t kTimingNoiseUs = 2000;
// A report is trusted when the server made it within this much of the moment it says (see
// Report); a few untrusted ones in a row are used all the same, so that the position never waits
// long for a busy server.
constexpr std::int64_t kTrustedUs = 1000;
constexpr unsigned kUntrustedInARow = 5;
// How far after the frame being heard a volume change starts: the time the rewrite may take to
// reach the device, even on a busy machine.
constexpr pa_usec_t kRewriteAheadUs = 20 * PA_USEC_PER_MSEC;

// Holds the main loop's lock for a scope.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

// Operations whose outcome is told through their callback, or not needed.
void release(pa_operation* op) {
    if (op) {
        pa_operation_unref(op);
    }
}

// The time of the request's sound that had been taken from the stream when the server made the
// timing report (a held stream keeps nothing in the device).
std::int64_t readUs(const pa_timing_info& timing, const pa_sample_spec& spec) {
    const auto bytes = static_cast<std::uint64_t>(std::max<std::int64_t>(timing.read_index, 0));
    return static_cast<std::int64_t>(pa_bytes_to_usec(bytes, &spec));
}

std::uint32_t bytesFor(int ms, const pa_sample_spec& spec) {
    return static_cast<std::uint32_t>(pa_usec_to_bytes(static_cast<pa_usec_t>(ms) * PA_USEC_PER_MSEC, &spec));
}

// The time of the request's sound heard by now, from the report of a running stream: what had
// been taken from the stream, less what the device held (not heard yet), carried on to now by the
// age of the report. The server takes its figures at some moment between our request and its
// answer's time stamp (later when it is held up in between); the middle of that span is used,
// and half of it is how far off the result may be.
struct Report {
    std::int64_t heardUs;
    std::int64_t uncertaintyUs;
};

Report heardNow(const pa_timing_info& timing, const pa_sample_spec& spec) {
    // With clocks in step, the time stamp is the server's and the transport time the span from our
    // request to it; otherwise the time stamp already is the middle of the round trip.
    const auto transport = static_cast<std::int64_t>(timing.transport_usec);
    const std::int64_t middle = timing.synchronized_clocks ? transport / 2 : 0;
    const auto age = static_cast<std::int64_t>(pa_timeval_age(&timing.timestamp));
    return {readUs(timing, spec) - static_cast<std::int64_t>(timing.sink_usec) + age + middle,
            timing.synchronized_clocks ? transport / 2 : transport};
}
}  // namespace

PulseSink::PulseSink(const Clock& clock, AudioLog log, PulseBuffer buffer)
    : clock_(clock), log_(std::move(log)), buffer_(buffer) {}

std::unique_ptr<PulseSink> PulseSink::connect(const Clock& clock, AudioLog log, std::string* error, int timeoutMs,
                                              PulseBuffer buffer) {
    std::unique_ptr<PulseSink> sink(new PulseSink(clock, std::move(log), buffer));
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = "sound server: " + why;
        }
        return std::unique_ptr<PulseSink>();
    };
    sink->loop_ = pa_threaded_mainloop_new();
    if (!sink->loop_) {
        return fail("cannot make a main loop");
    }
    sink->context_ = pa_context_new(pa_threaded_mainloop_get_api(sink->loop_), "Sarovend");
    if (!sink->context_) {
        return fail("cannot make a context");
    }
    pa_context_set_state_callback(sink->context_, &PulseSink::onContextState, sink.get());
    if (pa_context_connect(sink->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return fail(pa_strerror(pa_context_errno(sink->context_)));
    }
    if (pa_threaded_mainloop_start(sink->loop_) < 0) {
        return fail("cannot start the main loop");
    }
    LoopLock lock(sink->loop_);
    pa_time_event* deadline = pa_context_rttime_new(
        sink->context_, pa_rtclock_now() + static_cast<pa_usec_t>(timeoutMs) * PA_USEC_PER_MSEC,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
            auto* s = static_cast<PulseSink*>(self);
            s->timedOut_ = true;
            pa_threaded_mainloop_signal(s->loop_, 0);
        },
        sink.get());
    std::string why;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(sink->context_);
        if (state == PA_CONTEXT_READY) {
            break;
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            why = pa_strerror(pa_context_errno(sink->context_));
            break;
        }
        if (sink->timedOut_) {
            why = "no answer";
            break;
        }
        pa_threaded_mainloop_wait(sink->loop_);
    }
    if (deadline) {
        pa_threaded_mainloop_get_api(sink->loop_)->time_free(deadline);
    }
    if (!why.empty()) {
        return fail(why);
    }
    return sink;
}

PulseSink::~PulseSink() {
    if (loop_) {
        {
            LoopLock lock(loop_);
            teardownStreamLocked();
            if (timer_) {
                pa_threaded_mainloop_get_api(loop_)->time_free(timer_);
                timer_ = nullptr;
            }
            if (context_) {
                pa_context_set_state_callback(context_, nullptr, nullptr);
                pa_context_disconnect(context_);
            }
        }
        pa_threaded_mainloop_stop(loop_);
    }
    if (context_) {
        pa_context_unref(context_);
    }
    if (loop_) {
        pa_threaded_mainloop_free(loop_);
    }
}

void PulseSink::onContextState(pa_context* c, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    const pa_context_state_t state = pa_context_get_state(c);
    if (state == PA_CONTEXT_READY) {
        sink->ready_ = true;
    }
    if ((state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) && sink->ready_ && !sink->contextLost_) {
        sink->contextLost_ = true;
        if (sink->log_) {
            sink->log_(std::string("sound server: connection lost: ") + pa_strerror(pa_context_errno(c)));
        }
    }
    pa_threaded_mainloop_signal(sink->loop_, 0);
}

void PulseSink::teardownStreamLocked() {
    renderer_.reset();
    if (!stream_) {
        return;
    }
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);  // cancels its pending operations as well
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void PulseSink::play(const AudioFormat& format, std::unique_ptr<AudioRenderer> renderer, const PlaybackState& request) {
    LoopLock lock(loop_);
    teardownStreamLocked();
    state_ = request;
    state_.heardUs = 0;
    state_.clockMs = clock_.nowMs();
    state_.advancing = false;  // the clock starts when the server reports the first sample heard
    state_.finished = request.stopMs <= request.baseMs;
    state_.mode = PlaybackMode::Playing;
    format_ = format;
    writtenFrames_ = 0;
    ticks_ = 0;
    untrusted_ = 0;
    dataEnded_ = false;
    if (state_.finished) {
        board_.publish(state_);
        return;
    }
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = static_cast<std::uint32_t>(format.rate);
    spec.channels = static_cast<std::uint8_t>(format.channels);
    stream_ = pa_stream_new(context_, "Recitation", &spec, nullptr);
    if (!stream_) {
        if (log_) {
            log_(std::string("sound server: cannot make a stream: ") + pa_strerror(pa_context_errno(context_)));
        }
        playSilentlyLocked();
        return;
    }
    renderer_ = std::move(renderer);
    if (!queued_ || queued_->rate() != format.rate || queued_->channels() != format.channels) {
        // Kept: the server's buffer and what the device may still be playing, with room to spare.
        const std::int64_t keepFrames = std::int64_t{format.rate} * (2 * buffer_.targetMs + 500) / 1000;
        queued_ = std::make_unique<QueuedSound>(format.rate, format.channels, keepFrames);
    }
    queued_->setGain(gain_);
    queued_->restart();
    pa_stream_set_write_callback(stream_, &PulseSink::onWrite, this);
    pa_stream_set_state_callback(stream_, &PulseSink::onStreamState, this);
    pa_stream_set_underflow_callback(stream_, &PulseSink::onUnderflow, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // The target is the stream's own buffer, not the overall latency: without the latency
    // adjustment the device keeps its own (short, when another client asks for it).
    attr.tlength = bytesFor(buffer_.targetMs, spec);
    attr.prebuf = buffer_.prebufferMs < 0 ? static_cast<std::uint32_t>(-1) : bytesFor(buffer_.prebufferMs, spec);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        if (log_) {
            log_(std::string("sound server: cannot play: ") + pa_strerror(pa_context_errno(context_)));
        }
        playSilentlyLocked();
        return;
    }
    board_.publish(state_);
    startTimerLocked();
}

void PulseSink::startTimerLocked() {
    const pa_usec_t at = pa_rtclock_now() + kWaitingTickUs;
    if (timer_) {
        pa_context_rttime_restart(context_, timer_, at);
    } else {
        timer_ = pa_context_rttime_new(context_, at, &PulseSink::onTimer, this);
    }
}

void PulseSink::onStreamState(pa_stream* s, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    if (s != sink->stream_) {
        return;
    }
    const pa_stream_state_t state = pa_stream_get_state(s);
    if (state == PA_STREAM_READY && sink->state_.mode == PlaybackMode::Paused) {
        // Paused before the stream was ready, when the server could not be told yet: hold it
        // now, before its first samples are written.
        release(pa_stream_cork(s, 1, &PulseSink::onCorked, sink));
    }
    if (state == PA_STREAM_FAILED) {
        if (sink->log_) {
            sink->log_(std::string("sound server: playback failed: ") + pa_strerror(pa_context_errno(sink->context_)));
        }
        sink->playSilentlyLocked();
    }
}

// Without the server the request goes on in silence, timed by the clock, so that positions still
// advance and the request still ends at its stop.
void PulseSink::playSilentlyLocked() {
    const std::int64_t now = clock_.nowMs();
    teardownStreamLocked();
    if (state_.mode == PlaybackMode::Playing && !state_.endedAt(now)) {
        state_.heardUs = state_.heardAtUs(now);
        state_.clockMs = now;
        state_.advancing = true;
    }
    board_.publish(state_);
}

void PulseSink::onWrite(pa_stream* s, std::size_t bytes, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    if (s == sink->stream_) {
        sink->fillLocked(bytes);
    }
}

void PulseSink::fillLocked(std::size_t bytes) {
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(format_.channels);
    while (bytes >= frameBytes && renderer_) {
        void* data = nullptr;
        std::size_t len = bytes;
        if (pa_stream_begin_write(stream_, &data, &len) < 0 || !data) {
            return;
        }
        const std::size_t frames = len / frameBytes;
        const std::size_t got = frames ? renderer_->render(static_cast<std::int16_t*>(data), frames) : 0;
        queued_->append(static_cast<std::int16_t*>(data), got);
        if (got > 0) {
            pa_stream_write(stream_, data, got * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        } else {
            pa_stream_cancel_write(stream_);
        }
        writtenFrames_ += static_cast<std::int64_t>(got);
        if (got < frames || frames == 0) {
            endOfDataLocked();
            return;
        }
        bytes -= got * frameBytes;
    }
}

// Everything of the request has been written: let the server play it out, then report the end.
void PulseSink::endOfDataLocked() {
    renderer_.reset();
    dataEnded_ = true;
    const std::int64_t endMs = state_.positionAfterFrames(writtenFrames_, format_.rate);
    if (endMs < state_.stopMs) {
        state_.stopMs = endMs;
        board_.publish(state_);
    }
    release(pa_stream_trigger(stream_, nullptr, nullptr));  // a request shorter than the prebuffer
    release(pa_stream_drain(stream_, &PulseSink::onDrained, this));
}

// The server ran out of samples. Before the end of the request the sound stands until more
// arrives, and the clock waits for the server to report it running again; at the end the clock
// runs on to the end of the sound (PlaybackState::ranDryAt), without waiting for the drain.
void PulseSink::onUnderflow(pa_stream* s, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    if (s != sink->stream_ || sink->state_.mode != PlaybackMode::Playing || sink->state_.finished) {
        return;
    }
    if (!sink->dataEnded_) {
        ++sink->underflows_;  // a gap in the sound; running dry at the end is no gap
    }
    sink->state_.ranDryAt(sink->clock_.nowMs(), sink->writtenFrames_ * 1000000 / sink->format_.rate, sink->dataEnded_);
    sink->board_.publish(sink->state_);
    if (!sink->dataEnded_) {
        sink->startTimerLocked();
    }
}

void PulseSink::onDrained(pa_stream* s, int success, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    if (s != sink->stream_ || !success || sink->state_.mode != PlaybackMode::Playing) {
        return;
    }
    sink->state_.finished = true;
    sink->state_.advancing = false;
    sink->state_.mode = PlaybackMode::Stopped;
    sink->board_.publish(sink->state_);
}

void PulseSink::onTimer(pa_mainloop_api*, pa_time_event* e, const struct timeval*, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    const pa_usec_t next = sink->tickLocked();
    if (next > 0) {
        pa_context_rttime_restart(sink->context_, e, pa_rtclock_now() + next);
    }
}

// Asks the server for a fresh timing report while the sound plays or waits to (re)start; the
// report re-anchors the position (onTiming).
std::uint64_t PulseSink::tickLocked() {
    if (!stream_ || state_.finished || state_.mode != PlaybackMode::Playing) {
        return 0;  // started again by the next play or resume
    }
    if (pa_stream_get_state(stream_) != PA_STREAM_READY) {
        return kWaitingTickUs;
    }
    const bool running = state_.advancing;
    if (!running || ++ticks_ % kRunningTicksPerTimingUpdate == 0) {
        release(pa_stream_update_timing_info(stream_, &PulseSink::onTiming, this));
    }
    return running || dataEnded_ ? kRunningTickUs : kWaitingTickUs;
}

void PulseSink::onTiming(pa_stream* s, int success, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    if (s == sink->stream_ && success) {
        sink->anchorLocked();
    }
}

// The position of a running stream from the server's report.
void PulseSink::anchorLocked() {
    if (state_.finished || state_.mode != PlaybackMode::Playing) {
        return;
    }
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    // Not running: not started, not yet resumed, or run dry (see onUnderflow). Once everything is
    // written the server may report the stream as no longer playing while its last buffer still
    // sounds: the clock runs on then, up to the end.
    if (!timing || !timing->playing || timing->read_index_corrupt) {
        return;
    }
    const std::int64_t nowMs = clock_.nowMs();
    const Report report = heardNow(*timing, *pa_stream_get_sample_spec(stream_));
    if (clock_.nowMs() - nowMs > 1) {
        return;  // this thread was held up while reading the time: wait for the next report
    }
    if (report.uncertaintyUs > kTrustedUs && ++untrusted_ < kUntrustedInARow) {
        return;
    }
    untrusted_ = 0;
    std::int64_t heard = report.heardUs;
    if (!state_.advancing && heard <= state_.heardUs) {
        return;  // the sound has not reached the speaker yet (again)
    }
    if (state_.advancing) {
        const std::int64_t carried = state_.heardAtUs(nowMs);
        if (heard < carried && carried - heard < kTimingNoiseUs) {
            heard = carried;
        }
    }
    state_.heardUs = heard;
    state_.clockMs = nowMs;
    state_.advancing = true;
    board_.publish(state_);
}

// The server holds the stream now (paused, or stopped): ask it where the sound stopped, which may
// be a little later than when the command was given.
void PulseSink::onCorked(pa_stream* s, int success, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    if (s != sink->stream_ || sink->state_.mode == PlaybackMode::Playing) {
        return;  // resumed meanwhile: the running sound re-anchors the position
    }
    if (!success || !sink->heldTimingLocked()) {
        sink->letGoIfStoppedLocked();
    }
}

bool PulseSink::heldTimingLocked() {
    pa_operation* op = pa_stream_update_timing_info(stream_, &PulseSink::onHeldTiming, this);
    release(op);
    return op != nullptr;
}

void PulseSink::onHeldTiming(pa_stream* s, int success, void* self) {
    auto* sink = static_cast<PulseSink*>(self);
    if (s != sink->stream_ || sink->state_.mode == PlaybackMode::Playing) {
        return;
    }
    const pa_timing_info* timing = success ? pa_stream_get_timing_info(s) : nullptr;
    if (timing && !timing->playing && !timing->read_index_corrupt && !sink->state_.finished) {
        sink->state_.heardUs = readUs(*timing, *pa_stream_get_sample_spec(s));
        sink->state_.clockMs = sink->clock_.nowMs();
        sink->board_.publish(sink->state_);
    }
    sink->letGoIfStoppedLocked();
}

// A stopped request's stream is kept, held, only until the server has said where it stopped.
void PulseSink::letGoIfStoppedLocked() {
    if (state_.mode == PlaybackMode::Stopped) {
        teardownStreamLocked();
    }
}

void PulseSink::pause() {
    LoopLock lock(loop_);
    if (!state_.pauseAt(clock_.nowMs())) {
        return;
    }
    board_.publish(state_);
    if (stream_) {
        // Before the stream is ready this fails; onStreamState holds it then.
        release(pa_stream_cork(stream_, 1, &PulseSink::onCorked, this));
    }
}

void PulseSink::resume() {
    LoopLock lock(loop_);
    if (state_.mode != PlaybackMode::Paused) {
        return;
    }
    state_.clockMs = clock_.nowMs();
    state_.advancing = !stream_;  // else when the server reports the sound running again
    state_.mode = PlaybackMode::Playing;
    board_.publish(state_);
    if (stream_) {
        release(pa_stream_cork(stream_, 0, nullptr, nullptr));
        startTimerLocked();
    }
}

// The sound stops at once. A running stream is held rather than dropped, so that the server can
// say where the sound stopped (onCorked); what it had queued goes with the stream after that.
void PulseSink::stopLocked() {
    const std::int64_t now = clock_.nowMs();
    const bool running = state_.mode == PlaybackMode::Playing && !state_.endedAt(now);
    state_.stopAt(now);
    board_.publish(state_);
    renderer_.reset();
    if (running && stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
        pa_operation* op = pa_stream_cork(stream_, 1, &PulseSink::onCorked, this);
        release(op);
        if (op) {
            return;
        }
    }
    teardownStreamLocked();
}

void PulseSink::stop() {
    LoopLock lock(loop_);
    stopLocked();
}

void PulseSink::reset() {
    LoopLock lock(loop_);
    teardownStreamLocked();
    state_ = PlaybackState{};
    board_.publish(state_);
}

// The new gain goes over what the server has queued, a little after the frame being heard: the
// server replaces its copy and takes back from the device what the device has not played yet.
// Until the device has taken the rewrite the old sound plays on, so the rewrite starts where it
// surely arrives in time (kRewriteAheadUs), and the ramp starts there from the gain heard.
void PulseSink::setGain(float gain) {
    LoopLock lock(loop_);
    gain_ = gain;
    if (!queued_) {
        return;
    }
    queued_->setGain(gain);
    if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY || state_.mode == PlaybackMode::Stopped ||
        queued_->endFrame() == 0) {
        return;
    }
    // A held stream plays nothing until it is resumed: there the change can start where it stands.
    std::int64_t heardUs = state_.heardAtUs(clock_.nowMs());
    if (state_.mode != PlaybackMode::Paused) {
        heardUs += static_cast<std::int64_t>(kRewriteAheadUs);
    }
    const std::int64_t from = queued_->rescaleFrom(heardUs * format_.rate / 1000000, rescaled_);
    if (rescaled_.empty()) {
        return;
    }
    const std::int64_t frameBytes = std::int64_t{format_.channels} * std::int64_t{sizeof(std::int16_t)};
    pa_stream_write(stream_, rescaled_.data(), rescaled_.size() * sizeof(std::int16_t), nullptr, from * frameBytes,
                    PA_SEEK_ABSOLUTE);
}

void PulseSink::onSignal(pa_stream*, int, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseSink*>(self)->loop_, 0);
}

unsigned PulseSink::underflows() {
    LoopLock lock(loop_);
    return underflows_;
}

std::int64_t PulseSink::askHeardUs(std::int64_t* uncertaintyUs) {
    LoopLock lock(loop_);
    if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY) {
        return -1;
    }
    pa_operation* op = pa_stream_update_timing_info(stream_, &PulseSink::onSignal, this);
    if (!op) {
        return -1;
    }
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
        pa_threaded_mainloop_wait(loop_);
    }
    pa_operation_unref(op);
    const pa_timing_info* timing = stream_ ? pa_stream_get_timing_info(stream_) : nullptr;
    if (!timing || !timing->playing || timing->read_index_corrupt) {
        return -1;
    }
    const Report report = heardNow(*timing, *pa_stream_get_sample_spec(stream_));
    if (uncertaintyUs) {
        *uncertaintyUs = report.uncertaintyUs;
    }
    return report.heardUs;
}

}  // namespace sarovend
