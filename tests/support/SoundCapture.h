#pragma once
// What a null sink of the sound server played, as the tests hear it: a private null sink kept
// running by silence, its monitor recorded with parec, and the runs of speech found in it.

#include "engine/Mp3Decoder.h"
#include "support/Desktop.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace sarovend::desktop {

inline constexpr int kCaptureRate = 44100;
inline constexpr int kSpeechLevel = 300;  // a sample above this is speech

// Runs of speech in a left channel, as [first, last] frames, joined across gaps shorter than
// minGapFrames.
inline std::vector<std::pair<std::int64_t, std::int64_t>> speech(const std::vector<std::int16_t>& left,
                                                                 std::int64_t minGapFrames) {
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(left.size()); ++i) {
        if (std::abs(left[static_cast<std::size_t>(i)]) <= kSpeechLevel) continue;
        if (!runs.empty() && i - runs.back().second < minGapFrames)
            runs.back().second = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

// A recording's first channel, decoded at its own rate (*rate); empty when it cannot be read.
inline std::vector<std::int16_t> firstChannel(const QString& mp3, int* rate) {
    auto decoder = Mp3Decoder::open(mp3.toStdString(), nullptr);
    if (!decoder) return {};
    const auto channels = static_cast<std::size_t>(decoder->format().channels);
    *rate = decoder->format().rate;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(decoder->lengthFrames()) * channels);
    pcm.resize(decoder->read(pcm.data(), static_cast<std::size_t>(decoder->lengthFrames())) * channels);
    std::vector<std::int16_t> first(pcm.size() / channels);
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = pcm[i * channels];
    return first;
}

// How long the speech of a recording's stretch [fromMs, toMs) lasts, from its first loud sample
// to its last, ms (-1 when the recording cannot be read or the stretch is silent).
inline double speechSpanMs(const QString& mp3, std::int64_t fromMs, std::int64_t toMs, std::int64_t minGapMs) {
    int rate = 0;
    const std::vector<std::int16_t> all = firstChannel(mp3, &rate);
    if (all.empty()) return -1;
    std::vector<std::int16_t> left;
    for (std::int64_t i = fromMs * rate / 1000; i < toMs * rate / 1000; ++i)
        if (static_cast<std::size_t>(i) < all.size()) left.push_back(all[static_cast<std::size_t>(i)]);
    const auto runs = speech(left, rate * minGapMs / 1000);
    if (runs.empty()) return -1;
    return 1000.0 * static_cast<double>(runs.back().second - runs.front().first) / static_cast<double>(rate);
}

// A null sink of this test process, with silence played into it all the time so its monitor
// delivers pauses as silence in real time.
class NullSinkCapture {
public:
    explicit NullSinkCapture(const QString& name)
        : sink_(QStringLiteral("%1_%2").arg(name).arg(QCoreApplication::applicationPid())) {
        module_ = run("pactl", {"load-module", "module-null-sink", "sink_name=" + sink_, "rate=44100", "channels=2"});
        if (module_.isEmpty()) return;
        silence_.start("pacat", {"--raw", "--rate=44100", "--channels=2", "--format=s16le", "-d", sink_, "/dev/zero"});
        silence_.waitForStarted(5000);
    }
    ~NullSinkCapture() {
        stop();
        silence_.kill();
        silence_.waitForFinished(5000);
        if (!module_.isEmpty()) QProcess::execute("pactl", {"unload-module", module_});
    }
    bool ready() const { return !module_.isEmpty() && silence_.state() == QProcess::Running; }
    const QString& sink() const { return sink_; }

    bool start(const QString& file) {
        file_ = file;
        parec_.setStandardOutputFile(file);
        parec_.start("parec", {"-d", sink_ + ".monitor", "--format=s16le", "--rate=44100", "--channels=2", "--raw",
                               "--latency-msec=10"});
        return parec_.waitForStarted(5000);
    }
    void stop() {
        if (parec_.state() == QProcess::NotRunning) return;
        parec_.terminate();
        parec_.waitForFinished(5000);
    }
    // The left channel of what was recorded.
    std::vector<std::int16_t> left() const {
        QFile f(file_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray raw = f.readAll();
        const auto* stereo = reinterpret_cast<const std::int16_t*>(raw.constData());
        const std::size_t frames = static_cast<std::size_t>(raw.size()) / 4;
        std::vector<std::int16_t> out(frames);
        for (std::size_t i = 0; i < frames; ++i) out[i] = stereo[i * 2];
        return out;
    }

private:
    QString sink_;
    QString module_;
    QString file_;
    QProcess silence_;
    QProcess parec_;
};

}  // namespace sarovend::desktop
