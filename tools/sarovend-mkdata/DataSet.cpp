#include "DataSet.h"

#include "GifWriter.h"
#include "InfoTexts.h"
#include "Mp3File.h"
#include "Progress.h"
#include "Reciters.h"
#include "SourceText.h"
#include "Speech.h"
#include "VerseImage.h"

#include "content/Archive.h"
#include "content/Bytes.h"
#include "content/Compress.h"
#include "content/SuraContent.h"
#include "core/SuraCatalogue.h"
#include "platform/HelpFile.h"

#include <QStringList>

#include <array>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace fs = std::filesystem;
using sarovend::ByteVector;
using sarovend::PackInput;

namespace mkdata {
namespace {

using sarovend::dataVerseOfEntry;
using sarovend::kSuraWithoutInvocation;
using sarovend::opensWithFirstVerse;
using sarovend::verseOfEntry;

constexpr int kVerseOfInvocationSura = 1;
constexpr int kBasePixelSize = 30;
// Frames of suras with a word map fit the page viewport at its default height (1575 twips);
// no frame is taller than the page control (10000 twips).
constexpr int kWordMapFrameHeight = 1575 / kTwipsPerPixel;
constexpr int kTallestFrame = 10000 / kTwipsPerPixel;
constexpr int kSpokenWords = 8;
constexpr int kEncoderJobs = 2;
// Samples waiting for the encoder, at most (a few minutes of speech): the speech waits rather
// than filling memory. A recording longer than that waits for an empty queue.
constexpr std::size_t kEncoderQueueSamples = std::size_t{8} << 20;
constexpr char kInvocationSpoken[] = "In the name of Allah, the Beneficent, the Merciful.";

bool hasWordMap(int sura) { return sura == 1 || sura >= 78; }
bool hasHeights(int sura) { return sura >= 2 && sura <= 77; }
bool hasOwnContainer(int sura) { return sura >= 2 && sura <= 66; }

std::string number3(int sura) { return sarovend::suraNumberText(sura); }

// Text in the 8-bit code page of the data files (the source is plain ASCII).
std::string codePage(const QString& text) { return text.toLatin1().toStdString(); }

ByteVector bytesOf(const std::string& text) { return ByteVector(text.begin(), text.end()); }

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

QString verseLabel(int sura, int verse) { return QString::asprintf("%3d:%2d.  ", sura, verse); }

struct PageRow {
    int sura;
    std::vector<int> lastEntries;  // of pages a, b, ...; the last page ends at the last entry
};

const std::vector<PageRow>& pageTable() {
    static const std::vector<PageRow> table = {
        {2, {38, 79, 109, 145, 180, 213, 239, 266, 286}},
        {3, {39, 79, 117, 154, 189, 200}},
        {4, {25, 59, 91, 124, 159, 176}},
        {5, {23, 53, 87, 120}},
        {6, {40, 78, 113, 147, 165}},
        {7, {41, 77, 127, 159, 181, 206}},
        {8, {39, 75}},
        {9, {33, 67, 99, 128}},
        {10, {33, 75, 109}},
        {11, {39, 82, 123}},
        {12, {41, 83, 111}},
        {13, {20, 43}},
        {14, {24, 52}},
        {15, {48, 99}},
        {16, {46, 88, 128}},
        {17, {35, 69, 111}},
        {18, {31, 69, 110}},
        {19, {46, 98}},
        {20, {56, 97, 135}},
        {21, {36, 75, 112}},
        {22, {38, 78}},
        {23, {59, 118}},
        {24, {34, 64}},
        {25, {35, 77}},
        {26, {68, 147, 227}},
        {27, {45, 93}},
        {28, {29, 58, 88}},
        {29, {34, 69}},
        {30, {31, 60}},
        {33, {24, 50, 73}},
        {34, {25, 54}},
        {35, {24, 45}},
        {36, {42, 83}},
        {37, {59, 116, 182}},
        {38, {36, 88}},
        {39, {37, 75}},
        {40, {42, 85}},
        {41, {29, 54}},
        {42, {24, 53}},
        {43, {43, 89}},
    };
    return table;
}

int entryCount(int sura) {
    static const sarovend::SuraCatalogue catalogue = [] {
        sarovend::SuraCatalogue c;
        c.fillVerseNo();
        return c;
    }();
    return catalogue.verseCount[static_cast<std::size_t>(sura)];
}

// The entries of a sura as the data files see them.
struct Entry {
    QString arabic;
    QString mark;             // end-of-verse sign; empty for the invocation entry
    QString translation;      // English: the recording speaks it
    QString transliteration;  // the word meanings
    std::array<QString, 3> panes;
    std::string spoken;  // what the recording says for this entry
};

std::vector<Entry> entriesOf(const SourceText& source, int sura) {
    const int count = entryCount(sura);
    if (static_cast<int>(source.suras[static_cast<std::size_t>(sura - 1)].size()) !=
        (opensWithFirstVerse(sura) ? count : count - 1))
        throw std::runtime_error("the source's verse count of sura " + std::to_string(sura) +
                                 " does not match the catalogue");
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        const int verse = verseOfEntry(sura, i);
        Entry e;
        if (verse == 0) {
            const SourceVerse& invocation = source.verse(1, kVerseOfInvocationSura);
            e.arabic = invocation.arabic;
            e.translation = invocation.translation;
            e.transliteration = invocation.transliteration;
            e.panes = invocation.panes;
            e.spoken = kInvocationSpoken;
        } else {
            const SourceVerse& v = source.verse(sura, verse);
            e.arabic = v.arabic;
            e.mark = verseEndMark(verse);
            e.translation = v.translation;
            e.transliteration = v.transliteration;
            e.panes = v.panes;
            QStringList words = v.translation.split(u' ', Qt::SkipEmptyParts);
            if (words.size() > kSpokenWords) words.resize(kSpokenWords);
            e.spoken = "Verse " + std::to_string(verse) + ". " + words.join(u' ').toStdString();
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// The meaning of each Arabic word: its word of the transliteration. The transliteration writes
// a few joined prefixes as words of their own ("ya ayyuha", "wa alnnasi"); these are joined to
// the next word until the counts agree. Where they still differ every word gets the whole
// verse's transliteration.
std::vector<QString> wordMeanings(const QString& arabic, const QString& transliteration, bool* aligned) {
    const qsizetype wordCount = arabic.split(u' ', Qt::SkipEmptyParts).size();
    QStringList latin = transliteration.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; latin.size() > wordCount && i + 1 < latin.size();) {
        const QString w = latin[i].toLower();
        if (w == u"ya" || w == u"wa") {
            latin[i] += u' ' + latin[i + 1];
            latin.removeAt(i + 1);
        } else {
            ++i;
        }
    }
    *aligned = latin.size() == wordCount;
    std::vector<QString> meanings;
    for (qsizetype i = 0; i < wordCount; ++i) meanings.push_back(*aligned ? latin[i] : transliteration);
    return meanings;
}

void writeFile(const fs::path& path, const ByteVector& bytes) { sarovend::replaceFile(path, bytes, "sarovend-mkdata"); }

PackInput compressed(const std::string& name, const ByteVector& bytes) { return {name, sarovend::encodeStream(bytes)}; }

// Encodes finished recordings, two at a time (the machine has two cores), beside the speech
// synthesis; counts each recording put in place on the counter it came with.
class Encoder {
public:
    explicit Encoder(int sampleRate) : sampleRate_(sampleRate) {
        for (int i = 0; i < kEncoderJobs; ++i) workers_.emplace_back([this] { run(); });
    }
    // Joins the worker when a failure elsewhere ends the run early; that failure is reported.
    ~Encoder() {
        try {
            finish();
        } catch (const std::exception&) {}
    }

    // Waits while the queue is full.
    void add(std::vector<std::int16_t> samples, const fs::path& mp3File, Progress::Counter& encoded) {
        {
            std::unique_lock lock(mutex_);
            room_.wait(lock, [&] {
                return jobs_.empty() || queued_ + samples.size() <= kEncoderQueueSamples || !error_.empty();
            });
            queued_ += samples.size();
            jobs_.push_back({std::move(samples), mp3File, &encoded});
        }
        wake_.notify_one();
    }
    // Waits for every job; throws the first failure.
    void finish() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_)
            if (worker.joinable()) worker.join();
        if (!error_.empty()) {
            const std::string e = error_;
            error_.clear();
            throw std::runtime_error(e);
        }
    }

private:
    struct Job {
        std::vector<std::int16_t> samples;
        fs::path mp3;
        Progress::Counter* encoded = nullptr;
    };
    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return done_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // This runs on a worker thread: a failure is reported, never thrown (that would end
            // the tool without a message).
            try {
                writeFile(job.mp3, encodeMp3(job.samples, sampleRate_));
                job.encoded->advance();
            } catch (const std::exception& e) {
                fail("recording " + job.mp3.string() + ": " + e.what());
            }
            {
                std::lock_guard lock(mutex_);
                queued_ -= job.samples.size();
            }
            room_.notify_one();
        }
    }
    // Keeps the first failure; a speech waiting for room goes on (to its end, where finish()
    // reports it).
    void fail(const std::string& error) {
        {
            std::lock_guard lock(mutex_);
            if (error_.empty()) error_ = error;
        }
        room_.notify_all();
    }

    const int sampleRate_;
    std::mutex mutex_;
    std::condition_variable wake_, room_;
    std::deque<Job> jobs_;
    std::size_t queued_ = 0;
    bool done_ = false;
    std::string error_;
    std::vector<std::thread> workers_;
};

// "002255": a verse's name in the per-verse folder.
std::string verseFileStem(int sura, int verse) { return QString::asprintf("%03d%03d", sura, verse).toStdString(); }

// Speaks every entry of the suras; the lengths in samples give the timings, and the suras
// with a recording are handed to the encoder. After each of those the second reciter speaks
// its verses, a recording each.
struct SpeechResult {
    int sampleRate = 0;
    std::map<int, std::vector<std::size_t>> samplesPerEntry;
    std::string error;
};

void speakAll(const std::map<int, std::vector<Entry>>& suras, const std::set<int>& recorded, const fs::path& mp3Folder,
              const fs::path& versesFolder, Progress& progress, SpeechResult& result) {
    try {
        Speech speech(kSuraReciter.voice);
        result.sampleRate = speech.sampleRate();
        int recordings = 0, verses = 0;
        for (const auto& [sura, entries] : suras) {
            if (!recorded.count(sura)) continue;
            recordings += mp3Folder.empty() ? 0 : 1;
            for (std::size_t i = 0; i < entries.size(); ++i)
                verses += !versesFolder.empty() && verseOfEntry(sura, static_cast<int>(i)) > 0 ? 1 : 0;
        }
        Progress::Counter spoken(progress, "speech", static_cast<int>(suras.size()), "suras");
        Progress::Counter encoded(progress, "recordings", recordings, "encoded");
        Progress::Counter versesSpoken(progress, "verse speech", verses, "verses");
        Progress::Counter versesEncoded(progress, "verse recordings", verses, "encoded");
        Encoder encoder(speech.sampleRate());
        for (const auto& [sura, entries] : suras) {
            const bool record = !mp3Folder.empty() && recorded.count(sura);
            std::vector<std::int16_t> recording;
            auto& lengths = result.samplesPerEntry[sura];
            for (const Entry& e : entries) {
                const std::vector<std::int16_t> samples = speech.speak(e.spoken);
                lengths.push_back(samples.size());
                if (record) recording.insert(recording.end(), samples.begin(), samples.end());
            }
            if (record) encoder.add(std::move(recording), mp3Folder / (number3(sura) + ".mp3"), encoded);
            if (!versesFolder.empty() && recorded.count(sura)) {
                // The second reciter's verses of this sura now, so that their encoding runs
                // beside the speech of the suras after it.
                speech.setVoice(kVerseReciter.voice);
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    const int verse = verseOfEntry(sura, static_cast<int>(i));
                    if (verse == 0) continue;  // the opening entry plays verse 1 of sura 1
                    encoder.add(speech.speak(entries[i].spoken), versesFolder / (verseFileStem(sura, verse) + ".mp3"),
                                versesEncoded);
                    versesSpoken.advance();
                }
                speech.setVoice(kSuraReciter.voice);
            }
            spoken.advance();
        }
        encoder.finish();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
}

// A recordings folder's reciter.txt: the name, one UTF-8 line.
void writeReciterName(const fs::path& folder, const char* name) {
    writeFile(folder / "reciter.txt", bytesOf(std::string(name) + "\n"));
}

ByteVector posMember(const std::vector<std::size_t>& lengths, int sampleRate) {
    ByteVector out;
    std::uint64_t total = 0;
    auto ms = [sampleRate](std::uint64_t samples) {
        return static_cast<std::int64_t>((samples * 1000 + static_cast<std::uint64_t>(sampleRate) / 2) /
                                         static_cast<std::uint64_t>(sampleRate));
    };
    for (std::size_t n : lengths) {
        sarovend::appendInt32LE(out, ms(total));
        total += n;
        sarovend::appendInt32LE(out, ms(total));
    }
    return out;
}

// A pane's member: in the code page, a line for each entry after the opening one (the player
// gives the opening line itself); in UTF-8 after the byte order mark, for a language the code
// page cannot hold, a line for every entry, the opening one in the pane's own language (the
// invocation without a verse label, or verse 1 of suras 1 and 9 with its label).
std::string textMember(int sura, const std::vector<Entry>& entries, std::size_t pane, const PaneLanguage& language) {
    std::string out = language.codePage ? std::string() : std::string(kByteOrderMark);
    for (std::size_t i = language.codePage ? 1 : 0; i < entries.size(); ++i) {
        const int verse = verseOfEntry(sura, static_cast<int>(i));
        const QString line = (verse == 0 ? QString() : verseLabel(sura, verse)) + entries[i].panes[pane];
        out += (language.codePage ? codePage(line) : line.toUtf8().toStdString()) + "\r\n";
    }
    return out;
}

// panes.txt: each pane's name, a line each in the order p, y, s.
std::string paneNamesMember(const Panes& panes) {
    std::string out = kByteOrderMark;
    for (const PaneLanguage* pane : panes) out += std::string(pane->name) + "\r\n";
    return out;
}

// The demo commentary list: the first verse and every tenth one, by displayed verse number
// (the entry index, plus 1 in sura 9).
std::vector<int> commentaryVerses(int sura, int count) {
    const int lastVerse = dataVerseOfEntry(sura, count - 1);
    std::vector<int> verses = {1};
    for (int v = 10; v <= lastVerse; v += 10) verses.push_back(v);
    return verses;
}

std::string commentaryMember(int sura, int count) {
    std::string line = "#";
    for (int v : commentaryVerses(sura, count)) line += std::to_string(v) + "#";
    return line + "\r\n";
}

// The companion's help file of one pane: a topic "sura:verse" for each verse of the commentary
// list, holding the pane's own text of that verse as a stand-in for a commentary. Help files
// are UTF-8, so each holds its pane's language, whatever the script.
ByteVector companionHelpFile(const std::map<int, std::vector<Entry>>& suras, const QString& pane,
                             std::size_t paneIndex) {
    const QString contents = QStringLiteral(
                                 "Morvantel 2.0 demonstration: the %1 pane's help file.\n\n"
                                 "Its topics are the verses of the demonstration commentary list (verse 1 and every "
                                 "tenth verse of each sura), named sura:verse. Each holds the verse as the %1 pane "
                                 "shows it, standing in for a commentary.")
                                 .arg(pane);
    std::vector<sarovend::HelpTopic> topics;
    for (const auto& [sura, entries] : suras) {
        for (int v : commentaryVerses(sura, static_cast<int>(entries.size()))) {
            const int entry = v - dataVerseOfEntry(sura, 0);
            topics.push_back({QString::number(sura) + u':' + QString::number(v),
                              entries[static_cast<std::size_t>(entry)].panes[paneIndex]});
        }
    }
    const QByteArray bytes = sarovend::helpFileText(contents, topics);
    return ByteVector(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<int> surasOf(Selection selection) {
    if (selection == Selection::Small) return {1, 2, 9, 78, 114};
    std::vector<int> all;
    for (int s = 1; s <= sarovend::kSuraCount; ++s) all.push_back(s);
    return all;
}

std::set<int> recordedSurasOf(Selection selection) {
    const std::vector<int> suras = surasOf(selection);
    if (selection != Selection::Default) return {suras.begin(), suras.end()};
    std::set<int> set = {1, 2, 9, 36, 67};
    for (int s = 78; s <= sarovend::kSuraCount; ++s) set.insert(s);
    return set;
}

std::vector<Page> pagesOf(int sura, int count) {
    for (const PageRow& row : pageTable()) {
        if (row.sura != sura) continue;
        std::vector<Page> pages;
        int first = 0;
        for (std::size_t i = 0; i < row.lastEntries.size(); ++i) {
            const int last = i + 1 == row.lastEntries.size() ? count - 1 : row.lastEntries[i];
            pages.push_back({QString(QChar(u'a' + static_cast<char16_t>(i))), first, last});
            first = last + 1;
        }
        return pages;
    }
    return {{QString(), 0, count - 1}};
}

void buildDataSet(const Options& options, Progress& progress) {
    progress.say("reading the text source in " + options.sourceFolder.toStdString());
    const SourceText source = loadSourceText(options.sourceFolder, options.panes);
    const std::vector<int> suras = surasOf(options.selection);
    const std::set<int> recorded = recordedSurasOf(options.selection);
    std::map<int, std::vector<Entry>> entries;
    for (int s : suras) entries[s] = entriesOf(source, s);
    fs::create_directories(options.dataFolder);
    for (const auto& [folder, reciter] :
         {std::pair{&options.mp3Folder, &kSuraReciter}, std::pair{&options.versesFolder, &kVerseReciter}}) {
        if (folder->empty()) continue;
        fs::create_directories(*folder);
        writeReciterName(*folder, reciter->name);
    }
    const std::string recordedSuras = std::to_string(recorded.size()) + " suras";
    progress.say(std::to_string(suras.size()) + " suras: Arabic frames here, speech beside them" +
                 (options.mp3Folder.empty()
                      ? std::string(" (no recordings)")
                      : ", recordings of " + recordedSuras + " into " + options.mp3Folder.string()) +
                 (options.versesFolder.empty()
                      ? std::string()
                      : ", a recording per verse of " + recordedSuras + " into " + options.versesFolder.string()));

    // Speech (and encoding) runs beside the rendering.
    SpeechResult speech;
    std::thread speaker(speakAll, std::cref(entries), std::cref(recorded), std::cref(options.mp3Folder),
                        std::cref(options.versesFolder), std::ref(progress), std::ref(speech));
    struct JoinGuard {
        std::thread& t;
        ~JoinGuard() {
            if (t.joinable()) t.join();
        }
    } joinGuard{speaker};

    // Texts: the archives of panes p, y and s.
    std::array<std::vector<PackInput>, 3> paneMembers;
    std::vector<PackInput> commentary, heights, wordMaps, pages;
    std::map<std::string, std::vector<PackInput>> containers;
    for (int s : suras) {
        const std::string n = number3(s);
        const auto& es = entries[s];
        for (std::size_t p = 0; p < paneMembers.size(); ++p)
            paneMembers[p].push_back(compressed(n + ".txt", bytesOf(textMember(s, es, p, *options.panes[p]))));
        commentary.push_back({n + ".com", bytesOf(commentaryMember(s, static_cast<int>(es.size())))});
    }
    progress.say("pane (" + std::string(options.panes[0]->code) + ", " + options.panes[1]->code + ", " +
                 options.panes[2]->code + ") and commentary members ready");

    if (!options.companionFolder.empty()) {
        fs::create_directories(options.companionFolder);
        const fs::path& folder = options.companionFolder;
        const std::array<const char*, 3> helpFiles = {"MorvP.hlp", "MorvY.hlp", "MorvS.hlp"};
        for (std::size_t p = 0; p < helpFiles.size(); ++p) {
            progress.say("writing " + (folder / helpFiles[p]).string());
            writeFile(folder / helpFiles[p],
                      companionHelpFile(entries, QString::fromLatin1(options.panes[p]->name), p));
        }
    }

    // Arabic frames, heights and word maps.
    const VerseRenderer renderer;
    Progress::Counter framed(progress, "Arabic frames", static_cast<int>(suras.size()), "suras");
    int misaligned = 0;
    int tallest = 0;
    for (int s : suras) {
        const std::string n = number3(s);
        const auto& es = entries[s];
        const int count = static_cast<int>(es.size());
        const int maxHeight = hasWordMap(s) ? kWordMapFrameHeight : kTallestFrame;
        std::vector<Frame> frames;
        ByteVector wordMap;
        for (int i = 0; i < count; ++i) {
            RenderedVerse r = renderer.renderToFit(es[static_cast<std::size_t>(i)].arabic,
                                                   es[static_cast<std::size_t>(i)].mark, kBasePixelSize, maxHeight);
            tallest = std::max(tallest, r.frame.height);
            if (hasWordMap(s)) {
                bool aligned = true;
                const auto meanings = wordMeanings(es[static_cast<std::size_t>(i)].arabic,
                                                   es[static_cast<std::size_t>(i)].transliteration, &aligned);
                if (!aligned) ++misaligned;
                for (std::size_t w = 0; w < r.words.size() && w < meanings.size(); ++w) {
                    const WordRect& box = r.words[w];
                    const std::string meaning = codePage(meanings[w]);
                    for (int v : {i, box.left, box.top, box.right, box.bottom}) sarovend::appendInt16LE(wordMap, v);
                    sarovend::appendInt16LE(wordMap, static_cast<std::int32_t>(meaning.size()));
                    wordMap.insert(wordMap.end(), meaning.begin(), meaning.end());
                }
            }
            frames.push_back(std::move(r.frame));
        }
        if (hasWordMap(s)) wordMaps.push_back(compressed(n + ".qwf", wordMap));
        if (hasHeights(s)) {
            // Value k is the frame height of displayed verse k. Outside sura 9 the table has one
            // value more than the sura has verses; that last one holds the opening frame's height.
            ByteVector values;
            for (int k = 1; k <= count; ++k) {
                const int entry = s == kSuraWithoutInvocation ? k - 1 : (k == count ? 0 : k);
                sarovend::appendInt16LE(values, frames[static_cast<std::size_t>(entry)].height * kTwipsPerPixel);
            }
            heights.push_back({n + ".hgt", values});
        }
        const std::string container = hasOwnContainer(s) ? n + ".dat" : "a.dat";
        for (const Page& page : pagesOf(s, count)) {
            std::vector<Frame> pageFrames(frames.begin() + page.firstEntry, frames.begin() + page.lastEntry + 1);
            containers[container].push_back(
                compressed(n + page.letter.toStdString() + ".svf", ByteVector(writeGif(pageFrames))));
        }
        framed.advance();
    }
    progress.say("Arabic frames done (tallest frame " + std::to_string(tallest) + " px; " + std::to_string(misaligned) +
                 " word-map entries without word alignment)");

    const fs::path& out = options.dataFolder;
    const auto write = [&](const std::string& name, const ByteVector& bytes) {
        progress.say("writing " + (out / name).string());
        writeFile(out / name, bytes);
    };
    write("p.dat", sarovend::buildArchive(paneMembers[0]));
    write("y.dat", sarovend::buildArchive(paneMembers[1]));
    write("s.dat", sarovend::buildArchive(paneMembers[2]));
    write("com.dat", sarovend::buildArchive(commentary));
    if (!heights.empty()) write("hgt.dat", sarovend::buildArchive(heights));
    if (!wordMaps.empty()) write("wm.dat", sarovend::buildArchive(wordMaps));
    if (!containers.empty())
        progress.say("writing the " + std::to_string(containers.size()) + " page archives (" +
                     containers.begin()->first + " to " + containers.rbegin()->first + ")");
    for (const auto& [name, members] : containers) writeFile(out / name, sarovend::buildArchive(members));
    write("main.dat", sarovend::buildArchive({compressed("About.txt", bytesOf(aboutText(options.panes))),
                                              compressed("keyboard.txt", bytesOf(keyboardText(options.panes))),
                                              compressed("version.txt", bytesOf(versionText())),
                                              compressed("panes.txt", bytesOf(paneNamesMember(options.panes)))}));
    write("u.dat", ByteVector(writeGif({arrowFrame(true, 14, 13)})));
    write("d.dat", ByteVector(writeGif({arrowFrame(false, 16, 13)})));

    progress.say("waiting for the speech and the recordings");
    speaker.join();
    if (!speech.error.empty()) throw std::runtime_error(speech.error);
    std::vector<PackInput> timings;
    for (int s : suras)
        timings.push_back({number3(s) + ".pos", posMember(speech.samplesPerEntry[s], speech.sampleRate)});
    write("pos.dat", sarovend::buildArchive(timings));
    progress.say("done");
}

}  // namespace mkdata
