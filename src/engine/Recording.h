#pragma once
// What the audio service plays from: decoded sound with an exact length and sample-accurate
// seeks, as signed 16-bit interleaved frames at one rate and channel count throughout.

#include "engine/AudioSink.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sarovend {

class Recording {
public:
    virtual ~Recording() = default;

    virtual AudioFormat format() const = 0;
    virtual std::int64_t lengthFrames() const = 0;
    std::int64_t lengthMs() const { return lengthFrames() * 1000 / format().rate; }

    // The next read starts at this frame (0 .. lengthFrames); false when it cannot.
    virtual bool seekFrame(std::int64_t frame) = 0;
    // Decodes up to maxFrames frames; fewer where the sound ends (at the end, or where damage
    // stops decoding).
    virtual std::size_t read(std::int16_t* out, std::size_t maxFrames) = 0;
};

// Opens the recording a path names for the audio service; null with the reason in *error when
// it cannot.
using RecordingOpener = std::function<std::unique_ptr<Recording>(const std::string& path, std::string* error)>;

}  // namespace sarovend
