#pragma once
// The sound of one play request: a fixed number of frames from the decoder, unscaled (the sink
// applies the volume, so that it can apply it again to what it has already queued).

#include "engine/AudioSink.h"

#include <cstdint>
#include <memory>

namespace sarovend {

class Recording;

class PlaySegment final : public AudioRenderer {
public:
    // The decoder must already stand at the request's first frame.
    PlaySegment(std::shared_ptr<Recording> decoder, std::int64_t frames);

    std::size_t render(std::int16_t* out, std::size_t maxFrames) override;

private:
    std::shared_ptr<Recording> decoder_;
    std::int64_t framesLeft_;
};

}  // namespace sarovend
