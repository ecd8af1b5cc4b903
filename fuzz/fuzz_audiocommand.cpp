// Fuzzes the audio channel's command parser. A command it takes names its device as a part of
// the text; written out again in the usual form (lower-case keywords, single blanks), it reads
// the same, and so does the text with the case of every byte outside the quotes turned over.

#include "engine/AudioCommand.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace sarovend;

namespace {

// Prints the broken property on standard error and aborts, so the fuzzer records the input as a
// crash.
void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

// Compares every field that written() puts into the text, so a parse of the rewritten text can be
// checked against the first parse.
bool same(const AudioCommand& a, const AudioCommand& b) {
    return a.verb == b.verb && a.device == b.device && a.from == b.from && a.to == b.to && a.volume == b.volume &&
           a.speed == b.speed && a.item == b.item;
}

// Writes a parsed command in the usual form: lower-case keywords, single blanks, the device in
// double quotes, numbers in decimal. For example, Play of device a from 100 to 2000 gives `play
// "a" from 100 to 2000`.
std::string written(const AudioCommand& c) {
    const std::string device = "\"" + std::string(c.device) + "\"";
    switch (c.verb) {
        case AudioVerb::CloseAll:
            return "close all";
        case AudioVerb::Close:
            return "close " + device;
        case AudioVerb::Open:
            return "open " + device + " type MPEGVideo";
        case AudioVerb::SetTimeFormat:
            return "set " + device + " time format milliseconds";
        case AudioVerb::SetSpeed:
            return "set " + device + " speed " + std::to_string(c.speed);
        case AudioVerb::Play:
            return "play " + device + " from " + std::to_string(c.from) + " to " + std::to_string(c.to);
        case AudioVerb::Pause:
            return "pause " + device;
        case AudioVerb::Resume:
            return "resume " + device;
        case AudioVerb::Stop:
            return "stop " + device;
        case AudioVerb::SetVolume:
            return "setaudio " + device + " volume to " + std::to_string(c.volume);
        case AudioVerb::Status: {
            const char* items[] = {"position", "length", "mode", "speed"};
            return "status " + device + " " + items[static_cast<int>(c.item)];
        }
    }
    return {};
}

// Swaps the case of ASCII letters only; every other byte, including non-ASCII ones, comes back
// unchanged.
char turned(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedAudioCommand parsed = parseAudioCommand(text);
    if (parsed.error) {
        // The reason is read as a C string, so a refusal must give at least one character.
        check(*parsed.error != '\0', "a refusal says why");
        return 0;
    }
    const AudioCommand& c = parsed.command;
    if (c.verb == AudioVerb::CloseAll) {
        check(c.device.empty(), "close all names no device");
    } else {
        // These bounds must be checked before the quote test below, which reads one byte before
        // the device and one byte after it; without them those reads could fall outside the input.
        check(!c.device.empty() && c.device.data() > text.data() &&
                  c.device.data() + c.device.size() < text.data() + size,
              "the device lies inside the text");
        check(c.device.data()[-1] == '"' && c.device.data()[c.device.size()] == '"', "the device is quoted");
    }
    // The rewritten text is parsed again and must be accepted with the same fields, so each form
    // written() produces must also be one the parser takes.
    const std::string again = written(c);
    const ParsedAudioCommand reread = parseAudioCommand(again);
    check(!reread.error && same(reread.command, c), "the command reads the same written out again");

    std::string other(text);
    // For `play "a" from 1 to 2`, the device starts at offset 6 and has size 1, so open is 6 and
    // close is 7. Only the a keeps its case, giving `PLAY "a" FROM 1 TO 2`. With no device both
    // are size, so every byte is turned.
    const std::size_t open = c.device.empty() ? size : static_cast<std::size_t>(c.device.data() - text.data());
    const std::size_t close = c.device.empty() ? size : open + c.device.size();
    for (std::size_t i = 0; i < other.size(); ++i)
        if (i < open || i >= close) other[i] = turned(other[i]);
    const ParsedAudioCommand turnedOver = parseAudioCommand(other);
    check(!turnedOver.error && same(turnedOver.command, c), "keywords are read whatever their case");
    return 0;
}
