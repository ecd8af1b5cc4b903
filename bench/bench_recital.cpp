// A recital of sura 78 of the small demo data set (<build>/demo-small, made by tst_mkdata, or
// $SAROVEND_DEMO_DIR), offscreen:
// - CPU of the whole process (program logic and audio) while reciting, as a share of one core,
//   next to an idle Qt event loop run as long;
// - the delay from the audible position passing the end of a verse to the next verse having
//   been shown (setText run), in ms of sound heard, over every verse change of the recital: p50,
//   p99 and max.
// At the recording's own speed, and on the sound server at 75 % as well (the stretcher's cost).
// On the silent sink, and on the sound server when one answers (scripts/with-desktop.sh).
//   bench_recital [--recital-seconds=N]   (60 by default)
// With --minutes=N (or --long, 10 minutes), only a long recitation instead: one range of five
// verses recited endlessly on the sound server, the process's resident memory, CPU time, threads
// and open files sampled every 30 s (the samples go to standard error), next to the same
// program sampled idle for up to two minutes.

#include "AnsweringDialogs.h"
#include "assembly/ProgramParts.h"
#include "window/MainWindow.h"
#include "engine/AudioService.h"
#include "engine/AudioServiceChannel.h"
#include "engine/AudioSinks.h"
#include "engine/NullSink.h"
#include "engine/RangePlayer.h"
#include "core/Clock.h"
#include "views/SuraViews.h"
#include "VerseChangeTimer.h"

#include <QApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

using namespace sarovend;

namespace {

int g_seconds = 60;

QString demo() { return qEnvironmentVariable("SAROVEND_DEMO_DIR", QStringLiteral(SAROVEND_BINARY_DIR "/demo-small")); }

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The started program on one sink, with sura 78 open: the range mode settings given, and no
// About at start. noServer: the sound server was asked for and none answers (it plays silently).
struct RecitalProgram {
    RecitalProgram(SinkChoice choice, const std::vector<std::pair<QString, QString>>& rangeMode)
        : service(sinkFor(choice), clock), audio(service), store(config.path()) {
        store.writeText(kAppSV, "About", "Show3", "0");
        for (const auto& [key, value] : rangeMode) store.writeText(kAppSV, "RangeModeSetup", key, value);
        MainWindowServices s;
        s.store = &store;
        s.dialogs = &dialogs;
        s.audio = &audio;
        s.dataFolder = demo() + "/data";
        s.applicationFolder = demo();
        s.endProgram = [] {};
        window = std::make_unique<MainWindow>(std::move(s));
        parts = std::make_unique<ProgramParts>(
            *window,
            ProgramServices{.dataFolder = demo() + "/data", .audio = &audio, .dialogs = &dialogs, .clock = &clock});
        window->startUp();
        window->suraSelector->setCurrentIndex(77);
    }

    std::unique_ptr<AudioSink> sinkFor(SinkChoice choice) {
        auto sink = makeAudioSink(choice, clock, {});
        if (sink) return sink;
        noServer = true;
        return std::make_unique<NullSink>(clock);
    }

    SteadyClock clock;
    bool noServer = false;
    AudioService service;
    AudioServiceChannel audio;
    QTemporaryDir config;
    SettingsStore store;
    AnsweringDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ProgramParts> parts;
};

// The started program on one sink, reciting sura 78 whole for the given time at a speed.
void recite(benchmark::State& state, SinkChoice choice, int speedPct = 100) {
    RecitalProgram program(choice, {{"NoofTimes", "0"}});
    if (program.noServer) {
        state.SkipWithError("no sound server answers (run under scripts/with-desktop.sh)");
        return;
    }
    MainWindow& window = *program.window;
    AudioServiceChannel& audio = program.audio;
    const Clock& clock = program.clock;
    ProgramParts& parts = *program.parts;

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
        return delays.empty() ? -1.0
                              : delays[std::min(delays.size() - 1,
                                                static_cast<std::size_t>(q * static_cast<double>(delays.size())))];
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

// A long recitation: one range recited endlessly on the sound server, the process sampled every
// 30 s (resident memory, CPU time, threads, open files). After the first minute nothing should
// grow: the resident memory stays within 1 MB of its size then, and the CPU stays within 1 % of
// a core. The baseline samples the same program with the sura open and nothing recited.
int g_minutes = 0;  // --minutes=N (--long: 10): only the long recitation and its baseline run

// The resident memory split as the kernel counts it (anonymous pages; pages of files and
// libraries, read in as code first runs; shared memory, such as the sound server's pool of
// blocks, touched as blocks are first used), and the bytes the allocator has handed out and not
// got back: a leak grows the last; pages touched late grow the resident memory alone.
struct ProcessSample {
    double atS = 0;
    long rssKb = 0;
    long anonKb = 0;
    long fileKb = 0;
    long shmemKb = 0;
    long heapKb = 0;
    double cpuS = 0;
    int threads = 0;
    int openFiles = 0;
};

ProcessSample sampleProcess(double atS) {
    ProcessSample sample;
    sample.atS = atS;
    sample.cpuS = cpuSeconds();
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const auto kb = [&line](int from) { return line.mid(from).trimmed().split(' ').value(0).toLong(); };
            if (line.startsWith("VmRSS:")) sample.rssKb = kb(6);
            if (line.startsWith("RssAnon:")) sample.anonKb = kb(8);
            if (line.startsWith("RssFile:")) sample.fileKb = kb(8);
            if (line.startsWith("RssShmem:")) sample.shmemKb = kb(9);
            if (line.startsWith("Threads:")) sample.threads = line.mid(8).trimmed().toInt();
        }
    }
    sample.heapKb = static_cast<long>(mallinfo2().uordblks / 1024);
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error))
        ++sample.openFiles;
    return sample;
}

void sampleLongRun(benchmark::State& state, bool reciting, int minutes) {
    RecitalProgram program(SinkChoice::Pulse, {{"NoofTimes", "0"}, {"NextRange", "0"}, {"Pause", "1"}});
    if (program.noServer) {
        state.SkipWithError("no sound server answers (run under scripts/with-desktop.sh)");
        return;
    }
    if (reciting) {
        program.window->rangeSliders[0]->setCurPosition(1);
        program.window->rangeSliders[1]->setCurPosition(5);
        program.window->rangeSliders[2]->setCurPosition(1);
        program.parts->player().reciteFromCurrent();
    }
    std::vector<ProcessSample> samples;
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        samples.push_back(sampleProcess(0));
        for (int i = 1; i <= minutes * 2; ++i) {
            runEventLoop(static_cast<int>(std::max<qint64>(0, i * 30'000 - elapsed.elapsed())));
            samples.push_back(sampleProcess(static_cast<double>(elapsed.elapsed()) / 1000));
        }
    }
    if (reciting && !program.parts->player().trackingOn()) state.SkipWithError("the recitation stopped");
    std::fprintf(stderr, "%s: time_s rss_kb anon_kb file_kb shmem_kb heap_kb cpu_s threads open_files\n",
                 reciting ? "reciting" : "idle");
    for (const ProcessSample& s : samples)
        std::fprintf(stderr, "  %6.0f %7ld %7ld %7ld %7ld %7ld %7.2f %3d %3d\n", s.atS, s.rssKb, s.anonKb, s.fileKb,
                     s.shmemKb, s.heapKb, s.cpuS, s.threads, s.openFiles);
    // From the end of the first minute on.
    const ProcessSample& first = samples[std::min<std::size_t>(2, samples.size() - 1)];
    const ProcessSample& last = samples.back();
    long rssMax = first.rssKb;
    long heapMax = first.heapKb;
    int threadsMax = first.threads;
    int filesMax = first.openFiles;
    for (std::size_t i = 2; i < samples.size(); ++i) {
        rssMax = std::max(rssMax, samples[i].rssKb);
        heapMax = std::max(heapMax, samples[i].heapKb);
        threadsMax = std::max(threadsMax, samples[i].threads);
        filesMax = std::max(filesMax, samples[i].openFiles);
    }
    const double span = std::max(1.0, last.atS - first.atS);
    state.counters["rss_at_1min_MB"] = static_cast<double>(first.rssKb) / 1024;
    state.counters["rss_growth_kB"] = static_cast<double>(rssMax - first.rssKb);
    state.counters["heap_growth_kB"] = static_cast<double>(heapMax - first.heapKb);
    state.counters["cpu_pct"] = 100.0 * (last.cpuS - first.cpuS) / span;
    state.counters["threads_growth"] = threadsMax - first.threads;
    state.counters["open_files_growth"] = filesMax - first.openFiles;
}

void BM_LongRecital_SoundServer(benchmark::State& state) { sampleLongRun(state, true, g_minutes); }

// The same sampling over a shorter time (at most two minutes) with nothing recited.
void BM_Baseline_LongIdle_SoundServer(benchmark::State& state) { sampleLongRun(state, false, std::min(g_minutes, 2)); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--recital-seconds=", 0) == 0)
            g_seconds = std::max(1, std::atoi(arg.c_str() + 18));
        else if (arg.rfind("--minutes=", 0) == 0)
            g_minutes = std::max(1, std::atoi(arg.c_str() + 10));
        else if (arg == "--long")
            g_minutes = 10;
        else
            rest.push_back(argv[i]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFile::exists(demo() + "/mp3/078.mp3")) {
        std::fprintf(stderr, "bench_recital: no demo recording in %s/mp3 (run: ctest --test-dir build -R tst_mkdata)\n",
                     qPrintable(demo()));
        return 1;
    }
    if (g_minutes > 0) {
        // Only the long recitation: the recital benchmarks above are filtered out.
        benchmark::RegisterBenchmark("BM_Baseline_LongIdle_SoundServer", BM_Baseline_LongIdle_SoundServer)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("BM_LongRecital_SoundServer", BM_LongRecital_SoundServer)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        rest.push_back(const_cast<char*>("--benchmark_filter=Long"));
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
