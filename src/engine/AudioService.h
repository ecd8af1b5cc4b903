#pragma once
// The audio command channel: the program sends the command strings of the multimedia channel word
// for word and reads the text replies. One recording is open at a time, named by its quoted path.
//
//   close all | close "P"
//   open "P" type MPEGVideo               decode and scan the recording
//   set "P" time format milliseconds      (the only time format)
//   play "P" from F to T                  sound from F ms to T ms, then the device stops by itself
//   status "P" position|length|mode       position of the sound heard, in ms; length; playing|paused|stopped
//   pause "P" | resume "P" | stop "P"
//   setaudio "P" volume to V              V in 0..1000, applied at once with a short ramp
//   set "P" speed N                       N per cent of the recording's own speed, 50..200
//   status "P" speed                      the speed set
//   status "P" soundend                   where the last play's sound ends: T, or the end of the
//                                         recording, or where its sound ran out before them
//
// A command that succeeds answers "" (status answers its value); one that fails answers a text
// starting "error: ", changes nothing, and is logged. Numbers are clamped to the recording:
// negative F and T count as 0, F and T beyond the end as the end, and F beyond T plays nothing.
// Once the sound has ended the position answers T as asked (at least 0), also when T lies beyond
// the end of the recording, so a caller waiting for T sees it; a damaged or truncated recording
// whose sound runs out before T ends there the same way. "stop" keeps the position where the sound
// stopped. V outside 0..1000 is clamped; opening a recording sets the volume back to 1000.
// The speed keeps the voice's pitch. Positions, lengths and the ends of play requests stay in ms
// of the recording at every speed: "position" is the part of the recording heard. A change of
// speed while the sound is heard goes on from the position heard; while it is paused, from there
// once it is resumed. At 100 the recording's samples go to the sink untouched. N outside 50..200
// is refused; opening a recording sets the speed back to 100, like the volume.
// A missing, empty, non-MP3 or soundless file fails to open, so the commands that follow fail too
// and the position reads as 0. What a path opens is the opener's choice; by default a path to an
// MP3 file opens that file, and one to the absent SSS.mp3 of a folder holding the sura one verse a
// file opens the verse files as one recording (engine/VerseRecordings.h): positions and lengths are
// then in ms of the sura as if it were one recording.
//
// All commands come from one thread (the program's); the sound runs on the sink's own thread.
// "status ... position" takes no lock.

#include "engine/AudioSink.h"
#include "engine/Recording.h"
#include "core/Clock.h"

#include <memory>
#include <string>
#include <string_view>

namespace sarovend {

class AudioService {
public:
    // log receives one line per failed command (a repeat of the previous line is not logged
    // again); without one, failures go to the Qt warning log. opener opens what "open" names;
    // without one, openRecording (engine/VerseRecordings.h) does.
    AudioService(std::unique_ptr<AudioSink> sink, const Clock& clock, AudioLog log = {}, RecordingOpener opener = {});
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    std::string send(std::string_view command);

    const AudioSink& sink() const { return *sink_; }
    AudioSink& sink() { return *sink_; }

    static constexpr int kSlowestPct = 50;
    static constexpr int kFastestPct = 200;

private:
    // Starts a play request from..to (ms) at the current speed; the reason when it cannot.
    std::string startRequest(std::int64_t from, std::int64_t to);
    // The request in `state` goes on from where it was heard at nowMs at the current speed, to the
    // end asked for; "" or the failure's reply.
    std::string goOnAtSpeed(std::string_view command, const PlaybackState& state, std::int64_t nowMs);
    std::string fail(std::string_view command, const std::string& why);
    void closeDevice();

    std::unique_ptr<AudioSink> sink_;
    const Clock& clock_;
    AudioLog log_;
    RecordingOpener open_;
    std::string lastLogged_;
    std::string device_;  // the open recording's path; empty when none is open
    std::shared_ptr<Recording> decoder_;
    int speedPct_ = 100;
    std::int64_t playTo_ = 0;  // the end asked for by the last play request
};

// The default failure log: Qt's warning channel.
void logAudioWarning(const std::string& line);

}  // namespace sarovend
