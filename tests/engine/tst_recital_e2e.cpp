// A recital as a user hears it: the real program on the headless desktop (scripts/with-desktop.sh)
// plays into a null sink of its own; sura 1 is chosen with the selector, its range set to the
// first two entries with the mouse, and Play pressed. With two hearings and a pause of one
// second, the captured sound holds the range twice with the pause between, and the verse shown
// follows the sound.

#include "content/Archive.h"
#include "content/SuraContent.h"
#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "engine/Mp3Decoder.h"
#include "support/Desktop.h"
#include "support/PlayerRun.h"
#include "support/SoundCapture.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <vector>

using namespace sarovend;
using namespace sarovend::desktop;

namespace {

constexpr int kRate = kCaptureRate;

QImage screenshot(const QPoint& origin, const QString& name) { return desktop::screenshot(origin, kShots, name); }

const QRect kPickthal(8, 250 + 16, 510, 40);

}  // namespace

class TestRecitalE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SAROVEND_NEED_PLAYER_RUN(kDemo + "/mp3/001.mp3");
        sound_ = std::make_unique<NullSinkCapture>(QStringLiteral("sarovend_recital_e2e"));
        QVERIFY2(sound_->ready(), "cannot add a null sink to the sound server");
    }
    void cleanupTestCase() { sound_.reset(); }

    void rangeHeardTwiceWithThePauseBetween() {
        QTemporaryDir config;
        QVERIFY(writeHeardOnceSettings(config.path(), [](SettingsStore& store) {
            store.writeText(kAppSV, "RangeModeSetup", "NoofTimes", "2");
            store.writeText(kAppSV, "RangeModeSetup", "Pause", "1");
        }));
        const QProcessEnvironment env = playerEnvironment(config.path(), kDemo + "/data", sound_->sink());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        const QString window = findWindow("^Sarovend$");
        QVERIFY(!window.isEmpty());
        const QPoint o = geometryOf(window).topLeft();

        // Sura 1 from the selector's list (its first item), then Range End on entry 1: the
        // slider's track starts about 6 px in and spans 240 px for entries 0 to 6.
        click(o + QPoint(170, 38));
        QTest::qWait(500);
        xdotool({"key", "Return"});
        QTest::qWait(500);
        click(o + QPoint(90 + 6 + 40, 103 + 5));
        QTest::qWait(300);

        const QString file = config.filePath("capture.raw");
        QVERIFY(sound_->start(file));
        QTest::qWait(300);
        click(o + QPoint(298 + 14, 27 + 11));  // Play
        QElapsedTimer sincePlay;
        sincePlay.start();

        // Pos.dat: entry 0 ends at about 2.8 s, entry 1 at about 5.9 s.
        const auto table =
            readPosTable(readMember((kDemo + "/data/pos.dat").toStdString(), "001.pos", MemberKind::Raw), 7, "001.pos");
        const auto shotAt = [&](std::int64_t ms, const QString& name) {
            QTest::qWait(static_cast<int>(std::max<std::int64_t>(0, ms - sincePlay.elapsed())));
            return screenshot(o, name);
        };
        const QImage first = shotAt(table[0].end / 2, "recital-entry0");
        const QImage second = shotAt((table[1].start + table[1].end) / 2, "recital-entry1");
        QVERIFY2(first.copy(kPickthal) != second.copy(kPickthal), "the verse shown did not follow the recitation");

        const std::int64_t hearing = table[1].end - table[0].start;
        QTest::qWait(static_cast<int>(std::max<std::int64_t>(0, 2 * hearing + 1000 + 1500 - sincePlay.elapsed())));
        sound_->stop();
        program.terminate();
        QVERIFY(program.waitForFinished(10000));

        const auto heard = sound_->left();

        // The same range in the recording itself.
        std::string why;
        auto decoder = Mp3Decoder::open((kDemo + "/mp3/001.mp3").toStdString(), &why);
        QVERIFY2(decoder, why.c_str());
        const auto channels = static_cast<std::size_t>(decoder->format().channels);
        const auto rate = decoder->format().rate;
        std::vector<std::int16_t> pcm(static_cast<std::size_t>(decoder->lengthFrames()) * channels);
        decoder->read(pcm.data(), static_cast<std::size_t>(decoder->lengthFrames()));
        std::vector<std::int16_t> file0(static_cast<std::size_t>(hearing) * static_cast<std::size_t>(rate) / 1000);
        for (std::size_t i = 0; i < file0.size() && i * channels < pcm.size(); ++i) file0[i] = pcm[i * channels];
        const auto inFile = speech(file0, static_cast<std::int64_t>(rate) * 600 / 1000);
        QVERIFY(!inFile.empty());
        const double leadMs = 1000.0 * static_cast<double>(inFile.front().first) / rate;
        const double tailMs =
            1000.0 * static_cast<double>(static_cast<std::int64_t>(file0.size()) - 1 - inFile.back().second) / rate;

        // Twice, with one pause of a second between (the silences the range holds at its start
        // and end come on top).
        const auto runs = speech(heard, kRate * 600 / 1000);
        QCOMPARE(runs.size(), std::size_t(2));
        const double gapMs = 1000.0 * static_cast<double>(runs[1].first - runs[0].second) / kRate;
        const double expected = 1000 + leadMs + tailMs;
        qInfo("pause heard %.1f ms, expected %.1f ms (one second and the range's silent ends)", gapMs, expected);
        QVERIFY2(gapMs >= expected - 15 && gapMs <= expected + 250,
                 qPrintable(QStringLiteral("pause heard %1 ms, expected %2 ms").arg(gapMs).arg(expected)));
        for (const auto& run : runs) {
            const double lengthMs = 1000.0 * static_cast<double>(run.second - run.first) / kRate;
            const double fileMs = 1000.0 * static_cast<double>(inFile.back().second - inFile.front().first) / rate;
            qInfo("a hearing lasted %.1f ms, the range holds %.1f ms", lengthMs, fileMs);
            QVERIFY2(
                std::abs(lengthMs - fileMs) <= 30,
                qPrintable(QStringLiteral("a hearing lasted %1 ms, the range holds %2 ms").arg(lengthMs).arg(fileMs)));
        }
    }

private:
    std::unique_ptr<NullSinkCapture> sound_;
};

QTEST_MAIN(TestRecitalE2E)
#include "tst_recital_e2e.moc"
