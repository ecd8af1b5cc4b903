// The audio service on the silent sink, driven by a hand-moved clock: every position is exact.

#include "engine/AudioService.h"
#include "engine/Mp3Decoder.h"
#include "engine/NullSink.h"
#include "support/WavBytes.h"
#include "engine/PlaySegment.h"
#include "engine/QueuedSound.h"
#include "engine/StretchSegment.h"
#include "support/ManualClock.h"
#include "support/ToneAnalysis.h"

#include <QtTest>

#include <fstream>
#include <vector>

using namespace sarovend;

namespace {

const QString kFixture = QStringLiteral(SAROVEND_TEST_DATA "/tones.mp3");
// Three seconds at 44100 Hz, so 132300 stereo frames; "status length" answers 3000 ms for the same
// recording.
constexpr std::int64_t kFixtureFrames = 3 * 44100;

// Decodes the whole file as interleaved 16-bit stereo by reading 4096 frames at a time until read
// returns 0; if the decoder cannot open, it returns an empty vector rather than failing, and the
// frame-count check in exactLengthAndSampleAccurateSeek then catches that.
std::vector<std::int16_t> decodeAll(const std::string& path) {
    std::string why;
    auto dec = Mp3Decoder::open(path, &why);
    std::vector<std::int16_t> pcm;
    if (!dec) {
        return pcm;
    }
    // Holds 4096 frames of two channels each, which is why read is asked for 4096 and each frame
    // counts as two samples below.
    std::vector<std::int16_t> chunk(4096 * 2);
    while (std::size_t got = dec->read(chunk.data(), 4096)) {
        // Only the frames actually delivered are appended, so a short last read adds got * 2
        // samples, not the whole buffer.
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * 2));
    }
    return pcm;
}

}  // namespace

// Qt Test calls each private slot as a test case, with init before and cleanup after each one;
// initTestCase runs once, so dir_, path_ and device_ are shared by all cases, while service_ and
// log_ start fresh every time.
class TestAudioService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void positions_data();
    void positions();
    void stopsByItselfAtT();
    void pauseAndResume();
    void stopAndPlayAgain();
    void playWhilePausedPlays();
    void secondOpenAfterCloseAll();
    void otherDeviceAndBadCommandsChangeNothing();
    void unreadableFilesStaySilent_data();
    void unreadableFilesStaySilent();
    void truncatedFilePlaysWhatItHolds();
    void damagedFilesNeverCrash();
    void failuresAreLoggedOnce();

    void exactLengthAndSampleAccurateSeek_data();
    void exactLengthAndSampleAccurateSeek();
    void volumeReachesTheSink();

    void stretchedSoundKeepsPitchLengthAndPlace_data();
    void stretchedSoundKeepsPitchLengthAndPlace();
    void positionsAtOtherSpeeds_data();
    void positionsAtOtherSpeeds();
    void speedChangesAndRefusals();

private:
    std::string send(const QByteArray& tail, const char* verb);
    QString status(const char* item = "position");

    QTemporaryDir dir_;
    QByteArray path_;    // the fixture, copied under a name with blanks and a quote
    QByteArray device_;  // path_ quoted
    // Never reset between cases; each check depends only on how far the clock moves after its own
    // play, so the absolute time carried over from earlier cases does not matter.
    ManualClock clock_;
    QStringList log_;
    std::unique_ptr<AudioService> service_;
};

void TestAudioService::initTestCase() {
    QVERIFY(dir_.isValid());
    // The folder name holds blanks, double quotes and parentheses, so every command must carry the
    // quoted device name and the service has to find its end correctly.
    const QString folder = dir_.path() + QStringLiteral("/My \"Recitations\" (1)");
    QVERIFY(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/002 copy.mp3");
    QVERIFY(QFile::copy(kFixture, copy));
    path_ = QFile::encodeName(copy);
    // Each command names the device as the whole path wrapped in one pair of double quotes, even
    // though the path already contains quote characters.
    device_ = '"' + path_ + '"';
}

void TestAudioService::init() {
    log_.clear();
    // Each case gets a new service on the silent sink, with both tied to the shared clock; the log
    // callback collects every line the service reports, so cases can count failures.
    service_ =
        std::make_unique<AudioService>(std::make_unique<NullSink>(clock_), clock_,
                                       [this](const std::string& line) { log_ << QString::fromStdString(line); });
    // An empty answer means success; after these three commands the fixture is open, stopped at 0,
    // with positions in milliseconds.
    QCOMPARE(service_->send("close all"), std::string());
    QCOMPARE(service_->send(("open " + device_ + " type MPEGVideo").toStdString()), std::string());
    QCOMPARE(service_->send(("set " + device_ + " time format milliseconds").toStdString()), std::string());
}

void TestAudioService::cleanup() { service_.reset(); }

// "VERB D TAIL" for the open device.
std::string TestAudioService::send(const QByteArray& tail, const char* verb) {
    // For example, tail "from 0 to 10" with verb "play" gives: play "<path>" from 0 to 10; an
    // empty tail adds no trailing blank.
    QByteArray cmd = QByteArray(verb) + ' ' + device_;
    if (!tail.isEmpty()) {
        cmd += ' ' + tail;
    }
    return service_->send(cmd.toStdString());
}

QString TestAudioService::status(const char* item) { return QString::fromStdString(send(item, "status")); }

void TestAudioService::positions_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("advances");  // clock moves before each reading
    QTest::addColumn<QStringList>("expected");

    // Readings follow the clock one to one and stop at T: 500 + 1 + 1233 + 765 = 2499, one more
    // reaches 2500, and a further 1000 ms still reads 2500.
    QTest::newRow("inside the recording") << 500 << 2500 << QList<int>{0, 1, 1233, 765, 1, 1000}
                                          << QStringList{"500", "501", "1734", "2499", "2500", "2500"};
    QTest::newRow("one millisecond") << 1000 << 1001 << QList<int>{0, 1, 50} << QStringList{"1000", "1001", "1001"};
    QTest::newRow("T beyond the end: plays to the end, then answers T")
        << 2000 << 9000 << QList<int>{0, 999, 1, 6000} << QStringList{"2000", "2999", "9000", "9000"};
    QTest::newRow("F beyond the end: nothing heard")
        << 5000 << 6000 << QList<int>{0, 100} << QStringList{"6000", "6000"};
    QTest::newRow("F beyond T: nothing heard") << 2000 << 1000 << QList<int>{0, 500} << QStringList{"1000", "1000"};
    // Negative values are treated as 0: F = -50 starts at 0, and with T = -10 both ends are 0, so
    // the reading is 0 at once.
    QTest::newRow("negative F counts as 0") << -50 << 300 << QList<int>{0, 299, 1} << QStringList{"0", "299", "300"};
    QTest::newRow("negative T counts as 0") << -50 << -10 << QList<int>{0, 100} << QStringList{"0", "0"};
}

void TestAudioService::positions() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, advances);
    QFETCH(QStringList, expected);
    // The play command must succeed before any reading; each row's advances and expected lists
    // have to be the same length.
    QCOMPARE(send(QByteArray("from ") + QByteArray::number(from) + " to " + QByteArray::number(to), "play"),
             std::string());
    for (int i = 0; i < advances.size(); ++i) {
        clock_.advance(advances[i]);
        QCOMPARE(status(), expected[i]);
    }
}

void TestAudioService::stopsByItselfAtT() {
    // A 200 ms request; the mode switches to stopped on a status query once the clock reaches T,
    // with no further command.
    send("from 1000 to 1200", "play");
    QCOMPARE(status("mode"), QStringLiteral("playing"));
    clock_.advance(200);
    QCOMPARE(status(), QStringLiteral("1200"));
    QCOMPARE(status("mode"), QStringLiteral("stopped"));
    // The sink's thread notices the end as well; the answer stays T.
    QTRY_COMPARE(service_->sink().board().read().finished, true);
    clock_.advance(5000);
    QCOMPARE(status(), QStringLiteral("1200"));
    // Pause and resume after the end change nothing.
    send({}, "pause");
    send({}, "resume");
    QCOMPARE(status(), QStringLiteral("1200"));
    QCOMPARE(status("mode"), QStringLiteral("stopped"));
}

void TestAudioService::pauseAndResume() {
    send("from 0 to 3000", "play");
    // Pausing at 400 freezes the position: the 1000 ms and 100 ms moves below leave it at 400, and
    // the second pause has no effect.
    clock_.advance(400);
    QCOMPARE(send({}, "pause"), std::string());
    QCOMPARE(status(), QStringLiteral("400"));
    QCOMPARE(status("mode"), QStringLiteral("paused"));
    clock_.advance(1000);
    QCOMPARE(status(), QStringLiteral("400"));
    send({}, "pause");  // already paused
    clock_.advance(100);
    QCOMPARE(status(), QStringLiteral("400"));
    // Resume continues from the frozen point, so 100 ms more reads 500; the resume while already
    // playing leaves the timing as it is: 500 + 2499 = 2999, then 3000 at T.
    QCOMPARE(send({}, "resume"), std::string());
    QCOMPARE(status("mode"), QStringLiteral("playing"));
    clock_.advance(100);
    QCOMPARE(status(), QStringLiteral("500"));
    send({}, "resume");  // not paused
    clock_.advance(2499);
    QCOMPARE(status(), QStringLiteral("2999"));
    clock_.advance(1);
    QCOMPARE(status(), QStringLiteral("3000"));
    QCOMPARE(status("mode"), QStringLiteral("stopped"));
}

void TestAudioService::stopAndPlayAgain() {
    send("from 0 to 3000", "play");
    clock_.advance(700);
    // Stop keeps the position at 700 and, unlike pause, a later resume does not restart it: 600 ms
    // of clock movement still reads 700.
    QCOMPARE(send({}, "stop"), std::string());
    QCOMPARE(status(), QStringLiteral("700"));
    QCOMPARE(status("mode"), QStringLiteral("stopped"));
    clock_.advance(500);
    send({}, "resume");
    clock_.advance(100);
    QCOMPARE(status(), QStringLiteral("700"));
    // A new play starts from its own F whatever state came before: 1000 + 50 = 1050.
    send("from 1000 to 1200", "play");
    clock_.advance(50);
    QCOMPARE(status(), QStringLiteral("1050"));
}

void TestAudioService::playWhilePausedPlays() {
    send("from 0 to 3000", "play");
    clock_.advance(300);
    send({}, "pause");
    // A play sent during a pause starts the new request at once instead of waiting for resume:
    // 1000 + 10 = 1010.
    send("from 1000 to 2000", "play");
    QCOMPARE(status("mode"), QStringLiteral("playing"));
    clock_.advance(10);
    QCOMPARE(status(), QStringLiteral("1010"));
}

void TestAudioService::secondOpenAfterCloseAll() {
    send("from 0 to 3000", "play");
    clock_.advance(300);
    // close all leaves no device open, so status on the old name must answer with an error.
    QCOMPARE(service_->send("close all"), std::string());
    QVERIFY(status().startsWith("error: "));
    clock_.advance(300);
    // Reopening resets position, mode and length; the 300 ms that passed while closed do not
    // count.
    QCOMPARE(service_->send(("open " + device_ + " type MPEGVideo").toStdString()), std::string());
    QCOMPARE(status(), QStringLiteral("0"));
    QCOMPARE(status("mode"), QStringLiteral("stopped"));
    QCOMPARE(status("length"), QStringLiteral("3000"));
    send("from 100 to 200", "play");
    clock_.advance(60);
    QCOMPARE(status(), QStringLiteral("160"));
    clock_.advance(60);
    QCOMPARE(status(), QStringLiteral("200"));
}

void TestAudioService::otherDeviceAndBadCommandsChangeNothing() {
    send("from 0 to 3000", "play");
    clock_.advance(300);
    // The same path with one extra character, so it names a device that is not open.
    const QByteArray other = "\"" + path_ + "x\"";
    // Each entry must be refused: reopening the open device, opening a second file, naming another
    // device, a play without "to", an out-of-range T, a trailing extra word, a non-numeric volume,
    // a bare verb, an unknown verb and an empty line.
    const std::vector<QByteArray> refused = {
        "open " + device_ + " type MPEGVideo",                       // already open
        "open \"" SAROVEND_TEST_DATA "/tones.mp3\" type MPEGVideo",  // another one while open
        "stop " + other,
        "play " + other + " from 0 to 10",
        "play " + device_ + " from 0",
        "play " + device_ + " from 0 to 99999999999",
        "pause " + device_ + " now",
        "setaudio " + device_ + " volume to loud",
        "open",
        "frobnicate",
        "",
    };
    for (const QByteArray& cmd : refused) {
        const std::string reply = service_->send(cmd.toStdString());
        // rfind with position 0 checks only the start of the reply, so this is a starts-with test
        // for the "error: " prefix.
        QVERIFY2(reply.rfind("error: ", 0) == 0, cmd.constData());
        QCOMPARE(status("mode"), QStringLiteral("playing"));
    }
    QVERIFY(service_->send(("status " + other + " position").toStdString()).rfind("error: ", 0) == 0);
    // The clock did not move during the refusals, so 300 + 100 = 400 shows that none of them
    // paused, stopped or moved playback.
    clock_.advance(100);
    QCOMPARE(status(), QStringLiteral("400"));
}

void TestAudioService::unreadableFilesStaySilent_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isFolder");
    // An empty reason means any error text is accepted for that row.
    QTest::addColumn<QString>("reason");  // what the failure says, when the row is about it
    QFile f(kFixture);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray mp3 = f.readAll();
    // A null array means no file is written at all, while QByteArray("") below is empty but not
    // null and so produces a zero-byte file.
    QTest::newRow("missing") << QByteArray() << false << QString();
    QTest::newRow("empty") << QByteArray("") << false << QString();
    QTest::newRow("cut inside the first frame") << mp3.left(200) << false << QString();
    QTest::newRow("text") << QByteArray("1:1 In the name of God\n").repeated(200) << false
                          << QString("not an MP3 recording");
    QTest::newRow("a folder") << QByteArray() << true << QString();
    // Quiet PCM is full of look-alikes of MP3 frame headers.
    QTest::newRow("quiet WAV, stereo") << test::wavBytes(44100, 2, 11025) << false
                                       << QString("not an MP3 recording: it is a WAV recording");
    QTest::newRow("quiet WAV, mono") << test::wavBytes(22050, 1, 22050, 8) << false
                                     << QString("not an MP3 recording: it is a WAV recording");
    // Real MP3 data follows the foreign header, so the service has to judge by the leading bytes
    // and name the other format rather than find MP3 frames further on.
    QTest::newRow("FLAC") << QByteArray("fLaC\0\0\0\x22", 8) + mp3 << false
                          << QString("not an MP3 recording: it is a FLAC recording");
    QTest::newRow("MP4") << QByteArray(
                                "\0\0\0\x20"
                                "ftypM4A ",
                                12) +
                                mp3
                         << false << QString("not an MP3 recording: it is an MP4 recording");
}

void TestAudioService::unreadableFilesStaySilent() {
    QFETCH(QByteArray, content);
    QFETCH(bool, isFolder);
    QFETCH(QString, reason);
    // The data tag becomes part of the file name, so each row gets its own file.
    const QString name = dir_.path() + "/bad " + QString::fromLatin1(QTest::currentDataTag()) + ".mp3";
    if (isFolder) {
        QVERIFY(QDir().mkpath(name));
    } else if (!content.isNull()) {
        QFile out(name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // The bad file is named as a device in the same quoted form as device_.
    const QByteArray device = '"' + QFile::encodeName(name) + '"';
    // Closing the good recording first and clearing the log afterwards means the log below holds
    // only this open attempt.
    service_->send("close all");
    log_.clear();
    const std::string reply = service_->send(("open " + device + " type MPEGVideo").toStdString());
    QVERIFY2(reply.rfind("error: ", 0) == 0, reply.c_str());
    if (!reason.isEmpty()) {
        QCOMPARE(QString::fromStdString(reply), "error: cannot play the recording: " + reason);
    }
    // A refused open produces exactly one log line, and that line mentions the open.
    QCOMPARE(log_.size(), 1);
    QVERIFY(log_[0].contains("open"));
    // Later commands on it fail too; the caller reads the position as 0.
    QVERIFY(service_->send(("play " + device + " from 0 to 1000").toStdString()).rfind("error: ", 0) == 0);
    clock_.advance(500);
    QVERIFY(service_->send(("status " + device + " position").toStdString()).rfind("error: ", 0) == 0);
    // The good recording still opens afterwards.
    QCOMPARE(service_->send(("open " + device_ + " type MPEGVideo").toStdString()), std::string());
}

void TestAudioService::truncatedFilePlaysWhatItHolds() {
    QFile f(kFixture);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString name = dir_.path() + "/half.mp3";
    QFile out(name);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Keeps the first half of the bytes; the length check below expects somewhere between one and
    // two seconds of sound.
    out.write(f.readAll().left(static_cast<qsizetype>(f.size() / 2)));
    out.close();
    const QByteArray device = '"' + QFile::encodeName(name) + '"';
    service_->send("close all");
    QCOMPARE(service_->send(("open " + device + " type MPEGVideo").toStdString()), std::string());
    const int length = std::stoi(service_->send(("status " + device + " length").toStdString()));
    QVERIFY2(length > 1000 && length < 2000, std::to_string(length).c_str());
    service_->send(("play " + device + " from 0 to 3000").toStdString());
    // Until the sound runs out, the position follows the clock exactly: length - 100 ms after F =
    // 0.
    clock_.advance(length - 100);
    QCOMPARE(service_->send(("status " + device + " position").toStdString()), std::to_string(length - 100));
    // Where the sound runs out the device stops and stands at T.
    clock_.advance(300);
    // The 300 ms move passes the end of the sound, so the device has stopped and stands at T =
    // 3000, not at the length; the check polls because the sink's thread finds the end.
    QTRY_COMPARE(service_->send(("status " + device + " position").toStdString()), std::string("3000"));
}

void TestAudioService::damagedFilesNeverCrash() {
    QFile f(kFixture);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray mp3 = f.readAll();
    std::vector<QByteArray> variants;
    QByteArray flipped = mp3;
    // Damages the data by XOR with a fixed byte at every 97th byte from 500 onward, so the first
    // frames stay intact and the damage comes later.
    for (qsizetype i = 500; i < flipped.size(); i += 97) {
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
    }
    variants.push_back(flipped);
    QByteArray noise(64 * 1024, '\0');
    // A fixed seed makes the 64 KiB of pseudo-random bytes, and so any failure, repeatable; each
    // byte is the top 8 bits of a linear congruential step.
    quint32 seed = 12345;
    for (char& c : noise) {
        seed = seed * 1664525U + 1013904223U;
        c = static_cast<char>(seed >> 24);
    }
    variants.push_back(noise);
    // The third variant splices 5000 noise bytes into the recording after its first 1000 bytes.
    variants.push_back(mp3.left(1000) + noise.left(5000) + mp3.mid(1000));
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const QString name = dir_.path() + QStringLiteral("/damaged%1.mp3").arg(i);
        QFile out(name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(variants[i]);
        out.close();
        const QByteArray device = '"' + QFile::encodeName(name) + '"';
        service_->send("close all");
        // A refused open passes; a file that opens must keep answering a position between 0 and T
        // for 8 steps of 500 ms, which runs 1000 ms past T.
        if (!service_->send(("open " + device + " type MPEGVideo").toStdString()).empty()) {
            continue;  // refused is fine
        }
        service_->send(("play " + device + " from 0 to 3000").toStdString());
        for (int step = 0; step < 8; ++step) {
            clock_.advance(500);
            QTest::qWait(25);  // let the sink's thread decode
            const std::string pos = service_->send(("status " + device + " position").toStdString());
            QVERIFY2(!pos.empty() && std::stoll(pos) >= 0 && std::stoll(pos) <= 3000, pos.c_str());
        }
    }
}

void TestAudioService::failuresAreLoggedOnce() {
    log_.clear();
    // The same failing command twice in a row logs one line; the failing pause in between is
    // logged, after which bogus is logged again, so only an immediate repeat is left out.
    service_->send("bogus");
    service_->send("bogus");
    QCOMPARE(log_.size(), 1);
    QVERIFY(log_[0].contains("bogus"));
    service_->send("pause \"/not/open.mp3\"");
    QCOMPARE(log_.size(), 2);
    service_->send("bogus");
    QCOMPARE(log_.size(), 3);
}

void TestAudioService::exactLengthAndSampleAccurateSeek_data() {
    QTest::addColumn<int>("fromMs");
    QTest::newRow("start") << 0;
    QTest::newRow("1 ms") << 1;
    // 26 ms is frame 1146, so the 1000 frames read span 1146 to 2145 and cross the 1152-sample
    // boundary of the first MPEG audio frame.
    QTest::newRow("across the first frame boundary") << 26;
    QTest::newRow("inside a frame") << 1000;
    // 2995 ms is frame 132079, so only 221 frames remain and the render comes out short.
    QTest::newRow("near the end") << 2995;
}

void TestAudioService::exactLengthAndSampleAccurateSeek() {
    QFETCH(int, fromMs);
    const std::vector<std::int16_t> all = decodeAll(path_.toStdString());
    // The full decode must be exactly kFixtureFrames long, with no extra leading or trailing
    // frames.
    QCOMPARE(static_cast<std::int64_t>(all.size() / 2), kFixtureFrames);
    std::string why;
    // Held in a shared_ptr because the segment below takes the decoder in that form.
    auto dec = std::shared_ptr<Mp3Decoder>(Mp3Decoder::open(path_.toStdString(), &why));
    QVERIFY2(dec, why.c_str());
    QCOMPARE(dec->lengthFrames(), kFixtureFrames);
    // Milliseconds become frames by integer division, rounding down: 1000 ms gives frame 44100.
    const std::int64_t first = std::int64_t{fromMs} * 44100 / 1000;
    QVERIFY(dec->seekFrame(first));
    PlaySegment segment(dec, 1000);
    std::vector<std::int16_t> got(2000 * 2);
    // Asks for 2000 frames but the segment is limited to 1000, so n is min(1000, frames left after
    // first).
    const std::size_t n = segment.render(got.data(), 2000);
    QCOMPARE(static_cast<std::int64_t>(n), std::min<std::int64_t>(1000, kFixtureFrames - first));
    // The rendered samples must match the full decode at the same offset sample for sample, which
    // shows that the seek lands on the exact frame.
    QVERIFY(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n * 2),
                       all.begin() + static_cast<std::ptrdiff_t>(first * 2)));
    // A segment that has delivered everything returns 0 on every later render.
    QCOMPARE(segment.render(got.data(), 2000), std::size_t{0});
}

namespace {
// Records the gains the service asks for; plays nothing.
class GainLog final : public AudioSink {
public:
    // Every method but setGain is empty, so each call the service makes on this sink is recorded
    // only through the gains vector.
    const char* kind() const override { return "gain log"; }
    void play(const AudioFormat&, std::unique_ptr<AudioRenderer>, const PlaybackState&) override {}
    void pause() override {}
    void resume() override {}
    void stop() override {}
    void reset() override {}
    void setGain(float gain) override { gains.push_back(gain); }
    std::vector<float> gains;
};
}  // namespace

// The volume of "setaudio" goes to the sink as a gain, clamped; opening a recording sets it back
// to full; a refused command changes nothing.
void TestAudioService::volumeReachesTheSink() {
    auto log = std::make_unique<GainLog>();
    GainLog* gains = log.get();
    AudioService service(std::move(log), clock_, [](const std::string&) {});
    const std::string d = device_.toStdString();
    // Expected gains in order: no gain before anything is open, 1.0 on open, 500 maps to 0.125,
    // 2000 is clamped to 1.0, -5 to 0.0, the other device and close all add nothing, and the
    // second open adds 1.0.
    for (const std::string& cmd : std::vector<std::string>{
             "setaudio " + d + " volume to 500",  // nothing open
             "open " + d + " type MPEGVideo", "setaudio " + d + " volume to 500", "setaudio " + d + " volume to 2000",
             "setaudio " + d + " volume to -5", "setaudio \"" + path_.toStdString() + "x\" volume to 700", "close all",
             "open " + d + " type MPEGVideo"}) {
        service.send(cmd);
    }
    QCOMPARE(gains->gains, (std::vector<float>{1.0F, gainForVolume(500), 1.0F, 0.0F, 1.0F}));
    QCOMPARE(gainForVolume(500), 0.125F);
}

void TestAudioService::stretchedSoundKeepsPitchLengthAndPlace_data() {
    QTest::addColumn<int>("speed");
    for (int speed : {50, 75, 150, 200}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(speed))) << speed;
    }
}

// 1000..2500 ms of the tones (660 Hz, then 880 Hz from 2000 ms) at another speed: the sound lasts
// 1500 ms * 100 / speed to the frame, each tone keeps its pitch, and the change of tone comes
// where the recording's 2000 ms falls in the slower or faster sound.
void TestAudioService::stretchedSoundKeepsPitchLengthAndPlace() {
    QFETCH(int, speed);
    std::string why;
    auto dec = std::shared_ptr<Mp3Decoder>(Mp3Decoder::open(path_.toStdString(), &why));
    QVERIFY2(dec, why.c_str());
    constexpr int rate = 44100;
    // 1500 ms of the recording is 66150 frames, starting at frame 44100 (1000 ms).
    const std::int64_t frames = 1500 * rate / 1000;
    QVERIFY(dec->seekFrame(1000 * rate / 1000));
    StretchSegment segment(dec, frames, dec->format(), speed);
    std::vector<double> left;
    std::vector<std::int16_t> block(1000 * 2);
    // Only the left channel, every even sample, is kept for analysis; render returning 0 ends the
    // loop.
    while (std::size_t got = segment.render(block.data(), 1000)) {
        for (std::size_t f = 0; f < got; ++f) {
            left.push_back(block[f * 2]);
        }
    }
    // The expected length is rounded to the nearest frame: at 50 % 66150 * 100 / 50 = 132300, at
    // 150 % 6615075 / 150 = 44100, and at 200 % 6615100 / 200 = 33075.
    QCOMPARE(static_cast<std::int64_t>(left.size()), (frames * 100 + speed / 2) / speed);
    // Frame of the sound where a ms of the recording is heard.
    const auto soundAt = [&](int recordingMs) {
        // For example, 2000 ms at 200 % maps to 1000 * 44100 / 1000 * 100 / 200 = 22050 frames
        // into the sound.
        return static_cast<std::size_t>((recordingMs - 1000) * rate / 1000 * 100 / speed);
    };
    // 2205 frames, 50 ms, centred on the 1500 ms and 2250 ms points of the recording, which lie
    // well inside each tone.
    const std::size_t window = rate / 20;
    const double low = tones::frequency(left, soundAt(1500) - window / 2, window, rate);
    const double high = tones::frequency(left, soundAt(2250) - window / 2, window, rate);
    // The pitch must stay within 1 % of each tone, so the speed must change the length and not the
    // pitch.
    QVERIFY2(std::abs(low - 660) < 6.6, qPrintable(QStringLiteral("%1 Hz where 660 Hz was").arg(low)));
    QVERIFY2(std::abs(high - 880) < 8.8, qPrintable(QStringLiteral("%1 Hz where 880 Hz was").arg(high)));
    // The stretcher holds back the end of its last block: the sound runs to its end all the same
    // (fading a little where the stretcher's windows reach past the recording).
    const auto level = [&](std::size_t from, std::size_t count) {
        double sum = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            sum += std::abs(left[i]);
        }
        return sum / static_cast<double>(count);
    };
    // Compares the mean absolute level of the last 441 frames (10 ms) with that of a 50 ms stretch
    // inside the 880 Hz tone; a ratio above 0.3 shows the last block was not dropped.
    const double tail = level(left.size() - window / 5, window / 5) / level(soundAt(2250), window);
    QVERIFY2(tail > 0.3, qPrintable(QStringLiteral("the last 10 ms at %1 of the tone's level").arg(tail)));
    const std::int64_t change = tones::changeTo(left, soundAt(1500), 660, 880, rate / 100, rate / 1000, rate);
    const auto expected = static_cast<std::int64_t>(soundAt(2000));
    // The detected change of tone must fall within 12 ms (529 frames) of where the recording's
    // 2000 ms lands at this speed.
    QVERIFY2(std::abs(change - expected) <= 12 * rate / 1000,
             qPrintable(QStringLiteral("880 Hz from %1 ms of the sound, expected %2 ms")
                            .arg(change * 1000 / rate)
                            .arg(expected * 1000 / rate)));
}

void TestAudioService::positionsAtOtherSpeeds_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<QList<int>>("advances");  // clock moves before each reading
    QTest::addColumn<QStringList>("expected");
    // The position advances by clock time * speed / 100 and is rounded down: at 50 %, 1999 ms
    // reads 1000 + 999.5 = 2499, and 2000 ms reaches T = 2500.
    QTest::newRow("50 %") << 50 << QList<int>{0, 1000, 1999, 1, 500}
                          << QStringList{"1000", "1500", "2499", "2500", "2500"};
    QTest::newRow("75 %") << 75 << QList<int>{0, 1000, 999, 1} << QStringList{"1000", "1750", "2499", "2500"};
    // At 150 %, 999 ms gives 1498.5, which reads 2498; one more millisecond gives exactly 1500 and
    // so T.
    QTest::newRow("150 %") << 150 << QList<int>{0, 100, 899, 1} << QStringList{"1000", "1150", "2498", "2500"};
    // At 200 %, 375 ms gives 750 (1750), 749 ms gives 1498 (2498), and 750 ms reaches 2500.
    QTest::newRow("200 %") << 200 << QList<int>{0, 375, 374, 1} << QStringList{"1000", "1750", "2498", "2500"};
}

// "play 1000 to 2500" at another speed: the position is the recording's, moving at the speed's
// rate, and the request ends at T of the recording.
void TestAudioService::positionsAtOtherSpeeds() {
    QFETCH(int, speed);
    QFETCH(QList<int>, advances);
    QFETCH(QStringList, expected);
    // The speed is set before play, so the whole request runs at it.
    QCOMPARE(send("speed " + QByteArray::number(speed), "set"), std::string());
    QCOMPARE(send("from 1000 to 2500", "play"), std::string());
    for (int i = 0; i < advances.size(); ++i) {
        clock_.advance(advances[i]);
        QCOMPARE(status(), expected[i]);
    }
    QCOMPARE(status("mode"), QStringLiteral("stopped"));
    // Once the mode reads stopped, the check waits for the sink's thread to finish, and the
    // position must still read T after that.
    QTRY_COMPARE(service_->sink().board().read().finished, true);
    QCOMPARE(status(), QStringLiteral("2500"));
}

// A change of speed while the sound is heard goes on from where it is; during a pause it waits
// for the resume. Out-of-range speeds are refused and change nothing; opening a recording goes
// back to 100 %.
void TestAudioService::speedChangesAndRefusals() {
    QCOMPARE(status("speed"), QStringLiteral("100"));
    QCOMPARE(send("from 0 to 3000", "play"), std::string());
    clock_.advance(400);
    // A speed change leaves the position where it was (400); from there 400 ms of clock at 50 %
    // adds 200, giving 600.
    QCOMPARE(send("speed 50", "set"), std::string());
    QCOMPARE(status(), QStringLiteral("400"));
    clock_.advance(400);
    QCOMPARE(status(), QStringLiteral("600"));
    QCOMPARE(send({}, "pause"), std::string());
    // A speed set during the pause only takes effect after resume: the 300 ms pause leaves 600,
    // then 100 ms at 200 % adds 200.
    QCOMPARE(send("speed 200", "set"), std::string());
    clock_.advance(300);
    QCOMPARE(status(), QStringLiteral("600"));
    QCOMPARE(status("mode"), QStringLiteral("paused"));
    QCOMPARE(send({}, "resume"), std::string());
    clock_.advance(100);
    QCOMPARE(status(), QStringLiteral("800"));
    // 50 and 200 are accepted above, while 49, 201 and -100 are refused, and the speed stays at
    // 200.
    for (const QByteArray& refused : {QByteArray("speed 49"), QByteArray("speed 201"), QByteArray("speed -100")}) {
        QVERIFY(send(refused, "set").rfind("error: ", 0) == 0);
    }
    QCOMPARE(status("speed"), QStringLiteral("200"));
    // 1099 ms at 200 % adds 2198 to 800, giving 2998; one more millisecond reaches T = 3000.
    clock_.advance(1099);
    QCOMPARE(status(), QStringLiteral("2998"));
    clock_.advance(1);
    QCOMPARE(status(), QStringLiteral("3000"));
    QCOMPARE(service_->send("close all"), std::string());
    QCOMPARE(service_->send(("open " + device_ + " type MPEGVideo").toStdString()), std::string());
    QCOMPARE(status("speed"), QStringLiteral("100"));
}

// Builds a main function that needs no GUI application object; the moc include is required because
// a Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestAudioService)
#include "tst_audio_service.moc"
