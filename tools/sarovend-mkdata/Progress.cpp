/*
 * Writes time-stamped lines to one FILE under a single mutex. say takes the lock and calls write;
 * Counter locks the same mutex of its Progress, so its count and its lines stay serialised with
 * say from any thread. Times are measured with the steady clock from construction.
 */
#include "Progress.h"

#include <utility>

namespace mkdata {

Progress::Progress(std::FILE* out) : out_(out), start_(std::chrono::steady_clock::now()) {}

void Progress::say(const std::string& text) {
    std::lock_guard lock(mutex_);
    write(text);
}

void Progress::write(const std::string& text) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    // For example, "sarovend-mkdata:   12.3 s  text". The flush makes each line appear at once.
    std::fprintf(out_, "sarovend-mkdata: %6.1f s  %s\n", elapsed.count(), text.c_str());
    std::fflush(out_);
}

Progress::Counter::Counter(Progress& progress, std::string what, int total, std::string unit)
    : progress_(progress), what_(std::move(what)), unit_(std::move(unit)), total_(total) {}

void Progress::Counter::advance() {
    std::lock_guard lock(progress_.mutex_);
    // A total of zero or less never reports, and advances beyond the total are ignored.
    if (total_ <= 0 || done_ >= total_) return;
    // With a total of 114, lines appear at 12, 23, 35 and so on, and at 114.
    ++done_;
    // Every tenth: once the done count reaches the next tenth of the total, and the last item.
    if (done_ == total_ || done_ * 10 / total_ != (done_ - 1) * 10 / total_)
        progress_.write(what_ + ": " + std::to_string(done_) + " of " + std::to_string(total_) + " " + unit_);
}

}  // namespace mkdata
