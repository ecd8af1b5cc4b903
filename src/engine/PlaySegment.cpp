#include "engine/PlaySegment.h"

#include "engine/Mp3Decoder.h"

#include <algorithm>
#include <cmath>

namespace sarovend {

namespace {
constexpr int kRampMs = 5;
}

float VolumeControl::gainFor(int volume)
{
    const float v = static_cast<float>(std::clamp(volume, 0, 1000)) / 1000.0F;
    return v * v * v;
}

PlaySegment::PlaySegment(std::shared_ptr<Mp3Decoder> decoder, std::int64_t frames, const VolumeControl& volume)
    : m_decoder(std::move(decoder)),
      m_framesLeft(frames),
      m_volume(volume),
      m_gain(volume.gain()),
      m_rampStep(1.0F / static_cast<float>(m_decoder->format().rate * kRampMs / 1000)),
      m_channels(m_decoder->format().channels)
{
}

std::size_t PlaySegment::render(std::int16_t* out, std::size_t maxFrames)
{
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(m_framesLeft, static_cast<std::int64_t>(maxFrames)));
    if (want == 0) {
        return 0;
    }
    const std::size_t got = m_decoder->read(out, want);
    m_framesLeft = got < want ? 0 : m_framesLeft - static_cast<std::int64_t>(got);

    const float target = m_volume.gain();
    if (m_gain == 1.0F && target == 1.0F) {
        return got;
    }
    const std::size_t samples = got * static_cast<std::size_t>(m_channels);
    for (std::size_t i = 0; i < samples; i += static_cast<std::size_t>(m_channels)) {
        if (m_gain != target) {
            m_gain = m_gain < target ? std::min(target, m_gain + m_rampStep) : std::max(target, m_gain - m_rampStep);
        }
        for (int c = 0; c < m_channels; ++c) {
            const float scaled = std::round(static_cast<float>(out[i + static_cast<std::size_t>(c)]) * m_gain);
            out[i + static_cast<std::size_t>(c)] = static_cast<std::int16_t>(std::clamp(scaled, -32768.0F, 32767.0F));
        }
    }
    return got;
}

}  // namespace sarovend
