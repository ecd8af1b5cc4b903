#pragma once
// Where decoded sound goes: the desktop's sound server, or a silent sink that keeps time by the
// clock. A sink plays one request at a time on its own thread, pulling the samples from a
// renderer, and publishes what has been heard on its board.

#include "engine/PlaybackBoard.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sarovend {

// Failure messages of the audio service and its sinks (the program has no other log of them).
// Sinks may call it from their own thread.
using AudioLog = std::function<void(const std::string&)>;

// Interleaved signed 16-bit samples in native byte order.
struct AudioFormat {
    int rate = 44100;
    int channels = 2;
};

// Produces the samples of one play request. Called on the sink's thread only.
class AudioRenderer {
public:
    virtual ~AudioRenderer() = default;
    // Fills up to maxFrames frames; fewer than asked (or 0) means the request's sound ends there.
    virtual std::size_t render(std::int16_t* out, std::size_t maxFrames) = 0;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;

    // "pulse" or "null".
    virtual const char* kind() const = 0;

    // Starts a play request at once, dropping whatever was playing. `request` carries baseMs,
    // stopMs and endMs; the sink owns the renderer until the next play, stop or reset.
    virtual void play(const AudioFormat& format, std::unique_ptr<AudioRenderer> renderer,
                      const PlaybackState& request) = 0;
    // Holds the sound where it is; resume goes on from the same sample. No effect unless playing.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Silences the request at once and keeps its position. When it returns the renderer is gone.
    virtual void stop() = 0;
    // Stops and goes back to position 0 (nothing open).
    virtual void reset() = 0;
    // The gain of the sound from now on (0 silence, 1 the recording as it is), also for later
    // requests; it takes effect at once, with a short ramp, including on sound already queued.
    virtual void setGain(float gain) = 0;

    const PlaybackBoard& board() const { return board_; }

protected:
    PlaybackBoard board_;
};

}  // namespace sarovend
