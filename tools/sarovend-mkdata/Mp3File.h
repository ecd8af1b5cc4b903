#pragma once
// Encodes mono 16-bit samples as an MP3 file with libmp3lame: 64 kbit/s, constant bit rate, with
// the info frame that records the encoder's delay and padding, so that a gapless decoder yields
// exactly the samples given.

#include "content/Bytes.h"

#include <cstdint>
#include <vector>

namespace mkdata {

// The file's bytes. Throws std::runtime_error when the encoder fails.
sarovend::ByteVector encodeMp3(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace mkdata
