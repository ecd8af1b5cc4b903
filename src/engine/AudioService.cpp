/*
 * Turns each command string into calls on the open recording and the sink, and answers with text.
 * send parses the command and answers a position status for the open recording straight from the
 * sink's board. It then handles close all and open, and requires every other verb to name the open
 * recording. startRequest converts a millisecond range to frames, seeks the decoder and hands the
 * sink a renderer (plain at 100 per cent, stretching otherwise) together with the PlaybackState
 * the sink publishes. Status replies and speed changes read that board back; fail builds the
 * "error: " reply and logs it.
 */
#include "engine/AudioService.h"

#include "engine/AudioCommand.h"
#include "engine/PlaySegment.h"
#include "engine/QueuedSound.h"
#include "engine/StretchSegment.h"
#include "engine/VerseRecordings.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace sarovend {

void logAudioWarning(const std::string& line) { qWarning("%s", line.c_str()); }

// A missing log or opener falls back to the Qt warning log or openRecording; reset puts the board
// at position 0 before any recording is open.
AudioService::AudioService(std::unique_ptr<AudioSink> sink, const Clock& clock, AudioLog log, RecordingOpener opener)
    : sink_(std::move(sink)), clock_(clock), log_(log ? std::move(log) : AudioLog(&logAudioWarning)),
      open_(opener ? std::move(opener) : RecordingOpener(&openRecording)) {
    sink_->reset();
}

// closeDevice comes first, so the sink is reset before the decoder is released and before the sink
// itself is destroyed.
AudioService::~AudioService() {
    closeDevice();
    sink_.reset();
}

std::string AudioService::fail(std::string_view command, const std::string& why) {
    std::string line = "audio: ";
    line.append(command);
    line += ": ";
    line += why;
    // Only a line that differs from the previous one is logged, so a command failing over and over
    // logs once, while each reply still says why.
    if (line != lastLogged_) {
        log_(line);
        lastLogged_ = line;
    }
    return "error: " + why;
}

std::string AudioService::startRequest(std::int64_t from, std::int64_t to) {
    const AudioFormat format = decoder_->format();
    const std::int64_t length = decoder_->lengthFrames();
    // Clamps ms to 0..length frames; e.g. 1500 ms at 44100 Hz is 66150 frames, and -20 ms is frame
    // 0.
    auto frameAt = [&](std::int64_t ms) {
        return std::min(std::max<std::int64_t>(ms, 0) * format.rate / 1000, length);
    };
    const std::int64_t startFrame = frameAt(from);
    // stopFrame is never below startFrame, so a from beyond to renders zero frames.
    const std::int64_t stopFrame = std::max(frameAt(to), startFrame);
    PlaybackState request;
    request.baseMs = std::clamp<std::int64_t>(from, 0, decoder_->lengthMs());
    request.stopMs = std::max(request.baseMs, std::clamp<std::int64_t>(to, 0, decoder_->lengthMs()));
    // Unlike stopMs, endMs is not clamped to the length, so once the sound ends the position can
    // answer a T that lies past the end.
    request.endMs = std::max<std::int64_t>(to, 0);
    request.speedPct = speedPct_;
    // Kept so goOnAtSpeed can restart toward the same end.
    playTo_ = to;
    // The sink stops before the seek, and stop returns only once the renderer, which reads this
    // decoder, is gone.
    sink_->stop();
    if (!decoder_->seekFrame(startFrame)) {
        return "cannot seek in the recording";
    }
    std::unique_ptr<AudioRenderer> renderer;
    if (speedPct_ == 100) {
        renderer = std::make_unique<PlaySegment>(decoder_, stopFrame - startFrame);
    } else {
        renderer = std::make_unique<StretchSegment>(decoder_, stopFrame - startFrame, format, speedPct_);
    }
    sink_->play(format, std::move(renderer), request);
    return {};
}

// Restarts from the position heard at nowMs, in ms of the recording, toward the last play's end.
std::string AudioService::goOnAtSpeed(std::string_view command, const PlaybackState& state, std::int64_t nowMs) {
    const std::string why = startRequest(state.positionMs(nowMs), playTo_);
    return why.empty() ? std::string() : fail(command, why);
}

void AudioService::closeDevice() {
    sink_->reset();
    decoder_.reset();
    device_.clear();
}

std::string AudioService::send(std::string_view command) {
    const ParsedAudioCommand parsed = parseAudioCommand(command);
    if (parsed.error) {
        return fail(command, parsed.error);
    }
    const AudioCommand& cmd = parsed.command;

    // The tracking tick asks this about a thousand times a second: no lock, no allocation.
    if (cmd.verb == AudioVerb::Status && cmd.item == StatusItem::Position && !device_.empty() &&
        cmd.device == device_) {
        // Reads the board without a lock; a status naming another path falls through and fails as
        // not open.
        return std::to_string(sink_->board().read().positionMs(clock_.nowMs()));
    }

    switch (cmd.verb) {
        case AudioVerb::CloseAll:
            closeDevice();
            return {};
        case AudioVerb::Open: {
            // A second open is refused, and the reply says whether it named the same path.
            if (!device_.empty()) {
                return fail(command, cmd.device == device_ ? "the recording is already open"
                                                           : "another recording is open; close it first");
            }
            std::string why;
            const std::string path(cmd.device);
            std::unique_ptr<Recording> decoder = open_(path, &why);
            if (!decoder) {
                return fail(command, "cannot play the recording: " + why);
            }
            decoder_ = std::move(decoder);
            device_ = path;
            // The reset, the volume back to 1000 and the speed back to 100 happen only after a
            // successful open, so a failed open leaves the open state as it was.
            sink_->reset();
            sink_->setGain(gainForVolume(1000));
            speedPct_ = 100;
            return {};
        }
        default:
            break;
    }

    // Every remaining verb needs the quoted path to equal the open one exactly.
    if (device_.empty() || cmd.device != device_) {
        return fail(command, "the recording is not open");
    }

    switch (cmd.verb) {
        case AudioVerb::Close:
            closeDevice();
            return {};
        case AudioVerb::SetTimeFormat:
            return {};
        case AudioVerb::Play: {
            const std::string why = startRequest(cmd.from, cmd.to);
            return why.empty() ? std::string() : fail(command, why);
        }
        case AudioVerb::SetSpeed: {
            if (cmd.speed < kSlowestPct || cmd.speed > kFastestPct) {
                return fail(command, "the speed must be 50 to 200 (per cent)");
            }
            // The new speed is stored even when nothing is heard, so the next play or resume uses
            // it; before tells whether it changed.
            const int before = std::exchange(speedPct_, static_cast<int>(cmd.speed));
            const PlaybackState state = sink_->board().read();
            const std::int64_t now = clock_.nowMs();
            // A request that is being heard goes on at the new speed from where it is; a held one
            // does when it is resumed.
            if (speedPct_ != before && state.modeAt(now) == PlaybackMode::Playing) {
                return goOnAtSpeed(command, state, now);
            }
            return {};
        }
        case AudioVerb::Status: {
            const PlaybackState state = sink_->board().read();
            switch (cmd.item) {
                case StatusItem::Position:
                    return std::to_string(state.positionMs(clock_.nowMs()));
                case StatusItem::Length:
                    return std::to_string(decoder_->lengthMs());
                case StatusItem::Speed:
                    return std::to_string(speedPct_);
                case StatusItem::SoundEnd:
                    // The smaller of the two ends; e.g. play to 9000 in a 6000 ms recording gives
                    // stopMs 6000, endMs 9000, answer 6000.
                    return std::to_string(std::min(state.stopMs, state.endMs));
                case StatusItem::Mode:
                    switch (state.modeAt(clock_.nowMs())) {
                        case PlaybackMode::Playing:
                            return "playing";
                        case PlaybackMode::Paused:
                            return "paused";
                        case PlaybackMode::Stopped:
                            return "stopped";
                    }
            }
            return {};
        }
        case AudioVerb::Pause:
            sink_->pause();
            return {};
        case AudioVerb::Resume: {
            const PlaybackState state = sink_->board().read();
            // A request paused at a speed other than the one now set restarts from its paused
            // position at the new speed; otherwise the sink resumes from the same sample.
            if (state.mode == PlaybackMode::Paused && state.speedPct != speedPct_) {
                return goOnAtSpeed(command, state, clock_.nowMs());
            }
            sink_->resume();
            return {};
        }
        case AudioVerb::Stop:
            sink_->stop();
            return {};
        case AudioVerb::SetVolume:
            // V is clamped to 0..1000 before it becomes a gain.
            sink_->setGain(gainForVolume(static_cast<int>(std::clamp<std::int64_t>(cmd.volume, 0, 1000))));
            return {};
        // Handled by the first switch; listed so that every verb appears here.
        case AudioVerb::CloseAll:
        case AudioVerb::Open:
            break;
    }
    return {};
}

}  // namespace sarovend
