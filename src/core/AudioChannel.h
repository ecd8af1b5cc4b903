#pragma once
// The audio command channel as the main window sees it: command strings in, reply text out
// ("close all", "open \"...\" type MPEGVideo", "setaudio ...", "status ... position").
// The audio service implements it; tests use a recorder.

#include <string>
#include <string_view>

namespace sarovend {

class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    virtual std::string sendCommand(std::string_view command) = 0;
};

}  // namespace sarovend
