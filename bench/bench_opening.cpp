// Opening sura 2 from the selector's change to the first verse painted in every pane, and
// setText for a verse on the same page and on another page of sura 2; offscreen, on the small
// demo data set ($SAROVEND_DATA_DIR, else <build>/demo-small/data, made by tst_mkdata).
//
// Baselines in the same run: reading and decoding the members the opening reads (timings,
// three translations, heights, commentary, page a), and three plain text boxes given a verse's
// texts and painted.
//
// The opening and setText run on three sets of translation members: "8bit", every pane in the
// code page (a pane the demo set holds in UTF-8 takes the first pane's English); "utf8", the
// same texts in UTF-8; and "demo", the set as made (English, transliteration and Urdu).

#include "assembly/ProgramParts.h"
#include "content/Archive.h"
#include "content/Compress.h"
#include "platform/CodePage.h"
#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "window/MainWindow.h"
#include "core/Clock.h"
#include "platform/Dialogs.h"

#include "AnsweringDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>

using namespace sarovend;

namespace {

QString dataFolder() {
    return qEnvironmentVariable("SAROVEND_DATA_DIR", QStringLiteral(SAROVEND_BINARY_DIR "/demo-small/data"));
}

enum class Panes { EightBit, Utf8, Demo };

// A copy of the demo data folder whose translation members are written as `panes` says.
class PanesCopy {
public:
    explicit PanesCopy(Panes panes) {
        const QDir demo(dataFolder());
        for (const QString& name : demo.entryList(QDir::Files)) QFile::link(demo.filePath(name), dir_.filePath(name));
        if (panes == Panes::Demo) return;
        const std::map<std::string, ByteVector> first = contents("p.dat");
        for (const char* archive : {"p.dat", "y.dat", "s.dat"}) {
            std::vector<PackInput> members;
            for (auto& [member, content] : contents(archive)) {
                ByteVector text = translationEncoding(content) == TextEncoding::Utf8 ? first.at(member) : content;
                if (panes == Panes::Utf8) {
                    const QByteArray utf8 =
                        "\xEF\xBB\xBF" +
                        fromCodePage(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()))
                            .toUtf8();
                    text.assign(utf8.begin(), utf8.end());
                }
                members.push_back({member, encodeStream(text)});
            }
            QFile::remove(dir_.filePath(archive));
            const ByteVector bytes = buildArchive(members);
            std::ofstream(dir_.filePath(archive).toStdString(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    QString path() const { return dir_.path(); }

private:
    static std::map<std::string, ByteVector> contents(const char* archive) {
        const std::filesystem::path path = (dataFolder() + "/" + archive).toStdString();
        std::map<std::string, ByteVector> members;
        for (const ArchiveEntry& entry : listMembers(*openFileSource(path, archive), archive))
            members[entry.name] = readMember(path, entry.name, MemberKind::Compressed);
        return members;
    }
    QTemporaryDir dir_;
};

// The started program without sound.
struct Program {
    explicit Program(const QString& folder = dataFolder()) : store(config.path()) {
        store.writeText(kAppSV, QStringLiteral("About"), QStringLiteral("Show3"), QStringLiteral("0"));
        MainWindowServices s;
        s.store = &store;
        s.dialogs = &dialogs;
        s.dataFolder = folder;
        s.applicationFolder = config.path();
        s.endProgram = [] {};
        window = std::make_unique<MainWindow>(std::move(s));
        parts = std::make_unique<ProgramParts>(
            *window, ProgramServices{.dataFolder = folder, .dialogs = &dialogs, .clock = &clock});
        window->startUp();
        QCoreApplication::processEvents();
    }
    void open(int sura) { window->suraSelector->setCurrentIndex(sura - 1); }
    // The views follow the model's current entry.
    void show(int entry) { window->model().setCurrentEntry(entry); }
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
    const PanesCopy data(static_cast<Panes>(state.range(0)));
    Program p(data.path());
    for (auto _ : state) {
        state.PauseTiming();
        p.open(114);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        p.open(2);
        QCoreApplication::processEvents();  // every pane painted with the opening entry
    }
}
BENCHMARK(BM_OpenSura2)
    ->Name("BM_OpenSura2/8bit")
    ->Arg(static_cast<int>(Panes::EightBit))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSura2)->Name("BM_OpenSura2/utf8")->Arg(static_cast<int>(Panes::Utf8))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSura2)->Name("BM_OpenSura2/demo")->Arg(static_cast<int>(Panes::Demo))->Unit(benchmark::kMillisecond);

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
    const PanesCopy data(static_cast<Panes>(state.range(1)));
    Program p(data.path());
    p.open(2);
    int entry = first;
    for (auto _ : state) {
        entry = entry == first ? first + 1 : first;
        p.show(entry);
        QCoreApplication::processEvents();  // what changed is painted
    }
}
BENCHMARK(BM_SetText)
    ->Args({10, static_cast<int>(Panes::EightBit)})
    ->Name("BM_SetText_SamePage/8bit")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetText)
    ->Args({10, static_cast<int>(Panes::Utf8)})
    ->Name("BM_SetText_SamePage/utf8")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetText)
    ->Args({10, static_cast<int>(Panes::Demo)})
    ->Name("BM_SetText_SamePage/demo")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetText)
    ->Args({38, static_cast<int>(Panes::Demo)})
    ->Name("BM_SetText_PageChange/demo")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFile::exists(dataFolder() + "/p.dat")) {
        std::fprintf(stderr, "bench_opening: no demo data in %s (run: ctest --test-dir build -R tst_mkdata)\n",
                     qPrintable(dataFolder()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
