/*
 * Hands out at most a fixed number of frames from a shared decoder, counting down framesLeft_ on
 * each render call.
 */
#include "engine/PlaySegment.h"

#include "engine/Recording.h"

#include <algorithm>

namespace sarovend {

PlaySegment::PlaySegment(std::shared_ptr<Recording> decoder, std::int64_t frames)
    : decoder_(std::move(decoder)), framesLeft_(frames) {}

std::size_t PlaySegment::render(std::int16_t* out, std::size_t maxFrames) {
    const auto want =
        static_cast<std::size_t>(std::min<std::int64_t>(framesLeft_, static_cast<std::int64_t>(maxFrames)));
    if (want == 0) {
        return 0;
    }
    const std::size_t got = decoder_->read(out, want);
    // A short read means the decoder ran out, so framesLeft_ drops to zero and every later call
    // returns 0.
    framesLeft_ = got < want ? 0 : framesLeft_ - static_cast<std::int64_t>(got);
    return got;
}

}  // namespace sarovend
