#include "engine/StretchSegment.h"

#include "engine/Recording.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

namespace sarovend {

namespace {

// Frames handed to the stretcher or taken from it at a time.
constexpr std::size_t kBlockFrames = 1024;

// Speech: the faster engine (a few per cent of a core), its phase kept across the channels so
// that a voice recorded in the middle stays in the middle, and transients neither smeared nor
// doubled.
constexpr RubberBand::RubberBandStretcher::Options kOptions =
    RubberBand::RubberBandStretcher::OptionProcessRealTime | RubberBand::RubberBandStretcher::OptionEngineFaster |
    RubberBand::RubberBandStretcher::OptionTransientsMixed | RubberBand::RubberBandStretcher::OptionChannelsTogether;

std::int16_t toSample(float value)
{
    const float scaled = std::round(value * 32768.0F);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0F, 32767.0F));
}

}  // namespace

std::int64_t StretchSegment::soundFrames(std::int64_t frames, int speedPct)
{
    return (frames * 100 + speedPct / 2) / speedPct;
}

StretchSegment::StretchSegment(std::shared_ptr<Recording> decoder, std::int64_t frames, const AudioFormat& format,
                               int speedPct)
    : m_decoder(std::move(decoder)),
      m_stretcher(std::make_unique<RubberBand::RubberBandStretcher>(static_cast<std::size_t>(format.rate),
                                                                    static_cast<std::size_t>(format.channels), kOptions,
                                                                    100.0 / speedPct, 1.0)),
      m_channels(format.channels),
      m_speedPct(speedPct),
      m_inputLeft(frames),
      m_outputLeft(soundFrames(frames, speedPct)),
      m_planes(static_cast<std::size_t>(format.channels), std::vector<float>(kBlockFrames)),
      m_pointers(static_cast<std::size_t>(format.channels))
{
    m_stretcher->setMaxProcessSize(kBlockFrames);
    m_padLeft = static_cast<std::int64_t>(m_stretcher->getPreferredStartPad());
    // As much silence behind the recording as ahead of it, and a block, is always enough.
    m_tailLeft = m_padLeft + static_cast<std::int64_t>(kBlockFrames);
    m_delayLeft = static_cast<std::int64_t>(m_stretcher->getStartDelay());
    m_decoded.resize(kBlockFrames * static_cast<std::size_t>(m_channels));
    for (std::size_t c = 0; c < m_planes.size(); ++c) {
        m_pointers[c] = m_planes[c].data();
    }
}

StretchSegment::~StretchSegment() = default;

// Hands the stretcher what it needs for its next block: silence ahead of the recording first,
// then the recording, then silence behind it until the stretcher has given the request's whole
// length (it holds back the last part of a block until more input comes), and then the end.
void StretchSegment::feed()
{
    const std::size_t wanted = std::clamp<std::size_t>(m_stretcher->getSamplesRequired(), 1, kBlockFrames);
    if (m_padLeft > 0 || m_inputLeft == 0) {
        std::int64_t& silence = m_padLeft > 0 ? m_padLeft : m_tailLeft;
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(silence, static_cast<std::int64_t>(wanted)));
        for (auto& plane : m_planes) {
            std::fill_n(plane.begin(), n, 0.0F);
        }
        silence -= static_cast<std::int64_t>(n);
        m_fedAll = m_padLeft == 0 && m_tailLeft == 0;
        m_stretcher->process(m_pointers.data(), n, m_fedAll);
        return;
    }
    const auto ask = static_cast<std::size_t>(std::min<std::int64_t>(m_inputLeft, static_cast<std::int64_t>(wanted)));
    const std::size_t got = m_decoder->read(m_decoded.data(), ask);
    m_fed += static_cast<std::int64_t>(got);
    if (got < ask) {
        m_inputLeft = 0;
        m_outputLeft = std::max<std::int64_t>(0, soundFrames(m_fed, m_speedPct) - m_given);
    } else {
        m_inputLeft -= static_cast<std::int64_t>(got);
    }
    const auto channels = static_cast<std::size_t>(m_channels);
    for (std::size_t c = 0; c < channels; ++c) {
        float* plane = m_planes[c].data();
        for (std::size_t f = 0; f < got; ++f) {
            plane[f] = static_cast<float>(m_decoded[f * channels + c]) / 32768.0F;
        }
    }
    m_stretcher->process(m_pointers.data(), got, false);
}

// Takes up to `frames` frames of the stretcher's output into the planes; 0 when it has none yet.
std::size_t StretchSegment::retrieve(std::size_t frames)
{
    const int available = m_stretcher->available();
    if (available <= 0) {
        return 0;
    }
    const std::size_t n = std::min({static_cast<std::size_t>(available), frames, kBlockFrames});
    return m_stretcher->retrieve(m_pointers.data(), n);
}

std::size_t StretchSegment::render(std::int16_t* out, std::size_t maxFrames)
{
    const auto channels = static_cast<std::size_t>(m_channels);
    std::size_t produced = 0;
    while (produced < maxFrames && m_outputLeft > 0) {
        if (m_delayLeft > 0) {
            const std::size_t dropped = retrieve(static_cast<std::size_t>(m_delayLeft));
            m_delayLeft -= static_cast<std::int64_t>(dropped);
            if (dropped == 0) {
                if (m_fedAll) {
                    m_delayLeft = 0;
                } else {
                    feed();
                }
            }
            continue;
        }
        const auto room = static_cast<std::size_t>(std::min<std::int64_t>(m_outputLeft, static_cast<std::int64_t>(maxFrames - produced)));
        std::size_t got = retrieve(room);
        if (got > 0) {
            std::int16_t* to = out + produced * channels;
            for (std::size_t f = 0; f < got; ++f) {
                for (std::size_t c = 0; c < channels; ++c) {
                    to[f * channels + c] = toSample(m_planes[c][f]);
                }
            }
        } else if (m_fedAll) {
            // The stretcher has given all it had: the rest of the request's length is silence.
            got = room;
            std::fill_n(out + produced * channels, got * channels, std::int16_t{0});
        } else {
            feed();
            continue;
        }
        produced += got;
        m_given += static_cast<std::int64_t>(got);
        m_outputLeft -= static_cast<std::int64_t>(got);
    }
    return produced;
}

}  // namespace sarovend
