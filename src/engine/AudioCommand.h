#pragma once
// The command strings of the audio channel, parsed. Keywords are matched without regard to case
// and may be separated by any run of blanks; the device is the quoted full path of the recording,
// which may hold blanks, quotes and any other byte a file name may hold.

#include <cstdint>
#include <string_view>

namespace sarovend {

enum class AudioVerb { CloseAll, Close, Open, SetTimeFormat, SetSpeed, Play, Status, Pause, Resume, Stop, SetVolume };
enum class StatusItem { Position, Length, Mode, Speed, SoundEnd };

struct AudioCommand {
    AudioVerb verb = AudioVerb::CloseAll;
    std::string_view device;  // between the quotes; a view into the parsed text
    std::int64_t from = 0;    // play
    std::int64_t to = 0;      // play
    std::int64_t volume = 0;  // setaudio
    std::int64_t speed = 0;   // set ... speed
    StatusItem item = StatusItem::Position;
};

struct ParsedAudioCommand {
    AudioCommand command;
    const char* error = nullptr;  // why the text is not a command; null when it is one
};

ParsedAudioCommand parseAudioCommand(std::string_view text);

}  // namespace sarovend
