#pragma once
// A sura recorded one verse a file, played as one recording: the decoded sound of the files
// back to back, each file's own gapless samples and nothing between them, so a position in the
// sequence is the position in the sura as if it were one file.
//
// The sequence needs every file's exact length (libmpg123's scan, or an earlier one remembered)
// and keeps no file open but the one being read and the one after it: the next file is opened
// and standing at its first sample before a read reaches the join, so a read runs on across it
// without a pause. A file whose sound runs out before its length ends the sequence's sound there,
// as a damaged one-file recording does.

#include "engine/Recording.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sarovend {

class Mp3Decoder;

// A verse file and what a scan of it found.
struct VerseFile {
    std::string path;
    std::int64_t frames = 0;
    AudioFormat format;
};

class VerseSequence final : public Recording {
public:
    // Opens and scans the files in order (paths as the file system has them). Returns null and
    // sets *error, naming the file, when one is missing or cannot be decoded, or when its rate or
    // channel count differs from the first file's.
    static std::unique_ptr<VerseSequence> open(const std::vector<std::string>& paths, std::string* error);
    // Told the path of a file whose sound ran out before the length it was opened with (or that
    // no longer opens): the length was wrong. Called on the thread that reads the sequence.
    using ShortFileNotice = std::function<void(const std::string& path)>;
    // Opens files whose lengths are known: only the first two are opened now, none is scanned.
    static std::unique_ptr<VerseSequence> open(std::vector<VerseFile> files, std::string* error,
                                               ShortFileNotice onShortFile = {});
    ~VerseSequence() override;
    VerseSequence(const VerseSequence&) = delete;
    VerseSequence& operator=(const VerseSequence&) = delete;

    AudioFormat format() const override { return format_; }
    std::int64_t lengthFrames() const override { return lengthFrames_; }
    bool seekFrame(std::int64_t frame) override;
    std::size_t read(std::int16_t* out, std::size_t maxFrames) override;

    // The frame at which each file's sound starts, in the order opened (the first is 0).
    const std::vector<std::int64_t>& fileStartFrames() const { return starts_; }

private:
    VerseSequence() = default;
    std::int64_t fileEnd(std::size_t file) const;
    // Makes `file` the current one, standing at `offset` frames into it; false when it cannot.
    bool enter(std::size_t file, std::int64_t offset);
    // Opens the file after the current one ahead of its join.
    void prepareNext();
    void tellShort(std::size_t file);

    std::vector<VerseFile> files_;
    std::vector<std::int64_t> starts_;
    AudioFormat format_;
    std::int64_t lengthFrames_ = 0;

    std::unique_ptr<Mp3Decoder> current_;
    std::size_t currentFile_ = 0;
    std::unique_ptr<Mp3Decoder> next_;  // stands at the first frame of file currentFile_ + 1
    std::int64_t position_ = 0;         // the frame the next read gives
    bool broken_ = false;
    ShortFileNotice onShortFile_;
};

}  // namespace sarovend
