#pragma once
// The volume as a gain, and the sound a sink has handed to the sound server but not yet played.
//
// The server holds hundreds of milliseconds of a request, so that a busy machine never lets it
// run dry. A volume change must still be heard at once: the sink keeps what it sent unscaled,
// and on a change scales it again from the frame being heard and writes it over the server's
// copy. The gain ramps over a few milliseconds at every change, from the gain the frame where the
// change starts already had, so that it never clicks.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarovend {

// The volume 0..1000 of the command channel as a gain. The volume is cubic in the gain, like the
// sound server's own sliders: equal steps of the slider sound like equal steps of loudness.
// 1000 is full scale, 0 silence; values outside 0..1000 are clamped.
float gainForVolume(int volume);

class QueuedSound {
public:
    // keepFrames: how much of the sound sent is kept for rescaling (at least what the server
    // can hold unplayed).
    QueuedSound(int rate, int channels, std::int64_t keepFrames);

    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // A new request: nothing sent yet, the next frame is frame 0, and the gain is the target at
    // once (a new sound starts at its volume, without a ramp).
    void restart();
    // The gain the sound goes to (ramping) from the next frame scaled on.
    void setGain(float gain);
    float targetGain() const { return target_; }

    // Frames sent so far in this request.
    std::int64_t endFrame() const { return end_; }

    // Takes `frames` unscaled interleaved frames that follow what was sent, keeps them, and scales
    // them in place for sending.
    void append(std::int16_t* samples, std::size_t frames);

    // Scales the frames from `from` to the end again, toward the current target, into `out`; the
    // ramp starts from the gain frame `from` was sent with. `from` is clamped to the frames kept.
    // Returns the frame `out` starts at (endFrame() when there is nothing to rewrite).
    std::int64_t rescaleFrom(std::int64_t from, std::vector<std::int16_t>& out);

private:
    void scale(std::int64_t frame, const std::int16_t* raw, std::int16_t* out);

    int rate_;
    int channels_;
    float rampStep_;  // largest gain change per frame
    std::int64_t keep_;
    std::vector<std::int16_t> raw_;  // frame f at (f % keep_) * channels
    std::vector<float> gains_;       // the gain frame f was sent with, at f % keep_
    std::int64_t end_ = 0;
    float target_ = 1.0F;
    float gain_ = 1.0F;  // the gain of the last frame scaled
};

}  // namespace sarovend
