// Start-up of the whole program, from the process started to its window shown (the player
// ends itself once shown when SAROVEND_QUIT_WHEN_SHOWN is set), on the small demo data set,
// next to a trivial Qt program that shows one window the same way; and the time a second start
// takes to hand a verse to the running player and end.
// Run under scripts/with-desktop.sh (an X server; the sound server is not needed).
//   bench_startup

#include "core/SettingsStore.h"
#include "core/SettingsTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

using namespace sarovend;

namespace {

const QString kProgram = QStringLiteral(SAROVEND_BINARY_DIR "/src/app/sarovend");
const QString kTrivial = QStringLiteral(SAROVEND_BINARY_DIR "/bench/bench_trivial_window");
const QString kDemo = QStringLiteral(SAROVEND_BINARY_DIR "/demo-small/data");

struct Session {
    Session() {
        SettingsStore store(config.path());
        store.writeText(kAppSV, "About", "Show3", "0");
        store.sync();
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("SAROVEND_DATA_DIR", kDemo);
        env.insert("SAROVEND_AUDIO_SINK", "null");
    }
    QTemporaryDir config, runtime;
    QProcessEnvironment env;
};

// Milliseconds from start to end of one run of a program.
double runOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void startToShown(benchmark::State& state, const QString& program) {
    Session s;
    s.env.insert("SAROVEND_QUIT_WHEN_SHOWN", "1");
    const double cold = runOnce(program, {}, s.env);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const double ms = runOnce(program, {}, s.env);
        if (ms < 0) {
            state.SkipWithError("the program did not end");
            return;
        }
        state.SetIterationTime(ms / 1000);
        total += ms;
        ++runs;
    }
    state.counters["cold_ms"] = cold;
    state.counters["warm_ms"] = runs ? total / runs : 0;
}

void BM_TrivialQtWindow(benchmark::State& state) { startToShown(state, kTrivial); }
void BM_PlayerStartToShown(benchmark::State& state) { startToShown(state, kProgram); }

// A running player; a second start hands it "1:1-2" and ends once the player took it.
void BM_VerseHandedToRunningPlayer(benchmark::State& state) {
    Session s;
    QProcess player;
    player.setProcessEnvironment(s.env);
    player.start(kProgram, {});
    QThread::msleep(3000);  // start-up, and the socket listening
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const double ms = runOnce(kProgram, {"1:1-2"}, s.env);
        if (ms < 0) {
            state.SkipWithError("the second start did not end");
            break;
        }
        state.SetIterationTime(ms / 1000);
        total += ms;
        ++runs;
    }
    state.counters["handed_ms"] = runs ? total / runs : 0;
    player.terminate();
    player.waitForFinished(10000);
}

}  // namespace

BENCHMARK(BM_TrivialQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlayerStartToShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_VerseHandedToRunningPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
