/*
 * Picks the sink the program plays through. parseSinkChoice maps three exact words to choices.
 * makeAudioSink lets the environment variable override only Auto, then tries the sound server.
 * When no server answers, an explicit Pulse gets null, and any other choice gets the clock-driven
 * silent sink, with the reason written to note when one is given.
 */
#include "engine/AudioSinks.h"

#include "engine/NullSink.h"
#include "engine/PulseSink.h"

#include <cstdlib>

namespace sarovend {

// Matching is exact, so "Pulse" or " pulse" gives nullopt.
std::optional<SinkChoice> parseSinkChoice(std::string_view text) {
    if (text == "auto") {
        return SinkChoice::Auto;
    }
    if (text == "pulse") {
        return SinkChoice::Pulse;
    }
    if (text == "null") {
        return SinkChoice::Null;
    }
    return std::nullopt;
}

std::unique_ptr<AudioSink> makeAudioSink(SinkChoice choice, const Clock& clock, const AudioLog& log,
                                         std::string* note) {
    auto say = [&](const std::string& text) {
        if (note) {
            *note = text;
        }
    };
    if (choice == SinkChoice::Auto) {
        // An unrecognised value leaves the choice at Auto and is reported through note.
        if (const char* forced = std::getenv("SAROVEND_AUDIO_SINK")) {
            const std::optional<SinkChoice> fromEnv = parseSinkChoice(forced);
            if (fromEnv) {
                choice = *fromEnv;
            } else {
                say(std::string("SAROVEND_AUDIO_SINK=") + forced + " is not auto, pulse or null; ignored");
            }
        }
    }
    if (choice == SinkChoice::Null) {
        return std::make_unique<NullSink>(clock);
    }
    std::string why;
    std::unique_ptr<PulseSink> pulse = PulseSink::connect(clock, log, &why);
    if (pulse) {
        return pulse;
    }
    // Only an explicit Pulse choice fails outright here.
    if (choice == SinkChoice::Pulse) {
        say(why);
        return nullptr;
    }
    say(why + "; playing silently");
    return std::make_unique<NullSink>(clock);
}

}  // namespace sarovend
