// A recital of sura 78 of the small demo data set (<build>/demo-small, made by test_mkdata, or
// $SAROVEND_DEMO_DIR), offscreen:
// - CPU of the whole process (program logic and audio) while reciting, as a share of one core,
//   next to an idle Qt event loop run as long;
// - the delay from the audible position passing the end of a verse to the next verse having
//   been shown (setText run), in ms of sound heard, over every verse change of the recital: p50,
//   p99 and max.
// At the recording's own speed, and on the sound server at 75 % as well (the stretcher's cost).
// On the silent sink, and on the sound server when one answers (scripts/with-desktop.sh).
//   bench_recital [--recital-seconds=N]   (60 by default)

#include "AnsweringDialogs.h"
#include "assembly/ProgramParts.h"
#include "window/MainWindow.h"
#include "engine/AudioService.h"
#include "engine/AudioServiceChannel.h"
#include "engine/AudioSinks.h"
#include "engine/RangePlayer.h"
#include "platform/Clock.h"
#include "views/SuraViews.h"
#include "VerseChangeTimer.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sarovend;

namespace {

int g_seconds = 60;

QString demo() { return qEnvironmentVariable("SAROVEND_DEMO_DIR", QStringLiteral(SAROVEND_BINARY_DIR "/demo-small")); }

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The started program on one sink, reciting sura 78 whole for the given time at a speed.
void recite(benchmark::State& state, SinkChoice choice, int speedPct = 100) {
    SteadyClock clock;
    auto sink = makeAudioSink(choice, clock, {});
    if (!sink) {
        state.SkipWithError("no sound server answers (run under scripts/with-desktop.sh)");
        return;
    }
    AudioService service(std::move(sink), clock);
    AudioServiceChannel audio(service);
    QTemporaryDir config;
    SettingsStore store(config.path());
    store.writeText(kAppSV, "About", "Show3", "0");
    store.writeText(kAppSV, "RangeModeSetup", "NoofTimes", "0");
    AnsweringDialogs dialogs;
    MainWindowServices s;
    s.store = &store;
    s.dialogs = &dialogs;
    s.audio = &audio;
    s.dataFolder = demo() + "/data";
    s.applicationFolder = demo();
    s.endProgram = [] {};
    MainWindow window(std::move(s));
    ProgramParts parts(window, ProgramServices{.dataFolder = demo() + "/data", .audio = &audio, .dialogs = &dialogs, .clock = &clock});
    window.startUp();
    window.suraSelector->setCurrentIndex(77);

    // A player of its own over the same window, with measured views and a timer of its own.
    TimedRangePlayer timed(window, parts.views(), audio, clock, 500);
    RangePlayer& player = timed.player;
    VerseChangeTimer& views = timed.views;
    player.setSpeed(speedPct);

    double cpu = 0;
    for (auto _ : state) {
        views.changes.clear();
        views.timing = true;
        const double before = cpuSeconds();
        player.play();
        runEventLoop(g_seconds * 1000);
        cpu = cpuSeconds() - before;
        views.timing = false;
        player.stop();
    }
    std::vector<double> delays;
    for (const auto& change : views.changes) delays.push_back(static_cast<double>(change.lateMs) * 100 / speedPct);
    std::sort(delays.begin(), delays.end());
    const auto at = [&](double q) {
        return delays.empty() ? -1.0 : delays[std::min(delays.size() - 1, static_cast<std::size_t>(q * static_cast<double>(delays.size())))];
    };
    state.counters["cpu_pct"] = 100.0 * cpu / g_seconds;
    state.counters["changes"] = static_cast<double>(delays.size());
    state.counters["delay_p50_ms"] = at(0.5);
    state.counters["delay_p99_ms"] = at(0.99);
    state.counters["delay_max_ms"] = delays.empty() ? -1.0 : delays.back();

}

void BM_Baseline_IdleEventLoop(benchmark::State& state) {
    double cpu = 0;
    for (auto _ : state) {
        const double before = cpuSeconds();
        runEventLoop(g_seconds * 1000);
        cpu = cpuSeconds() - before;
    }
    state.counters["cpu_pct"] = 100.0 * cpu / g_seconds;
}
BENCHMARK(BM_Baseline_IdleEventLoop)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Recital_SilentSink(benchmark::State& state) { recite(state, SinkChoice::Null); }
BENCHMARK(BM_Recital_SilentSink)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Recital_SoundServer(benchmark::State& state) { recite(state, SinkChoice::Pulse); }
BENCHMARK(BM_Recital_SoundServer)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Recital_SoundServer_Speed75(benchmark::State& state) { recite(state, SinkChoice::Pulse, 75); }
BENCHMARK(BM_Recital_SoundServer_Speed75)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--recital-seconds=", 0) == 0)
            g_seconds = std::max(1, std::atoi(arg.c_str() + 18));
        else
            rest.push_back(argv[i]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFile::exists(demo() + "/mp3/078.mp3")) {
        std::fprintf(stderr, "bench_recital: no demo recording in %s/mp3 (run: ctest --test-dir build -R test_mkdata)\n",
                     qPrintable(demo()));
        return 1;
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
