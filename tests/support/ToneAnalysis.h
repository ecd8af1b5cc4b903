#pragma once
// The pitch of a pure tone in a stretch of sound: the tests' fixture holds one second each of
// 440, 660 and 880 Hz.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarovend::tones {

// The tone's frequency over samples[from, from + count) at `rate`, from the time between its
// first and last upward zero crossing (interpolated between samples): a stretch of a few tens of
// milliseconds reads a steady tone to a small fraction of a per cent. 0 when it has no two crossings.
inline double frequency(const std::vector<double>& samples, std::size_t from, std::size_t count, int rate) {
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < from + count && i < samples.size(); ++i) {
        const double a = samples[i - 1];
        const double b = samples[i];
        if (a < 0 && b >= 0) {
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0) {
                first = at;
            }
            last = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

// The first sample at or after `from` where the sound is nearer `to` Hz than `from_hz`, judged over
// windows of `window` samples stepped by `step`; -1 when it never is.
inline std::int64_t changeTo(const std::vector<double>& samples, std::size_t from, double fromHz, double toHz,
                             std::size_t window, std::size_t step, int rate) {
    for (std::size_t at = from; at + window <= samples.size(); at += step) {
        const double f = frequency(samples, at, window, rate);
        if (f > 0 && std::abs(f - toHz) < std::abs(f - fromHz)) {
            return static_cast<std::int64_t>(at);
        }
    }
    return -1;
}

}  // namespace sarovend::tones
