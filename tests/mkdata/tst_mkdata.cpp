// The small demo data set, made by sarovend-mkdata and read back with the program's own readers.

#include "content/Archive.h"
#include "content/SuraContent.h"
#include "core/SuraCatalogue.h"
#include "platform/HelpFile.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <gif_lib.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

using namespace sarovend;
namespace fs = std::filesystem;

namespace {

constexpr int kFrameWidth = 535;
constexpr int kWordMapFrameHeight = 105;  // the default page viewport, 1575 twips
const std::vector<int> kSmallSuras = {1, 2, 9, 78, 114};
// The verses of each sura of the small set: the second reciter's recordings.
const std::map<int, int> kSmallVerses = {{1, 7}, {2, 286}, {9, 129}, {78, 40}, {114, 6}};
constexpr int kSmallVerseCount = 7 + 286 + 129 + 40 + 6;

struct GifFrame {
    int width = 0, height = 0;
    int disposal = -1, transparent = -1;
    std::vector<std::uint8_t> pixels;  // colour indexes, row after row
    bool ink(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] == 0; }
};
struct GifInfo {
    int screenWidth = 0, screenHeight = 0;
    std::vector<GifColorType> palette;
    std::vector<GifFrame> frames;
};

int readFromBuffer(GifFileType* gif, GifByteType* out, int length) {
    auto* cursor = static_cast<std::pair<const ByteVector*, std::size_t>*>(gif->UserData);
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(length), cursor->first->size() - cursor->second);
    std::memcpy(out, cursor->first->data() + cursor->second, n);
    cursor->second += n;
    return static_cast<int>(n);
}

// Every frame of a GIF as giflib decodes it; fails the test when giflib cannot read it.
GifInfo readGif(const ByteVector& bytes) {
    GifInfo info;
    std::pair<const ByteVector*, std::size_t> cursor{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&cursor, readFromBuffer, &error);
    if (!gif) return info;
    if (DGifSlurp(gif) == GIF_OK) {
        info.screenWidth = gif->SWidth;
        info.screenHeight = gif->SHeight;
        if (gif->SColorMap)
            info.palette.assign(gif->SColorMap->Colors, gif->SColorMap->Colors + gif->SColorMap->ColorCount);
        for (int i = 0; i < gif->ImageCount; ++i) {
            GifFrame f;
            f.width = gif->SavedImages[i].ImageDesc.Width;
            f.height = gif->SavedImages[i].ImageDesc.Height;
            f.pixels.assign(gif->SavedImages[i].RasterBits,
                            gif->SavedImages[i].RasterBits + std::size_t(f.width) * std::size_t(f.height));
            GraphicsControlBlock gcb{};
            if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
                f.disposal = gcb.DisposalMode;
                f.transparent = gcb.TransparentColor;
            }
            info.frames.push_back(f);
        }
    }
    DGifCloseFile(gif, &error);
    return info;
}

std::string text(const ByteVector& bytes) { return std::string(bytes.begin(), bytes.end()); }

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// A line of a translation member as text, in the member's encoding.
QString decoded(const std::string& line, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? QString::fromStdString(line) : QString::fromLatin1(line);
}

bool hasArabicLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x0620 && c.unicode() <= 0x06FF; });
}
bool hasLatinLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); });
}

// A UTF-8 text of these lines, each ended by CR LF, after the byte order mark.
std::string utf8Lines(std::initializer_list<const char*> texts) {
    std::string out = kByteOrderMark;
    for (const char* t : texts) out += std::string(t) + "\r\n";
    return out;
}

int entryCount(int sura) {
    SuraCatalogue catalogue;
    catalogue.fillVerseNo();
    return catalogue.verseCount[static_cast<std::size_t>(sura)];
}

std::vector<std::string> memberNames(const fs::path& archive) {
    const ByteVector bytes = readWholeFile(archive, "test");
    std::vector<std::string> names;
    for (const auto& e : listMembers(MemorySource(bytes), "test")) names.push_back(e.name);
    return names;
}

// A verse's recording in the second reciter's folder.
std::string verseFile(int sura, int verse) { return QString::asprintf("%03d%03d.mp3", sura, verse).toStdString(); }

std::string fileText(const fs::path& path) { return text(readWholeFile(path, "test")); }

// Decoded length of a recording in samples, with gapless decoding.
long long mp3Samples(const fs::path& path, long* rate) {
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    if (!h) return -1;
    mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS, 0.0);
    long long samples = -1;
    int channels = 0, encoding = 0;
    if (mpg123_open(h, path.c_str()) == MPG123_OK && mpg123_getformat(h, rate, &channels, &encoding) == MPG123_OK &&
        mpg123_scan(h) == MPG123_OK)
        samples = mpg123_length(h);
    mpg123_close(h);
    mpg123_delete(h);
    return samples;
}

// A recording decoded gaplessly: mono 16-bit samples; empty when it cannot be decoded. With
// `gaplessTag`, whether it carries the encoder delay and padding that gapless decoding needs.
struct Decoded {
    long rate = 0;
    std::vector<std::int16_t> samples;
    bool gaplessTag = false;
};
Decoded decodeMp3(const fs::path& path) {
    Decoded out;
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    if (!h) return out;
    mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS, 0.0);
    int channels = 0, encoding = 0;
    if (mpg123_open(h, path.c_str()) == MPG123_OK &&
        mpg123_getformat(h, &out.rate, &channels, &encoding) == MPG123_OK && channels == 1 &&
        encoding == MPG123_ENC_SIGNED_16) {
        long delay = -1, padding = -1;
        double ignored = 0;
        out.gaplessTag = mpg123_getstate(h, MPG123_ENC_DELAY, &delay, &ignored) == MPG123_OK &&
                         mpg123_getstate(h, MPG123_ENC_PADDING, &padding, &ignored) == MPG123_OK && delay > 0 &&
                         padding >= 0;
        unsigned char buffer[16384];
        std::size_t done = 0;
        int status = MPG123_OK;
        while ((status = mpg123_read(h, buffer, sizeof buffer, &done)) == MPG123_OK || status == MPG123_NEW_FORMAT ||
               (status == MPG123_DONE && done > 0)) {
            for (std::size_t i = 0; i + 1 < done; i += 2)
                out.samples.push_back(static_cast<std::int16_t>(buffer[i] | (buffer[i + 1] << 8)));
            if (status == MPG123_DONE) break;
        }
        if (status != MPG123_DONE) out.samples.clear();
    }
    mpg123_close(h);
    mpg123_delete(h);
    return out;
}

// The voice's pitch in Hz: the median over the loud 40 ms frames of the lag (70 to 400 Hz) with
// the strongest autocorrelation, the shortest of those nearly as strong (not its octave below).
double pitchOf(const std::int16_t* samples, std::size_t count, long rate) {
    const std::size_t frame = std::size_t(rate) / 25;
    const std::size_t shortest = std::size_t(rate) / 400, longest = std::size_t(rate) / 70;
    std::vector<double> energies, pitches;
    for (std::size_t at = 0; at + frame + longest <= count; at += frame) {
        double energy = 0;
        for (std::size_t i = 0; i < frame; ++i) energy += double(samples[at + i]) * samples[at + i];
        energies.push_back(energy);
    }
    if (energies.empty()) return 0;
    const double loud = 0.2 * *std::max_element(energies.begin(), energies.end());
    for (std::size_t k = 0; k < energies.size(); ++k) {
        if (energies[k] < loud) continue;
        const std::int16_t* x = samples + k * frame;
        std::vector<double> correlation(longest + 1, 0.0);
        for (std::size_t lag = shortest; lag <= longest; ++lag)
            for (std::size_t i = 0; i < frame; ++i) correlation[lag] += double(x[i]) * x[i + lag];
        const double best = *std::max_element(correlation.begin(), correlation.end());
        if (best < 0.5 * energies[k]) continue;  // not voiced
        std::size_t lag = shortest;
        while (correlation[lag] < 0.85 * best) ++lag;
        pitches.push_back(double(rate) / double(lag));
    }
    if (pitches.empty()) return 0;
    std::nth_element(pitches.begin(), pitches.begin() + std::ptrdiff_t(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

}  // namespace

class TestMkdata : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void translations_data();
    void translations();
    void englishAndTransliterationAsBefore();
    void timingsAndRecordings();
    void verseRecordings();
    void verseVoice_data();
    void verseVoice();
    void heightsMatchFrames();
    void commentary();
    void companionHelpFiles();
    void pageImages_data();
    void pageImages();
    void wordMaps();
    void aboutTextsAndArrows();
    void panesRefused_data();
    void panesRefused();
    void panesChosen();
    void sameInputsGiveSameFiles();

private:
    // Runs the tool for the small set as make-demo-data.sh makes it (all four folders), with
    // `extra` arguments; its standard error goes to `progress` when given.
    bool runTool(const QString& outFolder, QString* progress = nullptr, const QStringList& extra = {});
    // The verses of one sura in a file of the text source, as the tool reads them.
    QStringList sourceVerses(const QString& file, const QString& field, int sura) const;
    static fs::path fixture() { return fs::path(SAROVEND_BINARY_DIR) / "demo-small"; }
    GifInfo pageGif(const std::string& container, const std::string& member) {
        return readGif(readMember(data_ / container, member, MemberKind::Compressed));
    }

    QTemporaryDir tmp_;
    QString source_;
    fs::path data_, mp3_, verses_;
};

bool TestMkdata::runTool(const QString& outFolder, QString* progress, const QStringList& extra) {
    QProcess tool;
    if (!progress) tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(SAROVEND_MKDATA,
               QStringList{"--source", source_, "--data", outFolder + "/data", "--mp3", outFolder + "/mp3", "--verses",
                           outFolder + "/verses", "--companion", outFolder + "/companion", "--small"} +
                   extra);
    const bool ok = tool.waitForFinished(300000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (progress) *progress = QString::fromUtf8(tool.readAllStandardError());
    return ok;
}

QStringList TestMkdata::sourceVerses(const QString& file, const QString& field, int sura) const {
    QFile json(source_ + "/" + file);
    if (!json.open(QIODevice::ReadOnly)) return {};
    QStringList verses;
    for (const QJsonValue v : QJsonDocument::fromJson(json.readAll()).array()[sura - 1].toObject()["verses"].toArray())
        verses << v.toObject()[field].toString().simplified();
    return verses;
}

void TestMkdata::initTestCase() {
    QVERIFY(tmp_.isValid());
    // The text source comes from the npm registry once and stays in the repository's cache.
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    install.start("bash", {SAROVEND_SOURCE_DIR "/scripts/make-demo-data.sh", "--install-source"});
    QVERIFY(install.waitForFinished(300000));
    if (install.exitCode() != 0 && QStandardPaths::findExecutable("npm").isEmpty())
        QSKIP("npm is not installed, so the text source quran-json cannot be fetched (scripts/setup.sh installs npm)");
    QCOMPARE(install.exitCode(), 0);
    source_ = QString::fromUtf8(install.readAllStandardOutput()).trimmed();
    QVERIFY(QFile::exists(source_ + "/quran_en.json"));

    // The set is kept in the build folder, where other tests find it (fixture demo_small).
    fs::remove_all(fixture());
    QVERIFY2(runTool(QString::fromStdString(fixture().string())), "sarovend-mkdata --small failed");
    data_ = fixture() / "data";
    mp3_ = fixture() / "mp3";
    verses_ = fixture() / "verses";
}

// The default panes: English and the transliteration in the code page, Urdu in UTF-8.
void TestMkdata::translations_data() {
    QTest::addColumn<QString>("archive");
    QTest::addColumn<int>("translation");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("p.dat, English") << "p.dat" << int(Translation::Pickthal) << false;
    QTest::newRow("y.dat, transliteration") << "y.dat" << int(Translation::Yusuf) << false;
    QTest::newRow("s.dat, Urdu") << "s.dat" << int(Translation::Shakir) << true;
}

void TestMkdata::translations() {
    QFETCH(QString, archive);
    QFETCH(int, translation);
    QFETCH(bool, utf8);
    const fs::path path = data_ / archive.toStdString();
    QCOMPARE(memberNames(path), (std::vector<std::string>{"001.txt", "002.txt", "009.txt", "078.txt", "114.txt"}));
    // The first line of each member carries the label of entry 1's verse.
    const std::map<int, std::string> firstLabel = {
        {1, "  1: 2.  "}, {2, "  2: 1.  "}, {9, "  9: 2.  "}, {78, " 78: 1.  "}, {114, "114: 1.  "}};
    for (int sura : kSmallSuras) {
        const std::string name = threeDigitSuraNumber(sura) + ".txt";
        const ByteVector member = readMember(path, name, MemberKind::Compressed);
        const int count = entryCount(sura);
        // The byte order mark marks a UTF-8 member, which the reader refuses unless it is valid.
        QCOMPARE(text(member).rfind(kByteOrderMark, 0) == 0, utf8);
        const TextEncoding encoding = translationEncoding(member);
        const auto lines = readTranslationLines(member, Translation(translation), sura, count, name);
        QCOMPARE(int(lines.size()), count);
        QVERIFY2(lines[1].rfind(firstLabel.at(sura), 0) == 0, lines[1].c_str());
        QVERIFY(lines[1].size() > firstLabel.at(sura).size());
        // A UTF-8 member holds its opening entry too, in its own language: the invocation with no
        // label, or verse 1 of suras 1 and 9 with its label.
        for (std::size_t k = utf8 ? 0 : 1; k < lines.size(); ++k) {
            // Urdu in its own letters; the 8-bit panes are plain ASCII.
            const bool labelled = k > 0 || sura == 1 || sura == 9;
            const QString line = decoded(lines[k], encoding);
            const QString verse = labelled ? line.section(QLatin1String(".  "), 1) : line;
            if (k == 0 && labelled) QVERIFY2(line.startsWith(QString::asprintf("%3d: 1.  ", sura)), qPrintable(line));
            if (utf8) {
                QVERIFY2(hasArabicLetter(verse) && !hasLatinLetter(verse), qPrintable(verse));
            } else {
                QVERIFY2(std::all_of(lines[k].begin(), lines[k].end(), [](char c) { return c > 0 && c < 0x7F; }),
                         lines[k].c_str());
                QVERIFY2(hasLatinLetter(verse), lines[k].c_str());
            }
        }
        const int lastVerse = count - 1 + ((sura == 1 || sura == 9) ? 1 : 0);
        const std::string lastLabel = QString::asprintf("%3d:%2d.  ", sura, lastVerse).toStdString();
        QVERIFY2(lines.back().rfind(lastLabel, 0) == 0, lines.back().c_str());
        // Exactly one line per entry (after the opening one in the code page), each ended by CR LF.
        const std::string all = text(member);
        QCOMPARE(qsizetype(std::count(all.begin(), all.end(), '\n')), qsizetype(utf8 ? count : count - 1));
        QCOMPARE(all.find('\n') - 1, all.find('\r'));
    }
}

// The English and transliteration panes of the default set are the bytes of the sets made
// before the panes' languages could be chosen.
void TestMkdata::englishAndTransliterationAsBefore() {
    const auto sha256 = [this](const char* archive) {
        const ByteVector bytes = readWholeFile(data_ / archive, "test");
        return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                        QCryptographicHash::Sha256)
            .toHex();
    };
    QCOMPARE(sha256("p.dat"), QByteArray("02601acdd4cbae307a852ab34d894635d91296594d8effdbc1944e2b399abc07"));
    QCOMPARE(sha256("y.dat"), QByteArray("17c28c87db05439cf3650feb47e2163db54e148848f9a3003f0a20dc1ec3d7a4"));
}

void TestMkdata::timingsAndRecordings() {
    QCOMPARE(memberNames(data_ / "pos.dat"),
             (std::vector<std::string>{"001.pos", "002.pos", "009.pos", "078.pos", "114.pos"}));
    for (int sura : kSmallSuras) {
        const std::string name = threeDigitSuraNumber(sura) + ".pos";
        const ByteVector member = readMember(data_ / "pos.dat", name, MemberKind::Raw);
        const int count = entryCount(sura);
        QCOMPARE(member.size(), std::size_t(count) * 8);
        const auto table = readPosTable(member, count, name);
        QCOMPARE(table.front().start, 0);
        for (std::size_t i = 0; i < table.size(); ++i) {
            QVERIFY2(table[i].start < table[i].end, qPrintable(QString("%1 entry %2").arg(sura).arg(i)));
            if (i + 1 < table.size()) QCOMPARE(table[i].end, table[i + 1].start);
        }
        // The recording, decoded gaplessly, is exactly as long as the spoken entries.
        long rate = 0;
        const long long samples = mp3Samples(mp3_ / (threeDigitSuraNumber(sura) + ".mp3"), &rate);
        QVERIFY2(samples > 0, name.c_str());
        const long long ms = (samples * 1000 + rate / 2) / rate;
        QVERIFY2(std::llabs(ms - table.back().end) <= 1,
                 qPrintable(QString("%1: %2 ms decoded, %3 ms timed").arg(sura).arg(ms).arg(table.back().end)));
    }
}

// The second reciter: a recording for every verse of each recorded sura, SSSVVV.mp3 with the
// verses counted from 1 and no SSS000.mp3, with gapless information, each about as long as the
// first reciter takes for the same text. Each recordings folder names its reciter.
void TestMkdata::verseRecordings() {
    QStringList expected = {"reciter.txt"};
    for (const auto& [sura, verses] : kSmallVerses)
        for (int v = 1; v <= verses; ++v) expected << QString::fromStdString(verseFile(sura, v));
    QStringList names;
    for (const auto& entry : fs::directory_iterator(verses_)) names << QString::fromStdString(entry.path().filename());
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    QCOMPARE(fileText(verses_ / "reciter.txt"), std::string("Demo voice 2 (verse by verse)\n"));
    QCOMPARE(fileText(mp3_ / "reciter.txt"), std::string("Demo voice 1\n"));

    for (const auto& [sura, verses] : kSmallVerses) {
        const std::string pos = threeDigitSuraNumber(sura) + ".pos";
        const auto table = readPosTable(readMember(data_ / "pos.dat", pos, MemberKind::Raw), entryCount(sura), pos);
        for (int v = 1; v <= verses; ++v) {
            const std::string name = verseFile(sura, v);
            const Decoded verse = decodeMp3(verses_ / name);
            QVERIFY2(!verse.samples.empty(), name.c_str());
            QVERIFY2(verse.gaplessTag, name.c_str());
            const PosRecord& span = table[std::size_t(entryOfVerse(sura, v))];
            const double ratio = double(verse.samples.size()) * 1000.0 / double(verse.rate) / (span.end - span.start);
            QVERIFY2(ratio > 0.9 && ratio < 1.15,
                     qPrintable(
                         QString("%1: %2 of the first reciter's length").arg(QString::fromStdString(name)).arg(ratio)));
        }
    }
}

// The second reciter's voice is clearly higher than the first's (another voice, not the first
// one's speech again), verse by verse against the span pos.dat gives in the sura recording.
void TestMkdata::verseVoice_data() {
    QTest::addColumn<int>("sura");
    QTest::addColumn<int>("verse");
    for (const auto& [sura, verse] : {std::pair{1, 1}, {1, 7}, {2, 1}, {2, 286}, {9, 1}, {9, 129}, {78, 40}, {114, 1}})
        QTest::addRow("%d:%d", sura, verse) << sura << verse;
}

void TestMkdata::verseVoice() {
    QFETCH(int, sura);
    QFETCH(int, verse);
    const Decoded recording = decodeMp3(mp3_ / (threeDigitSuraNumber(sura) + ".mp3"));
    const Decoded second = decodeMp3(verses_ / verseFile(sura, verse));
    QVERIFY(!recording.samples.empty() && !second.samples.empty());
    const std::string pos = threeDigitSuraNumber(sura) + ".pos";
    const PosRecord span = readPosTable(readMember(data_ / "pos.dat", pos, MemberKind::Raw), entryCount(sura),
                                        pos)[std::size_t(entryOfVerse(sura, verse))];
    const auto sampleAt = [&](std::int32_t ms) { return std::size_t(ms) * std::size_t(recording.rate) / 1000; };
    QVERIFY(sampleAt(span.end) <= recording.samples.size());
    const std::size_t start = sampleAt(span.start);
    const double first = pitchOf(recording.samples.data() + start, sampleAt(span.end) - start, recording.rate);
    const double other = pitchOf(second.samples.data(), second.samples.size(), second.rate);
    QVERIFY2(first > 70 && other > 1.4 * first, qPrintable(QString("%1 Hz, then %2 Hz").arg(first).arg(other)));
}

void TestMkdata::heightsMatchFrames() {
    QCOMPARE(memberNames(data_ / "hgt.dat"), (std::vector<std::string>{"002.hgt", "009.hgt"}));
    for (int sura : {2, 9}) {
        const int count = entryCount(sura);
        const ByteVector member = readMember(data_ / "hgt.dat", threeDigitSuraNumber(sura) + ".hgt", MemberKind::Raw);
        QCOMPARE(member.size(), std::size_t(count) * 2);
        const auto heights = readHeights(member, count);
        // Frame heights of every entry, over the pages of the sura.
        std::vector<int> frameHeights;
        for (const auto& name : memberNames(data_ / (threeDigitSuraNumber(sura) + ".dat")))
            for (const GifFrame& f : pageGif(threeDigitSuraNumber(sura) + ".dat", name).frames)
                frameHeights.push_back(f.height);
        QCOMPARE(int(frameHeights.size()), count);
        for (int verse = 1; verse < count; ++verse) {
            const int entry = sura == 9 ? verse - 1 : verse;
            QCOMPARE(int(heights[std::size_t(verse)]), frameHeights[std::size_t(entry)] * 15);
        }
    }
    // Long verses are taller than the page viewport (1575 twips + 325) and scroll.
    const auto heights = readHeights(readMember(data_ / "hgt.dat", "002.hgt", MemberKind::Raw), 287);
    QVERIFY(heights[282] > 1900);
    QVERIFY(heights[1] < 1575);
}

void TestMkdata::commentary() {
    QCOMPARE(memberNames(data_ / "com.dat"),
             (std::vector<std::string>{"001.com", "002.com", "009.com", "078.com", "114.com"}));
    const std::string line = readCommentaryLine(readMember(data_ / "com.dat", "002.com", MemberKind::Raw));
    QVERIFY(commentaryListsVerse(line, 1));
    QVERIFY(commentaryListsVerse(line, 280));
    QVERIFY(!commentaryListsVerse(line, 25));
    QVERIFY(commentaryListsVerse(readCommentaryLine(readMember(data_ / "com.dat", "009.com", MemberKind::Raw)), 120));
}

// One topic per verse of the commentary list in each pane's help file, holding the pane's text.
void TestMkdata::companionHelpFiles() {
    const QString folder = QString::fromStdString((fixture() / "companion").string());
    const auto read = [&folder](const char* name) {
        HelpFileRead r = readHelpFile(folder + "/" + name);
        if (r.status != HelpFileRead::Ok) qWarning() << name << r.status << r.problem;
        return r;
    };
    const HelpFileRead p = read("MorvP.hlp"), y = read("MorvY.hlp"), s = read("MorvS.hlp");
    QCOMPARE(s.status, HelpFileRead::Ok);
    QCOMPARE(p.status, HelpFileRead::Ok);
    QCOMPARE(y.status, HelpFileRead::Ok);
    QVERIFY(s.document.contents.contains(QLatin1String("the Urdu pane's help file")));
    QVERIFY(y.document.contents.contains(QLatin1String("the Transliteration pane's help file")));
    QStringList names;
    for (const HelpTopic& t : s.document.topics) names << t.name;
    QCOMPARE(names.size(), 1 + (1 + 28) + (1 + 12) + (1 + 4) + 1);  // suras 1, 2, 9, 78, 114
    QCOMPARE(names.mid(0, 4), (QStringList{"1:1", "2:1", "2:10", "2:20"}));
    QVERIFY(names.contains(QLatin1String("2:280")) && !names.contains(QLatin1String("2:25")));
    // Verse v is entry v (in sura 1, its second verse), and entry v - 1 in sura 9; the text is the
    // pane's line of that entry without its verse label, in the pane's script.
    const auto paneText = [this](const char* archive, Translation translation, int sura, int entry) {
        const std::string name = threeDigitSuraNumber(sura) + ".txt";
        const ByteVector member = readMember(data_ / archive, name, MemberKind::Compressed);
        const auto lines = readTranslationLines(member, translation, sura, entryCount(sura), name);
        return decoded(lines[static_cast<std::size_t>(entry)], translationEncoding(member))
            .section(QLatin1String(".  "), 1);
    };
    const auto topic = [](const HelpDocument& doc, const char* name) {
        const HelpTopic* t = doc.find(QLatin1String(name));
        return t ? t->text : QStringLiteral("(no topic)");
    };
    QCOMPARE(topic(s.document, "9:120"), paneText("s.dat", Translation::Shakir, 9, 119));
    QVERIFY(hasArabicLetter(topic(s.document, "9:120")));
    QCOMPARE(topic(p.document, "1:1"), paneText("p.dat", Translation::Pickthal, 1, 1));
    QCOMPARE(topic(y.document, "2:250"), paneText("y.dat", Translation::Yusuf, 2, 250));
    QVERIFY(p.document.find("9:1") && !topic(p.document, "9:1").isEmpty());
    QCOMPARE(y.document.find("2:255"), nullptr);
}

void TestMkdata::pageImages_data() {
    QTest::addColumn<QString>("container");
    QTest::addColumn<int>("sura");
    QTest::addColumn<QString>("pages");  // letter:first-last ...
    QTest::newRow("002") << "002.dat" << 2
                         << "a:0-38 b:39-79 c:80-109 d:110-145 e:146-180 f:181-213 g:214-239 h:240-266 i:267-286";
    QTest::newRow("009") << "009.dat" << 9 << "a:0-33 b:34-67 c:68-99 d:100-128";
    QTest::newRow("001") << "a.dat" << 1 << ":0-6";
    QTest::newRow("078") << "a.dat" << 78 << ":0-40";
    QTest::newRow("114") << "a.dat" << 114 << ":0-6";
}

void TestMkdata::pageImages() {
    QFETCH(QString, container);
    QFETCH(int, sura);
    QFETCH(QString, pages);
    const std::string n = threeDigitSuraNumber(sura);
    if (container == "a.dat")
        QCOMPARE(memberNames(data_ / "a.dat"), (std::vector<std::string>{"001.svf", "078.svf", "114.svf"}));
    for (const QString& page : pages.split(' ')) {
        const QString letter = page.section(':', 0, 0);
        const int first = page.section(':', 1).section('-', 0, 0).toInt();
        const int last = page.section(':', 1).section('-', 1).toInt();
        const GifInfo gif = pageGif(container.toStdString(), n + letter.toStdString() + ".svf");
        QCOMPARE(int(gif.frames.size()), last - first + 1);
        // Black text (entry 0) on a transparent entry 1; every frame restores the background.
        QCOMPARE(int(gif.palette.size()), 2);
        QVERIFY(gif.palette[0].Red == 0 && gif.palette[0].Green == 0 && gif.palette[0].Blue == 0);
        QCOMPARE(gif.screenWidth, kFrameWidth);
        int tallest = 0;
        for (const GifFrame& f : gif.frames) {
            QCOMPARE(f.width, kFrameWidth);
            QCOMPARE(f.disposal, DISPOSE_BACKGROUND);
            QCOMPARE(f.transparent, 1);
            // Text right-aligned with a margin, nothing touching an edge (nothing cut off).
            int left = f.width, right = -1, top = f.height, bottom = -1;
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x)
                    if (f.ink(x, y)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            QVERIFY2(right >= 0, "a frame without text");
            QVERIFY(left > 0 && top > 0 && bottom < f.height - 1);
            QVERIFY2(right > kFrameWidth - 40 && right < kFrameWidth - 14, qPrintable(QString::number(right)));
            tallest = std::max(tallest, f.height);
            if (sura == 1 || sura >= 78) QVERIFY(f.height <= kWordMapFrameHeight);
        }
        QCOMPARE(gif.screenHeight, tallest);
    }
}

void TestMkdata::wordMaps() {
    QCOMPARE(memberNames(data_ / "wm.dat"), (std::vector<std::string>{"001.qwf", "078.qwf", "114.qwf"}));
    for (int sura : {1, 78, 114}) {
        const std::string name = threeDigitSuraNumber(sura) + ".qwf";
        const auto words = readWordMap(readMember(data_ / "wm.dat", name, MemberKind::Compressed));
        const GifInfo gif = pageGif("a.dat", threeDigitSuraNumber(sura) + ".svf");
        std::vector<int> perEntry(gif.frames.size(), 0);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const WordBox& w = words[i];
            QVERIFY(w.entry >= 0 && w.entry < int(gif.frames.size()));
            ++perEntry[std::size_t(w.entry)];
            const GifFrame& frame = gif.frames[std::size_t(w.entry)];
            QVERIFY(0 <= w.left && w.left < w.right && w.right <= kFrameWidth);
            QVERIFY(0 <= w.top && w.top < w.bottom && w.bottom <= frame.height);
            QVERIFY(!w.meaning.empty());
            // The box lies over the word's ink and no other box of the entry overlaps it.
            int inkPixels = 0;
            for (int y = w.top; y < w.bottom; ++y)
                for (int x = w.left; x < w.right; ++x) inkPixels += frame.ink(x, y);
            QVERIFY2(inkPixels > 20, qPrintable(QString("%1 entry %2 word %3").arg(sura).arg(w.entry).arg(i)));
            for (std::size_t j = 0; j < i; ++j) {
                const WordBox& o = words[j];
                const bool overlap =
                    o.entry == w.entry && o.left < w.right && w.left < o.right && o.top < w.bottom && w.top < o.bottom;
                QVERIFY(!overlap);
            }
        }
        for (int c : perEntry) QVERIFY(c > 0);
    }
    // Sura 1, verse 1 (entry 0): four words, right to left, meanings from the transliteration.
    const auto fatiha = readWordMap(readMember(data_ / "wm.dat", "001.qwf", MemberKind::Compressed));
    QCOMPARE(fatiha[0].meaning, std::string("Bismi"));
    QCOMPARE(fatiha[1].meaning, std::string("Allahi"));
    QVERIFY(fatiha[0].left > fatiha[1].right - 1);
    QCOMPARE(fatiha[4].entry, std::int16_t(1));
    // A vocative prefix written apart in the transliteration stays with its word.
    const auto nas = readWordMap(readMember(data_ / "wm.dat", "114.qwf", MemberKind::Compressed));
    std::vector<std::string> last;
    for (const WordBox& w : nas)
        if (w.entry == 6) last.push_back(w.meaning);
    QCOMPARE(last, (std::vector<std::string>{"Mina", "aljinnati", "wa alnnasm"}));
}

// The About texts say what each pane holds and where it comes from, and panes.txt names the
// panes, a line each in the order p, y, s.
void TestMkdata::aboutTextsAndArrows() {
    QCOMPARE(memberNames(data_ / "main.dat"),
             (std::vector<std::string>{"About.txt", "keyboard.txt", "version.txt", "panes.txt"}));
    QCOMPARE(text(readMember(data_ / "main.dat", "panes.txt", MemberKind::Compressed)),
             utf8Lines({"English", "Transliteration", "Urdu"}));
    const std::string about = text(readMember(data_ / "main.dat", "About.txt", MemberKind::Compressed));
    for (const char* needle :
         {"  English pane (p.dat):         the English translation by Umm Muhammad (Saheeh International).\r\n",
          "  Transliteration pane (y.dat): an English transliteration of the Arabic, not a translation.\r\n",
          "  Urdu pane (s.dat):            the Urdu translation by Abul A'la Maududi, in UTF-8.\r\n",
          "  Urdu: Abul A'la Maududi, from Tanzil (https://tanzil.net/trans/ur.maududi).\r\n",
          "  English: Umm Muhammad (Saheeh International), from Tanzil (https://tanzil.net/trans/en.sahih).\r\n",
          "transliteration from Tanzil", "CC BY-SA 4.0", "quran-json", "panes.txt",
          "\r\n  Demo voice 1, folder mp3: espeak-ng's English voice, a recording per sura\r\n",
          "\r\n  Demo voice 2 (verse by verse), folder verses: American English in a female voice,\r\n",
          "(002255.mp3 is sura 2, verse 255)", "played from 001001.mp3", "reciter.txt"})
        QVERIFY2(about.find(needle) != std::string::npos, needle);
    const std::string keys = text(readMember(data_ / "main.dat", "keyboard.txt", MemberKind::Compressed));
    for (const char* needle : {"Ctrl+R", "Ctrl+F", "Ctrl+D", "Alt+F4", "Page Down", "Keypad +", "F1",
                               "\r\n  Alt+P         Show or close the English panel\r\n"
                               "  Alt+Y         Show or close the Transliteration panel\r\n"
                               "  Alt+S         Show or close the Urdu panel\r\n  Alt+F4"})
        QVERIFY2(keys.find(needle) != std::string::npos, needle);
    const std::string version = text(readMember(data_ / "main.dat", "version.txt", MemberKind::Compressed));
    QVERIFY(!version.empty());
    // Stored in the code page: these need nothing beyond ASCII.
    for (const std::string& t : {about, keys, version})
        QVERIFY(std::all_of(t.begin(), t.end(), [](char c) { return c > 0 && c < 0x7F; }));

    for (const char* arrow : {"u.dat", "d.dat"}) {
        const ByteVector bytes = readWholeFile(data_ / arrow, "test");
        QVERIFY(text(bytes).rfind("GIF8", 0) == 0);
        const GifInfo gif = readGif(bytes);
        QCOMPARE(int(gif.frames.size()), 1);
        QVERIFY(gif.palette[0].Red == 0 && gif.palette[0].Green == 0 && gif.palette[0].Blue == 0);
    }
}

// A list the tool cannot use is refused before anything is written, by the tool and by the
// script that calls it (which then leaves the set in OUTDIR alone).
void TestMkdata::panesRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("tool");    // what the tool says
    QTest::addColumn<QString>("script");  // what the script says
    QTest::newRow("two") << QStringList{"--panes", "en,ur"} << "\"en,ur\" names 2"
                         << "\"en,ur\" names 2";
    QTest::newRow("four") << QStringList{"--panes", "en,translit,ur,fr"} << "names 4"
                          << "names 4";
    QTest::newRow("empty") << QStringList{"--panes", ""} << "names 1"
                           << "names 1";
    QTest::newRow("unknown code") << QStringList{"--panes", "en,de,ur"} << "unknown language \"de\" (known: en translit"
                                  << "unknown language \"de\" (known: en translit";
    QTest::newRow("empty code") << QStringList{"--panes", "en,,ur"} << "unknown language \"\""
                                << "unknown language \"\"";
    QTest::newRow("codes are lower case") << QStringList{"--panes", "EN,translit,ur"} << "unknown language \"EN\""
                                          << "unknown language \"EN\"";
    QTest::newRow("no list") << QStringList{"--panes"} << "usage: sarovend-mkdata"
                             << "--panes needs a list";
}

void TestMkdata::panesRefused() {
    QFETCH(QStringList, args);
    QFETCH(QString, tool);
    QFETCH(QString, script);
    const QString out = tmp_.path() + "/refused";
    QVERIFY(QDir().mkpath(out + "/data"));
    QFile kept(out + "/data/p.dat");
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4);
    kept.close();
    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess p;
        p.start(program, arguments);
        const bool finished = p.waitForFinished(60000);
        return std::pair{finished ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
    };
    const auto [toolCode, toolSays] =
        run(SAROVEND_MKDATA, QStringList{"--source", source_, "--data", out + "/tool", "--small"} + args);
    QCOMPARE(toolCode, 2);
    QVERIFY2(toolSays.contains(tool), qPrintable(toolSays));
    QVERIFY(!QFileInfo::exists(out + "/tool"));
    const auto [scriptCode, scriptSays] =
        run("bash", QStringList{SAROVEND_SOURCE_DIR "/scripts/make-demo-data.sh", out, "--small"} + args);
    QCOMPARE(scriptCode, 2);
    QVERIFY2(scriptSays.contains(script), qPrintable(scriptSays));
    QCOMPARE(QDir(out + "/data").entryList(QDir::Files), QStringList{"p.dat"});
    QVERIFY(kept.open(QIODevice::ReadOnly) && kept.readAll() == "kept");
}

// Other languages in other panes: each pane holds its language, a translation the code page
// cannot hold in UTF-8; English is the same archive in any pane; what does not depend on the
// panes stays as it is.
void TestMkdata::panesChosen() {
    const QString out = tmp_.path() + "/chosen";
    QVERIFY(runTool(out, nullptr, {"--panes", "sv,zh,en"}));
    const fs::path data = out.toStdString() + "/data";
    QCOMPARE(text(readMember(data / "main.dat", "panes.txt", MemberKind::Compressed)),
             utf8Lines({"Swedish", "Chinese", "English"}));
    QVERIFY(readWholeFile(data / "s.dat", "test") == readWholeFile(data_ / "p.dat", "test"));
    for (const char* same : {"wm.dat", "pos.dat", "com.dat", "a.dat", "002.dat"})
        QVERIFY2(readWholeFile(data / same, "test") == readWholeFile(data_ / same, "test"), same);
    for (int sura : {1, 9, 114}) {
        const std::string name = threeDigitSuraNumber(sura) + ".txt";
        const int count = entryCount(sura);
        for (const auto& [archive, file] : {std::pair{"p.dat", "quran_sv.json"}, std::pair{"y.dat", "quran_zh.json"}}) {
            const ByteVector member = readMember(data / archive, name, MemberKind::Compressed);
            QVERIFY(text(member).rfind(kByteOrderMark, 0) == 0);
            const auto lines = readTranslationLines(member, Translation::Pickthal, sura, count, name);
            // Line k of the member is entry k: verse k, or verse k + 1 where the opening entry
            // is verse 1; the opening entry of the others is the source's 1:1, the invocation.
            const QStringList verses = sourceVerses(file, "translation", sura);
            const int shift = (sura == 1 || sura == 9) ? 1 : 0;
            QCOMPARE(int(lines.size()), count);
            QCOMPARE(verses.size(), count - 1 + shift);
            QCOMPARE(QString::fromStdString(lines[0]), shift ? QString::asprintf("%3d: 1.  ", sura) + verses[0]
                                                             : sourceVerses(file, "translation", 1)[0]);
            for (int k = 1; k < count; ++k)
                QCOMPARE(QString::fromStdString(lines[std::size_t(k)]),
                         QString::asprintf("%3d:%2d.  ", sura, k + shift) + verses[k + shift - 1]);
        }
    }
    const HelpFileRead y = readHelpFile(out + "/companion/MorvY.hlp");
    QCOMPARE(y.status, HelpFileRead::Ok);
    const HelpTopic* ikhlas = y.document.find(QStringLiteral("114:1"));
    QVERIFY(ikhlas);
    QCOMPARE(ikhlas->text, sourceVerses("quran_zh.json", "translation", 114).front());

    const std::string about = text(readMember(data / "main.dat", "About.txt", MemberKind::Compressed));
    for (const char* needle : {"  Swedish pane (p.dat): the Swedish translation by Knut Bernstr\xF6m, in UTF-8.\r\n",
                               "  Chinese pane (y.dat): the Chinese translation by Muhammad Makin, in UTF-8.\r\n",
                               "  English pane (s.dat): the English translation by Umm Muhammad",
                               "  English: Umm Muhammad (Saheeh International), from Tanzil",
                               "  Swedish: Knut Bernstr\xF6m, from Tanzil (https://tanzil.net/trans/sv.bernstrom).\r\n",
                               "  Chinese: Muhammad Makin, from The Noble Qur'an Encyclopedia "
                               "(https://quranenc.com/en/browse/chinese_makin).\r\n"})
        QVERIFY2(about.find(needle) != std::string::npos, needle);
    QCOMPARE(about.find("Urdu"), std::string::npos);
    // English, spoken in the recordings and shown in pane s, is named once.
    QCOMPARE(about.find("English:"), about.rfind("English:"));
    const std::string keys = text(readMember(data / "main.dat", "keyboard.txt", MemberKind::Compressed));
    QVERIFY(keys.find("  Alt+Y         Show or close the Chinese panel\r\n") != std::string::npos);
}

void TestMkdata::sameInputsGiveSameFiles() {
    QString progress;
    QVERIFY(runTool(tmp_.path() + "/two", &progress));
    // The run told how far each stage came and each archive it wrote.
    for (const char* line : {"Arabic frames: 5 of 5 suras", "speech: 5 of 5 suras", "recordings: 5 of 5 encoded",
                             "verse speech: 468 of 468 verses", "verse recordings: 468 of 468 encoded", "data/p.dat",
                             "data/wm.dat", "page archives", "data/pos.dat"})
        QVERIFY2(progress.contains(QLatin1String(line)), qPrintable(progress));
    const fs::path one = fixture();
    const fs::path two = fs::path(tmp_.path().toStdString()) / "two";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(one)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), one);
        QVERIFY2(fs::exists(two / relative), relative.c_str());
        QVERIFY2(readWholeFile(entry.path(), "test") == readWholeFile(two / relative, "test"), relative.c_str());
        ++files;
    }
    // data/, mp3/ and verses/ with their reciter.txt, companion/
    QCOMPARE(files, 13 + (5 + 1) + (kSmallVerseCount + 1) + 3);
    std::ofstream(fixture() / ".complete");
}

QTEST_GUILESS_MAIN(TestMkdata)
#include "tst_mkdata.moc"
