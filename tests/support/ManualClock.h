#pragma once
// A clock that moves only when a test moves it. Readable from any thread.

#include "core/Clock.h"

#include <atomic>
#include <cstdint>

namespace sarovend {

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 1000) : nowMs_(startMs) {}
    std::int64_t nowMs() const override { return nowMs_.load(std::memory_order_acquire); }
    void advance(std::int64_t ms) { nowMs_.fetch_add(ms, std::memory_order_acq_rel); }
    void set(std::int64_t ms) { nowMs_.store(ms, std::memory_order_release); }

private:
    std::atomic<std::int64_t> nowMs_;
};

}  // namespace sarovend
