/*
 * Serves both the sura timings and the audio service's openings from one length index. measure
 * turns a sura's verse files into lengths and formats, timesOf lays them end to end in
 * milliseconds, and open hands them to a verse sequence. Files the sequence finds short go into a
 * locked list shared with its callback, and the next measure forgets them in the index so they are
 * decoded again.
 */
#include "engine/VerseRecordings.h"

#include "engine/Mp3Decoder.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace sarovend {

VerseRecordings::VerseRecordings(std::string indexFile) : index_(std::move(indexFile)) {}

std::optional<std::vector<VerseFile>> VerseRecordings::measure(const VerseFiles& files, std::string* problem) {
    // A missing file fails the whole sura before anything is decoded.
    if (!files.missingEntries.empty()) {
        *problem = missingVerseFilesText(files);
        return std::nullopt;
    }
    {
        // The callback appends from the sink's thread, so the list is read and cleared under its
        // lock.
        const std::lock_guard lock(shortFiles_->mutex);
        for (const std::string& path : shortFiles_->paths) {
            index_.forget(path);
        }
        shortFiles_->paths.clear();
    }
    std::vector<VerseFile> measured;
    measured.reserve(files.files.size());
    for (const std::string& path : files.files) {
        std::string why;
        const std::optional<VerseFileLength> length = index_.lengthOf(path, &why);
        if (!length) {
            *problem = "the verse file " + fileNameOf(path) + " cannot be played: " + why;
            // Saved on failure too, so the lengths measured before it are kept.
            index_.save();
            return std::nullopt;
        }
        measured.push_back({path, length->frames, length->format});
    }
    index_.save();
    return measured;
}

FolderTimings VerseRecordings::timesOf(const std::string& mp3Folder, int sura, int entryCount) {
    FolderTimings timings;
    // For a folder that is not per-verse, timings stay empty with perVerse false; a measuring
    // failure leaves perVerse true with the problem set.
    if (!isPerVerseFolder(mp3Folder, sura)) {
        return timings;
    }
    timings.perVerse = true;
    const std::optional<std::vector<VerseFile>> files =
        measure(verseFilesOfSura(mp3Folder, sura, entryCount), &timings.problem);
    if (!files) {
        return timings;
    }
    // In whole milliseconds inside the entry's own sound: a play from an entry's start begins at
    // its first sample or within a millisecond after it, and one to its end stops at or before
    // its last, never in the files beside it.
    timings.entries.reserve(files->size());
    // At 44100 Hz, a first file of 1000 frames ends at 22 ms (22.67 floored), and the second
    // starts at 23 ms (rounded up).
    std::int64_t start = 0;
    for (const VerseFile& file : *files) {
        const std::int64_t rate = file.format.rate;
        const std::int64_t end = start + file.frames;
        timings.entries.push_back({static_cast<std::int32_t>((start * 1000 + rate - 1) / rate),
                                   static_cast<std::int32_t>(end * 1000 / rate)});
        start = end;
    }
    return timings;
}

std::unique_ptr<Recording> VerseRecordings::open(const std::string& path, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        const std::size_t slash = path.find_last_of('/');
        const std::string folder =
            slash == std::string::npos ? std::string(".") : path.substr(0, std::max<std::size_t>(slash, 1));
        const int sura = suraOfRecordingName(fileNameOf(path));
        if (sura != 0 && isPerVerseFolder(folder, sura)) {
            std::string problem;
            std::optional<std::vector<VerseFile>> files =
                measure(verseFilesOfSura(folder, sura, entryCountOfSura(sura)), &problem);
            if (!files) {
                if (error) {
                    *error = problem;
                }
                return nullptr;
            }
            // The callback holds the shared list, not this object, so it stays valid for as long
            // as the sequence lives.
            return VerseSequence::open(std::move(*files), error,
                                       [shortFiles = shortFiles_](const std::string& shortPath) {
                                           const std::lock_guard lock(shortFiles->mutex);
                                           shortFiles->paths.push_back(shortPath);
                                       });
        }
    }
    return Mp3Decoder::open(path, error);
}

std::unique_ptr<Recording> openRecording(const std::string& path, std::string* error) {
    // A temporary with no index file: the lengths are decoded anew at each call and kept nowhere.
    VerseRecordings once;
    return once.open(path, error);
}

}  // namespace sarovend
