#pragma once
// Speaks short English texts with the espeak-ng library into 16-bit mono samples.
// The library keeps global state: make one Speech object and use it from one thread.

#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

class Speech {
public:
    // Throws std::runtime_error when espeak-ng cannot start.
    Speech();
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    int sampleRate() const { return sampleRate_; }
    // The samples of one spoken text (UTF-8).
    std::vector<std::int16_t> speak(const std::string& text);

private:
    int sampleRate_ = 0;
};

}  // namespace mkdata
