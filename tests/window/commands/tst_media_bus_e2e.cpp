// The real program as a desktop media player: on the headless desktop (scripts/with-desktop.sh)
// and a private session bus (dbus-run-session), playing into a null sink of its own, driven by
// playerctl. The position saved at shut-down (key L) opens 2:255; play-pause recites it, heard
// from the sink; play-pause again pauses it, and the sound stops; the volume set through the bus
// is the one shut-down saves.

#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "support/Desktop.h"
#include "support/PlayerRun.h"
#include "support/SoundCapture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;
using namespace sarovend::desktop;

namespace {

constexpr int kSlowMs = 30000;  // a program starting or a sura opening on a loaded machine

QString playerctl(const QStringList& arguments) {
    return run(QStringLiteral("playerctl"), QStringList{"-p", "sarovend"} + arguments);
}

// What playerctl says once it says `wanted`, or what it said last when kSlowMs have passed.
QString playerctlBecomes(const QStringList& arguments, const QString& wanted) {
    QElapsedTimer timer;
    timer.start();
    QString said = playerctl(arguments);
    while (said != wanted && timer.elapsed() < kSlowMs) {
        QTest::qWait(100);
        said = playerctl(arguments);
    }
    return said;
}

}  // namespace

class TestMediaBusE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs the headless desktop of scripts/with-desktop.sh");
        if (qEnvironmentVariableIsEmpty("SAROVEND_PRIVATE_BUS"))
            QSKIP("needs a private session bus: the test runs under dbus-run-session");
        QVERIFY2(!QStandardPaths::findExecutable("playerctl").isEmpty(), "needs playerctl (scripts/setup.sh)");
        QVERIFY(QFile::exists(kProgram));
        QVERIFY2(QFile::exists(kDemo + "/mp3/002.mp3"), "needs the small demo data set (tst_mkdata makes it)");
    }

    void playerctlDrivesThePlayer() {
        NullSinkCapture sound(QStringLiteral("sarovend_media_e2e"));
        QVERIFY2(sound.ready(), "cannot add a null sink to the sound server");
        QTemporaryDir config;
        QVERIFY(writeHeardOnceSettings(config.path(), [](SettingsStore& store) {
            // Sura 2 (list index 1), the range and the current verse 255.
            for (const char* key : {"RB", "RE", "CurPos", "CurVerse"}) store.writeText(kAppSV, "Main", key, "255");
            store.writeText(kAppSV, "Main", "Sura", "1");
        }));
        const QProcessEnvironment env = playerEnvironment(config.path(), kDemo + "/data", sound.sink());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        const QString window = findWindow("^Sarovend$");
        QVERIFY2(!window.isEmpty(), program.readAllStandardError().constData());
        QCOMPARE(playerctlBecomes({"status"}, "Stopped"), QStringLiteral("Stopped"));

        // L: the saved position, 2:255.
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "l"});
        QCOMPARE(playerctlBecomes({"metadata", "title"}, "2:255 AL-BAQARA"), QStringLiteral("2:255 AL-BAQARA"));
        QCOMPARE(playerctl({"status"}), QStringLiteral("Stopped"));

        QVERIFY(sound.start(config.filePath("capture.raw")));
        QTest::qWait(300);
        playerctl({"play-pause"});
        QCOMPARE(playerctlBecomes({"status"}, "Playing"), QStringLiteral("Playing"));
        QTest::qWait(2500);  // the verse speaks for much longer
        playerctl({"play-pause"});
        QCOMPARE(playerctlBecomes({"status"}, "Paused"), QStringLiteral("Paused"));
        QTest::qWait(1500);
        sound.stop();
        const std::vector<std::int16_t> left = sound.left();
        const auto runs = speech(left, kCaptureRate / 2);
        QVERIFY2(!runs.empty(), "nothing was heard");
        const double heardMs = 1000.0 * static_cast<double>(runs.back().second - runs.front().first) / kCaptureRate;
        const double silentAtEndMs =
            1000.0 * static_cast<double>(static_cast<std::int64_t>(left.size()) - runs.back().second) / kCaptureRate;
        qInfo("heard %.0f ms of speech, then %.0f ms of silence", heardMs, silentAtEndMs);
        QVERIFY2(heardMs >= 1000, "the recitation was heard for less than a second");
        QVERIFY2(silentAtEndMs >= 700, "the sound went on after the pause");

        // The volume through the bus is the slider's, which shut-down saves.
        playerctl({"volume", "0.4"});
        QCOMPARE(playerctlBecomes({"volume"}, "0.400000"), QStringLiteral("0.400000"));
        program.terminate();
        QVERIFY2(program.waitForFinished(15000), "the program did not end");
        QCOMPARE(SettingsStore(config.path()).readText(kAppSV, "Vol", "Pos", {}), QStringLiteral("400"));
    }
};

QTEST_MAIN(TestMediaBusE2E)
#include "tst_media_bus_e2e.moc"
