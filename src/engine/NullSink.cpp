#include "engine/NullSink.h"

#include <algorithm>
#include <chrono>

namespace sarovend {

namespace {
constexpr std::int64_t kAheadMs = 200;    // decoded ahead of the clock, as a sound card buffer would hold
constexpr auto kPeriod = std::chrono::milliseconds(20);
constexpr std::size_t kChunkFrames = 4096;
}  // namespace

NullSink::NullSink(const Clock& clock) : m_clock(clock), m_thread([this] { run(); }) {}

NullSink::~NullSink()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void NullSink::play(const AudioFormat& format, std::unique_ptr<AudioRenderer> renderer, const PlaybackState& request)
{
    std::lock_guard lock(m_mutex);
    m_renderer.reset();
    m_format = format;
    m_renderedFrames = 0;
    m_state = request;
    m_state.heardUs = 0;
    m_state.clockMs = m_clock.nowMs();
    m_state.advancing = true;
    m_state.finished = request.stopMs <= request.baseMs;
    m_state.mode = PlaybackMode::Playing;
    if (!m_state.finished) {
        m_renderer = std::move(renderer);
    }
    m_board.publish(m_state);
    m_wake.notify_all();
}

void NullSink::pause()
{
    std::lock_guard lock(m_mutex);
    if (!m_state.pauseAt(m_clock.nowMs())) {
        return;
    }
    m_board.publish(m_state);
}

void NullSink::resume()
{
    std::lock_guard lock(m_mutex);
    if (m_state.mode != PlaybackMode::Paused) {
        return;
    }
    m_state.clockMs = m_clock.nowMs();
    m_state.advancing = true;
    m_state.mode = PlaybackMode::Playing;
    m_board.publish(m_state);
    m_wake.notify_all();
}

void NullSink::stopLocked()
{
    const std::int64_t now = m_clock.nowMs();
    m_renderer.reset();
    m_state.stopAt(now);
    m_board.publish(m_state);
}

void NullSink::stop()
{
    std::lock_guard lock(m_mutex);
    stopLocked();
}

void NullSink::reset()
{
    std::lock_guard lock(m_mutex);
    m_renderer.reset();
    m_state = PlaybackState{};
    m_board.publish(m_state);
}

// Decodes what the clock has consumed plus a buffer's worth ahead, like a sound card would.
void NullSink::pullLocked()
{
    if (!m_renderer || m_state.mode != PlaybackMode::Playing) {
        return;
    }
    const std::int64_t heardMs = m_state.heardAtUs(m_clock.nowMs()) / 1000;
    const std::int64_t wanted = (heardMs + kAheadMs) * m_format.rate / 1000;
    m_buffer.resize(kChunkFrames * static_cast<std::size_t>(m_format.channels));
    while (m_renderedFrames < wanted) {
        const auto ask = static_cast<std::size_t>(std::min<std::int64_t>(wanted - m_renderedFrames, kChunkFrames));
        const std::size_t got = m_renderer->render(m_buffer.data(), ask);
        m_renderedFrames += static_cast<std::int64_t>(got);
        if (got < ask) {
            // The sound ends here: earlier than asked when the recording is damaged or short.
            m_renderer.reset();
            const std::int64_t endMs = m_state.positionAfterFrames(m_renderedFrames, m_format.rate);
            if (endMs < m_state.stopMs) {
                m_state.stopMs = endMs;
                m_board.publish(m_state);
            }
            return;
        }
    }
}

void NullSink::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        const bool idle = m_state.finished || m_state.mode != PlaybackMode::Playing;
        if (idle) {
            m_wake.wait(lock);  // until a play, a resume or the sink goes
        } else {
            m_wake.wait_for(lock, kPeriod);
        }
        pullLocked();
        const std::int64_t now = m_clock.nowMs();
        if (m_state.mode == PlaybackMode::Playing && !m_state.finished && m_state.endedAt(now)) {
            m_renderer.reset();
            m_state.finished = true;
            m_state.advancing = false;
            m_state.mode = PlaybackMode::Stopped;
            m_board.publish(m_state);
        }
    }
}

}  // namespace sarovend
