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

std::int16_t toSample(float value) {
    const float scaled = std::round(value * 32768.0F);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0F, 32767.0F));
}

}  // namespace

std::int64_t StretchSegment::soundFrames(std::int64_t frames, int speedPct) {
    return (frames * 100 + speedPct / 2) / speedPct;
}

StretchSegment::StretchSegment(std::shared_ptr<Recording> decoder, std::int64_t frames, const AudioFormat& format,
                               int speedPct)
    : decoder_(std::move(decoder)), stretcher_(std::make_unique<RubberBand::RubberBandStretcher>(
                                        static_cast<std::size_t>(format.rate),
                                        static_cast<std::size_t>(format.channels), kOptions, 100.0 / speedPct, 1.0)),
      channels_(format.channels), speedPct_(speedPct), inputLeft_(frames), outputLeft_(soundFrames(frames, speedPct)),
      planes_(static_cast<std::size_t>(format.channels), std::vector<float>(kBlockFrames)),
      pointers_(static_cast<std::size_t>(format.channels)) {
    stretcher_->setMaxProcessSize(kBlockFrames);
    padLeft_ = static_cast<std::int64_t>(stretcher_->getPreferredStartPad());
    // As much silence behind the recording as ahead of it, and a block, is always enough.
    tailLeft_ = padLeft_ + static_cast<std::int64_t>(kBlockFrames);
    delayLeft_ = static_cast<std::int64_t>(stretcher_->getStartDelay());
    decoded_.resize(kBlockFrames * static_cast<std::size_t>(channels_));
    for (std::size_t c = 0; c < planes_.size(); ++c) {
        pointers_[c] = planes_[c].data();
    }
}

StretchSegment::~StretchSegment() = default;

// Hands the stretcher what it needs for its next block: silence ahead of the recording first,
// then the recording, then silence behind it until the stretcher has given the request's whole
// length (it holds back the last part of a block until more input comes), and then the end.
void StretchSegment::feed() {
    const std::size_t wanted = std::clamp<std::size_t>(stretcher_->getSamplesRequired(), 1, kBlockFrames);
    if (padLeft_ > 0 || inputLeft_ == 0) {
        std::int64_t& silence = padLeft_ > 0 ? padLeft_ : tailLeft_;
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(silence, static_cast<std::int64_t>(wanted)));
        for (auto& plane : planes_) {
            std::fill_n(plane.begin(), n, 0.0F);
        }
        silence -= static_cast<std::int64_t>(n);
        fedAll_ = padLeft_ == 0 && tailLeft_ == 0;
        stretcher_->process(pointers_.data(), n, fedAll_);
        return;
    }
    const auto ask = static_cast<std::size_t>(std::min<std::int64_t>(inputLeft_, static_cast<std::int64_t>(wanted)));
    const std::size_t got = decoder_->read(decoded_.data(), ask);
    fed_ += static_cast<std::int64_t>(got);
    if (got < ask) {
        inputLeft_ = 0;
        outputLeft_ = std::max<std::int64_t>(0, soundFrames(fed_, speedPct_) - given_);
    } else {
        inputLeft_ -= static_cast<std::int64_t>(got);
    }
    const auto channels = static_cast<std::size_t>(channels_);
    for (std::size_t c = 0; c < channels; ++c) {
        float* plane = planes_[c].data();
        for (std::size_t f = 0; f < got; ++f) {
            plane[f] = static_cast<float>(decoded_[f * channels + c]) / 32768.0F;
        }
    }
    stretcher_->process(pointers_.data(), got, false);
}

// Takes up to `frames` frames of the stretcher's output into the planes; 0 when it has none yet.
std::size_t StretchSegment::retrieve(std::size_t frames) {
    const int available = stretcher_->available();
    if (available <= 0) {
        return 0;
    }
    const std::size_t n = std::min({static_cast<std::size_t>(available), frames, kBlockFrames});
    return stretcher_->retrieve(pointers_.data(), n);
}

std::size_t StretchSegment::render(std::int16_t* out, std::size_t maxFrames) {
    const auto channels = static_cast<std::size_t>(channels_);
    std::size_t produced = 0;
    while (produced < maxFrames && outputLeft_ > 0) {
        if (delayLeft_ > 0) {
            const std::size_t dropped = retrieve(static_cast<std::size_t>(delayLeft_));
            delayLeft_ -= static_cast<std::int64_t>(dropped);
            if (dropped == 0) {
                if (fedAll_) {
                    delayLeft_ = 0;
                } else {
                    feed();
                }
            }
            continue;
        }
        const auto room = static_cast<std::size_t>(
            std::min<std::int64_t>(outputLeft_, static_cast<std::int64_t>(maxFrames - produced)));
        std::size_t got = retrieve(room);
        if (got > 0) {
            std::int16_t* to = out + produced * channels;
            for (std::size_t f = 0; f < got; ++f) {
                for (std::size_t c = 0; c < channels; ++c) {
                    to[f * channels + c] = toSample(planes_[c][f]);
                }
            }
        } else if (fedAll_) {
            // The stretcher has given all it had: the rest of the request's length is silence.
            got = room;
            std::fill_n(out + produced * channels, got * channels, std::int16_t{0});
        } else {
            feed();
            continue;
        }
        produced += got;
        given_ += static_cast<std::int64_t>(got);
        outputLeft_ -= static_cast<std::int64_t>(got);
    }
    return produced;
}

}  // namespace sarovend
