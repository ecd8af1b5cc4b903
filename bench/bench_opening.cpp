// Opening sura 2 from the selector's change to the first verse painted in every pane, and
// setText for a verse on the same page and on another page of sura 2; offscreen, on the small
// demo data set ($SAROVEND_DATA_DIR, else <build>/demo-small/data, made by test_mkdata).
//
// Baselines in the same run: reading and decoding the members the opening reads (timings,
// three translations, heights, commentary, page a), and three plain text boxes given a verse's
// texts and painted.

#include "assembly/ProgramParts.h"
#include "content/Archive.h"
#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "window/MainWindow.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include "AnsweringDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace sarovend;

namespace {

QString dataFolder() {
    return qEnvironmentVariable("SAROVEND_DATA_DIR", QStringLiteral(SAROVEND_BINARY_DIR "/demo-small/data"));
}


// The started program without sound.
struct Program {
    Program() : store(config.path()) {
        store.writeText(kAppSV, QStringLiteral("About"), QStringLiteral("Show3"), QStringLiteral("0"));
        MainWindowServices s;
        s.store = &store;
        s.dialogs = &dialogs;
        s.dataFolder = dataFolder();
        s.applicationFolder = config.path();
        s.endProgram = [] {};
        window = std::make_unique<MainWindow>(std::move(s));
        parts = std::make_unique<ProgramParts>(*window, ProgramServices{.dataFolder = dataFolder(), .dialogs = &dialogs, .clock = &clock});
        window->startUp();
        QCoreApplication::processEvents();
    }
    void open(int sura) { window->suraSelector->setCurrentIndex(sura - 1); }
    void show(int entry) {
        window->state().currentEntry = entry;
        window->setText();
    }
    QTemporaryDir config;
    SettingsStore store;
    AnsweringDialogs dialogs;
    SteadyClock clock;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ProgramParts> parts;
};

void BM_Baseline_ReadSura2Members(benchmark::State& state) {
    const std::filesystem::path data = dataFolder().toStdString();
    for (auto _ : state) {
        std::size_t bytes = readMember(data / "pos.dat", "002.pos", MemberKind::Raw).size();
        for (const char* archive : {"p.dat", "y.dat", "s.dat"})
            bytes += readMember(data / archive, "002.txt", MemberKind::Compressed).size();
        bytes += readMember(data / "hgt.dat", "002.hgt", MemberKind::Raw).size();
        bytes += readMember(data / "com.dat", "002.com", MemberKind::Raw).size();
        bytes += readMember(data / "002.dat", "002a.svf", MemberKind::Compressed).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Baseline_ReadSura2Members)->Unit(benchmark::kMillisecond);

void BM_OpenSura2(benchmark::State& state) {
    Program p;
    for (auto _ : state) {
        state.PauseTiming();
        p.open(114);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        p.open(2);
        QCoreApplication::processEvents();  // every pane painted with the opening entry
    }
}
BENCHMARK(BM_OpenSura2)->Unit(benchmark::kMillisecond);

void BM_Baseline_ThreePlainTextBoxes(benchmark::State& state) {
    Program p;
    p.open(2);
    QWidget window;
    window.resize(548, 448);
    std::array<QTextEdit*, 3> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = new QTextEdit(&window);
        boxes[i]->setGeometry(8, 16 + static_cast<int>(i) * 66, 536, 46);
    }
    window.show();
    QCoreApplication::processEvents();
    int entry = 10;
    for (auto _ : state) {
        entry = entry == 10 ? 11 : 10;
        const VerseEntry& verse = p.window->state().verses[static_cast<std::size_t>(entry)];
        boxes[0]->setPlainText(QString::fromLatin1(verse.pickthal.c_str()));
        boxes[1]->setPlainText(QString::fromLatin1(verse.yusuf.c_str()));
        boxes[2]->setPlainText(QString::fromLatin1(verse.shakir.c_str()));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Baseline_ThreePlainTextBoxes)->Unit(benchmark::kMicrosecond);

// Entries 10 and 11 (page a), or 38 and 39 (pages a and b: every call loads a page).
void BM_SetText(benchmark::State& state) {
    const int first = static_cast<int>(state.range(0));
    Program p;
    p.open(2);
    int entry = first;
    for (auto _ : state) {
        entry = entry == first ? first + 1 : first;
        p.show(entry);
        QCoreApplication::processEvents();  // what changed is painted
    }
}
BENCHMARK(BM_SetText)->Arg(10)->Name("BM_SetText_SamePage")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetText)->Arg(38)->Name("BM_SetText_PageChange")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFile::exists(dataFolder() + "/p.dat")) {
        std::fprintf(stderr, "bench_opening: no demo data in %s (run: ctest --test-dir build -R test_mkdata)\n",
                     qPrintable(dataFolder()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
