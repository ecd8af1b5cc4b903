#pragma once
// The demo set's two reciters: the espeak-ng voice each speaks with, and the name its folder's
// reciter.txt gives it for the player's reciter list.

namespace mkdata {

struct DemoReciter {
    const char* voice;  // an espeak-ng voice name, with its variant after '+'
    const char* name;   // plain ASCII, one line
};

// One recording per sura (mp3/NNN.mp3): espeak-ng's English voice.
inline constexpr DemoReciter kSuraReciter = {"en", "Demo voice 1"};
// One recording per verse (verses/SSSVVV.mp3): American English with the female variant f3,
// clearly higher and in another accent.
inline constexpr DemoReciter kVerseReciter = {"en-us+f3", "Demo voice 2 (verse by verse)"};

}  // namespace mkdata
