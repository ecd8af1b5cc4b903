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

void logAudioWarning(const std::string& line)
{
    qWarning("%s", line.c_str());
}

AudioService::AudioService(std::unique_ptr<AudioSink> sink, const Clock& clock, AudioLog log, RecordingOpener opener)
    : m_sink(std::move(sink)),
      m_clock(clock),
      m_log(log ? std::move(log) : AudioLog(&logAudioWarning)),
      m_open(opener ? std::move(opener) : RecordingOpener(&openRecording))
{
    m_sink->reset();
}

AudioService::~AudioService()
{
    closeDevice();
    m_sink.reset();
}

std::string AudioService::fail(std::string_view command, const std::string& why)
{
    std::string line = "audio: ";
    line.append(command);
    line += ": ";
    line += why;
    if (line != m_lastLogged) {
        m_log(line);
        m_lastLogged = line;
    }
    return "error: " + why;
}

std::string AudioService::startRequest(std::int64_t from, std::int64_t to)
{
    const AudioFormat format = m_decoder->format();
    const std::int64_t length = m_decoder->lengthFrames();
    auto frameAt = [&](std::int64_t ms) { return std::min(std::max<std::int64_t>(ms, 0) * format.rate / 1000, length); };
    const std::int64_t startFrame = frameAt(from);
    const std::int64_t stopFrame = std::max(frameAt(to), startFrame);
    PlaybackState request;
    request.baseMs = std::clamp<std::int64_t>(from, 0, m_decoder->lengthMs());
    request.stopMs = std::max(request.baseMs, std::clamp<std::int64_t>(to, 0, m_decoder->lengthMs()));
    request.endMs = std::max<std::int64_t>(to, 0);
    request.speedPct = m_speedPct;
    m_playTo = to;
    m_sink->stop();
    if (!m_decoder->seekFrame(startFrame)) {
        return "cannot seek in the recording";
    }
    std::unique_ptr<AudioRenderer> renderer;
    if (m_speedPct == 100) {
        renderer = std::make_unique<PlaySegment>(m_decoder, stopFrame - startFrame);
    } else {
        renderer = std::make_unique<StretchSegment>(m_decoder, stopFrame - startFrame, format, m_speedPct);
    }
    m_sink->play(format, std::move(renderer), request);
    return {};
}

std::string AudioService::goOnAtSpeed(std::string_view command, const PlaybackState& state, std::int64_t nowMs)
{
    const std::string why = startRequest(state.positionMs(nowMs), m_playTo);
    return why.empty() ? std::string() : fail(command, why);
}

void AudioService::closeDevice()
{
    m_sink->reset();
    m_decoder.reset();
    m_device.clear();
}

std::string AudioService::send(std::string_view command)
{
    const ParsedAudioCommand parsed = parseAudioCommand(command);
    if (parsed.error) {
        return fail(command, parsed.error);
    }
    const AudioCommand& cmd = parsed.command;

    // The tracking tick asks this about a thousand times a second: no lock, no allocation.
    if (cmd.verb == AudioVerb::Status && cmd.item == StatusItem::Position && !m_device.empty() &&
        cmd.device == m_device) {
        return std::to_string(m_sink->board().read().positionMs(m_clock.nowMs()));
    }

    switch (cmd.verb) {
    case AudioVerb::CloseAll:
        closeDevice();
        return {};
    case AudioVerb::Open: {
        if (!m_device.empty()) {
            return fail(command, cmd.device == m_device ? "the recording is already open"
                                                        : "another recording is open; close it first");
        }
        std::string why;
        const std::string path(cmd.device);
        std::unique_ptr<Recording> decoder = m_open(path, &why);
        if (!decoder) {
            return fail(command, "cannot play the recording: " + why);
        }
        m_decoder = std::move(decoder);
        m_device = path;
        m_sink->reset();
        m_sink->setGain(gainForVolume(1000));
        m_speedPct = 100;
        return {};
    }
    default:
        break;
    }

    if (m_device.empty() || cmd.device != m_device) {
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
        const int before = std::exchange(m_speedPct, static_cast<int>(cmd.speed));
        const PlaybackState state = m_sink->board().read();
        const std::int64_t now = m_clock.nowMs();
        // A request that is being heard goes on at the new speed from where it is; a held one
        // does when it is resumed.
        if (m_speedPct != before && state.modeAt(now) == PlaybackMode::Playing) {
            return goOnAtSpeed(command, state, now);
        }
        return {};
    }
    case AudioVerb::Status: {
        const PlaybackState state = m_sink->board().read();
        switch (cmd.item) {
        case StatusItem::Position:
            return std::to_string(state.positionMs(m_clock.nowMs()));
        case StatusItem::Length:
            return std::to_string(m_decoder->lengthMs());
        case StatusItem::Speed:
            return std::to_string(m_speedPct);
        case StatusItem::Mode:
            switch (state.modeAt(m_clock.nowMs())) {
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
        m_sink->pause();
        return {};
    case AudioVerb::Resume: {
        const PlaybackState state = m_sink->board().read();
        if (state.mode == PlaybackMode::Paused && state.speedPct != m_speedPct) {
            return goOnAtSpeed(command, state, m_clock.nowMs());
        }
        m_sink->resume();
        return {};
    }
    case AudioVerb::Stop:
        m_sink->stop();
        return {};
    case AudioVerb::SetVolume:
        m_sink->setGain(gainForVolume(static_cast<int>(std::clamp<std::int64_t>(cmd.volume, 0, 1000))));
        return {};
    case AudioVerb::CloseAll:
    case AudioVerb::Open:
        break;
    }
    return {};
}

}  // namespace sarovend
