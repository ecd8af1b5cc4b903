// A sura recorded one verse a file: which file each entry plays, the files decoded back to back
// as one recording, the audio service opening and playing such a folder, the files' lengths
// kept from one run to the next, and the verse timings they give.

#include "engine/AudioService.h"
#include "engine/Mp3Decoder.h"
#include "engine/NullSink.h"
#include "engine/VerseLengthIndex.h"
#include "engine/VerseRecordings.h"
#include "engine/VerseSequence.h"
#include "support/ManualClock.h"
#include "support/WavBytes.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <numeric>
#include <vector>

using namespace sarovend;

namespace {

const QString kVerses = QStringLiteral(SAROVEND_TEST_DATA "/verses");
const QString kTones = QStringLiteral(SAROVEND_TEST_DATA "/tones.mp3");
// Sura 108: the opening line and its three verses.
const QStringList kSura108 = {"001001.mp3", "108001.mp3", "108002.mp3", "108003.mp3"};
// Files put into a fixture folder: name -> the fixture to copy, or the text to write when it
// names no file.
using Extra = QMap<QString, QString>;

std::vector<std::int16_t> decodeAll(Recording& rec, std::size_t chunkFrames = 4096) {
    const auto channels = static_cast<std::size_t>(rec.format().channels);
    std::vector<std::int16_t> pcm;
    std::vector<std::int16_t> chunk(chunkFrames * channels);
    while (std::size_t got = rec.read(chunk.data(), chunkFrames)) {
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * channels));
    }
    return pcm;
}

std::vector<std::int16_t> decodeFile(const QString& path) {
    std::string why;
    auto dec = Mp3Decoder::open(path.toStdString(), &why);
    return dec ? decodeAll(*dec) : std::vector<std::int16_t>();
}

std::vector<std::string> pathsIn(const QString& folder, const QStringList& names) {
    std::vector<std::string> paths;
    for (const QString& name : names) {
        paths.push_back(QFile::encodeName(folder + '/' + name).toStdString());
    }
    return paths;
}

// Keeps every sample a play request renders, at once; plays nothing.
class CaptureSink final : public AudioSink {
public:
    const char* kind() const override { return "capture"; }
    void play(const AudioFormat& format, std::unique_ptr<AudioRenderer> renderer, const PlaybackState&) override {
        std::vector<std::int16_t> chunk(1000 * static_cast<std::size_t>(format.channels));
        samples.clear();
        while (std::size_t got = renderer->render(chunk.data(), 1000)) {
            samples.insert(samples.end(), chunk.begin(),
                           chunk.begin() + static_cast<std::ptrdiff_t>(got) * format.channels);
        }
    }
    void pause() override {}
    void resume() override {}
    void stop() override {}
    void reset() override {}
    void setGain(float) override {}
    std::vector<std::int16_t> samples;
};

}  // namespace

class TestVerseSequence : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void entryFiles_data();
    void entryFiles();
    void perVerseFolder_data();
    void perVerseFolder();

    void readsTheFilesBackToBack_data();
    void readsTheFilesBackToBack();
    void seeksLandInTheRightFile();

    void serviceOpens_data();
    void serviceOpens();
    void servicePlaysAcrossAJoin_data();
    void servicePlaysAcrossAJoin();

    void lengthsKeptAcrossRuns();
    void damagedIndex_data();
    void damagedIndex();
    void goneFilesForgotten();
    void wrongLengthMeasuredAgain();
    void verseTimings();

private:
    // A new folder holding the sura 108 fixture, less `without`, with `extra` files put in.
    QString sura108Folder(const QStringList& without = {}, const Extra& extra = {});

    std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
    QTemporaryDir made_;
    QString wav_;                       // a quarter of a second of quiet 44.1 kHz stereo, as WAV
    std::vector<std::int16_t> whole_;   // the four files' own samples, back to back
    std::vector<std::int64_t> starts_;  // where each file starts in whole_, in frames
    std::int64_t lengthFrames_ = 0;
};

void TestVerseSequence::initTestCase() {
    wav_ = made_.path() + "/quiet.wav";
    QFile wav(wav_);
    QVERIFY(wav.open(QIODevice::WriteOnly));
    wav.write(test::wavBytes(44100, 2, 11025));
    wav.close();
    for (const QString& name : kSura108) {
        starts_.push_back(lengthFrames_);
        const std::vector<std::int16_t> pcm = decodeFile(kVerses + '/' + name);
        QVERIFY(!pcm.empty());
        whole_.insert(whole_.end(), pcm.begin(), pcm.end());
        lengthFrames_ += static_cast<std::int64_t>(pcm.size() / 2);
    }
    // No file is a whole number of MP3 frames long, so every join falls inside a frame.
    for (std::size_t i = 1; i < starts_.size(); ++i) {
        QVERIFY((starts_[i] - starts_[i - 1]) % 1152 != 0);
    }
}

QString TestVerseSequence::sura108Folder(const QStringList& without, const Extra& extra) {
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    const QString folder = dirs_.back()->path() + QStringLiteral("/verses \"one\" by one");
    QDir().mkpath(folder);
    for (const QString& name : kSura108) {
        if (!without.contains(name)) {
            QFile::copy(kVerses + '/' + name, folder + '/' + name);
        }
    }
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        QFile::remove(folder + '/' + it.key());
        if (!QFile::copy(it.value(), folder + '/' + it.key())) {
            QFile text(folder + '/' + it.key());
            text.open(QIODevice::WriteOnly);
            text.write(it.value().toUtf8());
        }
    }
    return folder;
}

void TestVerseSequence::entryFiles_data() {
    QTest::addColumn<int>("sura");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("missing");

    const QStringList sura1 = {"001001.mp3", "001002.mp3", "001003.mp3", "001004.mp3",
                               "001005.mp3", "001006.mp3", "001007.mp3"};
    QTest::newRow("sura 1: entry i is verse i + 1") << 1 << 7 << sura1 << sura1 << QList<int>{};
    QTest::newRow("sura 9: entry i is verse i + 1, no opening line")
        << 9 << 3 << QStringList{"001001.mp3", "009000.mp3", "009001.mp3", "009002.mp3", "009003.mp3"}
        << QStringList{"009001.mp3", "009002.mp3", "009003.mp3"} << QList<int>{};
    QTest::newRow("sura 2: the opening entry plays 001001.mp3")
        << 2 << 4 << QStringList{"001001.mp3", "002001.mp3", "002002.mp3", "002003.mp3"}
        << QStringList{"001001.mp3", "002001.mp3", "002002.mp3", "002003.mp3"} << QList<int>{};
    QTest::newRow("sura 2: its own 002000.mp3 plays instead")
        << 2 << 3 << QStringList{"001001.mp3", "002000.mp3", "002001.mp3", "002002.mp3"}
        << QStringList{"002000.mp3", "002001.mp3", "002002.mp3"} << QList<int>{};
    QTest::newRow("sura 114: missing verses are named")
        << 114 << 7 << QStringList{"001001.mp3", "114001.mp3", "114002.mp3", "114004.mp3", "114006.mp3"}
        << QStringList{"001001.mp3", "114001.mp3", "114002.mp3", "114003.mp3", "114004.mp3", "114005.mp3", "114006.mp3"}
        << QList<int>{3, 5};
    QTest::newRow("sura 114: names spelt .MP3")
        << 114 << 3 << QStringList{"001001.MP3", "114001.MP3", "114002.mp3"}
        << QStringList{"001001.MP3", "114001.MP3", "114002.mp3"} << QList<int>{};
    QTest::newRow("sura 114: no opening line in the folder")
        << 114 << 3 << QStringList{"114001.mp3", "114002.mp3"} << QStringList{"001001.mp3", "114001.mp3", "114002.mp3"}
        << QList<int>{0};
}

void TestVerseSequence::entryFiles() {
    QFETCH(int, sura);
    QFETCH(int, entries);
    QFETCH(QStringList, present);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, missing);
    QTemporaryDir dir;
    for (const QString& name : present) {
        QFile file(dir.path() + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const VerseFiles got = verseFilesOfSura(QFile::encodeName(dir.path()).toStdString(), sura, entries);
    QCOMPARE(got.files, pathsIn(dir.path(), expected));
    QCOMPARE(QList<int>(got.missingEntries.begin(), got.missingEntries.end()), missing);
}

void TestVerseSequence::perVerseFolder_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<int>("sura");
    QTest::addColumn<bool>("expected");
    QTest::newRow("verse files, no sura file") << QStringList{"001001.mp3", "002001.mp3"} << 2 << true;
    QTest::newRow("another sura's verse files count") << QStringList{"003001.mp3"} << 2 << true;
    QTest::newRow("the sura's own file is there") << QStringList{"002.mp3", "002001.mp3"} << 2 << false;
    QTest::newRow("another sura's file is no bar") << QStringList{"003.mp3", "002001.mp3"} << 2 << true;
    QTest::newRow("sura files only") << QStringList{"001.mp3", "002.mp3"} << 3 << false;
    QTest::newRow("verse files spelt .MP3") << QStringList{"002001.MP3", "002002.MP3"} << 2 << true;
    QTest::newRow("the sura's own file spelt .MP3") << QStringList{"002.MP3", "002001.MP3"} << 2 << false;
    QTest::newRow("names that are no verse file")
        << QStringList{"02001.mp3", "0020011.mp3", "002001.wav", "00200a.mp3"} << 2 << false;
    QTest::newRow("empty folder") << QStringList{} << 2 << false;
}

void TestVerseSequence::perVerseFolder() {
    QFETCH(QStringList, present);
    QFETCH(int, sura);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    for (const QString& name : present) {
        QFile file(dir.path() + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(isPerVerseFolder(QFile::encodeName(dir.path()).toStdString(), sura), expected);
}

void TestVerseSequence::readsTheFilesBackToBack_data() {
    QTest::addColumn<int>("chunkFrames");
    QTest::addColumn<bool>("lengthsKnown");  // opened with the lengths of an earlier scan
    QTest::newRow("reads that end inside files") << 999 << false;
    QTest::newRow("reads that cross two joins") << 40000 << false;
    QTest::newRow("reads that end inside files, lengths known") << 999 << true;
    QTest::newRow("reads that cross two joins, lengths known") << 40000 << true;
}

// The sequence is exactly the files' own decoded samples back to back, however it is read.
void TestVerseSequence::readsTheFilesBackToBack() {
    QFETCH(int, chunkFrames);
    QFETCH(bool, lengthsKnown);
    std::string why;
    std::unique_ptr<VerseSequence> seq;
    if (lengthsKnown) {
        std::vector<VerseFile> files;
        for (std::size_t i = 0; i < starts_.size(); ++i) {
            const std::int64_t end = i + 1 < starts_.size() ? starts_[i + 1] : lengthFrames_;
            files.push_back({pathsIn(kVerses, kSura108)[i], end - starts_[i], AudioFormat{44100, 2}});
        }
        seq = VerseSequence::open(std::move(files), &why);
    } else {
        seq = VerseSequence::open(pathsIn(kVerses, kSura108), &why);
    }
    QVERIFY2(seq, why.c_str());
    QCOMPARE(seq->format().rate, 44100);
    QCOMPARE(seq->lengthFrames(), lengthFrames_);
    QCOMPARE(seq->fileStartFrames(), starts_);
    QVERIFY(decodeAll(*seq, static_cast<std::size_t>(chunkFrames)) == whole_);
}

// Seeks in any order land on the frame asked for, in whichever file holds it.
void TestVerseSequence::seeksLandInTheRightFile() {
    std::string why;
    auto seq = VerseSequence::open(pathsIn(kVerses, kSura108), &why);
    QVERIFY2(seq, why.c_str());
    const std::vector<std::pair<const char*, std::int64_t>> seeks = {
        {"inside the second file", starts_[1] + 1234},
        {"the last frame of the first file", starts_[1] - 1},
        {"the first frame of the third file", starts_[2]},
        {"inside the last file", starts_[3] + 10},
        {"back to the start", 0},
        {"inside the second file again", starts_[1] + 5000},
        {"the end", lengthFrames_},
    };
    std::vector<std::int16_t> got(3000 * 2);
    for (const auto& [what, frame] : seeks) {
        QVERIFY2(seq->seekFrame(frame), what);
        const std::size_t n = seq->read(got.data(), 3000);
        QVERIFY2(static_cast<std::int64_t>(n) == std::min<std::int64_t>(3000, lengthFrames_ - frame), what);
        QVERIFY2(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n * 2),
                            whole_.begin() + static_cast<std::ptrdiff_t>(frame * 2)),
                 what);
    }
    QVERIFY(!seq->seekFrame(-1));
    QVERIFY(!seq->seekFrame(lengthFrames_ + 1));
}

void TestVerseSequence::serviceOpens_data() {
    QTest::addColumn<QStringList>("without");
    QTest::addColumn<Extra>("extra");
    QTest::addColumn<QString>("reply");  // "" and the length in ms, or the failure

    QTest::newRow("the verse files as one recording") << QStringList{} << Extra{} << QString();
    QTest::newRow("the sura's own file wins") << QStringList{} << Extra{{"108.mp3", kTones}} << QString("3000");
    QTest::newRow("a verse file missing")
        << QStringList{"108002.mp3"} << Extra{}
        << QString("error: cannot play the recording: the verse file 108002.mp3 is missing");
    QTest::newRow("an undecodable file (the sura's own opening line)")
        << QStringList{"001001.mp3"} << Extra{{"108000.mp3", "not sound"}}
        << QString(
               "error: cannot play the recording: the verse file 108000.mp3 cannot be played: not an MP3 recording");
    // libmpg123 alone takes it for many seconds of 44.1 kHz stereo that decode to nothing.
    QTest::newRow("a WAV file named as a verse file")
        << QStringList{} << Extra{{"108002.mp3", wav_}}
        << QString(
               "error: cannot play the recording: the verse file 108002.mp3 cannot be played: not an MP3 recording: "
               "it is a WAV recording");
    QTest::newRow("a verse file at another rate")
        << QStringList{} << Extra{{"108002.mp3", kVerses + "/other-rate.mp3"}}
        << QString(
               "error: cannot play the recording: the verse file 108002.mp3 is 22050 Hz stereo, unlike "
               "001001.mp3 (44100 Hz stereo)");
    QTest::newRow("no verse files: the one-file reason")
        << kSura108 << Extra{} << QString("error: cannot play the recording: No such file or directory");
}

// "open" of a folder's absent 108.mp3 opens its verse files; a failure names the file, is
// logged, and leaves the service as it was: the next recording opens and plays.
void TestVerseSequence::serviceOpens() {
    QFETCH(QStringList, without);
    QFETCH(Extra, extra);
    QFETCH(QString, reply);
    const QString folder = sura108Folder(without, extra);
    ManualClock clock;
    QStringList log;
    AudioService service(std::make_unique<NullSink>(clock), clock,
                         [&log](const std::string& line) { log << QString::fromStdString(line); });
    const std::string device = '"' + QFile::encodeName(folder + "/108.mp3").toStdString() + '"';
    const QString opened = QString::fromStdString(service.send("open " + device + " type MPEGVideo"));
    if (reply.startsWith("error: ")) {
        QCOMPARE(opened, reply);
        QCOMPARE(log.size(), 1);
        QCOMPARE(service.send("status " + device + " position"), std::string("error: the recording is not open"));
        const std::string tones = '"' + QFile::encodeName(kTones).toStdString() + '"';
        QCOMPARE(service.send("open " + tones + " type MPEGVideo"), std::string());
        QCOMPARE(service.send("status " + tones + " length"), std::string("3000"));
        QCOMPARE(service.send("play " + tones + " from 100 to 200"), std::string());
        clock.advance(50);
        QCOMPARE(service.send("status " + tones + " position"), std::string("150"));
        return;
    }
    QCOMPARE(opened, QString());
    const QString length = reply.isEmpty() ? QString::number(lengthFrames_ * 1000 / 44100) : reply;
    QCOMPARE(QString::fromStdString(service.send("status " + device + " length")), length);
    QVERIFY(log.isEmpty());
}

void TestVerseSequence::servicePlaysAcrossAJoin_data() {
    QTest::addColumn<bool>("indexed");
    QTest::newRow("lengths scanned") << false;
    QTest::newRow("lengths from the index") << true;
}

// Through the service, a request across the join of the first two verses gives the files' own
// samples, and the positions it reports run on in ms of the sura as one recording; also where
// the files are opened with the lengths an index kept, without scanning them.
void TestVerseSequence::servicePlaysAcrossAJoin() {
    QFETCH(bool, indexed);
    const QString folder = sura108Folder();
    VerseRecordings recordings;
    RecordingOpener opener;
    if (indexed) {
        QVERIFY(recordings.timesOf(QFile::encodeName(folder).toStdString(), 108, 4).problem.empty());
        opener = recordings.opener();
    }
    const std::string device = '"' + QFile::encodeName(folder + "/108.mp3").toStdString() + '"';
    const std::int64_t joinMs = starts_[2] * 1000 / 44100;
    const std::string play =
        "play " + device + " from " + std::to_string(joinMs - 100) + " to " + std::to_string(joinMs + 150);

    ManualClock clock;
    {
        auto capture = std::make_unique<CaptureSink>();
        CaptureSink* heard = capture.get();
        AudioService service(
            std::move(capture), clock, [](const std::string&) {}, opener);
        QCOMPARE(service.send("open " + device + " type MPEGVideo"), std::string());
        QCOMPARE(service.send(play), std::string());
        const std::int64_t first = (joinMs - 100) * 44100 / 1000;
        const std::int64_t last = (joinMs + 150) * 44100 / 1000;
        QCOMPARE(static_cast<std::int64_t>(heard->samples.size()), (last - first) * 2);
        QVERIFY(std::equal(heard->samples.begin(), heard->samples.end(),
                           whole_.begin() + static_cast<std::ptrdiff_t>(first * 2)));
    }

    AudioService service(
        std::make_unique<NullSink>(clock), clock, [](const std::string&) {}, opener);
    QCOMPARE(service.send("open " + device + " type MPEGVideo"), std::string());
    QCOMPARE(service.send(play), std::string());
    const std::vector<std::pair<int, std::int64_t>> readings = {
        {0, joinMs - 100}, {99, joinMs - 1}, {1, joinMs}, {1, joinMs + 1}, {100, joinMs + 101}};
    for (const auto& [advance, expected] : readings) {
        clock.advance(advance);
        QCOMPARE(service.send("status " + device + " position"), std::to_string(expected));
        QCOMPARE(service.send("status " + device + " mode"), std::string("playing"));
    }
    clock.advance(49);
    QCOMPARE(service.send("status " + device + " position"), std::to_string(joinMs + 150));
    QCOMPARE(service.send("status " + device + " mode"), std::string("stopped"));
}

namespace {

// The file's size and modification time as the index line names them.
QString sizeAndTime(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return QStringLiteral("%1 %2")
        .arg(st.st_size)
        .arg(std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec);
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

}  // namespace

// A length measured once is read from the index in the next run while the file keeps its size and
// time (here its bytes are replaced by others behind the index's back, and the index still
// answers), and measured again once its time changes.
void TestVerseSequence::lengthsKeptAcrossRuns() {
    const QString folder = sura108Folder();
    QTemporaryDir config;
    const std::string indexFile = QFile::encodeName(config.path() + "/not yet/lengths").toStdString();
    const std::vector<std::string> paths = pathsIn(folder, kSura108);
    {
        VerseLengthIndex index(indexFile);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            std::string why;
            const auto length = index.lengthOf(paths[i], &why);
            QVERIFY2(length, why.c_str());
            const std::int64_t end = i + 1 < starts_.size() ? starts_[i + 1] : lengthFrames_;
            QCOMPARE(length->frames, end - starts_[i]);
            QCOMPARE(length->format.rate, 44100);
            QCOMPARE(length->format.channels, 2);
        }
        QVERIFY(index.save());
    }
    const std::string& second = paths[2];
    const std::int64_t secondFrames = starts_[3] - starts_[2];
    struct stat st {};
    QCOMPARE(::stat(second.c_str(), &st), 0);
    writeText(QFile::decodeName(second.c_str()), QByteArray(static_cast<qsizetype>(st.st_size), 'x'));
    const timespec times[2] = {st.st_atim, st.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, second.c_str(), times, 0), 0);

    VerseLengthIndex index(indexFile);
    std::string why;
    const auto kept = index.lengthOf(second, &why);
    QVERIFY2(kept, why.c_str());
    QCOMPARE(kept->frames, secondFrames);
    const timespec later[2] = {st.st_atim, {st.st_mtim.tv_sec + 5, st.st_mtim.tv_nsec}};
    QCOMPARE(::utimensat(AT_FDCWD, second.c_str(), later, 0), 0);
    QVERIFY(!index.lengthOf(second, &why));
    QCOMPARE(why, std::string("not an MP3 recording"));
}

void TestVerseSequence::damagedIndex_data() {
    // What the index holds: %1 stands for the file's size and time, %2 for its path.
    QTest::addColumn<QString>("index");
    QTest::addColumn<bool>("kept");  // its line holds (999 frames), else the file is measured

    const QString header = QStringLiteral("sarovend verse lengths 2\n");
    QTest::newRow("a sound line") << header + "%1 999 44100 2 %2\n" << true;
    QTest::newRow("another program's file") << QString("[Main]\n%1 999 44100 2 %2\n") << false;
    QTest::newRow("a line cut short") << header + "%1 999\n" << false;
    QTest::newRow("three channels") << header + "%1 999 44100 3 %2\n" << false;
    QTest::newRow("no rate") << header + "%1 999 0 2 %2\n" << false;
    QTest::newRow("letters for frames") << header + "%1 9x9 44100 2 %2\n" << false;
}

// An index that is damaged or not one at all never gives a wrong length: what does not read is
// dropped, the file is measured, and the index is written anew.
void TestVerseSequence::damagedIndex() {
    QFETCH(QString, index);
    QFETCH(bool, kept);
    QTemporaryDir config;
    const QString indexPath = config.path() + "/lengths";
    const std::string file = QFile::encodeName(kVerses + "/108001.mp3").toStdString();
    writeText(indexPath, index.arg(sizeAndTime(file), QFile::decodeName(file.c_str())).toUtf8());

    VerseLengthIndex lengths(QFile::encodeName(indexPath).toStdString());
    std::string why;
    const auto length = lengths.lengthOf(file, &why);
    QVERIFY2(length, why.c_str());
    const std::int64_t measured = starts_[2] - starts_[1];
    QCOMPARE(length->frames, kept ? 999 : measured);
    QVERIFY(lengths.save());
    QFile written(indexPath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    if (!kept) {
        QCOMPARE(text, QStringLiteral("sarovend verse lengths 2\n%1 %2 44100 2 %3\n")
                           .arg(sizeAndTime(file))
                           .arg(measured)
                           .arg(QFile::decodeName(file.c_str()))
                           .toUtf8());
    }
}

// The lines of files that are gone leave the index when it is next written; the others stay.
void TestVerseSequence::goneFilesForgotten() {
    QTemporaryDir config;
    const QString indexPath = config.path() + "/lengths";
    const QString gone = config.path() + "/gone/108002.mp3";
    const std::string file = QFile::encodeName(kVerses + "/108001.mp3").toStdString();
    const QString kept = QStringLiteral("%1 999 44100 2 %2\n").arg(sizeAndTime(file), QFile::decodeName(file.c_str()));
    writeText(indexPath, ("sarovend verse lengths 2\n" + kept + "10 20 999 44100 2 " + gone + "\n").toUtf8());

    VerseLengthIndex lengths(QFile::encodeName(indexPath).toStdString());
    std::string why;
    const auto length = lengths.lengthOf(file, &why);
    QVERIFY2(length, why.c_str());
    QCOMPARE(length->frames, std::int64_t(999));
    QVERIFY(lengths.save());
    QFile written(indexPath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), "sarovend verse lengths 2\n" + kept);
}

// A length the index holds for a file that kept its size and time can still be wrong (an index
// copied from elsewhere, a clock set back). Where the file's sound runs out before that length,
// the sound ends there, with no silence played in its place, and the file is measured again at
// the next timing: the verse timings and the index are put right.
void TestVerseSequence::wrongLengthMeasuredAgain() {
    const QString folder = sura108Folder();
    const std::string folderName = QFile::encodeName(folder).toStdString();
    QTemporaryDir config;
    const std::string indexFile = QFile::encodeName(config.path() + "/lengths").toStdString();
    const std::string second = pathsIn(folder, {"108002.mp3"})[0];
    const std::int64_t secondFrames = starts_[3] - starts_[2];
    auto lineOf = [&](std::int64_t frames) {
        return QStringLiteral("%1 %2 44100 2 %3\n")
            .arg(sizeAndTime(second))
            .arg(frames)
            .arg(QFile::decodeName(second.c_str()))
            .toUtf8();
    };
    {
        VerseRecordings first(indexFile);
        QVERIFY(first.timesOf(folderName, 108, 4).problem.empty());
    }
    QFile index(QFile::decodeName(indexFile.c_str()));
    QVERIFY(index.open(QIODevice::ReadOnly));
    QByteArray text = index.readAll();
    index.close();
    QVERIFY(text.contains(lineOf(secondFrames)));
    writeText(index.fileName(), text.replace(lineOf(secondFrames), lineOf(secondFrames + 44100)));

    VerseRecordings recordings(indexFile);
    const FolderTimings trusted = recordings.timesOf(folderName, 108, 4);
    QVERIFY(trusted.problem.empty());
    const auto realEndMs = static_cast<std::int32_t>(starts_[3] * 1000 / 44100);
    QCOMPARE(trusted.entries[2].end, static_cast<std::int32_t>((starts_[3] + 44100) * 1000 / 44100));

    ManualClock clock;
    AudioService service(
        std::make_unique<NullSink>(clock), clock, [](const std::string&) {}, recordings.opener());
    const std::string device = '"' + QFile::encodeName(folder + "/108.mp3").toStdString() + '"';
    QCOMPARE(service.send("open " + device + " type MPEGVideo"), std::string());
    const std::int32_t from = trusted.entries[2].start;
    const std::int32_t to = trusted.entries[3].end;
    QCOMPARE(service.send("play " + device + " from " + std::to_string(from) + " to " + std::to_string(to)),
             std::string());
    clock.advance(realEndMs - from - 100);
    QCOMPARE(service.send("status " + device + " mode"), std::string("playing"));
    // Past the file's real end, well before the wrong one: the sound has ended.
    clock.advance(300);
    QTRY_COMPARE_WITH_TIMEOUT(service.send("status " + device + " mode"), std::string("stopped"), 30000);

    const FolderTimings fixed = recordings.timesOf(folderName, 108, 4);
    QVERIFY(fixed.problem.empty());
    QCOMPARE(fixed.entries[2].end, realEndMs);
    QVERIFY(index.open(QIODevice::ReadOnly));
    QVERIFY(index.readAll().contains(lineOf(secondFrames)));
}

// The entries are timed by the files in whole ms inside their own sound: a play from an entry's
// start begins in its file, within a millisecond of its first sample, and one to its end stops
// in it. A folder that holds the sura in one file gives no timings; one that lacks a verse file
// says which.
void TestVerseSequence::verseTimings() {
    VerseRecordings recordings;
    const FolderTimings timings = recordings.timesOf(QFile::encodeName(sura108Folder()).toStdString(), 108, 4);
    QVERIFY(timings.perVerse);
    QVERIFY(timings.problem.empty());
    QCOMPARE(timings.entries.size(), std::size_t(4));
    for (std::size_t i = 0; i < timings.entries.size(); ++i) {
        const std::int64_t end = i + 1 < starts_.size() ? starts_[i + 1] : lengthFrames_;
        const std::int64_t first = std::int64_t(timings.entries[i].start) * 44100 / 1000;  // as the service seeks
        const std::int64_t last = std::int64_t(timings.entries[i].end) * 44100 / 1000;
        QVERIFY(first >= starts_[i] && first <= starts_[i] + 44);
        QVERIFY(last <= end && last >= end - 44);
    }

    QVERIFY(!recordings.timesOf(QFile::encodeName(sura108Folder({}, {{"108.mp3", kTones}})).toStdString(), 108, 4)
                 .perVerse);
    const FolderTimings lacking =
        recordings.timesOf(QFile::encodeName(sura108Folder({"108002.mp3", "108003.mp3"})).toStdString(), 108, 4);
    QVERIFY(lacking.perVerse);
    QVERIFY(lacking.entries.empty());
    QCOMPARE(lacking.problem, std::string("the verse files 108002.mp3 and 108003.mp3 are missing"));
    const FolderTimings wav =
        recordings.timesOf(QFile::encodeName(sura108Folder({}, {{"108003.mp3", wav_}})).toStdString(), 108, 4);
    QVERIFY(wav.perVerse);
    QVERIFY(wav.entries.empty());
    QCOMPARE(wav.problem,
             std::string("the verse file 108003.mp3 cannot be played: not an MP3 recording: it is a WAV recording"));
}

QTEST_GUILESS_MAIN(TestVerseSequence)
#include "tst_verse_sequence.moc"
