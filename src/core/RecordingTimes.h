#pragma once
// The verse timings a recordings folder gives of its own. A sura recorded one verse a file is
// timed by its files: an entry starts where the files before it end and ends where its own file
// does, so the data set's timings (made for another recording) do not apply to it.

#include "content/SuraContent.h"

#include <string>
#include <vector>

namespace sarovend {

struct FolderTimings {
    bool perVerse = false;           // the folder holds the sura one verse a file
    std::vector<PosRecord> entries;  // perVerse and every file measured: each entry's start and end, ms
    std::string problem;             // perVerse and a file missing or unreadable: which, and why
};

class RecordingTimes {
public:
    virtual ~RecordingTimes() = default;
    // The timings of sura 1..114's entryCount entries in mp3Folder; not perVerse when the folder
    // holds the sura as one recording, or holds no verse files.
    virtual FolderTimings timesOf(const std::string& mp3Folder, int sura, int entryCount) = 0;
};

}  // namespace sarovend
