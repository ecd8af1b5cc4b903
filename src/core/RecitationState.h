#pragma once
// The recitation state: the variables through which the main window and its collaborators work
// together. Plain data; start-up fills the settings-backed values, opening a sura replaces the
// per-sura tables as a whole, shut-down writes the persisted ones back.
//
// The range, the current verse entry, the mode and the pause live in the recitation model.

#include "content/SuraContent.h"
#include "core/SuraCatalogue.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sarovend {

// Colours are 24-bit values: red + 256 x green + 65536 x blue.
inline constexpr std::int32_t kAccentColor = 12171520;         // red 0, green 185, blue 185
inline constexpr std::int32_t kPanelColor = 3748153;           // red 57, green 49, blue 57
inline constexpr std::int32_t kCommentaryIdleColor = 8421376;  // red 0, green 128, blue 128

struct RecitationState {
    // The open sura (its selection is suraSelector's).
    std::string suraNumber;  // "001" to "114"
    std::string mp3Device;   // the quoted recording path, the device name of every audio command
    bool opening = false;

    // Verse table of the open sura, entry 0 to verseCount(n) - 1.
    std::vector<VerseEntry> verses;
    // How each translation's lines of the open sura are written, by Translation.
    std::array<TextEncoding, 3> translationEncodings{};
    std::vector<PosRecord> positionTable;
    SuraCatalogue catalogue;  // catalogue.verseCount, filled by fillVerseNo at start-up

    // The current entry as the data set numbers its verses (see dataVerseOfEntry).
    std::int32_t verseNumber = 0;

    // Range mode.
    std::int32_t repeatCount = 1;   // 0 = unlimited
    std::int32_t pauseSeconds = 1;  // seconds
    bool nextRangeFollows = true;
    bool nextSuraFollows = true;
    bool restartSura = false;
    bool stopRecitation = false;

    // Arabic page, word map and commentary of the open sura.
    bool multiPage = false;
    std::vector<PageEntry> pages;
    std::string currentPage;
    std::vector<std::int16_t> verseHeights;  // twips, indices 1..entry count (index 0 unused)
    std::vector<WordBox> words;              // indices 1..wordCount are kept at 0..count-1
    std::int16_t wordCount = 0;
    bool mouseBusy = false;
    std::string commentaryVerses;
    std::string companionPath;  // "" while the companion program has not been found
    bool noArabic = false;
    bool decoded = false;

    // Window and program.
    bool alwaysOnTop = false;
    bool loaded = false;
    std::int32_t panelColor = kPanelColor;
    std::string lastSize;
};

}  // namespace sarovend
