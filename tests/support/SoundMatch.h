#pragma once
// Whether a capture holds a recording's own sound, sample for sample: told apart from another
// voice saying the same words, and found again after a short gap (an underrun on a loaded
// machine) shifts what follows. Both sounds are one channel at the same rate.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarovend::desktop {

// A first channel at `rate` brought to `toRate` by linear interpolation, as float.
inline std::vector<float> resampled(const std::vector<std::int16_t>& samples, int rate, int toRate) {
    if (samples.empty()) return {};
    const double step = static_cast<double>(rate) / toRate;
    std::vector<float> out(static_cast<std::size_t>(static_cast<double>(samples.size() - 1) / step) + 1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<std::size_t>(at);
        const float a = samples[k];
        const float b = k + 1 < samples.size() ? samples[k + 1] : a;
        out[i] = a + (b - a) * static_cast<float>(at - static_cast<double>(k));
    }
    return out;
}

struct HeardMatch {
    int blocks = 0;  // the recording's blocks that hold speech
    int found = 0;   // those found in the capture
    double share() const { return blocks == 0 ? 0.0 : static_cast<double>(found) / blocks; }
};

namespace match_detail {

inline constexpr std::int64_t kFrame = 10;   // ms a loudness value covers
inline constexpr std::int64_t kBlock = 100;  // ms a block of the recording covers
inline constexpr std::int64_t kReach = 20;   // ms a block is looked for on either side of where it was expected
inline constexpr double kSame = 0.8;         // the correlation of the same sound heard

// The mean magnitude of each frame.
inline std::vector<double> loudness(const std::vector<float>& s, std::size_t frame) {
    std::vector<double> out(s.size() / frame);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double sum = 0;
        for (std::size_t k = 0; k < frame; ++k) sum += std::abs(s[i * frame + k]);
        out[i] = sum / static_cast<double>(frame);
    }
    return out;
}

// Where in `within` (a start in [lo, hi]) the loudness `part` fits best (Pearson correlation);
// past its end `within` counts as silence.
inline std::int64_t bestPlace(const std::vector<double>& within, const std::vector<double>& part, std::int64_t lo,
                              std::int64_t hi) {
    const auto n = static_cast<std::int64_t>(part.size());
    double partMean = 0;
    for (const double v : part) partMean += v;
    partMean /= static_cast<double>(std::max<std::int64_t>(n, 1));
    const auto at = [&](std::int64_t i) {
        return i >= 0 && i < static_cast<std::int64_t>(within.size()) ? within[static_cast<std::size_t>(i)] : 0.0;
    };
    std::int64_t best = lo;
    double bestR = -2;
    for (std::int64_t l = lo; l <= hi; ++l) {
        double mean = 0;
        for (std::int64_t k = 0; k < n; ++k) mean += at(l + k);
        mean /= static_cast<double>(std::max<std::int64_t>(n, 1));
        double xy = 0, xx = 0, yy = 0;
        for (std::int64_t k = 0; k < n; ++k) {
            const double x = part[static_cast<std::size_t>(k)] - partMean;
            const double y = at(l + k) - mean;
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        const double r = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : -1;
        if (r > bestR) {
            bestR = r;
            best = l;
        }
    }
    return best;
}

}  // namespace match_detail

// How much of `recording` `heard` holds, at `rate`: the recording's 100 ms blocks that hold
// speech (mean magnitude above `speechLevel`), each found where its normalized correlation with
// the capture is at least 0.8. The recording is placed first by its loudness, 10 ms a value; each
// block is then looked for 20 ms either side of where the block before was found, and when it is
// not there, again by the loudness of the second around it.
inline HeardMatch findHeard(const std::vector<float>& heard, const std::vector<float>& recording, int rate,
                            double speechLevel) {
    using namespace match_detail;
    HeardMatch result;
    const auto frame = static_cast<std::size_t>(rate * kFrame / 1000);
    const auto block = static_cast<std::int64_t>(rate * kBlock / 1000);
    const auto reach = static_cast<std::int64_t>(rate * kReach / 1000);
    const auto heardSize = static_cast<std::int64_t>(heard.size());
    if (heard.size() < frame || recording.size() < static_cast<std::size_t>(block)) return result;
    const std::vector<double> heardLoudness = loudness(heard, frame);
    const std::vector<double> recordingLoudness = loudness(recording, frame);
    const auto frames = [&](std::int64_t samples) { return samples / static_cast<std::int64_t>(frame); };

    // Where the capture holds the recording's first sample, as first placed.
    std::int64_t offset =
        bestPlace(heardLoudness, recordingLoudness, 0, static_cast<std::int64_t>(heardLoudness.size()) - 1) *
        static_cast<std::int64_t>(frame);

    std::vector<double> energy(heard.size() + 1, 0.0);  // running sums of the capture's squares
    for (std::size_t i = 0; i < heard.size(); ++i) energy[i + 1] = energy[i] + static_cast<double>(heard[i]) * heard[i];
    // The normalized correlation of the block at `from` (its energy `own`) with the capture
    // starting at p; -1 outside the capture.
    const auto correlateAt = [&](std::int64_t from, std::int64_t p, double own) {
        if (p < 0 || p > heardSize - block) return -1.0;
        const float* r = recording.data() + from;
        const float* h = heard.data() + p;
        double dot = 0;
        for (std::int64_t k = 0; k < block; ++k) dot += static_cast<double>(r[k]) * h[k];
        const double theirs = energy[static_cast<std::size_t>(p + block)] - energy[static_cast<std::size_t>(p)];
        return own > 0 && theirs > 0 ? dot / std::sqrt(own * theirs) : -1.0;
    };
    // The best correlation of the block at `from` with the capture starting within reach of `at`,
    // and where: every second start, then the two beside the best (the sound's peak is wider).
    const auto correlate = [&](std::int64_t from, std::int64_t at, std::int64_t* where) {
        double own = 0;
        for (std::int64_t k = 0; k < block; ++k)
            own += static_cast<double>(recording[static_cast<std::size_t>(from + k)]) *
                   recording[static_cast<std::size_t>(from + k)];
        double best = -1;
        std::int64_t bestAt = at;
        for (std::int64_t p = at - reach; p <= at + reach; p += 2) {
            if (const double c = correlateAt(from, p, own); c > best) {
                best = c;
                bestAt = p;
            }
        }
        *where = bestAt;
        for (const std::int64_t p : {bestAt - 1, bestAt + 1}) {
            if (const double c = correlateAt(from, p, own); c > best) {
                best = c;
                *where = p;
            }
        }
        return best;
    };

    for (std::int64_t from = 0; from + block <= static_cast<std::int64_t>(recording.size()); from += block) {
        double magnitude = 0;
        for (std::int64_t k = 0; k < block; ++k) magnitude += std::abs(recording[static_cast<std::size_t>(from + k)]);
        if (magnitude / static_cast<double>(block) <= speechLevel) continue;
        ++result.blocks;
        std::int64_t where = -1;
        double c = correlate(from, offset + from, &where);
        if (c < kSame) {
            // The second of the recording around the block, within a second of where it was expected.
            const std::int64_t first = std::max<std::int64_t>(0, frames(from) - 45);
            const std::int64_t last =
                std::min<std::int64_t>(static_cast<std::int64_t>(recordingLoudness.size()), frames(from) + 55);
            const std::vector<double> around(recordingLoudness.begin() + first, recordingLoudness.begin() + last);
            const std::int64_t expected = frames(offset) + first;
            const std::int64_t placed =
                bestPlace(heardLoudness, around, std::max<std::int64_t>(0, expected - 100), expected + 100);
            c = correlate(from, (placed - first) * static_cast<std::int64_t>(frame) + from, &where);
        }
        if (c < kSame) continue;
        ++result.found;
        offset = where - from;
    }
    return result;
}

}  // namespace sarovend::desktop
