// A recital at 75 % heard through the sound server: the first four entries of sura 1 of the demo
// set, recited by the program's range player into a null sink of the test's own whose monitor is
// recorded. The speech heard lasts what the range holds, slowed to 75 %; each verse is shown as
// the audible position passes the end of the verse before; and the changes come at the
// recording's pace slowed the same way.

#include "assembly/ProgramParts.h"
#include "content/Archive.h"
#include "content/SuraContent.h"
#include "core/SettingsStore.h"
#include "window/MainWindow.h"
#include "engine/AudioService.h"
#include "engine/AudioServiceChannel.h"
#include "engine/AudioSinks.h"
#include "engine/RangePlayer.h"
#include "fakes/FakeDialogs.h"
#include "core/Clock.h"
#include "support/PlayerRun.h"
#include "support/SoundCapture.h"
#include "support/VerseChangeTimer.h"
#include "views/SuraViews.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace sarovend;
using namespace sarovend::desktop;

namespace {
constexpr int kSpeed = 75;
}  // namespace

class TestSpeedE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(kDemo + "/mp3/001.mp3"), "needs the small demo data set (tst_mkdata makes it)");
    }

    void versesFollowTheSlowerSound() {
        NullSinkCapture sound(QStringLiteral("sarovend_speed_e2e"));
        QVERIFY2(sound.ready(), "cannot add a null sink to the sound server (run under scripts/with-desktop.sh)");
        qputenv("PULSE_SINK", sound.sink().toUtf8());
        SteadyClock clock;
        std::unique_ptr<AudioSink> sink = makeAudioSink(SinkChoice::Pulse, clock, {});
        QVERIFY2(sink, "no sound server answers");
        AudioService service(std::move(sink), clock);
        AudioServiceChannel audio(service);

        QTemporaryDir config;
        QVERIFY(writeHeardOnceSettings(config.path()));
        SettingsStore store(config.path());
        FakeDialogs dialogs;
        MainWindowServices s;
        s.store = &store;
        s.dialogs = &dialogs;
        s.audio = &audio;
        s.dataFolder = kDemo + "/data";
        s.applicationFolder = kDemo;
        s.endProgram = [] {};
        MainWindow window(std::move(s));
        ProgramParts parts(
            window,
            ProgramServices{.dataFolder = kDemo + "/data", .audio = &audio, .dialogs = &dialogs, .clock = &clock});
        window.startUp();
        window.suraSelector->setCurrentIndex(0);

        // The program's player over the same window, with its verse changes timed.
        TimedRangePlayer timed(window, parts.views(), audio, clock, 1000);
        RangePlayer& player = timed.player;
        VerseChangeTimer& views = timed.views;
        player.setSpeed(kSpeed);
        window.model().setRangeBegin(0);
        window.model().setRangeEnd(3);

        const auto table =
            readPosTable(readMember((kDemo + "/data/pos.dat").toStdString(), "001.pos", MemberKind::Raw), 7, "001.pos");
        const QString file = config.filePath("capture.raw");
        QVERIFY(sound.start(file));
        QTest::qWait(300);
        views.timing = true;
        player.play();
        QTest::qWait(static_cast<int>((table[3].end - table[0].start) * 100 / kSpeed + 1500));
        views.timing = false;
        player.stop();
        sound.stop();

        // Shown: entries 1, 2 and 3, each as the position passed the end of the one before: a
        // few ms late on a quiet machine (the benchmark's figure), never by much on a busy one
        // (with both cores loaded by builds the timer itself may come tens of ms late).
        QCOMPARE(views.changes.size(), std::size_t(3));
        std::vector<double> lateMs;
        for (std::size_t i = 0; i < views.changes.size(); ++i) {
            QCOMPARE(views.changes[i].entry, std::int32_t(i + 1));
            lateMs.push_back(static_cast<double>(views.changes[i].lateMs) * 100 / kSpeed);
        }
        std::sort(lateMs.begin(), lateMs.end());
        qInfo("verse changes late by %.1f, %.1f and %.1f ms of sound heard", lateMs[0], lateMs[1], lateMs[2]);
        QVERIFY2(lateMs[0] >= 0 && lateMs[1] <= 60 && lateMs[2] <= 150,
                 qPrintable(QStringLiteral("late by up to %1 ms").arg(lateMs[2])));
        // The changes keep the recording's pace at 75 %: from the first to the last, the time
        // entries 1 and 2 take in the recording, slowed (a wrong speed would be off by seconds).
        const double spanMs = static_cast<double>(views.changes.back().atMs - views.changes.front().atMs);
        const double recordedMs = static_cast<double>(table[2].end - table[0].end) * 100 / kSpeed;
        QVERIFY2(std::abs(spanMs - recordedMs) <= 100,
                 qPrintable(QStringLiteral("changes %1 ms apart, expected %2 ms").arg(spanMs).arg(recordedMs)));

        // The speech heard, from its first sound to its last, is the range's slowed to 75 %
        // (within 1 %: the stretcher softens where speech starts and stops, and a quarter too
        // long or short is what a wrong speed would give).
        const auto runs = speech(sound.left(), kCaptureRate * 600 / 1000);
        QVERIFY(!runs.empty());
        const double heardMs = 1000.0 * static_cast<double>(runs.back().second - runs.front().first) / kCaptureRate;
        const double expectedMs =
            speechSpanMs(kDemo + "/mp3/001.mp3", table[0].start, table[3].end, 600) * 100 / kSpeed;
        qInfo("heard %.1f ms of speech, expected %.1f ms", heardMs, expectedMs);
        QVERIFY2(std::abs(heardMs - expectedMs) <= expectedMs / 100,
                 qPrintable(QStringLiteral("heard %1 ms, expected %2 ms").arg(heardMs).arg(expectedMs)));
    }
};

QTEST_MAIN(TestSpeedE2E)
#include "tst_speed_e2e.moc"
