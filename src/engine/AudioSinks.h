#pragma once
// Choosing the sink: the sound server when one answers, else the silent clock-driven sink.

#include "engine/AudioSink.h"
#include "core/Clock.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sarovend {

enum class SinkChoice { Auto, Pulse, Null };

// "auto", "pulse" or "null".
std::optional<SinkChoice> parseSinkChoice(std::string_view text);

// Auto honours SAROVEND_AUDIO_SINK=pulse|null from the environment, then tries the sound server
// and falls back to the silent sink (saying why in *note). Pulse fails (null, *note says why)
// when no server answers; Null is always silent.
std::unique_ptr<AudioSink> makeAudioSink(SinkChoice choice, const Clock& clock, const AudioLog& log,
                                         std::string* note = nullptr);

}  // namespace sarovend
