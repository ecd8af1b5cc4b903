#pragma once
// An audio channel that records the command strings it receives and answers nothing.

#include "core/AudioChannel.h"

#include <QStringList>

namespace sarovend {

class RecordingAudio final : public AudioChannel {
public:
    QStringList commands;
    std::string sendCommand(std::string_view command) override {
        commands.append(QString::fromUtf8(command.data(), static_cast<qsizetype>(command.size())));
        return {};
    }
};

}  // namespace sarovend
