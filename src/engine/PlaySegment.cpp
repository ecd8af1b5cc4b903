#include "engine/PlaySegment.h"

#include "engine/Recording.h"

#include <algorithm>

namespace sarovend {

PlaySegment::PlaySegment(std::shared_ptr<Recording> decoder, std::int64_t frames)
    : m_decoder(std::move(decoder)), m_framesLeft(frames)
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
    return got;
}

}  // namespace sarovend
