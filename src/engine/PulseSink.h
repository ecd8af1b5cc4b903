#pragma once
// Output through the desktop's sound server (PulseAudio, or PipeWire's PulseAudio service), with
// libpulse's threaded main loop: its thread decodes on demand and publishes the audible position
// from the server's timing (what has been played minus the latency the server reports).
//
// The server holds a deep buffer of each request, so that a busy machine never lets the sound run
// dry; the depth costs no accuracy, since the position counts only what has been played. Nothing
// waits for that buffer: playback starts as soon as a small prebuffer has arrived, stop and pause
// take the stream away or hold it (the server drops or keeps what it had queued), and a volume
// change rewrites what is queued (see QueuedSound).

#include "engine/AudioSink.h"
#include "engine/QueuedSound.h"
#include "core/Clock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;

namespace sarovend {

// How much of a request the server is asked to hold, and how much it must have before it starts.
struct PulseBuffer {
    int targetMs = 500;
    int prebufferMs = 20;  // -1: the server's default (about the whole target)
};

class PulseSink final : public AudioSink {
public:
    // Connects to the default server; null with *error set when none answers within timeoutMs.
    static std::unique_ptr<PulseSink> connect(const Clock& clock, AudioLog log, std::string* error,
                                              int timeoutMs = 2000, PulseBuffer buffer = {});
    ~PulseSink() override;

    const char* kind() const override { return "pulse"; }
    void play(const AudioFormat& format, std::unique_ptr<AudioRenderer> renderer,
              const PlaybackState& request) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void reset() override;
    void setGain(float gain) override;

    // Asks the server now how much of the current request has been heard (a fresh timing report,
    // carried on to the moment it is read), in microseconds; -1 when nothing runs. *uncertaintyUs
    // receives how far off the report may be. For measurements: it waits for a round trip.
    std::int64_t askHeardUs(std::int64_t* uncertaintyUs = nullptr);
    // Times the server ran out of samples before a request's end (since the sink was made).
    unsigned underflows();

private:
    PulseSink(const Clock& clock, AudioLog log, PulseBuffer buffer);
    void teardownStreamLocked();
    void stopLocked();
    void fillLocked(std::size_t bytes);
    void endOfDataLocked();
    void startTimerLocked();
    void playSilentlyLocked();
    std::uint64_t tickLocked();  // the delay to the next tick in microseconds; 0 stops the ticks
    void anchorLocked();
    bool heldTimingLocked();
    void letGoIfStoppedLocked();

    static void onContextState(pa_context* c, void* self);
    static void onStreamState(pa_stream* s, void* self);
    static void onWrite(pa_stream* s, std::size_t bytes, void* self);
    static void onUnderflow(pa_stream* s, void* self);
    static void onDrained(pa_stream* s, int success, void* self);
    static void onTimer(pa_mainloop_api* api, pa_time_event* e, const struct timeval* tv, void* self);
    static void onSignal(pa_stream* s, int success, void* self);
    static void onTiming(pa_stream* s, int success, void* self);
    static void onCorked(pa_stream* s, int success, void* self);
    static void onHeldTiming(pa_stream* s, int success, void* self);

    const Clock& clock_;
    AudioLog log_;
    PulseBuffer buffer_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* timer_ = nullptr;
    bool timedOut_ = false;
    bool ready_ = false;
    bool contextLost_ = false;
    PlaybackState state_;  // what the board shows; guarded by the main loop's lock
    AudioFormat format_;
    std::unique_ptr<AudioRenderer> renderer_;
    std::int64_t writtenFrames_ = 0;
    unsigned ticks_ = 0;
    unsigned untrusted_ = 0;  // reports not trusted in a row
    bool dataEnded_ = false;
    unsigned underflows_ = 0;
    float gain_ = 1.0F;
    std::unique_ptr<QueuedSound> queued_;  // what the current request has sent, for rescaling
    std::vector<std::int16_t> rescaled_;
};

}  // namespace sarovend
