#pragma once
// Builds the demo data folder and the recordings.

#include "PaneLanguage.h"

#include <QString>

#include <filesystem>
#include <set>
#include <vector>

namespace mkdata {

enum class Selection {
    Small,    // suras 1, 2, 9, 78 and 114, all with recordings: test fixtures
    Default,  // every sura; recordings for 1, 2, 9, 36, 67 and 78 to 114
    All,      // every sura with its recording
};

struct Options {
    QString sourceFolder;                   // the quran-json package's dist folder
    std::filesystem::path dataFolder;       // receives the .dat files
    std::filesystem::path mp3Folder;        // receives NNN.mp3; empty: no recordings
    std::filesystem::path versesFolder;     // receives the second reciter's SSSVVV.mp3; empty: none
    std::filesystem::path companionFolder;  // receives the companion's help files; empty: none
    Selection selection = Selection::Default;
    Panes panes = defaultPanes();  // the languages of p.dat, y.dat and s.dat
};

// The suras whose members are written, and those that get a recording (by either reciter).
std::vector<int> surasOf(Selection selection);
std::set<int> recordedSurasOf(Selection selection);

// A page of a sura's Arabic image: the letter ("" for a single-image sura) and its entries.
struct Page {
    QString letter;
    int firstEntry = 0;
    int lastEntry = 0;
};
// The pages of a sura whose entry count is `count`.
std::vector<Page> pagesOf(int sura, int count);

class Progress;

// Writes everything, telling progress what it is doing; throws std::runtime_error (or
// sarovend::ContentError) on failure.
void buildDataSet(const Options& options, Progress& progress);

}  // namespace mkdata
