#include "engine/QueuedSound.h"

#include <algorithm>
#include <cmath>

namespace sarovend {

namespace {
constexpr int kRampMs = 5;
}

float gainForVolume(int volume) {
    const float v = static_cast<float>(std::clamp(volume, 0, 1000)) / 1000.0F;
    return v * v * v;
}

QueuedSound::QueuedSound(int rate, int channels, std::int64_t keepFrames)
    : rate_(rate), channels_(channels), rampStep_(1.0F / static_cast<float>(std::max(1, rate * kRampMs / 1000))),
      keep_(std::max<std::int64_t>(keepFrames, 1)),
      raw_(static_cast<std::size_t>(keep_) * static_cast<std::size_t>(channels)),
      gains_(static_cast<std::size_t>(keep_)) {}

void QueuedSound::restart() {
    end_ = 0;
    gain_ = target_;
}

void QueuedSound::setGain(float gain) { target_ = gain; }

// Scales one frame with the gain one ramp step further toward the target, and records that gain.
void QueuedSound::scale(std::int64_t frame, const std::int16_t* raw, std::int16_t* out) {
    if (gain_ != target_) {
        gain_ = gain_ < target_ ? std::min(target_, gain_ + rampStep_) : std::max(target_, gain_ - rampStep_);
    }
    gains_[static_cast<std::size_t>(frame % keep_)] = gain_;
    for (int c = 0; c < channels_; ++c) {
        if (gain_ == 1.0F) {
            out[c] = raw[c];
        } else {
            const float scaled = std::round(static_cast<float>(raw[c]) * gain_);
            out[c] = static_cast<std::int16_t>(std::clamp(scaled, -32768.0F, 32767.0F));
        }
    }
}

void QueuedSound::append(std::int16_t* samples, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t* frame = samples + i * channels;
        std::int16_t* kept = raw_.data() + static_cast<std::size_t>(end_ % keep_) * channels;
        std::copy(frame, frame + channels, kept);
        scale(end_, kept, frame);
        ++end_;
    }
}

std::int64_t QueuedSound::rescaleFrom(std::int64_t from, std::vector<std::int16_t>& out) {
    const std::int64_t kept = std::max<std::int64_t>(0, end_ - keep_);
    from = std::clamp(from, kept, end_);
    const auto channels = static_cast<std::size_t>(channels_);
    out.resize(static_cast<std::size_t>(end_ - from) * channels);
    if (from == end_) {
        return from;
    }
    // The ramp goes on from the gain the frame before had (or this frame's own, when the one
    // before is no longer kept), so the rewritten sound joins what was heard without a step.
    const std::int64_t before = from > kept ? from - 1 : from;
    gain_ = gains_[static_cast<std::size_t>(before % keep_)];
    for (std::int64_t f = from; f < end_; ++f) {
        scale(f, raw_.data() + static_cast<std::size_t>(f % keep_) * channels,
              out.data() + static_cast<std::size_t>(f - from) * channels);
    }
    return from;
}

}  // namespace sarovend
