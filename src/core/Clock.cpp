/*
 * Reads std::chrono::steady_clock and truncates its time since epoch to whole milliseconds.
 */
#include "core/Clock.h"

#include <chrono>

namespace sarovend {

std::int64_t SteadyClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace sarovend
