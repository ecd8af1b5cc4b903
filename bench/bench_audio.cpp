// The audio service's figures, each next to a baseline in the same process:
//   - one "status ... position" call, next to an atomic load, a mutex lock and a clock read;
//   - the CPU share of one core used while a range plays, next to decoding the same range flat out;
//   - the reported position against the sink's own clock while a range plays (also at 50, 75
//     and 150 % speed through the time stretcher), and the times the sound server ran dry: on an idle machine, and
//     while busy processes load the cores (next to the same with a 60 ms buffer, the depth the sink had before);
//   - decoding a sura kept one verse a file: ten verse files read through as one recording, next
//     to the same length of one file; opening (scanning) a 287-file sura with a cold and a warm
//     page cache, next to one file of the same bytes; opening it as the player does once the
//     files' lengths are in the index (the verse timings, then the audio service's "open"), with
//     the index already read in this run, read anew, and read anew with files and index dropped
//     from the page cache; and the same ten files opened as their sura by the audio service and
//     played through the sound server across every join (position error against the server's
//     timing, CPU used), next to the same range of one file;
//   - the time from "play" to the first sound coming out of the sink, found in what parec records
//     from the sink's monitor, next to the same with the server's own prebuffer (about the whole
//     buffer) and with a 60 ms buffer.
//
//   bench_audio [--play-seconds=N] [--busy-processes=N] [benchmark flags]
//
// The plays run last N seconds (5 by default; 60 for the full measurement); the loaded ones run
// beside N busy processes (2 by default, one a core). The sound server runs
// are skipped when no server answers (run under scripts/with-desktop.sh for its null sink). The
// recording (65 s of a tone sweeping from 300 to 900 Hz, 128 kbit/s stereo) is made with sox and lame at start.

#include "BusyProcesses.h"
#include "engine/AudioService.h"
#include "engine/AudioSinks.h"
#include "engine/Mp3Decoder.h"
#include "engine/NullSink.h"
#include "engine/PulseSink.h"
#include "engine/VerseRecordings.h"
#include "engine/VerseSequence.h"
#include "core/Clock.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace sarovend;

namespace {

int g_playSeconds = 5;
int g_busyProcesses = 2;
std::string g_path;
std::string g_device;

void quietLog(const std::string&) {}

bool makeRecording() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sarovend-bench-audio";
    std::filesystem::create_directories(dir);
    g_path = (dir / "long recording.mp3").string();
    g_device = "\"" + g_path + "\"";
    if (std::filesystem::exists(g_path)) {
        return true;
    }
    const std::string wav = (dir / "tones.wav").string();
    const std::string cmd = "sox -n -r 44100 -c 2 -b 16 '" + wav +
                            "' synth 65 sine 300-900 vol 0.5 && lame --quiet -b 128 '" + wav + "' '" + g_path + "'";
    return std::system(cmd.c_str()) == 0;
}

double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// The sink's buffer before it was deepened, for comparison.
constexpr PulseBuffer kShallowBuffer{60, -1};
// The product's buffer, started on the server's own prebuffer (about the whole buffer).
constexpr PulseBuffer kServerPrebuffer{PulseBuffer{}.targetMs, -1};

double steadyUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<AudioService> openService(SinkChoice choice, const Clock& clock, std::string* why,
                                          PulseBuffer buffer = {}, const std::string& device = g_device) {
    std::unique_ptr<AudioSink> sink;
    if (choice == SinkChoice::Null) {
        sink = std::make_unique<NullSink>(clock);
    } else {
        sink = PulseSink::connect(clock, &quietLog, why, 2000, buffer);
    }
    if (!sink) {
        return nullptr;
    }
    auto service = std::make_unique<AudioService>(std::move(sink), clock, &quietLog);
    if (!service->send("open " + device + " type MPEGVideo").empty()) {
        *why = "cannot open the recording " + device;
        return nullptr;
    }
    return service;
}

// Records the default sink's monitor with parec and tells when sound first came out of the sink.
// Each block read is stamped with the clock; the block least delayed on its way ties the
// recording's frames to the clock (a frame is never read before it is played).
class MonitorRecorder {
public:
    static constexpr int kRate = 44100;

    bool start(std::string* why) {
        int fds[2];
        if (pipe(fds) != 0) {
            *why = "no pipe";
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execlp("parec", "parec", "-d", "@DEFAULT_MONITOR@", "--format=s16le", "--rate=44100", "--channels=2",
                   "--raw", "--latency-msec=2", static_cast<char*>(nullptr));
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

    ~MonitorRecorder() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (thread_.joinable()) {
            thread_.join();
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }

    // From now on, look for the first sound.
    void arm() {
        std::lock_guard lock(mutex_);
        armed_ = true;
        firstFrame_ = -1;
        offsetUs_ = std::numeric_limits<double>::infinity();
    }

    // The clock time (steadyUs) of the first sound since arm(), once 200 ms more have been
    // recorded to tie it to the clock; -1 when no sound came within timeoutMs.
    double firstSoundUs(int timeoutMs) {
        std::unique_lock lock(mutex_);
        const bool heard = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                             [this] { return firstFrame_ >= 0 && frames_ > firstFrame_ + kRate / 5; });
        armed_ = false;
        return heard ? offsetUs_ + static_cast<double>(firstFrame_) * 1e6 / kRate : -1;
    }

private:
    void run() {
        std::vector<std::int16_t> buf(4096);
        std::size_t carry = 0;  // bytes of an incomplete frame kept at the front
        for (;;) {
            const ssize_t got = read(fd_, reinterpret_cast<char*>(buf.data()) + carry, buf.size() * 2 - carry);
            const double at = steadyUs();
            if (got <= 0) {
                return;
            }
            const std::size_t bytes = carry + static_cast<std::size_t>(got);
            const std::size_t frames = bytes / 4;
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < frames && armed_ && firstFrame_ < 0; ++i) {
                if (buf[i * 2] != 0 || buf[i * 2 + 1] != 0) {
                    firstFrame_ = frames_ + static_cast<std::int64_t>(i);
                }
            }
            frames_ += static_cast<std::int64_t>(frames);
            if (armed_) {
                offsetUs_ = std::min(offsetUs_, at - static_cast<double>(frames_) * 1e6 / kRate);
            }
            carry = bytes - frames * 4;
            std::copy_n(reinterpret_cast<char*>(buf.data()) + frames * 4, carry, reinterpret_cast<char*>(buf.data()));
            changed_.notify_all();
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t frames_ = 0;
    bool armed_ = false;
    std::int64_t firstFrame_ = -1;
    double offsetUs_ = std::numeric_limits<double>::infinity();
};

// --- one position query ---

void BM_Baseline_AtomicLoad(benchmark::State& state) {
    std::atomic<std::int64_t> value{42};
    for (auto _ : state) {
        benchmark::DoNotOptimize(value.load(std::memory_order_acquire));
    }
}
BENCHMARK(BM_Baseline_AtomicLoad);

void BM_Baseline_MutexLock(benchmark::State& state) {
    std::mutex m;
    std::int64_t value = 42;
    for (auto _ : state) {
        std::lock_guard lock(m);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_Baseline_MutexLock);

void BM_Baseline_ClockRead(benchmark::State& state) {
    SteadyClock clock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clock.nowMs());
    }
}
BENCHMARK(BM_Baseline_ClockRead);

void statusWhilePlaying(benchmark::State& state, SinkChoice choice) {
    SteadyClock clock;
    std::string why;
    auto service = openService(choice, clock, &why);
    if (!service) {
        state.SkipWithError(why.c_str());
        return;
    }
    service->send("play " + g_device + " from 0 to 65000");
    const std::string status = "status " + g_device + " position";
    for (auto _ : state) {
        benchmark::DoNotOptimize(service->send(status));
    }
}

void BM_StatusPosition_NullSink(benchmark::State& state) { statusWhilePlaying(state, SinkChoice::Null); }
BENCHMARK(BM_StatusPosition_NullSink);

void BM_StatusPosition_SoundServer(benchmark::State& state) { statusWhilePlaying(state, SinkChoice::Pulse); }
BENCHMARK(BM_StatusPosition_SoundServer);

// --- CPU while playing ---

// Baseline: decoding the same stretch as fast as possible; reports the share of one core that
// decoding alone would take in real time.
void BM_Baseline_DecodeFlatOut(benchmark::State& state) {
    std::string why;
    for (auto _ : state) {
        auto dec = Mp3Decoder::open(g_path, &why);
        if (!dec) {
            state.SkipWithError(why.c_str());
            return;
        }
        std::vector<std::int16_t> buf(4096 * 2);
        const std::int64_t frames = std::int64_t{g_playSeconds} * dec->format().rate;
        const double cpu0 = cpuSeconds();
        std::int64_t done = 0;
        while (done < frames) {
            const std::size_t got = dec->read(buf.data(), 4096);
            if (got == 0) {
                break;
            }
            done += static_cast<std::int64_t>(got);
        }
        const double cpu = cpuSeconds() - cpu0;
        state.counters["cpu_share_pct"] = 100.0 * cpu / g_playSeconds;
    }
}
BENCHMARK(BM_Baseline_DecodeFlatOut)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Recordings kept one verse a file ---

std::vector<std::string> g_tenVerses;  // the long recording cut in ten, encoded the same way: sura 104
std::string g_tenVersesDevice;         // the absent 104.mp3 of their folder, quoted: the ten as one recording
std::string g_suraFolder;              // sura 2: 001001.mp3 and 002001..002286.mp3, 20..35 s each
std::string g_suraWhole;               // those 287 files' bytes in one file

bool run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

bool makeVerseRecordings() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sarovend-bench-audio";
    const std::filesystem::path ten = dir / "sura 104 ten verses";
    const std::filesystem::path sura = dir / "sura 2";
    g_suraFolder = sura.string();
    g_suraWhole = (dir / "sura 2 whole.mp3").string();
    // The opening line (104000.mp3) and verses 1 to 9: every entry of sura 104.
    for (int i = 0; i < 10; ++i) {
        g_tenVerses.push_back((ten / ("10400" + std::to_string(i) + ".mp3")).string());
    }
    g_tenVersesDevice = "\"" + (ten / "104.mp3").string() + "\"";
    if (!std::filesystem::exists(ten / "done")) {
        std::filesystem::create_directories(ten);
        const std::string wav = (ten / "sweep.wav").string();
        if (!run("sox -n -r 44100 -c 2 -b 16 '" + wav + "' synth 65 sine 300-900 vol 0.5")) {
            return false;
        }
        for (int i = 0; i < 10; ++i) {
            const std::string piece = (ten / "piece.wav").string();
            if (!run("sox '" + wav + "' '" + piece + "' trim " + std::to_string(i * 6.5) +
                     " 6.5 && lame --quiet -b 128 '" + piece + "' '" + g_tenVerses[static_cast<std::size_t>(i)] +
                     "'")) {
                return false;
            }
        }
        run("touch '" + (ten / "done").string() + "'");
    }
    if (!std::filesystem::exists(sura / "done")) {
        std::filesystem::create_directories(sura);
        const int seconds[] = {20, 25, 30, 35};
        for (int s : seconds) {
            const std::string base = (dir / ("sweep" + std::to_string(s))).string();
            if (!run("sox -n -r 44100 -c 2 -b 16 '" + base + ".wav' synth " + std::to_string(s) +
                     " sine 300-900 vol 0.5 && lame --quiet -b 128 '" + base + ".wav' '" + base + ".mp3'")) {
                return false;
            }
        }
        std::string names = "cd '" + sura.string() + "' && cat 001001.mp3";
        for (int v = 0; v <= 286; ++v) {
            char name[32];
            std::snprintf(name, sizeof name, "%03d%03d.mp3", v == 0 ? 1 : 2, v == 0 ? 1 : v);
            const std::string from = (dir / ("sweep" + std::to_string(seconds[v % 4]) + ".mp3")).string();
            std::filesystem::copy_file(from, sura / name, std::filesystem::copy_options::overwrite_existing);
            if (v > 0) {
                names += std::string(" ") + name;
            }
        }
        if (!run(names + " > '" + g_suraWhole + "'")) {
            return false;
        }
        run("touch '" + (sura / "done").string() + "'");
    }
    return true;
}

// Drops the files' pages from the page cache, so the next open reads them from the disk.
void evict(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

// Decodes `rec` to its end (at most maxFrames) and returns the frames decoded.
std::int64_t decodeThrough(Recording& rec, std::int64_t maxFrames) {
    std::vector<std::int16_t> buf(4096 * static_cast<std::size_t>(rec.format().channels));
    std::int64_t done = 0;
    while (done < maxFrames) {
        const auto ask = static_cast<std::size_t>(std::min<std::int64_t>(4096, maxFrames - done));
        const std::size_t got = rec.read(buf.data(), ask);
        if (got == 0) {
            break;
        }
        done += static_cast<std::int64_t>(got);
    }
    return done;
}

// The share of one core that decoding takes per second of sound, for ten verse files read
// through as one recording (every join included) and, as the baseline, the same length of one file.
void decodeShare(benchmark::State& state, bool verses) {
    std::string why;
    std::int64_t frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        std::unique_ptr<Recording> rec = verses ? std::unique_ptr<Recording>(VerseSequence::open(g_tenVerses, &why))
                                                : Mp3Decoder::open(g_path, &why);
        if (!rec) {
            state.SkipWithError(why.c_str());
            return;
        }
        // The ten files hold 6.5 s each, the long recording's 65 s.
        const double cpu0 = cpuSeconds();
        frames += decodeThrough(*rec, std::int64_t{65} * 44100);
        cpu += cpuSeconds() - cpu0;
    }
    state.counters["cpu_share_pct"] = 100.0 * cpu / (static_cast<double>(frames) / 44100.0);
    state.counters["sound_s_per_iteration"] =
        static_cast<double>(frames) / 44100.0 / static_cast<double>(state.iterations());
}

void BM_VerseSequence_DecodeTenFiles(benchmark::State& state) { decodeShare(state, true); }
BENCHMARK(BM_VerseSequence_DecodeTenFiles)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Baseline_DecodeOneFile_SameLength(benchmark::State& state) { decodeShare(state, false); }
BENCHMARK(BM_Baseline_DecodeOneFile_SameLength)->Iterations(5)->Unit(benchmark::kMillisecond);

// Opening sura 2 kept one verse a file as the audio service does (the folder's look-ups and a
// scan of all 287 files), with the files in the page cache or dropped from it first; next to
// opening one file of the same bytes.
void openSura(benchmark::State& state, bool verses, bool cold) {
    const std::string path = verses ? g_suraFolder + "/002.mp3" : g_suraWhole;
    std::vector<std::string> files;
    if (verses) {
        for (const auto& entry : std::filesystem::directory_iterator(g_suraFolder)) {
            files.push_back(entry.path().string());
        }
    } else {
        files.push_back(g_suraWhole);
    }
    std::string why;
    if (!cold && !openRecording(path, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::int64_t lengthMs = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evict(files);
            state.ResumeTiming();
        }
        auto rec = openRecording(path, &why);
        if (!rec) {
            state.SkipWithError(why.c_str());
            return;
        }
        lengthMs = rec->lengthMs();
    }
    state.counters["sound_min"] = static_cast<double>(lengthMs) / 60000.0;
}

void BM_VerseSequence_OpenSura2_Warm(benchmark::State& state) { openSura(state, true, false); }
BENCHMARK(BM_VerseSequence_OpenSura2_Warm)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Baseline_OpenOneFile_Sura2Bytes_Warm(benchmark::State& state) { openSura(state, false, false); }
BENCHMARK(BM_Baseline_OpenOneFile_Sura2Bytes_Warm)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_VerseSequence_OpenSura2_Cold(benchmark::State& state) { openSura(state, true, true); }
BENCHMARK(BM_VerseSequence_OpenSura2_Cold)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Baseline_OpenOneFile_Sura2Bytes_Cold(benchmark::State& state) { openSura(state, false, true); }
BENCHMARK(BM_Baseline_OpenOneFile_Sura2Bytes_Cold)->Iterations(3)->Unit(benchmark::kMillisecond);

// Opening sura 2 as the player does with the verse files' lengths in the index: the sura opener's
// timings, then the audio service's recording. `loaded`: the index was read earlier in this run
// (another sura opened before); else each opening reads it anew, as the first of a run does.
void openIndexedSura(benchmark::State& state, bool loaded, bool cold) {
    const std::string indexFile = std::filesystem::path(g_suraFolder).parent_path().string() + "/verse-lengths";
    std::filesystem::remove(indexFile);
    std::string why;
    {
        VerseRecordings measuring(indexFile);  // decodes every file once and writes the index
        if (!measuring.open(g_suraFolder + "/002.mp3", &why)) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    std::vector<std::string> files{indexFile};
    for (const auto& entry : std::filesystem::directory_iterator(g_suraFolder)) {
        files.push_back(entry.path().string());
    }
    const int entries = entryCountOfSura(2);
    auto kept = std::make_unique<VerseRecordings>(indexFile);
    kept->timesOf(g_suraFolder + "/", 2, entries);
    std::size_t timed = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evict(files);
            state.ResumeTiming();
        }
        std::unique_ptr<VerseRecordings> fresh;
        if (!loaded) {
            fresh = std::make_unique<VerseRecordings>(indexFile);
        }
        VerseRecordings& recordings = loaded ? *kept : *fresh;
        const FolderTimings timings = recordings.timesOf(g_suraFolder + "/", 2, entries);
        auto rec = recordings.open(g_suraFolder + "/002.mp3", &why);
        if (!rec || timings.entries.empty()) {
            state.SkipWithError(rec ? timings.problem.c_str() : why.c_str());
            return;
        }
        timed = timings.entries.size();
    }
    state.counters["entries"] = static_cast<double>(timed);
}

void BM_VerseSequence_OpenSura2_Indexed_IndexInMemory(benchmark::State& state) { openIndexedSura(state, true, false); }
BENCHMARK(BM_VerseSequence_OpenSura2_Indexed_IndexInMemory)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_VerseSequence_OpenSura2_Indexed_FirstInRun_Warm(benchmark::State& state) {
    openIndexedSura(state, false, false);
}
BENCHMARK(BM_VerseSequence_OpenSura2_Indexed_FirstInRun_Warm)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_VerseSequence_OpenSura2_Indexed_FirstInRun_Cold(benchmark::State& state) {
    openIndexedSura(state, false, true);
}
BENCHMARK(BM_VerseSequence_OpenSura2_Indexed_FirstInRun_Cold)->Iterations(3)->Unit(benchmark::kMillisecond);

// What a play measurement plays: a recording (its quoted path) from `from` to `to` ms.
struct PlayRange {
    std::string device;
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// The long recording for --play-seconds from its second 1.
PlayRange playSecondsOfOneFile() { return {g_device, 1000, 1000 + std::int64_t{g_playSeconds} * 1000}; }

void playAndMeasure(benchmark::State& state, SinkChoice choice, PulseBuffer buffer = {}, int busyProcesses = 0,
                    int speedPct = 100, const PlayRange& range = playSecondsOfOneFile()) {
    SteadyClock clock;
    std::string why;
    auto service = openService(choice, clock, &why, buffer, range.device);
    if (!service) {
        state.SkipWithError(why.c_str());
        return;
    }
    auto* pulse = dynamic_cast<PulseSink*>(&service->sink());
    const std::string& device = range.device;
    const std::string status = "status " + device + " position";
    const std::int64_t from = range.from;
    const std::int64_t to = range.to;
    if (std::atoll(service->send("status " + device + " length").c_str()) < to) {
        state.SkipWithError(("the recording " + device + " is shorter than the range").c_str());
        return;
    }
    const BusyProcesses busy(busyProcesses);
    for (auto _ : state) {
        double worstErrorMs = 0;
        double sumErrorMs = 0;
        int samples = 0;
        int heldUp = 0;
        const double cpu0 = cpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        const std::int64_t start = clock.nowMs();
        service->send("set " + device + " speed " + std::to_string(speedPct));
        service->send("play " + device + " from " + std::to_string(from) + " to " + std::to_string(to));
        // Every 50 ms compare the answer with the sink's own account of what has been heard: the
        // server's timing for the sound server (a fresh round trip), the clock for the silent sink.
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // The sink's account is taken when the round trip returns and carried on to the moment
            // the status is read. A sample where this thread was held up meanwhile, or where the
            // server's report may be off by more than a millisecond, is not used: what it measured
            // would be the hold-up, not the position.
            std::int64_t uncertaintyUs = 0;
            const std::int64_t heardUs = pulse ? pulse->askHeardUs(&uncertaintyUs) : 0;
            const double asked = steadyUs();
            const std::int64_t reported = std::stoll(service->send(status));
            const double answered = steadyUs();
            if (reported >= to) {
                break;
            }
            if (pulse && heardUs <= 0) {
                continue;  // not started yet
            }
            if (answered - asked > 1000 || uncertaintyUs > 1000) {
                ++heldUp;
                continue;
            }
            // Sound heard, in ms; at another speed it carries speed/100 ms of the recording each.
            const double soundMs = pulse ? (static_cast<double>(heardUs) + (asked + answered) / 2 - asked) / 1000.0
                                         : static_cast<double>(clock.nowMs() - start);
            const double truth = static_cast<double>(from) + soundMs * speedPct / 100;
            const double error = static_cast<double>(reported) - truth;
            worstErrorMs = std::max(worstErrorMs, std::abs(error));
            sumErrorMs += error;
            ++samples;
            if (clock.nowMs() - start > (to - from) * 100 / speedPct + 5000) {
                state.SkipWithError("the play did not end");
                return;
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = cpuSeconds() - cpu0;
        state.SetIterationTime(wall);
        state.counters["cpu_share_pct"] = 100.0 * cpu / wall;
        state.counters["cpu_s"] = cpu;
        state.counters["pos_err_max_ms"] = worstErrorMs;
        state.counters["pos_err_mean_ms"] = samples ? sumErrorMs / samples : 0.0;
        state.counters["samples"] = samples;
        state.counters["samples_held_up"] = heldUp;
        if (pulse) {
            state.counters["underflows"] = pulse->underflows();
        }
        if (busyProcesses > 0) {
            state.counters["busy_processes"] = busyProcesses;
        }
        if (speedPct != 100) {
            state.counters["speed_pct"] = speedPct;
        }
    }
}

void BM_Play_NullSink(benchmark::State& state) { playAndMeasure(state, SinkChoice::Null); }
BENCHMARK(BM_Play_NullSink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Play_SoundServer(benchmark::State& state) { playAndMeasure(state, SinkChoice::Pulse); }
BENCHMARK(BM_Play_SoundServer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// At half and one and a half times the speed, through the time stretcher (the line above is their
// baseline), and at 75 %, the speed of the recital benchmark's CPU figure.
void BM_Play_SoundServer_Speed50(benchmark::State& state) { playAndMeasure(state, SinkChoice::Pulse, {}, 0, 50); }
BENCHMARK(BM_Play_SoundServer_Speed50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Play_SoundServer_Speed75(benchmark::State& state) { playAndMeasure(state, SinkChoice::Pulse, {}, 0, 75); }
BENCHMARK(BM_Play_SoundServer_Speed75)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Play_SoundServer_Speed150(benchmark::State& state) { playAndMeasure(state, SinkChoice::Pulse, {}, 0, 150); }
BENCHMARK(BM_Play_SoundServer_Speed150)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Play_SoundServer_BusyProcesses(benchmark::State& state) {
    playAndMeasure(state, SinkChoice::Pulse, {}, g_busyProcesses);
}
BENCHMARK(BM_Play_SoundServer_BusyProcesses)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Baseline_Play_SoundServer60msBuffer_BusyProcesses(benchmark::State& state) {
    playAndMeasure(state, SinkChoice::Pulse, kShallowBuffer, g_busyProcesses);
}
BENCHMARK(BM_Baseline_Play_SoundServer60msBuffer_BusyProcesses)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The ten verse files opened as sura 104 by the audio service's own opener and played through the
// sound server from the first file's second 1 to the last file's second 5.5, across all nine
// joins; the baseline plays the same range of the one-file recording of the same sweep. Each
// lasts 63 s whatever --play-seconds says.
constexpr std::int64_t kTenVersesFromMs = 1000;
constexpr std::int64_t kTenVersesToMs = 64000;

void BM_Play_SoundServer_TenVerseFiles(benchmark::State& state) {
    playAndMeasure(state, SinkChoice::Pulse, {}, 0, 100, {g_tenVersesDevice, kTenVersesFromMs, kTenVersesToMs});
}
BENCHMARK(BM_Play_SoundServer_TenVerseFiles)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Baseline_Play_SoundServer_OneFileSameRange(benchmark::State& state) {
    playAndMeasure(state, SinkChoice::Pulse, {}, 0, 100, {g_device, kTenVersesFromMs, kTenVersesToMs});
}
BENCHMARK(BM_Baseline_Play_SoundServer_OneFileSameRange)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- from play to the first sound ---

// Plays a short range again and again, each from silence, and times the first sound of each in the
// monitor's recording.
void firstSound(benchmark::State& state, PulseBuffer buffer) {
    constexpr int kPlays = 20;
    SteadyClock clock;
    std::string why;
    auto service = openService(SinkChoice::Pulse, clock, &why, buffer);
    MonitorRecorder recorder;
    if (!service || !recorder.start(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // parec connects
    const std::string play = "play " + g_device + " from 1000 to 1300";
    std::vector<double> delaysMs;
    for (auto _ : state) {
        for (int i = 0; i < kPlays; ++i) {
            recorder.arm();
            const double sent = steadyUs();
            service->send(play);
            const double heard = recorder.firstSoundUs(3000);
            if (heard < 0) {
                state.SkipWithError("no sound came out of the sink");
                return;
            }
            delaysMs.push_back((heard - sent) / 1000.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the range ends; silence again
        }
    }
    std::sort(delaysMs.begin(), delaysMs.end());
    state.counters["first_sound_median_ms"] = delaysMs[delaysMs.size() / 2];
    state.counters["first_sound_max_ms"] = delaysMs.back();
    state.counters["first_sound_min_ms"] = delaysMs.front();
    state.counters["plays"] = static_cast<double>(delaysMs.size());
}

void BM_FirstSound_SoundServer(benchmark::State& state) { firstSound(state, {}); }
BENCHMARK(BM_FirstSound_SoundServer)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Baseline_FirstSound_ServerPrebuffer(benchmark::State& state) { firstSound(state, kServerPrebuffer); }
BENCHMARK(BM_Baseline_FirstSound_ServerPrebuffer)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Baseline_FirstSound_60msBuffer(benchmark::State& state) { firstSound(state, kShallowBuffer); }
BENCHMARK(BM_Baseline_FirstSound_60msBuffer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--play-seconds=", 0) == 0) {
            g_playSeconds = std::max(1, std::min(60, std::atoi(arg.c_str() + 15)));
        } else if (arg.rfind("--busy-processes=", 0) == 0) {
            g_busyProcesses = std::max(0, std::min(64, std::atoi(arg.c_str() + 17)));
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!makeRecording()) {
        std::fprintf(stderr, "bench_audio: cannot make the recording (needs sox and lame)\n");
        return 1;
    }
    if (!makeVerseRecordings()) {
        std::fprintf(stderr, "bench_audio: cannot make the verse recordings (needs sox and lame)\n");
        return 1;
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
