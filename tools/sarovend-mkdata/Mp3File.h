#pragma once
// Writes mono 16-bit samples as an MP3 file with libmp3lame: 64 kbit/s, constant bit rate, with
// the info frame that records the encoder's delay and padding, so that a gapless decoder yields
// exactly the samples given.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace mkdata {

// Writes `path` whole or not at all (through a ".part" file beside it). Throws
// std::runtime_error when the encoder or the file fails.
void writeMp3(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace mkdata
