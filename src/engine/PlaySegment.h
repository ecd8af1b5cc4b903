#pragma once
// The sound of one play request: a fixed number of frames from the decoder, scaled by the
// volume. A volume change ramps over a few milliseconds, so it never clicks.

#include "engine/AudioSink.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace sarovend {

class Mp3Decoder;

// The volume 0..1000 of the command channel as a gain, shared with the audio thread.
class VolumeControl {
public:
    // The volume is cubic in the gain, like the sound server's own sliders: equal steps of the
    // slider sound like equal steps of loudness. 1000 is full scale, 0 silence.
    static float gainFor(int volume);

    void setVolume(int volume) { m_gain.store(gainFor(volume), std::memory_order_relaxed); }
    float gain() const { return m_gain.load(std::memory_order_relaxed); }

private:
    std::atomic<float> m_gain{1.0F};
};

class PlaySegment final : public AudioRenderer {
public:
    // The decoder must already stand at the request's first frame.
    PlaySegment(std::shared_ptr<Mp3Decoder> decoder, std::int64_t frames, const VolumeControl& volume);

    std::size_t render(std::int16_t* out, std::size_t maxFrames) override;

private:
    std::shared_ptr<Mp3Decoder> m_decoder;
    std::int64_t m_framesLeft;
    const VolumeControl& m_volume;
    float m_gain;
    float m_rampStep;  // largest gain change per frame
    int m_channels;
};

}  // namespace sarovend
