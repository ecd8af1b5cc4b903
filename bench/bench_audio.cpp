// The audio service's figures, each next to a baseline in the same process:
//   - one "status ... position" call, next to an atomic load, a mutex lock and a clock read;
//   - the CPU share of one core used while a range plays, next to decoding the same range flat out;
//   - the reported position against the sink's own clock while a range plays.
//
//   bench_audio [--play-seconds=N] [benchmark flags]
//
// The play runs last N seconds (5 by default; 60 for the full measurement). The sound server runs
// are skipped when no server answers (run under scripts/with-desktop.sh for its null sink). The
// recording (65 s of a tone sweeping from 300 to 900 Hz, 128 kbit/s stereo) is made with sox and lame at start.

#include "engine/AudioService.h"
#include "engine/AudioSinks.h"
#include "engine/Mp3Decoder.h"
#include "engine/NullSink.h"
#include "engine/PulseSink.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace sarovend;

namespace {

int g_playSeconds = 5;
std::string g_path;
std::string g_device;

void quietLog(const std::string&) {}

bool makeRecording()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sarovend-bench-audio";
    std::filesystem::create_directories(dir);
    g_path = (dir / "long recording.mp3").string();
    g_device = "\"" + g_path + "\"";
    if (std::filesystem::exists(g_path)) {
        return true;
    }
    const std::string wav = (dir / "tones.wav").string();
    const std::string cmd = "sox -n -r 44100 -c 2 -b 16 '" + wav + "' synth 65 sine 300-900 vol 0.5 && lame --quiet -b 128 '" +
                      wav + "' '" + g_path + "'";
    return std::system(cmd.c_str()) == 0;
}

double cpuSeconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

std::unique_ptr<AudioService> openService(SinkChoice choice, const Clock& clock, std::string* why)
{
    std::unique_ptr<AudioSink> sink = makeAudioSink(choice, clock, &quietLog, why);
    if (!sink) {
        return nullptr;
    }
    auto service = std::make_unique<AudioService>(std::move(sink), clock, &quietLog);
    if (!service->send("open " + g_device + " type MPEGVideo").empty()) {
        *why = "cannot open the recording";
        return nullptr;
    }
    return service;
}

// --- one position query ---

void BM_Baseline_AtomicLoad(benchmark::State& state)
{
    std::atomic<std::int64_t> value{42};
    for (auto _ : state) {
        benchmark::DoNotOptimize(value.load(std::memory_order_acquire));
    }
}
BENCHMARK(BM_Baseline_AtomicLoad);

void BM_Baseline_MutexLock(benchmark::State& state)
{
    std::mutex m;
    std::int64_t value = 42;
    for (auto _ : state) {
        std::lock_guard lock(m);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_Baseline_MutexLock);

void BM_Baseline_ClockRead(benchmark::State& state)
{
    SteadyClock clock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clock.nowMs());
    }
}
BENCHMARK(BM_Baseline_ClockRead);

void statusWhilePlaying(benchmark::State& state, SinkChoice choice)
{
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

void BM_StatusPosition_NullSink(benchmark::State& state)
{
    statusWhilePlaying(state, SinkChoice::Null);
}
BENCHMARK(BM_StatusPosition_NullSink);

void BM_StatusPosition_SoundServer(benchmark::State& state)
{
    statusWhilePlaying(state, SinkChoice::Pulse);
}
BENCHMARK(BM_StatusPosition_SoundServer);

// --- CPU while playing ---

// Baseline: decoding the same stretch as fast as possible; reports the share of one core that
// decoding alone would take in real time.
void BM_Baseline_DecodeFlatOut(benchmark::State& state)
{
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

void playAndMeasure(benchmark::State& state, SinkChoice choice)
{
    SteadyClock clock;
    std::string why;
    auto service = openService(choice, clock, &why);
    if (!service) {
        state.SkipWithError(why.c_str());
        return;
    }
    auto* pulse = dynamic_cast<PulseSink*>(&service->sink());
    const std::string status = "status " + g_device + " position";
    const std::int64_t from = 1000;
    const std::int64_t to = from + std::int64_t{g_playSeconds} * 1000;
    for (auto _ : state) {
        double worstErrorMs = 0;
        double sumErrorMs = 0;
        int samples = 0;
        const double cpu0 = cpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        const std::int64_t start = clock.nowMs();
        service->send("play " + g_device + " from " + std::to_string(from) + " to " + std::to_string(to));
        // Every 50 ms compare the answer with the sink's own account of what has been heard: the
        // server's timing for the sound server (a fresh round trip), the clock for the silent sink.
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // The sink's answer is computed when the round trip returns; the status is read right after.
            const std::int64_t heardUs = pulse ? pulse->askHeardUs() : 0;
            const std::int64_t reported = std::stoll(service->send(status));
            if (reported >= to) {
                break;
            }
            if (pulse && heardUs <= 0) {
                continue;  // not started yet
            }
            const double truth = pulse ? static_cast<double>(from) + static_cast<double>(heardUs) / 1000.0
                                       : static_cast<double>(from + clock.nowMs() - start);
            const double error = static_cast<double>(reported) - truth;
            worstErrorMs = std::max(worstErrorMs, std::abs(error));
            sumErrorMs += error;
            ++samples;
            if (clock.nowMs() - start > (to - from) + 5000) {
                state.SkipWithError("the play did not end");
                return;
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = cpuSeconds() - cpu0;
        state.SetIterationTime(wall);
        state.counters["cpu_share_pct"] = 100.0 * cpu / wall;
        state.counters["pos_err_max_ms"] = worstErrorMs;
        state.counters["pos_err_mean_ms"] = samples ? sumErrorMs / samples : 0.0;
        state.counters["samples"] = samples;
        if (pulse) {
            state.counters["underflows"] = pulse->underflows();
        }
    }
}

void BM_Play_NullSink(benchmark::State& state)
{
    playAndMeasure(state, SinkChoice::Null);
}
BENCHMARK(BM_Play_NullSink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Play_SoundServer(benchmark::State& state)
{
    playAndMeasure(state, SinkChoice::Pulse);
}
BENCHMARK(BM_Play_SoundServer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--play-seconds=", 0) == 0) {
            g_playSeconds = std::max(1, std::min(60, std::atoi(arg.c_str() + 15)));
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!makeRecording()) {
        std::fprintf(stderr, "bench_audio: cannot make the recording (needs sox and lame)\n");
        return 1;
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
