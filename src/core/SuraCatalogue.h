#pragma once
// The fixed knowledge of the 114 suras: display names, verse-entry counts, the three-digit
// number that names every per-sura file, the recording's name and the missing-recording mark.

#include "content/VerseNumbers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sarovend {

inline constexpr int kSuraCount = 114;
inline constexpr char kMp3MissingMark[] = " (mp3 missing)";

// Display name of sura 1..114, as the selector lists it (some end in a blank).
std::string_view suraDisplayName(int sura);
// The name alone, without its number and blanks: "AL-BAQARA" for sura 2.
std::string_view suraName(int sura);

// Verse-entry counts, indexed by sura number 1..114 (index 0 unused).
struct SuraCatalogue {
    std::array<std::int16_t, kSuraCount + 1> verseCount{};
    // Fills verseCount; called once at start-up before anything reads it.
    void fillVerseNo();
};

// "001" to "114".
std::string suraNumberText(int sura);

// The file of the recording named stem ("002", "002006") in folder (ending in a separator, or
// empty): stem.mp3, or stem.MP3 where only that is there, as some folders spell them.
std::string recordingFile(const std::string& folder, const std::string& stem);

// Whether name ends in ".mp3" in either spelling ("002006.mp3", "002006.MP3").
bool hasRecordingExtension(const std::string& name);

// The recording of a sura: the MP3 folder (ending in a separator) + "NNN.mp3" (or "NNN.MP3").
std::string recordingPath(const std::string& mp3Folder, int sura);

// Whether a recording is there: path names a regular file (a symbolic link is followed). A
// folder or anything else of that name is no recording. Throws std::filesystem::filesystem_error
// when the file system cannot tell (an unreadable folder, an invalid name).
bool recordingExists(const std::string& path);

// Refreshes the missing marks of the selector's item texts against the MP3 folder: for each
// item, every " (mp3 missing)" is removed and one is appended when the recording does not
// exist. itemSuras[i] is the sura number carried by item i. A failing existence test counts
// as "missing not known": that item's mark is only removed.
void checkMp3(std::vector<std::string>& itemTexts, const std::vector<int>& itemSuras, const std::string& mp3Folder,
              const std::function<bool(const std::string&)>& fileExists);

}  // namespace sarovend
