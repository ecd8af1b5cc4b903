#pragma once
// The audio service as a recital's channel, keeping every command it was sent but the status
// questions; and where the small demo data set is (<build>/demo-small, made by tst_mkdata).

#include "core/AudioChannel.h"
#include "engine/AudioService.h"

#include <QString>
#include <QStringList>

namespace sarovend {

const QString kDemo = QStringLiteral(SAROVEND_BINARY_DIR "/demo-small");

class ServiceChannel final : public AudioChannel {
public:
    explicit ServiceChannel(AudioService& service) : service_(service) {}
    std::string sendCommand(std::string_view command) override {
        if (!command.starts_with("status")) commands << QString::fromUtf8(command.data(), qsizetype(command.size()));
        return service_.send(command);
    }
    QStringList commands;
    // The "play" commands as "F-T".
    QStringList plays() const {
        QStringList out;
        for (const QString& c : commands)
            if (c.startsWith("play ")) out << c.section(' ', -3, -3) + "-" + c.section(' ', -1);
        return out;
    }

private:
    AudioService& service_;
};

}  // namespace sarovend
