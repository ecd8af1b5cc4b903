#pragma once
// The recitation state: the variables through which the main window and its collaborators work
// together. Plain data; start-up fills the settings-backed values, opening a sura replaces the
// per-sura tables as a whole, shut-down writes the persisted ones back.
//
// The range itself (Range Begin, Range End, Current Verse) and the open sura (the selection of
// cmbSura) live in their controls, not here.

#include "content/SuraContent.h"
#include "core/SuraCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sarovend {

// Colours are 24-bit values: red + 256 x green + 65536 x blue.
inline constexpr std::int32_t kAccentColor = 12171520;     // red 0, green 185, blue 185
inline constexpr std::int32_t kPanelColor = 3748153;       // red 57, green 49, blue 57
inline constexpr std::int32_t kCommentaryIdleColor = 8421376;  // red 0, green 128, blue 128

struct RecitationState {
    // The open sura (its selection is cmbSura's).
    std::string strSuraNo;     // "001" to "114"
    std::string strMp3Device;  // the quoted recording path, the device name of every audio command
    bool blnOpening = false;

    // Verse table of the open sura, entry 0 to intVerseCount(n) - 1.
    std::vector<VerseEntry> udtVerses;
    std::vector<PosRecord> lngPosTable;
    SuraCatalogue catalogue;  // catalogue.intVerseCount, filled by FillVerseNo at start-up

    // Current verse.
    std::int32_t lngCurVerse = 0;
    std::int32_t lngVerseNo = 0;

    // Playback and range mode.
    bool blnPaused = false;
    std::int16_t intRepeatsLeft = 0;
    std::int32_t intNoofTimes = 1;  // 0 = unlimited
    std::int32_t intPause = 1;      // seconds
    bool blnNextRange = true;
    bool blnNextSura = true;
    bool blnRestartSura = false;
    bool blnStopRecitation = false;

    // Arabic page, word map and commentary of the open sura.
    bool blnMultiPage = false;
    std::vector<PageEntry> udtPages;
    std::string strCurPage;
    std::vector<std::int16_t> intVerseHeights;  // twips, indices 1..entry count (index 0 unused)
    std::vector<WordBox> udtWords;              // indices 1..intWordCount are kept at 0..count-1
    std::int16_t intWordCount = 0;
    bool blnMouseBusy = false;
    std::string strCommentaryVerses;
    std::string strCompanionPath;  // "" while the companion program has not been found
    bool blnNoArabic = false;
    bool blnDecoded = false;

    // Window and program.
    std::string strMp3Folder;  // ends in the path separator
    bool blnAlwaysOnTop = false;
    bool blnLoaded = false;
    std::int32_t lngPanelColor = kPanelColor;
    std::string strLastSize;
};

}  // namespace sarovend
