#pragma once
// The silent sink: where no sound server answers, it consumes the samples in real time by the
// clock, so positions advance exactly as they would be heard.

#include "engine/AudioSink.h"
#include "core/Clock.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sarovend {

class NullSink final : public AudioSink {
public:
    explicit NullSink(const Clock& clock);
    ~NullSink() override;

    const char* kind() const override { return "null"; }
    void play(const AudioFormat& format, std::unique_ptr<AudioRenderer> renderer,
              const PlaybackState& request) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void reset() override;
    void setGain(float) override {}  // nothing is heard, so there is nothing to scale

private:
    void run();
    void stopLocked();
    void pullLocked();

    const Clock& clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    PlaybackState state_;  // what the board shows
    AudioFormat format_;
    std::unique_ptr<AudioRenderer> renderer_;
    std::int64_t renderedFrames_ = 0;
    std::vector<std::int16_t> buffer_;
    std::thread thread_;
};

}  // namespace sarovend
