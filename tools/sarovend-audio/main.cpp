// sarovend-audio: drives the audio service from the command line.
//
//   sarovend-audio [--sink=auto|pulse|null] < COMMANDS
//
// Reads one command string per line from standard input and writes each reply on a line of its
// own, flushed at once (an empty line when a command answers nothing). The extra line "wait MS"
// sleeps MS milliseconds; blank lines and lines starting with "#" are skipped. The end of input
// closes every recording and exits. SAROVEND_AUDIO_SINK=null forces the silent sink under "auto".

#include "engine/AudioService.h"
#include "engine/AudioSinks.h"
#include "core/Clock.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

void usage() { std::fprintf(stderr, "usage: sarovend-audio [--sink=auto|pulse|null] < COMMANDS\n"); }

void logLine(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// "wait MS": true when the line is one; *ms set, or -1 when MS is not a number.
bool parseWait(const std::string& line, long long* ms) {
    if (line.rfind("wait", 0) != 0 || (line.size() > 4 && line[4] != ' ' && line[4] != '\t')) {
        return false;
    }
    try {
        std::size_t used = 0;
        const std::string arg = line.substr(4);
        *ms = std::stoll(arg, &used);
        if (arg.find_first_not_of(" \t\r", used) != std::string::npos || *ms < 0) {
            *ms = -1;
        }
    } catch (const std::exception&) {
        *ms = -1;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace sarovend;
    SinkChoice choice = SinkChoice::Auto;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--sink=", 0) == 0) {
            const auto parsed = parseSinkChoice(arg.substr(7));
            if (!parsed) {
                usage();
                return 2;
            }
            choice = *parsed;
        } else {
            usage();
            return 2;
        }
    }

    SteadyClock clock;
    std::string note;
    std::unique_ptr<AudioSink> sink = makeAudioSink(choice, clock, &logLine, &note);
    if (!note.empty()) {
        std::fprintf(stderr, "sarovend-audio: %s\n", note.c_str());
    }
    if (!sink) {
        return 1;
    }
    std::fprintf(stderr, "sarovend-audio: sink %s\n", sink->kind());
    AudioService service(std::move(sink), clock, &logLine);

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') {
            continue;
        }
        long long ms = 0;
        if (parseWait(line, &ms)) {
            if (ms < 0) {
                std::cout << "error: wait needs a whole number of milliseconds" << std::endl;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            }
            continue;
        }
        std::cout << service.send(line) << std::endl;
    }
    service.send("close all");
    return 0;
}
