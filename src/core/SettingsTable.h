#pragma once
// Every persisted setting of the player with its default, read at start-up and written at
// shut-down. Values are decimal text; colours are red + 256 x green + 65536 x blue; flags read
// "1"/"0" or "True"/"False". A value that does not convert (or lies outside what the window can
// show) takes its default: a damaged store never stops the program.

#include "core/SettingsStore.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace sarovend {

inline const QString kAppSV = QStringLiteral("SV");
inline const QString kAppCompanion = QStringLiteral("MrvHLp");

// The four content panes in panel order 1..4 (Arabic, Pickthal, Yusuf Ali, Shakir).
inline constexpr int kContentPanes = 4;
inline constexpr std::array<const char*, kContentPanes> kPaneSections = {"Arabic", "P", "Y", "S"};
inline constexpr std::array<int, kContentPanes> kPaneDesignHeightPx = {125, 66, 66, 66};
inline constexpr int kPaneMaxHeightPx = 529;
inline constexpr int kDefaultVolume = 500;

// Where the companion program is looked for before a folder was chosen: "morvantel" in the
// user's data folder ($XDG_DATA_HOME, by default ~/.local/share); empty without a home folder.
QString defaultCompanionPath();

struct PaneSettings {
    std::int32_t backColor = 12171520;
    std::int32_t foreColor = 0;
    QString tag;  // "2".."5" or "h"
    int heightPx = 0;
};

// The range mode: repetitions, pause, and what follows a range and the end of a sura.
struct RangeModeSettings {
    std::int32_t repeatCount = 1;
    std::int32_t pauseSeconds = 1;
    bool nextRangeFollows = true;
    bool nextSuraFollows = true;
    bool restartSura = false;
    bool stopRecitation = false;
};

struct RecitationState;
// Puts the six range-mode values into the recitation state.
void setRangeMode(RecitationState& state, const RangeModeSettings& values);

// What start-up reads (the range mode among it).
struct StartupSettings : RangeModeSettings {
    QString mp3Folder;            // ends in "/"
    std::optional<int> topTwips;  // absent: centre the window
    int leftTwips = 0;
    bool alwaysOnTop = false;
    bool orderSaved = false;  // Arabic/p present: the tags below were stored
    std::array<PaneSettings, kContentPanes> panes{};
    int volume = kDefaultVolume;  // 0..1000
    bool showAboutAtStart = true;
    QString companionPath;
};

// applicationFolder: the folder of the program; the default MP3 folder is its "mp3" folder.
StartupSettings readStartupSettings(const SettingsStore& store, const QString& applicationFolder);

// The last position, read back by the restore key; an absent slider position is left to the
// slider's own minimum or maximum.
struct SavedPosition {
    int sura = -1;  // list index in the selector, -1 = none
    std::optional<int> rangeBegin, rangeEnd, currentPos;
    std::int32_t curVerse = 0;
};
SavedPosition readSavedPosition(const SettingsStore& store);

// What shut-down writes (sections Arabic, P, Y, S, Main, Vol).
struct ShutdownSettings {
    std::array<PaneSettings, kContentPanes> panes{};
    int leftTwips = 0;
    int topTwips = 0;
    int volume = kDefaultVolume;
    SavedPosition position;
};
// Puts the values into the store (in shut-down's order); the caller syncs.
void writeShutdownSettings(SettingsStore& store, const ShutdownSettings& values);

// The values that dialogs and commands write at once.
void writeAlwaysOnTop(SettingsStore& store, bool alwaysOnTop);
void writeMp3Folder(SettingsStore& store, const QString& mp3Folder);
// The About dialog's start-up choice.
bool readShowAboutAtStart(const SettingsStore& store);
void writeShowAboutAtStart(SettingsStore& store, bool show);
void writeRangeModeSettings(SettingsStore& store, const RangeModeSettings& values);
// The range mode as the range mode dialog stores it: the count ("0" for unlimited) and the pause
// as the user typed them, then the four flags as "1"/"0".
void writeRangeModeSettings(SettingsStore& store, const RangeModeSettings& flags, const QString& repeatCountText,
                            const QString& pauseText);
void writeCompanionPath(SettingsStore& store, const QString& companionPath);

// The recitation speed in per cent (section "Speed", key "Percent"): 50..200; an absent or
// malformed value, or one outside that range, reads as 100.
int readRecitationSpeed(const SettingsStore& store);
void writeRecitationSpeed(SettingsStore& store, int percent);

// Whether verse and sura changes are spoken to a screen reader (section "Announce", key "Value",
// "True" or "False"): on unless switched off.
bool readAnnouncements(const SettingsStore& store);
void writeAnnouncements(SettingsStore& store, bool on);

// Conversions of stored text; nullopt when the text is malformed.
std::optional<std::int64_t> parseNumber(const QString& text);
std::optional<bool> parseFlag(const QString& text);
// A numeric text as the range mode takes it: blanks around, an optional sign, decimal digits with
// an optional decimal point and an optional exponent ("2.5", "-3", " 1e3 "). Its value is rounded
// to the nearest integer, a half to the even neighbour ("2.5" gives 2, "3.5" gives 4). nullopt
// when the text is not numeric or the rounded value does not fit 32 bits ("1e10").
std::optional<std::int32_t> parseNumericText(const QString& text);
std::optional<std::int32_t> parseColor(const QString& text);

// True when the four tags form a consistent order below the control panel: "h" or a number,
// the numbers of the shown panes being exactly 2..n+1.
bool isConsistentOrder(const std::array<QString, kContentPanes>& tags);

}  // namespace sarovend
