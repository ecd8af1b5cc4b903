#pragma once
// Tells on standard error what the data work is doing and how far it has come, one whole line
// at a time, also while the speech thread and the encoders report beside the main thread.

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace mkdata {

class Progress {
public:
    explicit Progress(std::FILE* out = stderr);

    // One line: the seconds since the start, then the text.
    void say(const std::string& text);

    // The items of one stage: tells after every tenth of the total and after the last item.
    class Counter {
    public:
        // "what: 12 of 114 unit"
        Counter(Progress& progress, std::string what, int total, std::string unit);
        // One more item done; any thread.
        void advance();

    private:
        Progress& progress_;
        std::string what_, unit_;
        int total_;
        int done_ = 0;
    };

private:
    void write(const std::string& text);  // with mutex_ held

    std::FILE* out_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace mkdata
