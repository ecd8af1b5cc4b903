/*
 * Plays a list of verse files as one recording of a single format. starts_ holds each file's first
 * frame within the whole, and position_ the read position in the whole. One decoder stands in the
 * current file while a second is opened ahead in the next, so a read crosses the join without
 * waiting for an open. A failed open or a short file sets broken_, which stops every read until a
 * seek succeeds; a short file is also reported through the callback.
 */
#include "engine/VerseSequence.h"

#include "core/VerseFiles.h"
#include "engine/Mp3Decoder.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace sarovend {

namespace {

std::string describe(const AudioFormat& format) {
    // Any channel count but 1 is called stereo.
    return std::to_string(format.rate) + " Hz " + (format.channels == 1 ? "mono" : "stereo");
}

}  // namespace

// Each file is opened once here for its length and format, then opened again by the other open.
std::unique_ptr<VerseSequence> VerseSequence::open(const std::vector<std::string>& paths, std::string* error) {
    std::vector<VerseFile> files;
    files.reserve(paths.size());
    for (const std::string& path : paths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
            if (error) {
                *error = "the verse file " + fileNameOf(path) + " is missing";
            }
            return nullptr;
        }
        std::string why;
        const std::unique_ptr<Mp3Decoder> file = Mp3Decoder::open(path, &why);
        if (!file) {
            if (error) {
                *error = "the verse file " + fileNameOf(path) + " cannot be played: " + why;
            }
            return nullptr;
        }
        files.push_back({path, file->lengthFrames(), file->format()});
    }
    return open(std::move(files), error);
}

std::unique_ptr<VerseSequence> VerseSequence::open(std::vector<VerseFile> files, std::string* error,
                                                   ShortFileNotice onShortFile) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        return std::unique_ptr<VerseSequence>();
    };
    if (files.empty()) {
        return fail("no verse files");
    }
    std::unique_ptr<VerseSequence> seq(new VerseSequence);
    seq->format_ = files.front().format;
    seq->starts_.reserve(files.size());
    // starts_ sums the lengths: files of 100, 250 and 50 frames start at 0, 100 and 350, and the
    // whole is 400.
    for (const VerseFile& file : files) {
        if (file.format.rate != seq->format_.rate || file.format.channels != seq->format_.channels) {
            return fail("the verse file " + fileNameOf(file.path) + " is " + describe(file.format) + ", unlike " +
                        fileNameOf(files.front().path) + " (" + describe(seq->format_) + ")");
        }
        seq->starts_.push_back(seq->lengthFrames_);
        seq->lengthFrames_ += file.frames;
    }
    seq->files_ = std::move(files);
    seq->onShortFile_ = std::move(onShortFile);
    std::string why;
    // Only the first file must open now; a later one fails only when it is reached.
    seq->current_ = Mp3Decoder::open(seq->files_[0].path, &why, seq->files_[0].frames);
    if (!seq->current_) {
        return fail("the verse file " + fileNameOf(seq->files_[0].path) + " cannot be played: " + why);
    }
    seq->prepareNext();
    return seq;
}

VerseSequence::~VerseSequence() = default;

std::int64_t VerseSequence::fileEnd(std::size_t file) const {
    return file + 1 < starts_.size() ? starts_[file + 1] : lengthFrames_;
}

// Within the current file it only seeks. The next file takes the decoder opened ahead, and any
// other file is opened afresh, dropping the decoder that was opened for the old neighbour.
bool VerseSequence::enter(std::size_t file, std::int64_t offset) {
    if (file == currentFile_ && current_) {
        return current_->seekFrame(offset);
    }
    if (file == currentFile_ + 1 && next_) {
        current_ = std::move(next_);
    } else {
        next_.reset();
        current_ = Mp3Decoder::open(files_[file].path, nullptr, files_[file].frames);
    }
    currentFile_ = file;
    // A file just opened stands at its first frame.
    return current_ && (offset == 0 || current_->seekFrame(offset));
}

void VerseSequence::tellShort(std::size_t file) {
    if (onShortFile_ && file < files_.size()) {
        onShortFile_(files_[file].path);
    }
}

void VerseSequence::prepareNext() {
    const std::size_t next = currentFile_ + 1;
    // Does nothing when a decoder is already open or the current file is the last; a failed open
    // leaves it null, and the join then opens the file itself.
    if (next_ || next >= files_.size()) {
        return;
    }
    next_ = Mp3Decoder::open(files_[next].path, nullptr, files_[next].frames);
}

bool VerseSequence::seekFrame(std::int64_t frame) {
    if (frame < 0 || frame > lengthFrames_) {
        return false;
    }
    // The file holding the frame; the end of the sequence is the end of the last file.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), frame);
    // With starts 0, 100 and 350, frame 100 finds 350 and so file 1 at offset 0; frame 400, the
    // end, is offset 50 in the last file.
    std::size_t file = static_cast<std::size_t>(after - starts_.begin()) - 1;
    if (frame == lengthFrames_) {
        file = starts_.size() - 1;
    }
    position_ = frame;
    // Only a seek that succeeds clears broken_.
    broken_ = !enter(file, frame - starts_[file]);
    if (!broken_) {
        prepareNext();
    }
    return !broken_;
}

std::size_t VerseSequence::read(std::int16_t* out, std::size_t maxFrames) {
    const auto channels = static_cast<std::size_t>(format_.channels);
    std::size_t filled = 0;
    while (!broken_ && filled < maxFrames && position_ < lengthFrames_) {
        const std::int64_t left = fileEnd(currentFile_) - position_;
        if (left == 0) {
            // The join: the next file already stands at its first frame.
            broken_ = !enter(currentFile_ + 1, 0);
            if (broken_) {
                // enter has already made the file that would not open the current one, so that
                // file is the one reported.
                tellShort(currentFile_);
            } else {
                prepareNext();
            }
            continue;
        }
        // Never past the current file's end, so each read stops at a join.
        const auto ask =
            static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(maxFrames - filled)));
        const std::size_t got = current_->read(out + filled * channels, ask);
        filled += got;
        position_ += static_cast<std::int64_t>(got);
        // The frames got so far stay counted and are returned; fewer than maxFrames tells the
        // caller the sound ends here.
        if (got < ask) {
            broken_ = true;  // this file's sound ran out early: the sequence's ends here
            tellShort(currentFile_);
        }
    }
    return filled;
}

}  // namespace sarovend
