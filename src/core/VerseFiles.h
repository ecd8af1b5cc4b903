#pragma once
// Recordings kept one verse a file: SSSVVV.mp3 (or SSSVVV.MP3) in one folder, the three-digit
// sura and the three-digit verse counted from 1, all suras side by side.
//
// The player's verse entries of a sura map onto those files so: in suras 1 and 9, whose opening
// entry is their first verse, entry i is verse i + 1; in every other sura entry i >= 1 is verse i,
// and the opening entry plays the folder's SSS000.mp3 where there is one, else 001001.mp3 (the
// opening line as sura 1 recites it).

#include <string>
#include <vector>

namespace sarovend {

struct VerseFiles {
    std::vector<std::string> files;   // entry i's file: the folder + "/" + its name
    std::vector<int> missingEntries;  // entries whose file is not in the folder, in order
};

// The files of sura 1..114's entryCount entries in `folder`.
VerseFiles verseFilesOfSura(const std::string& folder, int sura, int entryCount);

// Whether `folder` holds a sura one verse a file: it has SSSVVV.mp3 files and no SSS.mp3 of `sura`.
bool isPerVerseFolder(const std::string& folder, int sura);

// Whether `folder` holds a recording of sura 1..114: its SSS.mp3, or every one of its verse files.
// Throws std::filesystem::filesystem_error when the file system cannot tell, as recordingExists.
bool suraRecorded(const std::string& folder, int sura);

// "the verse files 002005.mp3 and 002006.mp3 are missing": the missing entries of `files`, named
// (past five the rest are counted).
std::string missingVerseFilesText(const VerseFiles& files);

// The sura 1..114 a recording's file name names ("002.mp3" and "002.MP3" are 2); 0 for any
// other name.
int suraOfRecordingName(const std::string& name);

// The verse entries of sura 1..114, as the catalogue counts them.
int entryCountOfSura(int sura);

// The name of a file without its folder, as messages name it.
std::string fileNameOf(const std::string& path);

}  // namespace sarovend
