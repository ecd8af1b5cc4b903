// End to end through a real sound server: sarovend-audio plays the fixture into a null sink of its
// own (so that other tests playing into test_sink do not mix in), parec records its monitor, and
// the recording is compared with the decoded file; and a sura kept one verse a file
// (data/sweep-verses) with the verse files' own samples back to back. Needs the PulseAudio daemon
// that scripts/with-desktop.sh starts; fails when there is none.

#include "engine/Mp3Decoder.h"
#include "support/ToneAnalysis.h"

#include <QtTest>

#include <cmath>
#include <vector>

using namespace sarovend;

namespace {

constexpr int kRate = 44100;
constexpr std::int64_t kToleranceFrames = kRate * 5 / 1000;  // 5 ms
const QString kFixture = QStringLiteral(SAROVEND_TEST_DATA "/tones.mp3");
const QString kTool = QStringLiteral(SAROVEND_BINARY_DIR "/tools/sarovend-audio/sarovend-audio");
// Sura 113 one verse a file, cut from one unbroken tone sweep.
const QString kSweepVerses = QStringLiteral(SAROVEND_TEST_DATA "/sweep-verses");
const QStringList kSura113 = {"001001.mp3", "113001.mp3", "113002.mp3", "113003.mp3", "113004.mp3", "113005.mp3"};

// Left channel of interleaved stereo.
using Mono = std::vector<double>;

Mono leftChannel(const std::int16_t* pcm, std::size_t frames) {
    Mono out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] = pcm[i * 2];
    }
    return out;
}

struct Heard {
    std::int64_t first = -1;  // first and last frame of the recording that are not silent
    std::int64_t last = -1;
};

Heard heardRange(const Mono& cap) {
    Heard h;
    for (std::size_t i = 0; i < cap.size(); ++i) {
        if (cap[i] != 0) {
            if (h.first < 0) {
                h.first = static_cast<std::int64_t>(i);
            }
            h.last = static_cast<std::int64_t>(i);
        }
    }
    return h;
}

// The stretches of sound in the recording, split where it is silent for longer than minGap frames
// (a pause; the tones are never silent for long).
std::vector<Heard> soundRuns(const Mono& cap, std::int64_t minGap) {
    std::vector<Heard> runs;
    for (std::size_t i = 0; i < cap.size(); ++i) {
        if (cap[i] == 0) {
            continue;
        }
        const auto at = static_cast<std::int64_t>(i);
        if (runs.empty() || at - runs.back().last > minGap) {
            runs.push_back({at, at});
        }
        runs.back().last = at;
    }
    return runs;
}

// The frame of the file that best matches cap[capAt ...] (count frames), searched within
// guess ± range, by cross-correlation (so a scaled copy matches as well).
std::int64_t align(const Mono& cap, std::int64_t capAt, std::int64_t count, const Mono& ref, std::int64_t guess,
                   std::int64_t range) {
    double best = -1e300;
    std::int64_t bestAt = guess;
    for (std::int64_t at = std::max<std::int64_t>(0, guess - range); at <= guess + range; ++at) {
        if (at + count > static_cast<std::int64_t>(ref.size())) {
            break;
        }
        double sum = 0;
        double energy = 0;
        for (std::int64_t k = 0; k < count; ++k) {
            sum += cap[static_cast<std::size_t>(capAt + k)] * ref[static_cast<std::size_t>(at + k)];
            energy += ref[static_cast<std::size_t>(at + k)] * ref[static_cast<std::size_t>(at + k)];
        }
        const double score = energy > 0 ? sum / std::sqrt(energy) : 0;
        if (score > best) {
            best = score;
            bestAt = at;
        }
    }
    return bestAt;
}

// Largest difference between cap[capAt ...] and gain × ref[refAt ...] over count frames.
double maxDifference(const Mono& cap, std::int64_t capAt, const Mono& ref, std::int64_t refAt, std::int64_t count,
                     double gain = 1.0) {
    double worst = 0;
    for (std::int64_t k = 0; k < count; ++k) {
        worst = std::max(worst, std::abs(cap[static_cast<std::size_t>(capAt + k)] -
                                         gain * ref[static_cast<std::size_t>(refAt + k)]));
    }
    return worst;
}

// Whether a file frame is within 5 ms of a position in ms.
bool near(std::int64_t frame, std::int64_t ms) { return std::abs(frame - ms * kRate / 1000) <= kToleranceFrames; }

// The first k < count where cap[capAt + k] and ref[refAt + k] differ by more than 2; -1 when none does.
std::int64_t firstDifference(const Mono& cap, std::int64_t capAt, const Mono& ref, std::int64_t refAt,
                             std::int64_t count) {
    for (std::int64_t k = 0; k < count; ++k) {
        if (std::abs(cap[static_cast<std::size_t>(capAt + k)] - ref[static_cast<std::size_t>(refAt + k)]) > 2) {
            return k;
        }
    }
    return -1;
}

// The longest run of silent samples (below -60 dB) in s[from, to), in frames.
std::int64_t longestSilence(const Mono& s, std::int64_t from, std::int64_t to) {
    std::int64_t longest = 0;
    std::int64_t run = 0;
    for (std::int64_t i = std::max<std::int64_t>(from, 0);
         i < std::min<std::int64_t>(to, static_cast<std::int64_t>(s.size())); ++i) {
        run = std::abs(s[static_cast<std::size_t>(i)]) < 33 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

double meanLevel(const Mono& s, std::int64_t at, std::int64_t count) {
    double sum = 0;
    for (std::int64_t k = 0; k < count; ++k) {
        sum += std::abs(s[static_cast<std::size_t>(at + k)]);
    }
    return sum / static_cast<double>(count);
}

}  // namespace

class TestAudioE2e : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rangeIsHeardFromFToT();
    void pauseAndResumeLeaveNoJump();
    void pauseRightAfterPlayHoldsTheSound();
    void volumeScalesTheLevelWithoutClicks();
    void otherSpeedsKeepThePitchAndTheEnd_data();
    void otherSpeedsKeepThePitchAndTheEnd();
    void verseFilesAreHeardAsOneRecording_data();
    void verseFilesAreHeardAsOneRecording();

private:
    // Runs sarovend-audio on the commands while recording the sink; fills capture_ and replies_.
    bool playAndRecord(const QStringList& commands);
    // Follows the recording through the file: the first stretch of sound starts at fromMs, each
    // further one goes on where the one before stopped, and each is the file sample for sample.
    // Fills runEnds_ with the file frame where each stretch stopped.
    bool heardAsTheFile(std::int64_t fromMs);
    // Where the stretches of sound heard start and stop, for failure messages.
    QString runs() const;

    QTemporaryDir dir_;
    QString sink_;
    QString sinkModule_;
    QProcess keeper_;
    QString device_;
    Mono ref_;
    QString versesDevice_;             // the absent 113.mp3 of a folder holding sura 113 one verse a file
    Mono versesRef_;                   // the verse files' own samples back to back
    std::vector<std::int64_t> joins_;  // the frame of versesRef_ where each file after the first starts
    Mono capture_;
    QStringList replies_;
    QString failure_;
    std::vector<std::int64_t> runEnds_;
    std::vector<Heard> runs_;
};

void TestAudioE2e::initTestCase() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    const bool answered =
        pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    if (!answered || !pactl.readAllStandardOutput().contains("test_sink")) {
        QFAIL(
            "no PulseAudio server with the null sink test_sink answers: run the tests under "
            "scripts/with-desktop.sh");
    }
    sink_ = QStringLiteral("sarovend_audio_e2e_%1").arg(QCoreApplication::applicationPid());
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("load-module"), QStringLiteral("module-null-sink"), "sink_name=" + sink_,
                 QStringLiteral("rate=44100"), QStringLiteral("channels=2")});
    QVERIFY2(pactl.waitForFinished(5000) && pactl.exitCode() == 0, "cannot add a null sink to the server");
    sinkModule_ = QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
    // A reader on the monitor keeps the new sink's timer short; wait until its latency settles.
    keeper_.setStandardOutputFile(QProcess::nullDevice());
    keeper_.start(QStringLiteral("parec"), {QStringLiteral("-d"), sink_ + QStringLiteral(".monitor"),
                                            QStringLiteral("--raw"), QStringLiteral("--latency-msec=2")});
    QVERIFY(keeper_.waitForStarted(5000));
    QElapsedTimer settling;
    settling.start();
    for (;;) {
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sinks")});
        QVERIFY(pactl.waitForFinished(5000));
        const QString sinks = QString::fromUtf8(pactl.readAllStandardOutput());
        const qsizetype at = sinks.indexOf(QStringLiteral("Latency: "), sinks.indexOf("Name: " + sink_));
        const long latencyUs = sinks.mid(at + 9).section(' ', 0, 0).toLong();
        if (at >= 0 && latencyUs > 0 && latencyUs < 20000) {
            break;
        }
        QVERIFY2(settling.elapsed() < 10000, "the null sink's latency does not settle");
        QTest::qWait(100);
    }
    QVERIFY(QFileInfo::exists(kTool));
    QVERIFY(dir_.isValid());
    // A path with blanks and a quote, as a user's folder may have.
    const QString folder = dir_.path() + QStringLiteral("/Recitations \"e2e\"");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(kFixture, folder + QStringLiteral("/001.mp3")));
    device_ = '"' + folder + QStringLiteral("/001.mp3\"");

    std::string why;
    auto dec = Mp3Decoder::open(kFixture.toStdString(), &why);
    QVERIFY2(dec, why.c_str());
    QCOMPARE(dec->format().rate, kRate);
    QCOMPARE(dec->format().channels, 2);
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(dec->lengthFrames()) * 2);
    QCOMPARE(static_cast<std::int64_t>(dec->read(pcm.data(), pcm.size() / 2)), dec->lengthFrames());
    ref_ = leftChannel(pcm.data(), pcm.size() / 2);

    const QString verses = dir_.path() + QStringLiteral("/Verses \"e2e\"");
    QVERIFY(QDir().mkpath(verses));
    for (const QString& name : kSura113) {
        QVERIFY(QFile::copy(kSweepVerses + '/' + name, verses + '/' + name));
        auto file = Mp3Decoder::open((kSweepVerses + '/' + name).toStdString(), &why);
        QVERIFY2(file, why.c_str());
        QCOMPARE(file->format().channels, 2);
        std::vector<std::int16_t> samples(static_cast<std::size_t>(file->lengthFrames()) * 2);
        QCOMPARE(static_cast<std::int64_t>(file->read(samples.data(), samples.size() / 2)), file->lengthFrames());
        if (!versesRef_.empty()) {
            joins_.push_back(static_cast<std::int64_t>(versesRef_.size()));
        }
        const Mono left = leftChannel(samples.data(), samples.size() / 2);
        versesRef_.insert(versesRef_.end(), left.begin(), left.end());
    }
    versesDevice_ = '"' + verses + QStringLiteral("/113.mp3\"");
}

void TestAudioE2e::cleanupTestCase() {
    keeper_.terminate();
    keeper_.waitForFinished(5000);
    if (!sinkModule_.isEmpty()) {
        QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), sinkModule_});
    }
}

bool TestAudioE2e::playAndRecord(const QStringList& commands) {
    const QString file = dir_.filePath(QStringLiteral("capture.raw"));
    QFile::remove(file);
    // The server rewinds the null sink when a stream starts or pauses, re-rendering what it had
    // already rendered; its monitor cannot take back what it has already delivered, so the
    // recording may lose (or repeat) up to the sink's latency there. A speaker hears it whole.
    // A 2 ms reader keeps that latency, and with it this error, at 2 ms.
    QProcess parec;
    parec.setStandardOutputFile(file);
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("-d"), sink_ + QStringLiteral(".monitor"), QStringLiteral("--format=s16le"),
                 QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"), QStringLiteral("--raw"),
                 QStringLiteral("--latency-msec=2")});
    if (!parec.waitForStarted(5000)) {
        failure_ = QStringLiteral("parec does not start");
        return false;
    }
    // An idle null sink delivers nothing to its monitor; give parec the time to connect.
    QTest::qWait(300);

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SINK"), sink_);  // the client library's default sink
    tool.setProcessEnvironment(env);
    tool.start(kTool, {QStringLiteral("--sink=pulse")});
    if (!tool.waitForStarted(5000)) {
        failure_ = QStringLiteral("sarovend-audio does not start");
        return false;
    }
    tool.write((commands.join('\n') + '\n').toUtf8());
    tool.closeWriteChannel();
    const bool done = tool.waitForFinished(30000);
    QTest::qWait(300);
    parec.terminate();
    parec.waitForFinished(5000);
    if (!done || tool.exitCode() != 0) {
        failure_ = QStringLiteral("sarovend-audio failed: ") + QString::fromUtf8(tool.readAllStandardError());
        return false;
    }
    replies_ = QString::fromUtf8(tool.readAllStandardOutput()).split('\n');
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        failure_ = QStringLiteral("no recording");
        return false;
    }
    const QByteArray raw = f.readAll();
    capture_ =
        leftChannel(reinterpret_cast<const std::int16_t*>(raw.constData()), static_cast<std::size_t>(raw.size()) / 4);
    return true;
}

bool TestAudioE2e::heardAsTheFile(std::int64_t fromMs) {
    runEnds_.clear();
    runs_ = soundRuns(capture_, kRate / 10);
    std::int64_t expected = fromMs * kRate / 1000;
    for (const Heard& run : runs_) {
        const std::int64_t frames = run.last - run.first + 1;
        const std::int64_t at =
            align(capture_, run.first, std::min<std::int64_t>(frames, 4410), ref_, expected, kRate / 50);
        // The first stretch starts at F exactly. The recording may repeat or lose up to the
        // monitor's 2 ms where the sound stops and starts again (see playAndRecord); losing or
        // repeating a buffer of the stream would show as tens of milliseconds.
        const std::int64_t tolerance = runEnds_.empty() ? kToleranceFrames : 3 * kRate / 1000;
        if (std::abs(at - expected) > tolerance) {
            failure_ = QStringLiteral("stretch %1 starts at %2 ms of the file, not %3")
                           .arg(runEnds_.size() + 1)
                           .arg(at * 1000 / kRate)
                           .arg(expected * 1000 / kRate);
            return false;
        }
        const double diff = maxDifference(capture_, run.first, ref_, at, frames);
        if (diff > 2) {
            failure_ = QStringLiteral("stretch %1 differs from the file by %2").arg(runEnds_.size() + 1).arg(diff);
            return false;
        }
        expected = at + frames;
        runEnds_.push_back(expected);
    }
    if (runEnds_.empty()) {
        failure_ = QStringLiteral("nothing was heard");
        return false;
    }
    return true;
}

QString TestAudioE2e::runs() const {
    QStringList parts;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const std::int64_t ms = runs_[i].first * 1000 / kRate;
        const std::int64_t length = (runs_[i].last - runs_[i].first + 1) * 1000 / kRate;
        parts << QStringLiteral("%1 ms of sound after %2 ms of the recording").arg(length).arg(ms) +
                     (i < runEnds_.size() ? QStringLiteral(" (the file up to %1 ms)").arg(runEnds_[i] * 1000 / kRate)
                                          : QString());
    }
    return QStringLiteral("heard: ") + parts.join(QStringLiteral("; "));
}

// The waits below are lower bounds on a busy machine: a wait may last longer, never shorter. So
// the checks hold the sound heard against F and T and against the positions the service answered
// at the time, not against the waits; a wait only has to be long enough for what follows.

void TestAudioE2e::rangeIsHeardFromFToT() {
    const QString d = device_;
    QVERIFY2(playAndRecord({"close all", "open " + d + " type MPEGVideo", "set " + d + " time format milliseconds",
                            "play " + d + " from 500 to 2500", "wait 700", "status " + d + " position", "wait 2300",
                            "status " + d + " position", "status " + d + " mode"}),
             qPrintable(failure_));
    QCOMPARE(replies_.mid(0, 4), QStringList({"", "", "", ""}));
    const int midway = replies_[4].toInt();
    QVERIFY2(midway > 500 && midway < 2500, qPrintable(replies_[4]));
    QCOMPARE(replies_[5], QStringLiteral("2500"));
    QCOMPARE(replies_[6], QStringLiteral("stopped"));
    // The first sound heard is the file at F, the last the file at T, and all between matches.
    QVERIFY2(heardAsTheFile(500), qPrintable(failure_));
    QVERIFY2(runEnds_.size() == 1, qPrintable(runs()));
    QVERIFY2(near(runEnds_[0], 2500), qPrintable(QStringLiteral("ends at frame %1").arg(runEnds_[0])));
}

void TestAudioE2e::pauseAndResumeLeaveNoJump() {
    const QString d = device_;
    QVERIFY2(playAndRecord({"open " + d + " type MPEGVideo", "play " + d + " from 500 to 2500", "wait 600",
                            "pause " + d, "wait 400", "status " + d + " position", "status " + d + " mode",
                            "resume " + d, "wait 2500", "status " + d + " position"}),
             qPrintable(failure_));
    const int pausedAt = replies_[3].toInt();
    QCOMPARE(replies_[4], QStringLiteral("paused"));
    QCOMPARE(replies_[6], QStringLiteral("2500"));
    // The sound stops where the position answered during the pause says, whatever the server had
    // queued beyond it, and after the pause goes on from the sample where it stopped, to T.
    QVERIFY2(heardAsTheFile(500), qPrintable(failure_));
    QVERIFY2(runEnds_.size() == 2, qPrintable(runs()));
    QVERIFY2(
        near(runEnds_[0], pausedAt),
        qPrintable(QStringLiteral("stopped at %1 ms, paused at %2").arg(runEnds_[0] * 1000 / kRate).arg(pausedAt)));
    QVERIFY2(near(runEnds_[1], 2500), qPrintable(QStringLiteral("ends at frame %1").arg(runEnds_[1])));
}

// A pause sent right after the play holds the sound where it is (at F, unless the server had
// already started it), and a stop silences it where the position says. (Right after a pause or a
// stop the position is where the sound was when the command was given; the server's word on where
// it stopped follows a moment later, a few milliseconds further on a busy machine.)
void TestAudioE2e::pauseRightAfterPlayHoldsTheSound() {
    const QString d = device_;
    QVERIFY2(playAndRecord({"open " + d + " type MPEGVideo", "play " + d + " from 500 to 2500", "pause " + d,
                            "wait 600", "status " + d + " position", "resume " + d, "wait 300", "stop " + d, "wait 100",
                            "status " + d + " position"}),
             qPrintable(failure_));
    const int pausedAt = replies_[3].toInt();
    const int stoppedAt = replies_[6].toInt();
    QVERIFY2(pausedAt >= 500 && pausedAt < stoppedAt && stoppedAt < 2500,
             qPrintable(QStringLiteral("paused at %1, stopped at %2").arg(pausedAt).arg(stoppedAt)));
    QVERIFY2(heardAsTheFile(500), qPrintable(failure_));
    if (runEnds_.size() == 2) {
        QVERIFY2(
            near(runEnds_[0], pausedAt),
            qPrintable(QStringLiteral("held at %1 ms, paused at %2").arg(runEnds_[0] * 1000 / kRate).arg(pausedAt)));
    } else {
        QVERIFY2(runEnds_.size() == 1, qPrintable(runs()));
        QVERIFY2(pausedAt <= 505,
                 qPrintable(QStringLiteral("nothing heard before the pause, paused at %1").arg(pausedAt)));
    }
    QVERIFY2(
        near(runEnds_.back(), stoppedAt),
        qPrintable(
            QStringLiteral("heard until %1 ms, stopped at %2").arg(runEnds_.back() * 1000 / kRate).arg(stoppedAt)));
}

// The volume scales the sound heard, and a change is heard right after it is sent, although the
// server holds hundreds of milliseconds of sound scaled the old way; it ramps without clicks.
void TestAudioE2e::volumeScalesTheLevelWithoutClicks() {
    const QString d = device_;
    QVERIFY2(playAndRecord({"open " + d + " type MPEGVideo", "setaudio " + d + " volume to 500",
                            "play " + d + " from 500 to 2500", "setaudio " + d + " volume to 500", "wait 1000",
                            "status " + d + " position", "setaudio " + d + " volume to 1000", "wait 2000"}),
             qPrintable(failure_));
    const Heard h = heardRange(capture_);
    QVERIFY2(h.first >= 0, "nothing was heard");
    const std::int64_t startFrame = 500 * kRate / 1000;
    const std::int64_t at = align(capture_, h.first, 4410, ref_, startFrame, kRate / 50);
    QVERIFY2(std::abs(at - startFrame) <= kToleranceFrames, qPrintable(QStringLiteral("starts at frame %1").arg(at)));
    const std::int64_t ms = kRate / 1000;
    // Where the change was sent, in ms of sound heard; and the end of the sound.
    const std::int64_t sentMs = replies_[4].toInt() - 500;
    const std::int64_t heardMs = (h.last - h.first) / ms;
    QVERIFY2(sentMs > 500 && sentMs < heardMs - 500, qPrintable(replies_[4]));

    // Volume 500 of 1000 is a gain of 0.125; 1000 is the file as it is.
    const std::int64_t lowFrames = (sentMs - 100) * ms;
    const double low = meanLevel(capture_, h.first + 50 * ms, lowFrames) / meanLevel(ref_, at + 50 * ms, lowFrames);
    QVERIFY2(std::abs(low - 0.125) < 0.125 * 0.03, qPrintable(QStringLiteral("level %1").arg(low)));
    QVERIFY(maxDifference(capture_, h.first + 50 * ms, ref_, at + 50 * ms, lowFrames, 0.125) <= 2);
    const std::int64_t highFrom = (sentMs + 200) * ms;
    const std::int64_t highFrames = (heardMs - 50) * ms - highFrom;
    const double high =
        meanLevel(capture_, h.first + highFrom, highFrames) / meanLevel(ref_, at + highFrom, highFrames);
    QVERIFY2(std::abs(high - 1.0) < 0.01, qPrintable(QStringLiteral("level %1").arg(high)));

    // The change is heard at once: not before it was sent, and long before the sound the server
    // had queued by then has played out.
    std::int64_t changedAt = -1;
    for (std::int64_t i = h.first + 50 * ms; i < h.last - 10 * ms; i += ms) {
        if (meanLevel(capture_, i, 10 * ms) > 0.5 * meanLevel(ref_, at + (i - h.first), 10 * ms)) {
            changedAt = (i - h.first) / ms;
            break;
        }
    }
    QVERIFY2(
        changedAt >= sentMs - 10 && changedAt <= sentMs + 100,
        qPrintable(QStringLiteral("volume sent after %1 ms of sound, heard after %2 ms").arg(sentMs).arg(changedAt)));
    // No step between neighbouring samples is much larger than the tones' own.
    double refStep = 0;
    double capStep = 0;
    for (std::int64_t i = h.first + 3; i < h.last - 3; ++i) {
        refStep = std::max(refStep, std::abs(ref_[static_cast<std::size_t>(at + i - h.first + 1)] -
                                             ref_[static_cast<std::size_t>(at + i - h.first)]));
        capStep = std::max(capStep,
                           std::abs(capture_[static_cast<std::size_t>(i + 1)] - capture_[static_cast<std::size_t>(i)]));
    }
    QVERIFY2(capStep <= refStep + 200, qPrintable(QStringLiteral("step %1 against %2").arg(capStep).arg(refStep)));
}

void TestAudioE2e::otherSpeedsKeepThePitchAndTheEnd_data() {
    QTest::addColumn<int>("speed");
    QTest::newRow("50 %") << 50;
    QTest::newRow("200 %") << 200;
}

// "play 1000 to 2500" at half and double speed: heard for 1500 ms * 100 / speed, the tones at
// their own pitch, and the position at T once it has ended.
void TestAudioE2e::otherSpeedsKeepThePitchAndTheEnd() {
    QFETCH(int, speed);
    const QString d = device_;
    const int heardMs = 1500 * 100 / speed;
    QVERIFY2(
        playAndRecord({"open " + d + " type MPEGVideo", "set " + d + " speed " + QString::number(speed),
                       "status " + d + " speed", "play " + d + " from 1000 to 2500",
                       "wait " + QString::number(heardMs + 500), "status " + d + " position", "status " + d + " mode"}),
        qPrintable(failure_));
    QCOMPARE(replies_.mid(0, 5), QStringList({"", "", QString::number(speed), "", "2500"}));
    QCOMPARE(replies_[5], QStringLiteral("stopped"));
    const std::vector<Heard> runs = soundRuns(capture_, kRate / 10);
    QVERIFY2(runs.size() == 1, qPrintable(QStringLiteral("%1 stretches of sound").arg(runs.size())));
    const std::int64_t lengthMs = (runs[0].last - runs[0].first + 1) * 1000 / kRate;
    QVERIFY2(std::abs(lengthMs - heardMs) <= 10, qPrintable(QStringLiteral("heard for %1 ms").arg(lengthMs)));
    // 660 Hz up to the recording's 2000 ms, 880 Hz after it; each read over 50 ms in the middle.
    const auto soundAt = [&](int recordingMs) {
        return static_cast<std::size_t>(runs[0].first + (recordingMs - 1000) * kRate / 1000 * 100 / speed - kRate / 40);
    };
    const double low = tones::frequency(capture_, soundAt(1500), kRate / 20, kRate);
    const double high = tones::frequency(capture_, soundAt(2250), kRate / 20, kRate);
    QVERIFY2(std::abs(low - 660) < 6.6 && std::abs(high - 880) < 8.8,
             qPrintable(QStringLiteral("%1 Hz and %2 Hz heard for 660 and 880 Hz").arg(low).arg(high)));
}

void TestAudioE2e::verseFilesAreHeardAsOneRecording_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The files start at 0, 470, 1000, 1610, 2050 and 2630 ms and end at 3020 ms.
    QTest::newRow("first file to last, five joins") << 250 << 2800;
    QTest::newRow("within the third file on, three joins") << 1200 << 2900;
}

// A sura kept one verse a file, played across its joins through the server: what is heard is the
// files' own samples back to back from F to T, with no silence added where one file gives way to
// the next. (The sweep is never silent, and never the same twice, so a sample lost, repeated or
// added anywhere shows.)
void TestAudioE2e::verseFilesAreHeardAsOneRecording() {
    QFETCH(int, from);
    QFETCH(int, to);
    const QString d = versesDevice_;
    const int half = (to - from) / 2;
    QVERIFY2(playAndRecord(
                 {"open " + d + " type MPEGVideo", "set " + d + " time format milliseconds", "status " + d + " length",
                  "play " + d + " from " + QString::number(from) + " to " + QString::number(to),
                  "wait " + QString::number(half), "status " + d + " position", "wait " + QString::number(half + 1500),
                  "status " + d + " position", "status " + d + " mode"}),
             qPrintable(failure_));
    // The folder opens as the whole sura, every file of it.
    const std::int64_t lengthMs = static_cast<std::int64_t>(versesRef_.size()) * 1000 / kRate;
    QCOMPARE(replies_.mid(0, 4), QStringList({"", "", QString::number(lengthMs), ""}));
    const int midway = replies_[4].toInt();
    QVERIFY2(midway > from && midway < to, qPrintable(replies_[4]));
    QCOMPARE(replies_[5], QString::number(to));
    QCOMPARE(replies_[6], QStringLiteral("stopped"));

    const Heard h = heardRange(capture_);
    QVERIFY2(h.first >= 0, "nothing was heard");
    const std::int64_t fromFrame = std::int64_t{from} * kRate / 1000;
    const std::int64_t toFrame = std::int64_t{to} * kRate / 1000;
    const std::int64_t at = align(capture_, h.first, 4410, versesRef_, fromFrame, kRate / 50);
    QVERIFY2(near(at, from), qPrintable(QStringLiteral("the sound starts at %1 ms of the sura, not %2")
                                            .arg(static_cast<double>(at) * 1000 / kRate, 0, 'f', 1)
                                            .arg(from)));
    // Where each join of the range is heard (if all before it were heard whole), the longest
    // silence within 10 ms either side against the files' own there.
    int joins = 0;
    const std::int64_t window = kRate / 100;
    for (const std::int64_t join : joins_) {
        if (join <= at || join >= toFrame) {
            continue;
        }
        ++joins;
        const std::int64_t heardAt = h.first + (join - at);
        const std::int64_t silence = longestSilence(capture_, heardAt - window, heardAt + window);
        const std::int64_t own = longestSilence(versesRef_, join - window, join + window);
        QVERIFY2(silence - own <= 2 * kRate / 1000,
                 qPrintable(QStringLiteral("%1 ms of silence heard at the join at %2 ms, the files hold %3 ms")
                                .arg(static_cast<double>(silence) * 1000 / kRate, 0, 'f', 1)
                                .arg(join * 1000 / kRate)
                                .arg(static_cast<double>(own) * 1000 / kRate, 0, 'f', 1)));
    }
    QVERIFY2(joins >= 3,
             qPrintable(QStringLiteral("only %1 joins heard from %2 to %3 ms").arg(joins).arg(from).arg(to)));
    // Every sample heard is the files' at its place, to the end.
    const std::int64_t heard = h.last - h.first + 1;
    QVERIFY2(
        at + heard <= static_cast<std::int64_t>(versesRef_.size()),
        qPrintable(
            QStringLiteral("%1 ms heard from %2 ms, beyond the end of the sura").arg(heard * 1000 / kRate).arg(from)));
    const std::int64_t differs = firstDifference(capture_, h.first, versesRef_, at, heard);
    QVERIFY2(differs < 0, qPrintable(QStringLiteral("the sound heard leaves the files' at %1 ms of the sura")
                                         .arg(static_cast<double>(at + differs) * 1000 / kRate, 0, 'f', 1)));
    QVERIFY2(near(at + heard, to), qPrintable(QStringLiteral("the sound ends at %1 ms of the sura, not %2")
                                                  .arg(static_cast<double>(at + heard) * 1000 / kRate, 0, 'f', 1)
                                                  .arg(to)));
}

QTEST_GUILESS_MAIN(TestAudioE2e)
#include "tst_audio_e2e.moc"
