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
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

// Operations whose outcome is told through their callback, or not needed.
void release(pa_operation* op)
{
    if (op) {
        pa_operation_unref(op);
    }
}

// The time of the request's sound that had been taken from the stream when the server made the
// timing report (a held stream keeps nothing in the device).
std::int64_t readUs(const pa_timing_info& timing, const pa_sample_spec& spec)
{
    const auto bytes = static_cast<std::uint64_t>(std::max<std::int64_t>(timing.read_index, 0));
    return static_cast<std::int64_t>(pa_bytes_to_usec(bytes, &spec));
}

std::uint32_t bytesFor(int ms, const pa_sample_spec& spec)
{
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

Report heardNow(const pa_timing_info& timing, const pa_sample_spec& spec)
{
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
    : m_clock(clock), m_log(std::move(log)), m_buffer(buffer)
{
}

std::unique_ptr<PulseSink> PulseSink::connect(const Clock& clock, AudioLog log, std::string* error, int timeoutMs,
                                              PulseBuffer buffer)
{
    std::unique_ptr<PulseSink> sink(new PulseSink(clock, std::move(log), buffer));
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = "sound server: " + why;
        }
        return std::unique_ptr<PulseSink>();
    };
    sink->m_loop = pa_threaded_mainloop_new();
    if (!sink->m_loop) {
        return fail("cannot make a main loop");
    }
    sink->m_context = pa_context_new(pa_threaded_mainloop_get_api(sink->m_loop), "Sarovend");
    if (!sink->m_context) {
        return fail("cannot make a context");
    }
    pa_context_set_state_callback(sink->m_context, &PulseSink::onContextState, sink.get());
    if (pa_context_connect(sink->m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return fail(pa_strerror(pa_context_errno(sink->m_context)));
    }
    if (pa_threaded_mainloop_start(sink->m_loop) < 0) {
        return fail("cannot start the main loop");
    }
    LoopLock lock(sink->m_loop);
    pa_time_event* deadline = pa_context_rttime_new(
        sink->m_context, pa_rtclock_now() + static_cast<pa_usec_t>(timeoutMs) * PA_USEC_PER_MSEC,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
            auto* s = static_cast<PulseSink*>(self);
            s->m_timedOut = true;
            pa_threaded_mainloop_signal(s->m_loop, 0);
        },
        sink.get());
    std::string why;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(sink->m_context);
        if (state == PA_CONTEXT_READY) {
            break;
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            why = pa_strerror(pa_context_errno(sink->m_context));
            break;
        }
        if (sink->m_timedOut) {
            why = "no answer";
            break;
        }
        pa_threaded_mainloop_wait(sink->m_loop);
    }
    if (deadline) {
        pa_threaded_mainloop_get_api(sink->m_loop)->time_free(deadline);
    }
    if (!why.empty()) {
        return fail(why);
    }
    return sink;
}

PulseSink::~PulseSink()
{
    if (m_loop) {
        {
            LoopLock lock(m_loop);
            teardownStreamLocked();
            if (m_timer) {
                pa_threaded_mainloop_get_api(m_loop)->time_free(m_timer);
                m_timer = nullptr;
            }
            if (m_context) {
                pa_context_set_state_callback(m_context, nullptr, nullptr);
                pa_context_disconnect(m_context);
            }
        }
        pa_threaded_mainloop_stop(m_loop);
    }
    if (m_context) {
        pa_context_unref(m_context);
    }
    if (m_loop) {
        pa_threaded_mainloop_free(m_loop);
    }
}

void PulseSink::onContextState(pa_context* c, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    const pa_context_state_t state = pa_context_get_state(c);
    if (state == PA_CONTEXT_READY) {
        sink->m_ready = true;
    }
    if ((state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) && sink->m_ready && !sink->m_contextLost) {
        sink->m_contextLost = true;
        if (sink->m_log) {
            sink->m_log(std::string("sound server: connection lost: ") + pa_strerror(pa_context_errno(c)));
        }
    }
    pa_threaded_mainloop_signal(sink->m_loop, 0);
}

void PulseSink::teardownStreamLocked()
{
    m_renderer.reset();
    if (!m_stream) {
        return;
    }
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);  // cancels its pending operations as well
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

void PulseSink::play(const AudioFormat& format, std::unique_ptr<AudioRenderer> renderer, const PlaybackState& request)
{
    LoopLock lock(m_loop);
    teardownStreamLocked();
    m_state = request;
    m_state.heardUs = 0;
    m_state.clockMs = m_clock.nowMs();
    m_state.advancing = false;  // the clock starts when the server reports the first sample heard
    m_state.finished = request.stopMs <= request.baseMs;
    m_state.mode = PlaybackMode::Playing;
    m_format = format;
    m_writtenFrames = 0;
    m_ticks = 0;
    m_untrusted = 0;
    m_dataEnded = false;
    if (m_state.finished) {
        m_board.publish(m_state);
        return;
    }
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = static_cast<std::uint32_t>(format.rate);
    spec.channels = static_cast<std::uint8_t>(format.channels);
    m_stream = pa_stream_new(m_context, "Recitation", &spec, nullptr);
    if (!m_stream) {
        if (m_log) {
            m_log(std::string("sound server: cannot make a stream: ") + pa_strerror(pa_context_errno(m_context)));
        }
        playSilentlyLocked();
        return;
    }
    m_renderer = std::move(renderer);
    if (!m_queued || m_queued->rate() != format.rate || m_queued->channels() != format.channels) {
        // Kept: the server's buffer and what the device may still be playing, with room to spare.
        const std::int64_t keepFrames = std::int64_t{format.rate} * (2 * m_buffer.targetMs + 500) / 1000;
        m_queued = std::make_unique<QueuedSound>(format.rate, format.channels, keepFrames);
    }
    m_queued->setGain(m_gain);
    m_queued->restart();
    pa_stream_set_write_callback(m_stream, &PulseSink::onWrite, this);
    pa_stream_set_state_callback(m_stream, &PulseSink::onStreamState, this);
    pa_stream_set_underflow_callback(m_stream, &PulseSink::onUnderflow, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // The target is the stream's own buffer, not the overall latency: without the latency
    // adjustment the device keeps its own (short, when another client asks for it).
    attr.tlength = bytesFor(m_buffer.targetMs, spec);
    attr.prebuf = m_buffer.prebufferMs < 0 ? static_cast<std::uint32_t>(-1) : bytesFor(m_buffer.prebufferMs, spec);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        if (m_log) {
            m_log(std::string("sound server: cannot play: ") + pa_strerror(pa_context_errno(m_context)));
        }
        playSilentlyLocked();
        return;
    }
    m_board.publish(m_state);
    startTimerLocked();
}

void PulseSink::startTimerLocked()
{
    const pa_usec_t at = pa_rtclock_now() + kWaitingTickUs;
    if (m_timer) {
        pa_context_rttime_restart(m_context, m_timer, at);
    } else {
        m_timer = pa_context_rttime_new(m_context, at, &PulseSink::onTimer, this);
    }
}

void PulseSink::onStreamState(pa_stream* s, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    if (s != sink->m_stream) {
        return;
    }
    const pa_stream_state_t state = pa_stream_get_state(s);
    if (state == PA_STREAM_READY && sink->m_state.mode == PlaybackMode::Paused) {
        // Paused before the stream was ready, when the server could not be told yet: hold it
        // now, before its first samples are written.
        release(pa_stream_cork(s, 1, &PulseSink::onCorked, sink));
    }
    if (state == PA_STREAM_FAILED) {
        if (sink->m_log) {
            sink->m_log(std::string("sound server: playback failed: ") + pa_strerror(pa_context_errno(sink->m_context)));
        }
        sink->playSilentlyLocked();
    }
}

// Without the server the request goes on in silence, timed by the clock, so that positions still
// advance and the request still ends at its stop.
void PulseSink::playSilentlyLocked()
{
    const std::int64_t now = m_clock.nowMs();
    teardownStreamLocked();
    if (m_state.mode == PlaybackMode::Playing && !m_state.endedAt(now)) {
        m_state.heardUs = m_state.heardAtUs(now);
        m_state.clockMs = now;
        m_state.advancing = true;
    }
    m_board.publish(m_state);
}

void PulseSink::onWrite(pa_stream* s, std::size_t bytes, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    if (s == sink->m_stream) {
        sink->fillLocked(bytes);
    }
}

void PulseSink::fillLocked(std::size_t bytes)
{
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(m_format.channels);
    while (bytes >= frameBytes && m_renderer) {
        void* data = nullptr;
        std::size_t len = bytes;
        if (pa_stream_begin_write(m_stream, &data, &len) < 0 || !data) {
            return;
        }
        const std::size_t frames = len / frameBytes;
        const std::size_t got = frames ? m_renderer->render(static_cast<std::int16_t*>(data), frames) : 0;
        m_queued->append(static_cast<std::int16_t*>(data), got);
        if (got > 0) {
            pa_stream_write(m_stream, data, got * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        } else {
            pa_stream_cancel_write(m_stream);
        }
        m_writtenFrames += static_cast<std::int64_t>(got);
        if (got < frames || frames == 0) {
            endOfDataLocked();
            return;
        }
        bytes -= got * frameBytes;
    }
}

// Everything of the request has been written: let the server play it out, then report the end.
void PulseSink::endOfDataLocked()
{
    m_renderer.reset();
    m_dataEnded = true;
    const std::int64_t endMs = m_state.positionAfterFrames(m_writtenFrames, m_format.rate);
    if (endMs < m_state.stopMs) {
        m_state.stopMs = endMs;
        m_board.publish(m_state);
    }
    release(pa_stream_trigger(m_stream, nullptr, nullptr));  // a request shorter than the prebuffer
    release(pa_stream_drain(m_stream, &PulseSink::onDrained, this));
}

// The server ran out of samples. Before the end of the request the sound stands until more
// arrives, and the clock waits for the server to report it running again; at the end the clock
// runs on to the end of the sound (PlaybackState::ranDryAt), without waiting for the drain.
void PulseSink::onUnderflow(pa_stream* s, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    if (s != sink->m_stream || sink->m_state.mode != PlaybackMode::Playing || sink->m_state.finished) {
        return;
    }
    if (!sink->m_dataEnded) {
        ++sink->m_underflows;  // a gap in the sound; running dry at the end is no gap
    }
    sink->m_state.ranDryAt(sink->m_clock.nowMs(), sink->m_writtenFrames * 1000000 / sink->m_format.rate,
                           sink->m_dataEnded);
    sink->m_board.publish(sink->m_state);
    if (!sink->m_dataEnded) {
        sink->startTimerLocked();
    }
}

void PulseSink::onDrained(pa_stream* s, int success, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    if (s != sink->m_stream || !success || sink->m_state.mode != PlaybackMode::Playing) {
        return;
    }
    sink->m_state.finished = true;
    sink->m_state.advancing = false;
    sink->m_state.mode = PlaybackMode::Stopped;
    sink->m_board.publish(sink->m_state);
}

void PulseSink::onTimer(pa_mainloop_api*, pa_time_event* e, const struct timeval*, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    const pa_usec_t next = sink->tickLocked();
    if (next > 0) {
        pa_context_rttime_restart(sink->m_context, e, pa_rtclock_now() + next);
    }
}

// Asks the server for a fresh timing report while the sound plays or waits to (re)start; the
// report re-anchors the position (onTiming).
std::uint64_t PulseSink::tickLocked()
{
    if (!m_stream || m_state.finished || m_state.mode != PlaybackMode::Playing) {
        return 0;  // started again by the next play or resume
    }
    if (pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        return kWaitingTickUs;
    }
    const bool running = m_state.advancing;
    if (!running || ++m_ticks % kRunningTicksPerTimingUpdate == 0) {
        release(pa_stream_update_timing_info(m_stream, &PulseSink::onTiming, this));
    }
    return running || m_dataEnded ? kRunningTickUs : kWaitingTickUs;
}

void PulseSink::onTiming(pa_stream* s, int success, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    if (s == sink->m_stream && success) {
        sink->anchorLocked();
    }
}

// The position of a running stream from the server's report.
void PulseSink::anchorLocked()
{
    if (m_state.finished || m_state.mode != PlaybackMode::Playing) {
        return;
    }
    const pa_timing_info* timing = pa_stream_get_timing_info(m_stream);
    // Not running: not started, not yet resumed, or run dry (see onUnderflow). Once everything is
    // written the server may report the stream as no longer playing while its last buffer still
    // sounds: the clock runs on then, up to the end.
    if (!timing || !timing->playing || timing->read_index_corrupt) {
        return;
    }
    const std::int64_t nowMs = m_clock.nowMs();
    const Report report = heardNow(*timing, *pa_stream_get_sample_spec(m_stream));
    if (m_clock.nowMs() - nowMs > 1) {
        return;  // this thread was held up while reading the time: wait for the next report
    }
    if (report.uncertaintyUs > kTrustedUs && ++m_untrusted < kUntrustedInARow) {
        return;
    }
    m_untrusted = 0;
    std::int64_t heard = report.heardUs;
    if (!m_state.advancing && heard <= m_state.heardUs) {
        return;  // the sound has not reached the speaker yet (again)
    }
    if (m_state.advancing) {
        const std::int64_t carried = m_state.heardAtUs(nowMs);
        if (heard < carried && carried - heard < kTimingNoiseUs) {
            heard = carried;
        }
    }
    m_state.heardUs = heard;
    m_state.clockMs = nowMs;
    m_state.advancing = true;
    m_board.publish(m_state);
}

// The server holds the stream now (paused, or stopped): ask it where the sound stopped, which may
// be a little later than when the command was given.
void PulseSink::onCorked(pa_stream* s, int success, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    if (s != sink->m_stream || sink->m_state.mode == PlaybackMode::Playing) {
        return;  // resumed meanwhile: the running sound re-anchors the position
    }
    if (!success || !sink->heldTimingLocked()) {
        sink->letGoIfStoppedLocked();
    }
}

bool PulseSink::heldTimingLocked()
{
    pa_operation* op = pa_stream_update_timing_info(m_stream, &PulseSink::onHeldTiming, this);
    release(op);
    return op != nullptr;
}

void PulseSink::onHeldTiming(pa_stream* s, int success, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    if (s != sink->m_stream || sink->m_state.mode == PlaybackMode::Playing) {
        return;
    }
    const pa_timing_info* timing = success ? pa_stream_get_timing_info(s) : nullptr;
    if (timing && !timing->playing && !timing->read_index_corrupt && !sink->m_state.finished) {
        sink->m_state.heardUs = readUs(*timing, *pa_stream_get_sample_spec(s));
        sink->m_state.clockMs = sink->m_clock.nowMs();
        sink->m_board.publish(sink->m_state);
    }
    sink->letGoIfStoppedLocked();
}

// A stopped request's stream is kept, held, only until the server has said where it stopped.
void PulseSink::letGoIfStoppedLocked()
{
    if (m_state.mode == PlaybackMode::Stopped) {
        teardownStreamLocked();
    }
}

void PulseSink::pause()
{
    LoopLock lock(m_loop);
    if (!m_state.pauseAt(m_clock.nowMs())) {
        return;
    }
    m_board.publish(m_state);
    if (m_stream) {
        // Before the stream is ready this fails; onStreamState holds it then.
        release(pa_stream_cork(m_stream, 1, &PulseSink::onCorked, this));
    }
}

void PulseSink::resume()
{
    LoopLock lock(m_loop);
    if (m_state.mode != PlaybackMode::Paused) {
        return;
    }
    m_state.clockMs = m_clock.nowMs();
    m_state.advancing = !m_stream;  // else when the server reports the sound running again
    m_state.mode = PlaybackMode::Playing;
    m_board.publish(m_state);
    if (m_stream) {
        release(pa_stream_cork(m_stream, 0, nullptr, nullptr));
        startTimerLocked();
    }
}

// The sound stops at once. A running stream is held rather than dropped, so that the server can
// say where the sound stopped (onCorked); what it had queued goes with the stream after that.
void PulseSink::stopLocked()
{
    const std::int64_t now = m_clock.nowMs();
    const bool running = m_state.mode == PlaybackMode::Playing && !m_state.endedAt(now);
    m_state.stopAt(now);
    m_board.publish(m_state);
    m_renderer.reset();
    if (running && m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
        pa_operation* op = pa_stream_cork(m_stream, 1, &PulseSink::onCorked, this);
        release(op);
        if (op) {
            return;
        }
    }
    teardownStreamLocked();
}

void PulseSink::stop()
{
    LoopLock lock(m_loop);
    stopLocked();
}

void PulseSink::reset()
{
    LoopLock lock(m_loop);
    teardownStreamLocked();
    m_state = PlaybackState{};
    m_board.publish(m_state);
}

// The new gain goes over what the server has queued, a little after the frame being heard: the
// server replaces its copy and takes back from the device what the device has not played yet.
// Until the device has taken the rewrite the old sound plays on, so the rewrite starts where it
// surely arrives in time (kRewriteAheadUs), and the ramp starts there from the gain heard.
void PulseSink::setGain(float gain)
{
    LoopLock lock(m_loop);
    m_gain = gain;
    if (!m_queued) {
        return;
    }
    m_queued->setGain(gain);
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY || m_state.mode == PlaybackMode::Stopped ||
        m_queued->endFrame() == 0) {
        return;
    }
    // A held stream plays nothing until it is resumed: there the change can start where it stands.
    std::int64_t heardUs = m_state.heardAtUs(m_clock.nowMs());
    if (m_state.mode != PlaybackMode::Paused) {
        heardUs += static_cast<std::int64_t>(kRewriteAheadUs);
    }
    const std::int64_t from = m_queued->rescaleFrom(heardUs * m_format.rate / 1000000, m_rescaled);
    if (m_rescaled.empty()) {
        return;
    }
    const std::int64_t frameBytes = std::int64_t{m_format.channels} * std::int64_t{sizeof(std::int16_t)};
    pa_stream_write(m_stream, m_rescaled.data(), m_rescaled.size() * sizeof(std::int16_t), nullptr, from * frameBytes,
                    PA_SEEK_ABSOLUTE);
}

void PulseSink::onSignal(pa_stream*, int, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseSink*>(self)->m_loop, 0);
}

unsigned PulseSink::underflows()
{
    LoopLock lock(m_loop);
    return m_underflows;
}

std::int64_t PulseSink::askHeardUs(std::int64_t* uncertaintyUs)
{
    LoopLock lock(m_loop);
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        return -1;
    }
    pa_operation* op = pa_stream_update_timing_info(m_stream, &PulseSink::onSignal, this);
    if (!op) {
        return -1;
    }
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
        pa_threaded_mainloop_wait(m_loop);
    }
    pa_operation_unref(op);
    const pa_timing_info* timing = m_stream ? pa_stream_get_timing_info(m_stream) : nullptr;
    if (!timing || !timing->playing || timing->read_index_corrupt) {
        return -1;
    }
    const Report report = heardNow(*timing, *pa_stream_get_sample_spec(m_stream));
    if (uncertaintyUs) {
        *uncertaintyUs = report.uncertaintyUs;
    }
    return report.heardUs;
}

}  // namespace sarovend
