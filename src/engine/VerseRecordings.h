#pragma once
// Recordings folders that hold a sura one verse a file, as the player uses them: the audio
// service opens the sura's verse files as one recording (the opener below), and the sura opener
// times the verse entries by the files. Both take the files' lengths from one index
// (engine/VerseLengthIndex.h), so a sura whose files were measured once opens without decoding
// them again. Everything runs on the program's thread.

#include "core/RecordingTimes.h"
#include "core/VerseFiles.h"
#include "engine/Recording.h"
#include "engine/VerseLengthIndex.h"
#include "engine/VerseSequence.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sarovend {

class VerseRecordings final : public RecordingTimes {
public:
    // indexFile: where the verse files' lengths are kept; empty keeps them for this run only.
    explicit VerseRecordings(std::string indexFile = {});

    FolderTimings timesOf(const std::string& mp3Folder, int sura, int entryCount) override;

    // What the audio service's "open" opens: as openRecording below, with the verse files'
    // lengths from the index.
    std::unique_ptr<Recording> open(const std::string& path, std::string* error);
    RecordingOpener opener() {
        return [this](const std::string& path, std::string* error) { return open(path, error); };
    }

private:
    // The files' lengths, measured or from the index (but for the files found short since, which
    // are measured again); null with the reason in *problem when a file is missing or cannot be
    // decoded.
    std::optional<std::vector<VerseFile>> measure(const VerseFiles& files, std::string* problem);

    VerseLengthIndex index_;
    // The files whose sound ran out before the length the index gave (told from the sink's
    // thread): measured again at the next opening or timing, and the index put right.
    struct ShortFiles {
        std::mutex mutex;
        std::vector<std::string> paths;
    };
    std::shared_ptr<ShortFiles> shortFiles_ = std::make_shared<ShortFiles>();
};

// The audio service's default recordings: a path to an existing file opens that MP3; a path to
// the absent SSS.mp3 of a folder that holds the sura one verse a file (core/VerseFiles.h) opens
// the sequence of its verse files, every entry of the sura. Anything else fails with the one-file
// recording's reason. The verse files' lengths are measured anew at each opening.
std::unique_ptr<Recording> openRecording(const std::string& path, std::string* error);

}  // namespace sarovend
