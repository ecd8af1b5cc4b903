#pragma once
// The main window's audio channel, served by the audio service.

#include "core/AudioChannel.h"
#include "engine/AudioService.h"

namespace sarovend {

class AudioServiceChannel final : public AudioChannel {
public:
    explicit AudioServiceChannel(AudioService& service) : service_(service) {}
    std::string sendCommand(std::string_view command) override { return service_.send(command); }

private:
    AudioService& service_;
};

}  // namespace sarovend
