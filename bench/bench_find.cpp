// Finding a verse by its words, on the small demo data set ($SAROVEND_DATA_DIR, else
// <build>/demo-small/data, made by test_mkdata), offscreen:
// - the index built from the data folder's three translation archives, next to reading and
//   decoding the same members alone;
// - a query of two words, from the keystroke that completes it to the result list filled (the
//   dialog's list laid out and painted), p50 and p99 over a table of real queries, next to a
//   plain std::string::find scan of the same decoded text for both words.

#include "content/Archive.h"
#include "content/ContentError.h"
#include "core/SuraCatalogue.h"
#include "shell/find/FindDialog.h"
#include "shell/find/VerseIndex.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace sarovend;
using namespace sarovend::find;

namespace {

QString dataFolder() {
    return qEnvironmentVariable("SAROVEND_DATA_DIR", QStringLiteral(SAROVEND_BINARY_DIR "/demo-small/data"));
}

std::array<std::int16_t, 115> verseCounts() {
    SuraCatalogue catalogue;
    catalogue.fillVerseNo();
    return catalogue.verseCount;
}

// Two-word queries as a user types them: English words, the transliteration's, one with
// diacritics, some with a verse or two, some with dozens, two with none.
const std::vector<QString> kQueries = {
    "lord worlds",        "straight path",   "refuge mankind",    "great throne",      "heavens earth",
    "merciful forgiving", "allah knowing",   "fire punishment",   "believe righteous", "prayer zakah",
    "seek refuge",        "angels adam",     "children israel",   "fear allah",        "night day",
    "garden rivers",      "book doubt",      "patient prayer",    "his messenger",     "day resurrection",
    "alrrahmani alrraheemi", "rabbi alaaalameena", QString::fromUtf8("raḥmān raḥīm"), "moses pharaoh",
    "sacred mosque"};

// The decoded text of every translation member, one string per member.
std::vector<std::string> decodedMembers() {
    std::vector<std::string> texts;
    for (const TranslationArchive& archive : kTranslationArchives) {
        const std::filesystem::path path = std::filesystem::path(dataFolder().toStdString()) / archive.file;
        for (const ArchiveEntry& member : listMembers(*openFileSource(path, archive.file), archive.file)) {
            const ByteVector bytes = readMember(path, member.name, MemberKind::Compressed);
            texts.emplace_back(bytes.begin(), bytes.end());
        }
    }
    return texts;
}

void percentiles(benchmark::State& state, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["queries"] = static_cast<double>(ms.size());
}

// One query of the table per iteration: prepare(query) untimed, then timed(query) timed by
// hand; p50, p99 and max over all of them as counters.
template <typename Prepare, typename Timed>
void eachQuery(benchmark::State& state, Prepare&& prepare, Timed&& timed) {
    std::vector<double> ms;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::size_t query = next++ % kQueries.size();
        prepare(query);
        const auto start = std::chrono::steady_clock::now();
        timed(query);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.SetIterationTime(ms.back() / 1000);
    }
    percentiles(state, ms);
}

void BM_Baseline_ReadAndDecodeTranslations(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(decodedMembers());
}
BENCHMARK(BM_Baseline_ReadAndDecodeTranslations)->Unit(benchmark::kMillisecond);

void BM_BuildIndex(benchmark::State& state) {
    const auto counts = verseCounts();
    std::size_t lines = 0;
    for (auto _ : state) {
        const VerseIndex index = VerseIndex::build(dataFolder().toStdString(), counts);
        lines = index.lineCount();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// Both words looked for with std::string::find in every line of the decoded, lower-cased text.
void BM_Baseline_FindScan(benchmark::State& state) {
    std::vector<std::string> lines;
    for (std::string& text : decodedMembers()) {
        std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t end = std::min(text.find('\n', from), text.size());
            lines.push_back(text.substr(from, end - from));
            from = end + 1;
        }
    }
    std::vector<std::pair<std::string, std::string>> queries;
    for (const QString& q : kQueries) {
        const QStringList words = q.split(' ');
        queries.emplace_back(words[0].toStdString(), words[1].toStdString());
    }
    eachQuery(state, [](std::size_t) {}, [&](std::size_t query) {
        const auto& [first, second] = queries[query];
        std::size_t hits = 0;
        for (const std::string& line : lines)
            if (line.find(first) != std::string::npos && line.find(second) != std::string::npos) ++hits;
        benchmark::DoNotOptimize(hits);
    });
}
BENCHMARK(BM_Baseline_FindScan)->Iterations(10 * 25)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The query in the index alone.
void BM_Search(benchmark::State& state) {
    const VerseIndex index = VerseIndex::build(dataFolder().toStdString(), verseCounts());
    eachQuery(state, [](std::size_t) {}, [&](std::size_t query) { benchmark::DoNotOptimize(index.search(kQueries[query])); });
}
BENCHMARK(BM_Search)->Iterations(10 * 25)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The dialog shown with all but the last letter of a query typed; timed: the last key press
// reaching the field, the search, and the list laid out and painted.
void BM_LastKeystrokeToResultList(benchmark::State& state) {
    const VerseIndex index = VerseIndex::build(dataFolder().toStdString(), verseCounts());
    FindDialog dialog(index, {}, {});
    dialog.show();
    QCoreApplication::processEvents();
    std::unique_ptr<QKeyEvent> press, release;
    const auto prepare = [&](std::size_t query) {
        const QString& words = kQueries[query];
        dialog.wordsEdit->setText(words.chopped(1));
        QCoreApplication::processEvents();
        const QString last = words.right(1);
        const char16_t letter = last.at(0).toLower().unicode();
        const int key = letter >= u'a' && letter <= u'z' ? Qt::Key_A + (letter - u'a') : Qt::Key_unknown;
        press = std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier, last);
        release = std::make_unique<QKeyEvent>(QEvent::KeyRelease, key, Qt::NoModifier, last);
    };
    eachQuery(state, prepare, [&](std::size_t query) {
        QCoreApplication::sendEvent(dialog.wordsEdit, press.get());
        QCoreApplication::sendEvent(dialog.wordsEdit, release.get());
        QCoreApplication::processEvents();  // the list laid out and painted
        if (dialog.wordsEdit->text() != kQueries[query]) state.SkipWithError("the key did not reach the field");
    });
}
BENCHMARK(BM_LastKeystrokeToResultList)->Iterations(10 * 25)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFile::exists(dataFolder() + "/p.dat")) {
        std::fprintf(stderr, "bench_find: no demo data in %s (run: ctest --test-dir build -R test_mkdata)\n",
                     qPrintable(dataFolder()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
