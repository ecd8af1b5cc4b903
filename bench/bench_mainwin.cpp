// Start-up to the window shown: MainWindow built, startUp run (settings read, panels laid out,
// selector filled and checked against the MP3 folder, window shown) until the window system
// reports it exposed. Baseline: a plain QWidget of the same size shown the same way.
// Runs on the desktop in $DISPLAY when there is one, else offscreen.

#include "window/MainWindow.h"

#include "AnsweringDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

using namespace sarovend;

namespace {

void waitExposed(QWidget& w) {
    QElapsedTimer timer;
    timer.start();
    while ((!w.windowHandle() || !w.windowHandle()->isExposed()) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();  // the first paint
}

void BM_PlainWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        QWidget w(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        w.resize(548, 448);
        w.show();
        waitExposed(w);
        benchmark::DoNotOptimize(w.isVisible());
    }
}
BENCHMARK(BM_PlainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupToWindowShown(benchmark::State& state) {
    QTemporaryDir dir;
    AnsweringDialogs dialogs;
    {
        // A store like a second start: About switched off, a saved layout.
        SettingsStore store(dir.path());
        store.writeText(kAppSV, "About", "Show3", "0");
        store.writeText(kAppSV, "Main", "Top", "1500");
        store.writeText(kAppSV, "Arabic", "p", "2");
        store.writeText(kAppSV, "P", "p", "3");
        store.writeText(kAppSV, "Y", "p", "4");
        store.writeText(kAppSV, "S", "p", "5");
        store.sync();
    }
    const QString dataFolder = qEnvironmentVariable("SAROVEND_DATA_DIR", dir.filePath("data"));
    for (auto _ : state) {
        SettingsStore store(dir.path());
        MainWindowServices services;
        services.store = &store;
        services.dialogs = &dialogs;
        services.dataFolder = dataFolder;
        services.applicationFolder = dir.path();
        services.endProgram = [] {};
        MainWindow w(std::move(services));
        w.startUp();
        waitExposed(w);
        benchmark::DoNotOptimize(w.isVisible());
    }
}
BENCHMARK(BM_StartupToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
