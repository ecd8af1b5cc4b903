#pragma once
// The sound of one play request at another speed with the voice's pitch kept: the decoder's
// frames pass through a real-time time stretcher on their way to the sink.
//
// The request's sound is exactly frames * 100 / speedPct frames long (rounded to the nearest
// frame), and its frame k carries the recording's frame k * speedPct / 100: the stretcher's
// start is padded and its delay dropped, what it gives beyond that length is cut and what it
// falls short by is silence. So a position counted in sound heard maps straight onto the
// recording, and a request ends where it was asked to. A recording whose sound runs out early
// (damaged or truncated) ends the request's sound where that sound would end.

#include "engine/AudioSink.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RubberBand {
class RubberBandStretcher;
}

namespace sarovend {

class Recording;

class StretchSegment final : public AudioRenderer {
public:
    // The decoder must already stand at the request's first frame. speedPct: 50..200.
    StretchSegment(std::shared_ptr<Recording> decoder, std::int64_t frames, const AudioFormat& format, int speedPct);
    ~StretchSegment() override;
    StretchSegment(const StretchSegment&) = delete;
    StretchSegment& operator=(const StretchSegment&) = delete;

    std::size_t render(std::int16_t* out, std::size_t maxFrames) override;

    // The length of a request's sound at a speed.
    static std::int64_t soundFrames(std::int64_t frames, int speedPct);

private:
    void feed();
    std::size_t retrieve(std::size_t frames);

    std::shared_ptr<Recording> decoder_;
    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher_;
    int channels_;
    int speedPct_;
    std::int64_t inputLeft_;   // recording frames still to feed
    std::int64_t padLeft_;     // silent frames still to feed ahead of the recording
    std::int64_t tailLeft_;    // silent frames still to feed behind it, at most
    std::int64_t delayLeft_;   // frames still to drop from the stretcher's start
    std::int64_t outputLeft_;  // frames of the request's sound still to give
    std::int64_t fed_ = 0;     // recording frames fed
    std::int64_t given_ = 0;   // frames of sound given
    bool fedAll_ = false;      // the stretcher has had all its input
    std::vector<std::int16_t> decoded_;
    std::vector<std::vector<float>> planes_;
    std::vector<float*> pointers_;
};

}  // namespace sarovend
