// The range as heard: entries 3 to 4 of sura 1 of the demo set recited three times with a pause
// of one second, into a null sink of the sound server whose monitor parec records; the sound
// recorded is held against the recording:
//   - hN_start_ms, hN_end_ms: where hearing N starts and ends in the recording, less startMs of
//     the range's first entry and endMs of its last (negative: early);
//   - gapN_excess_ms: the silence heard between hearings N and N+1, less the pause;
//   - where that silence goes, as a mean over the gaps (tied to the clock through the times parec
//     delivered its blocks): from the last sample heard to the end seen by whoever decides the
//     repetition (end_seen_ms), from then to the next play beyond the pause (pause_over_ms), and
//     from that play to its first sample heard (first_sound_ms).
// The program is assembled as it runs (ProgramParts over the main window, offscreen). The
// baseline sends the same three plays straight to the audio service, with no engine: the end
// found by asking the position every millisecond and the pause slept, so that what the sound
// server and the audio service add on their own shows beside it. Both idle and beside busy
// processes; on a loaded machine the sound server itself may take tens of milliseconds to start a
// stream (first_sound_ms, in the baseline as well): --benchmark_repetitions=N shows the spread.
//
//   bench_heard [--busy-processes=N] [benchmark flags]     (N: 2 by default, one a core)
//
// Runs under scripts/with-desktop.sh (skipped when no sound server answers) on the small demo
// data set (<build>/demo-small, made by tst_mkdata, or $SAROVEND_DEMO_DIR).
//
// How the ends are found: the null sink runs at the recording's own rate and channel count, so
// the server passes the samples through unchanged and the recording made from the monitor holds
// the file's samples themselves. The demo recordings hold quiet noise, not digital silence, right
// up to the range's ends (checked at start), so each hearing is one stretch of non-zero samples,
// and matching its first and last samples with the file tells, to a sample, which part of the
// file it is. The monitor hands on what the sink renders a little before the sink plays it (at
// most the sink's latency, reported as sink_latency_ms, 2 ms or so with the reader kept at 2 ms):
// the times tied to the clock are early by that much; lengths of sound and silence are not. And
// where a stream starts, the server renders again what the sink already held, which the monitor
// cannot take back: the recording may lose up to the sink's latency of a hearing's start (a
// speaker hears it whole), so hN_start_ms may be late by that much.

#include "AnsweringDialogs.h"
#include "BusyProcesses.h"
#include "assembly/ProgramParts.h"
#include "content/Archive.h"
#include "content/SuraContent.h"
#include "window/MainWindow.h"
#include "engine/AudioService.h"
#include "engine/AudioServiceChannel.h"
#include "engine/AudioSinks.h"
#include "engine/Mp3Decoder.h"
#include "engine/RangePlayer.h"
#include "core/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace sarovend;

namespace {

constexpr int kSura = 1;
constexpr int kBegin = 3;  // entries whose ends lie in sound on both sides
constexpr int kEnd = 4;
constexpr int kHearings = 3;
constexpr int kPauseSec = 1;

int g_busyProcesses = 2;

QString demo() { return qEnvironmentVariable("SAROVEND_DEMO_DIR", QStringLiteral(SAROVEND_BINARY_DIR "/demo-small")); }
QString recordingPath() { return demo() + QStringLiteral("/mp3/%1.mp3").arg(kSura, 3, 10, QLatin1Char('0')); }

double steadyUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void quietLog(const std::string&) {}

void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QString pactl(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The recording and the range in it.
struct Reference {
    AudioFormat format;
    std::vector<std::int16_t> first;  // the first channel of the whole file
    std::int32_t startMs = 0;
    std::int32_t endMs = 0;
    std::int64_t startFrame = 0;  // where the audio service starts and stops the range
    std::int64_t stopFrame = 0;
};

// Reads the range's timings and decodes the recording; *why says what is wrong otherwise.
bool loadReference(Reference& ref, std::string* why) {
    try {
        const std::string name = QStringLiteral("%1.pos").arg(kSura, 3, 10, QLatin1Char('0')).toStdString();
        const auto table =
            readPosTable(readMember((demo() + "/data/pos.dat").toStdString(), name, MemberKind::Raw), kEnd + 1, name);
        ref.startMs = table[kBegin].start;
        ref.endMs = table[kEnd].end;
    } catch (const std::exception& e) {
        *why = std::string("cannot read the timings: ") + e.what();
        return false;
    }
    auto decoder = Mp3Decoder::open(recordingPath().toStdString(), why);
    if (!decoder) return false;
    ref.format = decoder->format();
    const auto channels = static_cast<std::size_t>(ref.format.channels);
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(decoder->lengthFrames()) * channels);
    const std::size_t frames = decoder->read(pcm.data(), static_cast<std::size_t>(decoder->lengthFrames()));
    ref.first.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) ref.first[i] = pcm[i * channels];
    ref.startFrame = std::int64_t{ref.startMs} * ref.format.rate / 1000;
    ref.stopFrame = std::int64_t{ref.endMs} * ref.format.rate / 1000;
    // Sound within a millisecond on both sides of each end, so that an early or a late end shows.
    const auto sounding = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t i = std::max<std::int64_t>(from, 0);
             i < std::min<std::int64_t>(to, static_cast<std::int64_t>(frames)); ++i)
            if (ref.first[static_cast<std::size_t>(i)] != 0) return true;
        return false;
    };
    const std::int64_t ms = ref.format.rate / 1000;
    for (const std::int64_t at : {ref.startFrame, ref.stopFrame}) {
        if (!sounding(at - ms, at) || !sounding(at, at + ms)) {
            *why =
                "the range's ends lie in digital silence of the recording: where it is heard to start and end cannot "
                "be told";
            return false;
        }
    }
    return true;
}

// A null sink of the benchmark's own at the recording's format, kept running by a stream of
// silence and with its latency kept short by a reader on its monitor.
class OwnNullSink {
public:
    bool open(const AudioFormat& format, std::string* why) {
        format_ = format;
        name_ = QStringLiteral("sarovend_bench_heard_%1").arg(QCoreApplication::applicationPid());
        module_ =
            pactl({"load-module", "module-null-sink", "sink_name=" + name_, QStringLiteral("rate=%1").arg(format.rate),
                   QStringLiteral("channels=%1").arg(format.channels)});
        if (module_.isEmpty()) {
            *why = "no sound server answers (run under scripts/with-desktop.sh)";
            return false;
        }
        keeper_.setStandardOutputFile(QProcess::nullDevice());
        keeper_.start(QStringLiteral("parec"), {"-d", name_ + ".monitor", "--raw", "--latency-msec=2"});
        silence_.start(QStringLiteral("pacat"),
                       {"--raw", "--format=s16le", QStringLiteral("--rate=%1").arg(format.rate),
                        QStringLiteral("--channels=%1").arg(format.channels), "-d", name_, "/dev/zero"});
        if (!keeper_.waitForStarted(5000) || !silence_.waitForStarted(5000)) {
            *why = "cannot start parec and pacat";
            return false;
        }
        QElapsedTimer settling;
        settling.start();
        for (double latency = latencyMs(); latency <= 0 || latency >= 20; latency = latencyMs()) {
            if (settling.elapsed() > 10000) {
                *why = "the null sink's latency does not settle under 20 ms";
                return false;
            }
            QThread::msleep(100);
        }
        qputenv("PULSE_SINK", name_.toUtf8());  // streams made from now on play into it
        return true;
    }
    ~OwnNullSink() {
        for (QProcess* p : {&keeper_, &silence_}) {
            p->kill();
            p->waitForFinished(5000);
        }
        if (!module_.isEmpty()) pactl({"unload-module", module_});
    }
    // The sink's latency as the server reports it; -1 when it does not.
    double latencyMs() const {
        const QString sinks = pactl({"list", "sinks"});
        const qsizetype at = sinks.indexOf(QStringLiteral("Latency: "), sinks.indexOf("Name: " + name_));
        if (at < 0) return -1;
        return sinks.mid(at + 9).section(' ', 0, 0).toDouble() / 1000.0;
    }
    const QString& name() const { return name_; }
    const AudioFormat& format() const { return format_; }

private:
    AudioFormat format_;
    QString name_;
    QString module_;
    QProcess keeper_;
    QProcess silence_;
};

// Records the sink's monitor with parec: the first channel of every frame, and when each block
// arrived.
class MonitorCapture {
public:
    explicit MonitorCapture(const OwnNullSink& sink) : sink_(sink) {}
    ~MonitorCapture() { stop(); }

    bool start(std::string* why) {
        int fds[2];
        if (pipe(fds) != 0) {
            *why = "no pipe";
            return false;
        }
        const std::string device = (sink_.name() + ".monitor").toStdString();
        const std::string rate = "--rate=" + std::to_string(sink_.format().rate);
        const std::string channels = "--channels=" + std::to_string(sink_.format().channels);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execlp("parec", "parec", "-d", device.c_str(), "--format=s16le", rate.c_str(), channels.c_str(), "--raw",
                   "--latency-msec=2", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            *why = "cannot start parec";
            return false;
        }
        fd_ = fds[0];
        thread_ = std::thread([this] { run(); });
        return true;
    }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

    // After stop().
    const std::vector<std::int16_t>& frames() const { return frames_; }

    // When the frame came out of the sink (steadyUs): of the blocks that arrived within half a
    // second after it, the one least delayed on its way (a frame is never read before it is
    // rendered). NaN when none did.
    double frameUs(std::int64_t frame) const {
        const int rate = sink_.format().rate;
        double best = std::numeric_limits<double>::quiet_NaN();
        for (const Block& b : blocks_) {
            if (b.endFrame < frame || b.endFrame > frame + rate / 2) continue;
            const double at = b.atUs - static_cast<double>(b.endFrame - frame) * 1e6 / rate;
            if (!(at >= best)) best = at;
        }
        return best;
    }

private:
    struct Block {
        std::int64_t endFrame;  // frames recorded up to the end of the block
        double atUs;            // when it was read
    };

    void run() {
        const auto channels = static_cast<std::size_t>(sink_.format().channels);
        const std::size_t frameBytes = 2 * channels;
        std::vector<char> buf(64 * 1024);
        std::size_t carry = 0;  // bytes of an incomplete frame kept at the front
        for (;;) {
            const ssize_t got = read(fd_, buf.data() + carry, buf.size() - carry);
            const double at = steadyUs();
            if (got <= 0) return;
            const std::size_t bytes = carry + static_cast<std::size_t>(got);
            const std::size_t count = bytes / frameBytes;
            for (std::size_t i = 0; i < count; ++i) {
                std::int16_t sample = 0;
                std::memcpy(&sample, buf.data() + i * frameBytes, sizeof sample);
                frames_.push_back(sample);
            }
            blocks_.push_back({static_cast<std::int64_t>(frames_.size()), at});
            carry = bytes - count * frameBytes;
            std::memmove(buf.data(), buf.data() + count * frameBytes, carry);
        }
    }

    const OwnNullSink& sink_;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread thread_;
    std::vector<std::int16_t> frames_;  // written by the thread until stop()
    std::vector<Block> blocks_;
};

// What happened while the hearings were played: when each play was sent and when the end of each
// hearing was seen (steadyUs).
struct Events {
    std::vector<double> plays;
    std::vector<double> endsSeen;
};

struct Run {
    std::int64_t first;  // first and last non-zero frame
    std::int64_t last;
};

// Stretches of non-zero samples, joined across silences shorter than minGap frames (the speech
// has silences of a quarter of a second; the pause is a second).
std::vector<Run> soundRuns(const std::vector<std::int16_t>& s, std::int64_t minGap) {
    std::vector<Run> runs;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(s.size()); ++i) {
        if (s[static_cast<std::size_t>(i)] == 0) continue;
        if (runs.empty() || i - runs.back().last > minGap)
            runs.push_back({i, i});
        else
            runs.back().last = i;
    }
    return runs;
}

// The frame of the file where cap[capAt, capAt + count) matches best (least sum of differences),
// searched within guess ± range; *meanDiff receives the mean difference there.
std::int64_t match(const std::vector<std::int16_t>& cap, std::int64_t capAt, const std::vector<std::int16_t>& ref,
                   std::int64_t guess, std::int64_t range, std::int64_t count, double* meanDiff) {
    std::int64_t best = guess;
    double bestSum = std::numeric_limits<double>::infinity();
    for (std::int64_t at = std::max<std::int64_t>(0, guess - range); at <= guess + range; ++at) {
        if (at + count > static_cast<std::int64_t>(ref.size())) break;
        double sum = 0;
        for (std::int64_t k = 0; k < count && sum < bestSum; ++k)
            sum += std::abs(cap[static_cast<std::size_t>(capAt + k)] - ref[static_cast<std::size_t>(at + k)]);
        if (sum < bestSum) {
            bestSum = sum;
            best = at;
        }
    }
    *meanDiff = bestSum / static_cast<double>(count);
    return best;
}

// Holds the recording against the range and the events, and sets the counters; false (with the
// benchmark skipped) when the sound heard cannot be read as the hearings.
bool report(benchmark::State& state, const Reference& ref, const MonitorCapture& capture, const Events& events,
            double latencyMs) {
    const auto& cap = capture.frames();
    const int rate = ref.format.rate;
    const auto ms = [rate](std::int64_t frames) { return 1000.0 * static_cast<double>(frames) / rate; };
    const auto runs = soundRuns(cap, std::int64_t{rate} * 600 / 1000);
    if (runs.size() != kHearings) {
        std::string heard;
        for (const Run& run : runs)
            heard += " " + std::to_string(std::lround(ms(run.last + 1 - run.first))) + " ms after " +
                     std::to_string(std::lround(ms(run.first))) + " ms;";
        state.SkipWithError(("heard " + std::to_string(runs.size()) + " stretches of sound, not " +
                             std::to_string(kHearings) + ":" + heard)
                                .c_str());
        return false;
    }
    if (events.plays.size() != kHearings || events.endsSeen.size() < kHearings - 1) {
        state.SkipWithError("the plays and ends seen do not match the hearings");
        return false;
    }
    const std::int64_t range = rate / 10;
    const std::int64_t count = std::int64_t{rate} / 10;
    double endSeen = 0;
    double pauseOver = 0;
    double firstSound = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (run.last + 1 - run.first < 2 * count) {
            state.SkipWithError("a hearing is too short to be matched with the recording");
            return false;
        }
        double diffStart = 0;
        double diffEnd = 0;
        const std::int64_t heardStart = match(cap, run.first, ref.first, ref.startFrame, range, count, &diffStart);
        const std::int64_t heardEnd =
            match(cap, run.last + 1 - count, ref.first, ref.stopFrame - count, range, count, &diffEnd) + count;
        if (diffStart > 2 || diffEnd > 2) {
            state.SkipWithError("the sound heard is not the recording's");
            return false;
        }
        const std::string h = "h" + std::to_string(i + 1);
        state.counters[h + "_start_ms"] = ms(heardStart - ref.startFrame);
        state.counters[h + "_end_ms"] = ms(heardEnd - ref.stopFrame);
        if (i == 0) continue;
        const Run& before = runs[i - 1];
        state.counters["gap" + std::to_string(i) + "_excess_ms"] =
            ms(run.first - (before.last + 1)) - 1000.0 * kPauseSec;
        endSeen += (events.endsSeen[i - 1] - capture.frameUs(before.last + 1)) / 1000.0;
        pauseOver += (events.plays[i] - events.endsSeen[i - 1]) / 1000.0 - 1000.0 * kPauseSec;
        firstSound += (capture.frameUs(run.first) - events.plays[i]) / 1000.0;
    }
    const double gaps = kHearings - 1;
    state.counters["end_seen_ms"] = endSeen / gaps;
    state.counters["pause_over_ms"] = pauseOver / gaps;
    state.counters["first_sound_ms"] = firstSound / gaps;
    state.counters["sink_latency_ms"] = latencyMs;
    return true;
}

// Set up once in main: the recording and the sink, or why the benchmarks are skipped.
Reference g_ref;
OwnNullSink* g_sink = nullptr;
std::string g_unavailable;

// The audio service as the window's channel, with the time of each play sent and of the first
// position read at or past the range's end after it: the tick that reads it is the one that
// handles the end (the repetition after the pause, or the stop).
class StampingChannel final : public AudioChannel {
public:
    StampingChannel(AudioService& service, Events& events) : service_(service), events_(events) {}
    std::string sendCommand(std::string_view command) override {
        if (command.starts_with("play ")) events_.plays.push_back(steadyUs());
        std::string reply = service_.send(command);
        if (command.starts_with("status ") && command.ends_with(" position") &&
            events_.endsSeen.size() < events_.plays.size() && std::atol(reply.c_str()) >= rangeEndMs)
            events_.endsSeen.push_back(steadyUs());
        return reply;
    }
    long rangeEndMs = std::numeric_limits<long>::max();  // the range's end as the player knows it

private:
    AudioService& service_;
    Events& events_;
};

// The sound server's sink, or the benchmark skipped with the reason.
std::unique_ptr<AudioSink> pulseSinkOrSkip(benchmark::State& state, const Clock& clock) {
    if (!g_unavailable.empty()) {
        state.SkipWithError(g_unavailable.c_str());
        return nullptr;
    }
    std::string why;
    auto sink = makeAudioSink(SinkChoice::Pulse, clock, &quietLog, &why);
    if (!sink) state.SkipWithError(why.c_str());
    return sink;
}

// The program recites the range; the channel notes when the end was seen.
void heardFromTheProgram(benchmark::State& state, int busyProcesses) {
    SteadyClock clock;
    auto sink = pulseSinkOrSkip(state, clock);
    if (!sink) return;
    AudioService service(std::move(sink), clock, &quietLog);
    Events events;
    StampingChannel audio(service, events);
    QTemporaryDir config;
    SettingsStore store(config.path());
    store.writeText(kAppSV, "About", "Show3", "0");
    store.writeText(kAppSV, "Vol", "Pos", "1000");  // the recording's own level: its samples pass unchanged
    store.writeText(kAppSV, "RangeModeSetup", "NoofTimes", QString::number(kHearings));
    store.writeText(kAppSV, "RangeModeSetup", "Pause", QString::number(kPauseSec));
    store.writeText(kAppSV, "RangeModeSetup", "NextRange", "0");
    store.writeText(kAppSV, "RangeModeSetup", "NextSura", "0");
    store.writeText(kAppSV, "RangeModeSetup", "RestartSura", "0");
    store.writeText(kAppSV, "RangeModeSetup", "StopRecitation", "1");
    AnsweringDialogs dialogs;
    MainWindowServices s;
    s.store = &store;
    s.dialogs = &dialogs;
    s.audio = &audio;
    s.dataFolder = demo() + "/data";
    s.applicationFolder = demo();
    s.endProgram = [] {};
    MainWindow window(std::move(s));
    ProgramServices services;
    services.dataFolder = demo() + "/data";
    services.audio = &audio;
    services.dialogs = &dialogs;
    services.clock = &clock;
    ProgramParts parts(window, services);
    window.startUp();
    window.suraSelector->setCurrentIndex(kSura - 1);
    window.model().setRangeBegin(kBegin);
    window.model().setRangeEnd(kEnd);
    audio.rangeEndMs = window.state().verses[kEnd].endMs;
    const BusyProcesses busy(busyProcesses);
    for (auto _ : state) {
        events = {};
        const double latencyMs = g_sink->latencyMs();
        MonitorCapture capture(*g_sink);
        std::string why;
        if (!capture.start(&why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        runEventLoop(300);  // parec connects
        parts.player().play();
        QElapsedTimer reciting;
        reciting.start();
        const qint64 longest = kHearings * (g_ref.endMs - g_ref.startMs) + (kHearings - 1) * kPauseSec * 1000 + 5000;
        while (parts.player().trackingOn() && reciting.elapsed() < longest) runEventLoop(50);
        runEventLoop(300);  // the last sound comes out of the sink
        capture.stop();
        if (parts.player().trackingOn()) {
            state.SkipWithError("the recital did not end");
            return;
        }
        if (!report(state, g_ref, capture, events, latencyMs)) return;
    }
    if (busyProcesses > 0) state.counters["busy_processes"] = busyProcesses;
}

// Baseline: the same hearings from plain commands to the audio service.
void heardFromPlainPlays(benchmark::State& state, int busyProcesses) {
    SteadyClock clock;
    auto sink = pulseSinkOrSkip(state, clock);
    if (!sink) return;
    AudioService service(std::move(sink), clock, &quietLog);
    const std::string device = "\"" + recordingPath().toStdString() + "\"";
    service.send("open " + device + " type MPEGVideo");
    service.send("setaudio " + device + " volume to 1000");
    const std::string play =
        "play " + device + " from " + std::to_string(g_ref.startMs) + " to " + std::to_string(g_ref.endMs);
    const std::string status = "status " + device + " position";
    const BusyProcesses busy(busyProcesses);
    for (auto _ : state) {
        Events events;
        const double latencyMs = g_sink->latencyMs();
        MonitorCapture capture(*g_sink);
        std::string why;
        if (!capture.start(&why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < kHearings; ++i) {
            events.plays.push_back(steadyUs());
            service.send(play);
            const double sent = steadyUs();
            while (std::atol(service.send(status).c_str()) < g_ref.endMs && steadyUs() - sent < 1e6 * 30)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            events.endsSeen.push_back(steadyUs());
            if (i + 1 < kHearings) std::this_thread::sleep_for(std::chrono::seconds(kPauseSec));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        capture.stop();
        if (!report(state, g_ref, capture, events, latencyMs)) return;
    }
    if (busyProcesses > 0) state.counters["busy_processes"] = busyProcesses;
}

void BM_Baseline_PlainPlays(benchmark::State& state) { heardFromPlainPlays(state, 0); }
BENCHMARK(BM_Baseline_PlainPlays)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RangeHeard(benchmark::State& state) { heardFromTheProgram(state, 0); }
BENCHMARK(BM_RangeHeard)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Baseline_PlainPlays_BusyProcesses(benchmark::State& state) { heardFromPlainPlays(state, g_busyProcesses); }
BENCHMARK(BM_Baseline_PlainPlays_BusyProcesses)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RangeHeard_BusyProcesses(benchmark::State& state) { heardFromTheProgram(state, g_busyProcesses); }
BENCHMARK(BM_RangeHeard_BusyProcesses)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--busy-processes=", 0) == 0)
            g_busyProcesses = std::max(0, std::min(64, std::atoi(arg.c_str() + 17)));
        else
            rest.push_back(argv[i]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFile::exists(recordingPath())) {
        std::fprintf(stderr, "bench_heard: no demo recording %s (run: ctest --test-dir build -R tst_mkdata)\n",
                     qPrintable(recordingPath()));
        return 1;
    }
    if (!loadReference(g_ref, &g_unavailable)) {
        std::fprintf(stderr, "bench_heard: %s\n", g_unavailable.c_str());
        return 1;
    }
    OwnNullSink sink;
    if (sink.open(g_ref.format, &g_unavailable)) g_sink = &sink;
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
