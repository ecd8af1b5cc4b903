#pragma once
// The steady millisecond clock the program times itself by. Code that needs the time takes a
// Clock&, so tests can drive it by hand.

#include <cstdint>

namespace sarovend {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary fixed start; never goes backwards. Safe from any thread.
    virtual std::int64_t nowMs() const = 0;
};

// The system's monotonic clock.
class SteadyClock final : public Clock {
public:
    std::int64_t nowMs() const override;
};

}  // namespace sarovend
