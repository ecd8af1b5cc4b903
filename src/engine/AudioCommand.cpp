/*
 * Parses one text command for an audio recording into a ParsedAudioCommand: a verb word, a quoted
 * path, then keywords and numbers that depend on the verb. Words splits text on blanks, and
 * sameWord compares it case-insensitively with lower-case keywords. parseAudioCommand reads the
 * verb, takes the path between the first and last quote, checks the remainder per verb and then
 * requires nothing after it. Each failure returns early with error set to a fixed message, and the
 * command may be partly filled by then.
 */
#include "engine/AudioCommand.h"

#include <limits>

namespace sarovend {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// ASCII letters only; every other byte passes unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only a is lowered, so b must already be lower case: sameWord("Play", "play") is true, while
// sameWord("play", "Play") is false.
bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != b[i]) {
            return false;
        }
    }
    return true;
}

// Splits blank-separated words off the front of a text.
class Words {
public:
    explicit Words(std::string_view text) : text_(text) {}

    // Skips leading blanks, returns the run up to the next blank and drops both from the text; at
    // the end it returns an empty view.
    std::string_view next() {
        std::size_t i = 0;
        while (i < text_.size() && isBlank(text_[i])) {
            ++i;
        }
        std::size_t j = i;
        while (j < text_.size() && !isBlank(text_[j])) {
            ++j;
        }
        const std::string_view word = text_.substr(i, j - i);
        // Dropping j characters removes the blanks before the word as well, so rest() starts at
        // the blank after it.
        text_.remove_prefix(j);
        return word;
    }

    bool expect(std::string_view keyword) { return sameWord(next(), keyword); }
    bool atEnd() {
        // Looks ahead on a copy, so no word is consumed; true when only blanks remain.
        Words copy = *this;
        return copy.next().empty();
    }
    std::string_view rest() const { return text_; }

private:
    std::string_view text_;
};

// A decimal integer with an optional sign that fits in 32 bits.
bool parseNumber(std::string_view word, std::int64_t* out) {
    bool negative = false;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    // More than ten digits cannot fit in 32 bits, and the limit keeps value inside int64 before
    // the range check. Example: "9999999999" has ten digits, is read in full, then rejected as
    // above INT32_MAX.
    if (word.empty() || word.size() > 10) {
        return false;
    }
    std::int64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    // "-2147483648" passes: the digits give 2147483648, and negating lands exactly on INT32_MIN.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    *out = value;
    return true;
}

}  // namespace

ParsedAudioCommand parseAudioCommand(std::string_view text) {
    ParsedAudioCommand parsed;
    AudioCommand& cmd = parsed.command;
    // Returns a copy of parsed with error set, so each caller writes return fail(...).
    auto fail = [&](const char* why) {
        parsed.error = why;
        return parsed;
    };

    Words words(text);
    const std::string_view verb = words.next();
    if (verb.empty()) {
        return fail("empty command");
    }
    if (sameWord(verb, "close")) {
        // Probes a copy so that, when this is not "close all", the quoted path is still there in
        // words. Example: "close all x" becomes Close and then fails the path check.
        Words probe = words;
        if (sameWord(probe.next(), "all") && probe.atEnd()) {
            cmd.verb = AudioVerb::CloseAll;
            return parsed;
        }
        cmd.verb = AudioVerb::Close;
    } else if (sameWord(verb, "open")) {
        cmd.verb = AudioVerb::Open;
    } else if (sameWord(verb, "set")) {
        cmd.verb = AudioVerb::SetTimeFormat;
    } else if (sameWord(verb, "play")) {
        cmd.verb = AudioVerb::Play;
    } else if (sameWord(verb, "status")) {
        cmd.verb = AudioVerb::Status;
    } else if (sameWord(verb, "pause")) {
        cmd.verb = AudioVerb::Pause;
    } else if (sameWord(verb, "resume")) {
        cmd.verb = AudioVerb::Resume;
    } else if (sameWord(verb, "stop")) {
        cmd.verb = AudioVerb::Stop;
    } else if (sameWord(verb, "setaudio")) {
        cmd.verb = AudioVerb::SetVolume;
    } else {
        return fail("unknown command");
    }

    // The device: from the first quote to the last one. What follows the device is keywords and
    // numbers only, so the last quote of the text always closes it.
    std::string_view rest = words.rest();
    std::size_t open = 0;
    while (open < rest.size() && isBlank(rest[open])) {
        ++open;
    }
    // rest starts at the blank after the verb, so at least one blank and then a quote must follow;
    // "stop" alone or "stop x" fails here.
    if (open == 0 || open >= rest.size() || rest[open] != '"') {
        return fail("expected the quoted path of the recording");
    }
    // rfind takes the last quote, so the path may itself contain quotes; with a single quote,
    // close equals open.
    const std::size_t close = rest.rfind('"');
    if (close == open) {
        return fail("the recording's path has no closing quote");
    }
    // Both quotes are left out. Example: rest ` "a b.mp3" x` gives open 1, close 9 and device "a
    // b.mp3".
    cmd.device = rest.substr(open + 1, close - open - 1);
    if (cmd.device.empty()) {
        return fail("the recording's path is empty");
    }
    std::string_view tail = rest.substr(close + 1);
    // A character right after the closing quote, as in "a"b, would run into the path.
    if (!tail.empty() && !isBlank(tail[0])) {
        return fail("expected a blank after the recording's path");
    }
    Words args(tail);

    switch (cmd.verb) {
        case AudioVerb::Close:
        case AudioVerb::Pause:
        case AudioVerb::Resume:
        case AudioVerb::Stop:
            break;
        case AudioVerb::Open:
            if (!args.expect("type") || !args.expect("mpegvideo")) {
                return fail("expected: open \"PATH\" type MPEGVideo");
            }
            break;
        // Set counts as SetTimeFormat until its next word shows it to be speed.
        case AudioVerb::SetTimeFormat: {
            const std::string_view what = args.next();
            if (sameWord(what, "speed")) {
                cmd.verb = AudioVerb::SetSpeed;
                // Only the 32-bit bound is checked here, not the 50..200 named in the message.
                if (!parseNumber(args.next(), &cmd.speed)) {
                    return fail("expected: set \"PATH\" speed 50..200");
                }
            } else if (!sameWord(what, "time") || !args.expect("format") || !args.expect("milliseconds")) {
                return fail("expected: set \"PATH\" time format milliseconds | set \"PATH\" speed 50..200");
            }
            break;
        }
        // SetSpeed is set only inside the SetTimeFormat case, so no verb word leads here.
        case AudioVerb::SetSpeed:
            break;
        case AudioVerb::Play:
            // Example: play "a" from 0 to 5000 sets from 0 and to 5000; a missing number reads as
            // an empty word, which parseNumber refuses.
            if (!args.expect("from") || !parseNumber(args.next(), &cmd.from) || !args.expect("to") ||
                !parseNumber(args.next(), &cmd.to)) {
                return fail("expected: play \"PATH\" from MS to MS (32-bit whole numbers)");
            }
            break;
        case AudioVerb::Status: {
            const std::string_view item = args.next();
            if (sameWord(item, "position")) {
                cmd.item = StatusItem::Position;
            } else if (sameWord(item, "length")) {
                cmd.item = StatusItem::Length;
            } else if (sameWord(item, "mode")) {
                cmd.item = StatusItem::Mode;
            } else if (sameWord(item, "speed")) {
                cmd.item = StatusItem::Speed;
            } else if (sameWord(item, "soundend")) {
                cmd.item = StatusItem::SoundEnd;
            } else {
                return fail("expected: status \"PATH\" position|length|mode|speed|soundend");
            }
            break;
        }
        case AudioVerb::SetVolume:
            if (!args.expect("volume") || !args.expect("to") || !parseNumber(args.next(), &cmd.volume)) {
                return fail("expected: setaudio \"PATH\" volume to 0..1000");
            }
            break;
        // CloseAll returns before the path is read, so this case is never reached.
        case AudioVerb::CloseAll:
            break;
    }
    // Checked for every verb, so stop "a" now fails.
    if (!args.atEnd()) {
        return fail("unexpected words at the end of the command");
    }
    return parsed;
}

}  // namespace sarovend
