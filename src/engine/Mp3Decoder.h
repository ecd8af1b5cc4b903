#pragma once
// One MP3 recording decoded with libmpg123: gapless, scanned once for its exact length, with
// sample-accurate seeks. Output is signed 16-bit at the file's own rate and channel count.

#include "engine/Recording.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace sarovend {

class Mp3Decoder final : public Recording {
public:
    // Opens and scans the file at `path` (bytes as the file system has them). Returns null and
    // sets *error for a missing, unreadable, empty or non-MP3 file.
    static std::unique_ptr<Mp3Decoder> open(const std::string& path, std::string* error);
    // Opens the file without the scan, its length known from an earlier one (the file unchanged
    // since): what it decodes is the same, frame for frame.
    static std::unique_ptr<Mp3Decoder> open(const std::string& path, std::string* error,
                                            std::int64_t knownLengthFrames);
    ~Mp3Decoder() override;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    AudioFormat format() const override { return format_; }
    std::int64_t lengthFrames() const override { return lengthFrames_; }

    // The next read starts at this frame (0 .. lengthFrames).
    bool seekFrame(std::int64_t frame) override;
    // Decodes up to maxFrames frames; fewer at the end of the file or where damage stops decoding.
    std::size_t read(std::int16_t* out, std::size_t maxFrames) override;

private:
    Mp3Decoder() = default;
    mpg123_handle_struct* handle_ = nullptr;
    AudioFormat format_;
    std::int64_t lengthFrames_ = 0;
    bool broken_ = false;
};

}  // namespace sarovend
