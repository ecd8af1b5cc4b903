#pragma once
// Checking a data set before it is given to the player: every archive and member the player
// reads, for every sura, read with the player's own readers. Each problem found is one line
// naming the file (archive, picture or recording), the member and the sura, and the verse
// where it applies.
//
// What is checked:
//   - every archive is there and its directory reads; every member a sura opens from is in it
//     and reads whole (a compressed member decodes to its length and check byte; the timing
//     and height tables have exactly one value per verse entry; the translations have a line
//     for every verse; the word map ends on a record's end);
//   - the timings: no verse ends before it starts, or starts before the previous one starts or
//     ends; with a recordings folder, the last verse does not end after its recording (a
//     recording absent from the folder is passed over; one that is there and cannot be decoded
//     is a problem);
//   - the page pictures: each page has one frame per verse entry the page table gives it, and
//     every frame decodes; the frame heights agree with the frames (within a pixel) and every
//     word box lies inside its verse's frame;
//   - the About texts and, where the set gives them, the panes' names (main.dat), and the
//     scroll-arrow pictures (u.dat, d.dat).
//
// A sura none of whose members is in any archive is not part of this data set (the small
// demonstration set holds five suras): it is named in the summary, not counted as a problem.
//
// The content store knows archives and members; the rest of what the check needs (the suras'
// entry counts and page tables, and how a picture's frames and a recording's length are read)
// comes in through DataSetCheckInputs, so that the player's own parts can be handed in.

#include "content/Bytes.h"
#include "content/SuraContent.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace sarovend {

struct PictureFrame {
    int width = 0;   // pixels
    int height = 0;  // pixels
};

struct PictureReading {
    std::vector<PictureFrame> frames;  // the frames that read whole, in order
    std::string damage;                // why the picture did not read whole; empty when it did
};

// A sura's recording: its NNN.mp3, or its verse files where the folder holds it one verse a
// file (timed by those files, so the data set's timings are not held against it).
struct RecordingReading {
    enum class State { Absent, Unreadable, Incomplete, Read };
    State state = State::Absent;
    std::int64_t lengthMs = 0;  // State::Read: the length, rounded up to a whole millisecond
    std::string error;          // State::Unreadable: why; State::Incomplete: which files are missing
    std::string file;           // the file a problem names; empty: NNN.mp3
    bool perVerse = false;      // the sura is kept one verse a file
};

struct DataSetCheckInputs {
    std::function<int(int sura)> entryCount;                                   // verse entries of a sura
    std::function<std::vector<PageEntry>(int sura)> pagesOfSura;               // empty: a single image
    std::function<PictureReading(std::span<const std::uint8_t>)> readPicture;  // a GIF's frames
    std::function<RecordingReading(const std::filesystem::path&)> readRecording;
};

struct DataSetProblem {
    std::string file;    // "pos.dat", "002.mp3", ...
    std::string member;  // empty when the whole file is meant
    int sura = 0;        // 0 when no sura is meant
    int entry = -1;      // the verse entry, -1 when none
    std::string what;

    // "pos.dat 002.pos: sura 2, verse 5: <what>"
    std::string line() const;
};

struct DataSetReport {
    std::vector<int> checkedSuras;  // the suras that are part of the data set
    std::vector<int> absentSuras;   // the suras with no member in any archive
    int recordingsChecked = -1;     // recordings decoded; -1 without a recordings folder
    std::vector<DataSetProblem> problems;
};

// Checks the data folder and, when mp3Folder is not empty, the recordings in it.
DataSetReport checkDataSet(const std::filesystem::path& dataFolder, const std::filesystem::path& mp3Folder,
                           const DataSetCheckInputs& inputs);

// One line per problem, then the summary ("114 suras checked, no problems"). Returns the exit
// status: 0 without problems, 1 with.
int printDataSetReport(const DataSetReport& report, std::ostream& out);

}  // namespace sarovend
