#include "engine/QueuedSound.h"

#include <algorithm>
#include <cmath>

namespace sarovend {

namespace {
constexpr int kRampMs = 5;
}

float gainForVolume(int volume)
{
    const float v = static_cast<float>(std::clamp(volume, 0, 1000)) / 1000.0F;
    return v * v * v;
}

QueuedSound::QueuedSound(int rate, int channels, std::int64_t keepFrames)
    : m_rate(rate),
      m_channels(channels),
      m_rampStep(1.0F / static_cast<float>(std::max(1, rate * kRampMs / 1000))),
      m_keep(std::max<std::int64_t>(keepFrames, 1)),
      m_raw(static_cast<std::size_t>(m_keep) * static_cast<std::size_t>(channels)),
      m_gains(static_cast<std::size_t>(m_keep))
{
}

void QueuedSound::restart()
{
    m_end = 0;
    m_gain = m_target;
}

void QueuedSound::setGain(float gain)
{
    m_target = gain;
}

// Scales one frame with the gain one ramp step further toward the target, and records that gain.
void QueuedSound::scale(std::int64_t frame, const std::int16_t* raw, std::int16_t* out)
{
    if (m_gain != m_target) {
        m_gain = m_gain < m_target ? std::min(m_target, m_gain + m_rampStep) : std::max(m_target, m_gain - m_rampStep);
    }
    m_gains[static_cast<std::size_t>(frame % m_keep)] = m_gain;
    for (int c = 0; c < m_channels; ++c) {
        if (m_gain == 1.0F) {
            out[c] = raw[c];
        } else {
            const float scaled = std::round(static_cast<float>(raw[c]) * m_gain);
            out[c] = static_cast<std::int16_t>(std::clamp(scaled, -32768.0F, 32767.0F));
        }
    }
}

void QueuedSound::append(std::int16_t* samples, std::size_t frames)
{
    const auto channels = static_cast<std::size_t>(m_channels);
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t* frame = samples + i * channels;
        std::int16_t* kept = m_raw.data() + static_cast<std::size_t>(m_end % m_keep) * channels;
        std::copy(frame, frame + channels, kept);
        scale(m_end, kept, frame);
        ++m_end;
    }
}

std::int64_t QueuedSound::rescaleFrom(std::int64_t from, std::vector<std::int16_t>& out)
{
    const std::int64_t kept = std::max<std::int64_t>(0, m_end - m_keep);
    from = std::clamp(from, kept, m_end);
    const auto channels = static_cast<std::size_t>(m_channels);
    out.resize(static_cast<std::size_t>(m_end - from) * channels);
    if (from == m_end) {
        return from;
    }
    // The ramp goes on from the gain the frame before had (or this frame's own, when the one
    // before is no longer kept), so the rewritten sound joins what was heard without a step.
    const std::int64_t before = from > kept ? from - 1 : from;
    m_gain = m_gains[static_cast<std::size_t>(before % m_keep)];
    for (std::int64_t f = from; f < m_end; ++f) {
        scale(f, m_raw.data() + static_cast<std::size_t>(f % m_keep) * channels,
              out.data() + static_cast<std::size_t>(f - from) * channels);
    }
    return from;
}

}  // namespace sarovend
