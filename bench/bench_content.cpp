// Content store speed: HE3 decoding of a translation-sized member next to zlib's inflate of the
// same text, and building a sura's verse table from archives on disk.
//
//   build/bench/bench_content --benchmark_min_time=1s

#include "content/Archive.h"
#include "content/Compress.h"
#include "content/SuraContent.h"
#include "core/SuraCatalogue.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

using namespace sarovend;
namespace fs = std::filesystem;

namespace {

// About 100 KB of real English prose: the licence texts the system ships, repeated as needed;
// a word list with English frequencies where they are missing.
const ByteVector& englishText() {
    // Built once on first call, so every benchmark shares the same 100000 bytes; a licence file
    // that cannot be opened adds nothing to the text.
    static const ByteVector text = [] {
        ByteVector out;
        for (const char* path : {"/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/Apache-2.0",
                                 "/usr/share/common-licenses/GPL-2", "/usr/share/common-licenses/LGPL-3"}) {
            std::ifstream in(path, std::ios::binary);
            out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Below 50000 bytes the filler words are appended until 100000; the fixed seed makes the
        // filler the same on every run.
        if (out.size() < 50000) {
            static const char* words[] = {"the",  "of",  "and",  "to",  "in",    "that",    "Allah",
                                          "is",   "who", "they", "He",  "those", "believe", "Lord",
                                          "them", "a",   "not",  "for", "upon",  "said"};
            std::mt19937 rng(1);
            while (out.size() < 100000) {
                const char* w = words[rng() % 20];
                out.insert(out.end(), w, w + std::strlen(w));
                // rng() % 12 is zero about once in twelve draws, so roughly every twelfth word
                // ends a line instead of being followed by a blank.
                out.push_back(rng() % 12 ? ' ' : '\n');
            }
        }
        // Cuts the licence text to exactly 100000 bytes; if it is between 50000 and 100000 bytes
        // long, the gap is padded with zero bytes.
        out.resize(100000);
        return out;
    }();
    return text;
}

void BM_He3Decode(benchmark::State& state) {
    // Encoding happens once, outside the loop, so only decodeStream is timed.
    const ByteVector stream = encodeStream(englishText());
    for (auto _ : state) {
        ByteVector out = decodeStream(stream);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput counts the decoded plain text, not the encoded stream.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(englishText().size()));
    // Encoded size over plain size, so smaller is better: a 40000-byte stream from 100000 bytes
    // gives 0.4.
    state.counters["ratio"] = static_cast<double>(stream.size()) / static_cast<double>(englishText().size());
}
BENCHMARK(BM_He3Decode);

void BM_ZlibInflate_Baseline(benchmark::State& state) {
    const ByteVector& text = englishText();
    // compressBound gives the worst-case size; compress2 lowers packedSize to the real length,
    // which the resize then trims to.
    uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
    ByteVector packed(packedSize);
    compress2(packed.data(), &packedSize, text.data(), static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);
    for (auto _ : state) {
        // The buffer is exactly the plain size, so uncompress returns something other than Z_OK if
        // the output does not fit, and the check then throws.
        ByteVector out(text.size());
        uLongf outSize = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &outSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK)
            throw std::runtime_error("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(text.size());
}
BENCHMARK(BM_ZlibInflate_Baseline);

// A data folder with timings and three translations for all 114 suras, lines of about the
// length of real verse translations.
class DataFolder {
public:
    // The process id in the folder name keeps runs going at the same time from writing into each
    // other's folder.
    DataFolder() : folder_(fs::temp_directory_path() / ("sarovend-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
        SuraCatalogue catalogue;
        catalogue.fillVerseNo();
        std::vector<PackInput> pos, text;
        std::mt19937 rng(5);
        const ByteVector& prose = englishText();
        for (int sura = 1; sura <= kSuraCount; ++sura) {
            const int count = catalogue.verseCount[sura];
            ByteVector timings, lines;
            for (int i = 0; i < count; ++i) {
                // Two little-endian 32-bit values per verse, a start and an end 9000 apart: verse
                // 2 gives 18000 and 26999.
                appendInt32LE(timings, i * 9000);
                appendInt32LE(timings, i * 9000 + 8999);
                // Lengths fall between 80 and 479, and start is kept below size minus length, so a
                // line never reads past the prose.
                const std::size_t length = 80 + rng() % 400, start = rng() % (prose.size() - length);
                // Newlines become blanks so each verse stays one line, closed by the CR LF pushed
                // after it.
                for (std::size_t k = start; k < start + length; ++k) lines.push_back(prose[k] == '\n' ? ' ' : prose[k]);
                lines.push_back('\r');
                lines.push_back('\n');
            }
            const std::string number = threeDigitSuraNumber(sura);
            pos.push_back({number + ".pos", timings});
            // Timings are stored as raw bytes; the verse text is stored as an encoded stream.
            text.push_back({number + ".txt", encodeStream(lines)});
        }
        write("pos.dat", buildArchive(pos));
        // The same text archive is written under three names, standing for three translations.
        for (const char* name : {"p.dat", "y.dat", "s.dat"}) write(name, buildArchive(text));
    }
    ~DataFolder() {
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const fs::path& path() const { return folder_; }

private:
    void write(const char* name, const ByteVector& bytes) { replaceFile(folder_ / name, bytes, "bench"); }
    fs::path folder_;
};

void BM_BuildVerseTable_Sura2(benchmark::State& state) {
    // Static, so the folder is built once on the first run, outside the timed loop, and removed
    // when the program exits.
    static DataFolder data;
    for (auto _ : state) {
        VerseTable table = buildVerseTable(data.path(), 2, 287);
        benchmark::DoNotOptimize(table.verses.data());
    }
}
BENCHMARK(BM_BuildVerseTable_Sura2)->Unit(benchmark::kMillisecond);

// Baseline for the verse table: reading the same three archives whole from disk.
void BM_ReadArchives_Baseline(benchmark::State& state) {
    static DataFolder data;
    for (auto _ : state) {
        // Each iteration reads all four archives whole, the same files buildVerseTable works from.
        for (const char* name : {"pos.dat", "p.dat", "y.dat", "s.dat"})
            benchmark::DoNotOptimize(readWholeFile(data.path() / name, "bench").data());
    }
}
BENCHMARK(BM_ReadArchives_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
