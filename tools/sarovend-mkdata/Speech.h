#pragma once
// Speaks short English texts with the espeak-ng library into 16-bit mono samples.
// The library keeps global state: make one Speech object and use it from one thread. A text's
// samples also depend a little on the texts spoken before it: the same texts in the same order
// give the same samples.

#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

class Speech {
public:
    // Speaks with `voice`, an espeak-ng voice name with an optional variant ("en", "en-us+f3").
    // Throws std::runtime_error when espeak-ng cannot start or has no such voice.
    explicit Speech(const char* voice);
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    int sampleRate() const { return sampleRate_; }
    // Speaks the texts after this with `voice`; throws std::runtime_error when there is none.
    void setVoice(const char* voice);
    // The samples of one spoken text (UTF-8).
    std::vector<std::int16_t> speak(const std::string& text);

private:
    int sampleRate_ = 0;
};

}  // namespace mkdata
