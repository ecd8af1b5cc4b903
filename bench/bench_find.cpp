// Finding a verse by its words, on the small demo data set ($SAROVEND_DATA_DIR, else
// <build>/demo-small/data, made by tst_mkdata), offscreen:
// - the index built from the data folder's three translation archives, next to reading and
//   decoding the same members alone;
// - a query of two words, from the keystroke that completes it to the result list filled (the
//   dialog's list laid out and painted), p50 and p99 over a table of real queries, next to a
//   plain std::string::find scan of the same decoded text for both words;
// - on every sura, in data sets made here from the text source quran-json ($SAROVEND_NPM_CACHE,
//   else the repository's .cache/npm), the index built and the queries in it: English and the
//   transliteration stored in the 8-bit code page, next to the same text stored as UTF-8 with
//   the byte order mark, next to the 8-bit panes with an Urdu and with a Chinese translation in
//   the third pane (Urdu and Chinese queries).

#include "content/Archive.h"
#include "content/Compress.h"
#include "content/ContentError.h"
#include "content/SuraContent.h"
#include "core/SuraCatalogue.h"
#include "shell/find/FindDialog.h"
#include "shell/find/VerseIndex.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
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
const std::vector<QString> kQueries = {"lord worlds",
                                       "straight path",
                                       "refuge mankind",
                                       "great throne",
                                       "heavens earth",
                                       "merciful forgiving",
                                       "allah knowing",
                                       "fire punishment",
                                       "believe righteous",
                                       "prayer zakah",
                                       "seek refuge",
                                       "angels adam",
                                       "children israel",
                                       "fear allah",
                                       "night day",
                                       "garden rivers",
                                       "book doubt",
                                       "patient prayer",
                                       "his messenger",
                                       "day resurrection",
                                       "alrrahmani alrraheemi",
                                       "rabbi alaaalameena",
                                       QString::fromUtf8("raḥmān raḥīm"),
                                       "moses pharaoh",
                                       "sacred mosque"};

// Urdu and Chinese queries as a reader types them: one word or two, a word in most verses ("ہے",
// "的"), a lone letter, Urdu words typed on an Arabic keyboard, a Han sequence without blanks.
const std::vector<QString> kUrduQueries = {
    QString::fromUtf8("اللہ رحم"),     QString::fromUtf8("آسمان زمین"),  QString::fromUtf8("جنت نہریں"),
    QString::fromUtf8("نماز زکوٰۃ"),    QString::fromUtf8("موسیٰ فرعون"),  QString::fromUtf8("آگ عذاب"),
    QString::fromUtf8("ایمان نیک"),    QString::fromUtf8("قیامت دن"),    QString::fromUtf8("رسول"),
    QString::fromUtf8("کتاب شک"),      QString::fromUtf8("صبر نماز"),    QString::fromUtf8("رات دن"),
    QString::fromUtf8("فرشتوں آدم"),   QString::fromUtf8("بنی اسرائیل"), QString::fromUtf8("مسجد حرام"),
    QString::fromUtf8("پناہ انسانوں"), QString::fromUtf8("رحمان رحیم"),  QString::fromUtf8("الله"),
    QString::fromUtf8("كتاب"),         QString::fromUtf8("ہے"),          QString::fromUtf8("ک"),
    QString::fromUtf8("معاف بخشنے"),   QString::fromUtf8("رب"),          QString::fromUtf8("ن ہے"),
    QString::fromUtf8("الرَّحْمٰنِ")};
const std::vector<QString> kChineseQueries = {
    QString::fromUtf8("安拉"),       QString::fromUtf8("至仁至慈"),  QString::fromUtf8("天地"),
    QString::fromUtf8("乐园 诸河"),  QString::fromUtf8("穆萨 法老"), QString::fromUtf8("火狱 刑罚"),
    QString::fromUtf8("信道 行善"),  QString::fromUtf8("拜功 天课"), QString::fromUtf8("复活日"),
    QString::fromUtf8("世人的养主"), QString::fromUtf8("的"),        QString::fromUtf8("主"),
    QString::fromUtf8("使者"),       QString::fromUtf8("经典"),      QString::fromUtf8("以色列的后裔"),
    QString::fromUtf8("禁寺"),       QString::fromUtf8("夜 昼"),     QString::fromUtf8("阿丹"),
    QString::fromUtf8("坚忍"),       QString::fromUtf8("饶恕"),      QString::fromUtf8("的主"),
    QString::fromUtf8("安拉 的"),    QString::fromUtf8("他们"),      QString::fromUtf8("你们 信道"),
    QString::fromUtf8("真主")};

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
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["queries"] = static_cast<double>(ms.size());
}

// One query of the table per iteration: prepare(query) untimed, then timed(query) timed by
// hand; p50, p99 and max over all of them as counters.
template <typename Prepare, typename Timed>
void eachQuery(benchmark::State& state, Prepare&& prepare, Timed&& timed,
               const std::vector<QString>& queries = kQueries) {
    std::vector<double> ms;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::size_t query = next++ % queries.size();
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
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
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
    eachQuery(
        state, [](std::size_t) {},
        [&](std::size_t query) {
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
    eachQuery(
        state, [](std::size_t) {}, [&](std::size_t query) { benchmark::DoNotOptimize(index.search(kQueries[query])); });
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

// Data sets of every sura, made once from the text source: the three archives, each member in
// the 8-bit code page or in UTF-8 after the byte order mark.
enum class FullSet { EightBit, Utf8, Urdu, Chinese };

QString sourceFolder() {
    return qEnvironmentVariable("SAROVEND_NPM_CACHE", QStringLiteral(SAROVEND_SOURCE_DIR "/.cache/npm")) +
           QStringLiteral("/node_modules/quran-json/dist");
}

// One field of every verse of a source file: [sura - 1][verse - 1].
std::vector<std::vector<QString>> sourceVerses(const QString& file, const QString& field) {
    QFile in(sourceFolder() + "/" + file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    std::vector<std::vector<QString>> suras;
    for (const QJsonValue sura : QJsonDocument::fromJson(in.readAll()).array()) {
        suras.emplace_back();
        for (const QJsonValue verse : sura.toObject().value("verses").toArray())
            suras.back().push_back(verse.toObject().value(field).toString());
    }
    return suras;
}

// An archive of the 114 translation members as the data files write them: a labelled line for
// each verse entry after the opening one.
void writeArchive(const QString& path, const std::vector<std::vector<QString>>& verses, bool utf8) {
    const auto counts = verseCounts();
    std::vector<PackInput> members;
    for (int sura = 1; sura <= 114; ++sura) {
        QString text;
        for (int entry = 1; entry < counts[static_cast<std::size_t>(sura)]; ++entry) {
            const int verse = verseOfEntry(sura, entry);
            text += QString::asprintf("%3d:%2d.  ", sura, verse) +
                    verses[static_cast<std::size_t>(sura - 1)][static_cast<std::size_t>(verse - 1)] + "\r\n";
        }
        const QByteArray bytes = utf8 ? "\xEF\xBB\xBF" + text.toUtf8() : text.toLatin1();
        members.push_back({threeDigitSuraNumber(sura) + ".txt", encodeStream(ByteVector(bytes.begin(), bytes.end()))});
    }
    const ByteVector archive = buildArchive(members);
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
}

// The data folder of a set, made on first use; empty without the text source.
QString fullSetFolder(FullSet set) {
    static QTemporaryDir root;
    static const std::optional<std::array<QString, 4>> folders = []() -> std::optional<std::array<QString, 4>> {
        const auto english = sourceVerses("quran_en.json", "translation");
        const auto latin = sourceVerses("quran_transliteration.json", "transliteration");
        const auto urdu = sourceVerses("quran_ur.json", "translation");
        const auto chinese = sourceVerses("quran_zh.json", "translation");
        for (const auto* source : {&english, &latin, &urdu, &chinese})
            if (source->size() != 114) return std::nullopt;
        std::array<QString, 4> made;
        const auto make = [&](FullSet which, const char* name, bool utf8,
                              const std::vector<std::vector<QString>>& third, bool thirdUtf8) {
            const QString folder = root.filePath(name);
            QDir().mkpath(folder);
            writeArchive(folder + "/p.dat", english, utf8);
            writeArchive(folder + "/y.dat", latin, utf8);
            writeArchive(folder + "/s.dat", third, thirdUtf8);
            made[static_cast<std::size_t>(which)] = folder;
        };
        make(FullSet::EightBit, "8bit", false, english, false);
        make(FullSet::Utf8, "utf8", true, english, true);
        make(FullSet::Urdu, "urdu", false, urdu, true);
        make(FullSet::Chinese, "chinese", false, chinese, true);
        return made;
    }();
    return folders ? (*folders)[static_cast<std::size_t>(set)] : QString();
}

void BM_BuildIndex_AllSuras(benchmark::State& state, FullSet set) {
    const QString folder = fullSetFolder(set);
    if (folder.isEmpty()) return state.SkipWithError(("no text source in " + sourceFolder().toStdString()).c_str());
    const auto counts = verseCounts();
    std::size_t lines = 0;
    for (auto _ : state) {
        const VerseIndex index = VerseIndex::build(folder.toStdString(), counts);
        lines = index.lineCount();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK_CAPTURE(BM_BuildIndex_AllSuras, 8bit, FullSet::EightBit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildIndex_AllSuras, utf8_same_text, FullSet::Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildIndex_AllSuras, urdu_pane, FullSet::Urdu)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildIndex_AllSuras, chinese_pane, FullSet::Chinese)->Unit(benchmark::kMillisecond);

// The query in the index alone, as BM_Search, on every sura.
void BM_Search_AllSuras(benchmark::State& state, FullSet set, const std::vector<QString>* queries) {
    const QString folder = fullSetFolder(set);
    if (folder.isEmpty()) return state.SkipWithError(("no text source in " + sourceFolder().toStdString()).c_str());
    const VerseIndex index = VerseIndex::build(folder.toStdString(), verseCounts());
    std::size_t found = 0;
    eachQuery(
        state, [](std::size_t) {},
        [&](std::size_t query) {
            const std::vector<FoundVerse> results = index.search((*queries)[query]);
            found += results.size();
            benchmark::DoNotOptimize(results);
        },
        *queries);
    state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_Search_AllSuras, 8bit, FullSet::EightBit, &kQueries)
    ->Iterations(10 * 25)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search_AllSuras, utf8_same_text, FullSet::Utf8, &kQueries)
    ->Iterations(10 * 25)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search_AllSuras, urdu_pane_urdu_queries, FullSet::Urdu, &kUrduQueries)
    ->Iterations(10 * 25)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search_AllSuras, chinese_pane_chinese_queries, FullSet::Chinese, &kChineseQueries)
    ->Iterations(10 * 25)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFile::exists(dataFolder() + "/p.dat")) {
        std::fprintf(stderr, "bench_find: no demo data in %s (run: ctest --test-dir build -R tst_mkdata)\n",
                     qPrintable(dataFolder()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
