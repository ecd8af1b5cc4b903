// A second start of the real program under scripts/with-desktop.sh: "sarovend 114:2" reaches the
// player already running, which recites verse 2 of sura 114 (heard from a null sink of its own),
// and ends at once; a malformed reference is one line on standard error with status 2 and
// leaves the running player alone; --help and a plain second start end with status 0.

#include "content/Archive.h"
#include "content/SuraContent.h"
#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "support/Desktop.h"
#include "support/PlayerRun.h"
#include "support/SoundCapture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;
using namespace sarovend::desktop;

namespace {

// Result of one run. status stays -1 and both texts stay empty when the run had to be cut off.
struct Ended {
    int status = -1;
    QString errorText;
    QString outputText;
};

Ended runToEnd(const QProcessEnvironment& env, const QStringList& arguments) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kProgram, arguments);
    // A start that does not end within 15 seconds is killed and reported as a default Ended.
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError()), QString::fromUtf8(p.readAllStandardOutput())};
}

}  // namespace

class TestSessionE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SAROVEND_NEED_PLAYER_RUN(kDemo + "/mp3/114.mp3"); }

    void secondStartReachesThePlayer() {
        NullSinkCapture sound(QStringLiteral("sarovend_session_e2e"));
        QVERIFY2(sound.ready(), "cannot add a null sink to the sound server");
        QTemporaryDir config;
        QVERIFY(writeHeardOnceSettings(config.path()));
        const QProcessEnvironment env = playerEnvironment(config.path(), kDemo + "/data", sound.sink());

        // --help runs before any player is started; it must print the usage text to standard
        // output and end with 0.
        const Ended help = runToEnd(env, {"--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.outputText.startsWith("Usage: sarovend"));

        QProcess player;
        player.setProcessEnvironment(env);
        player.start(kProgram, {});
        QVERIFY(player.waitForStarted());
        // If the window never appears, the player's standard error becomes the failure message.
        QVERIFY2(!findWindow("^Sarovend$").isEmpty(), player.readAllStandardError().constData());
        QTest::qWait(500);

        // Malformed: one line, status 2, nothing heard.
        QVERIFY(sound.start(config.filePath("capture.raw")));
        const Ended bad = runToEnd(env, {"114:x"});
        QCOMPARE(bad.status, 2);
        QCOMPARE(bad.errorText.count('\n'), 1);
        const Ended plain = runToEnd(env, {});
        QCOMPARE(plain.status, 0);
        // The search must list exactly one visible window, so the plain second start opened none
        // of its own.
        QCOMPARE(xdotool({"search", "--onlyvisible", "--name", "^Sarovend$"}).split('\n').size(), 1);

        const auto table =
            readPosTable(readMember((kDemo + "/data/pos.dat").toStdString(), "114.pos", MemberKind::Raw), 7, "114.pos");
        const Ended verse = runToEnd(env, {"114:2"});
        QCOMPARE(verse.status, 0);
        // Waits for the verse's span from the table, used as milliseconds, plus 3 s of slack for
        // the recitation to begin and finish.
        QTest::qWait(static_cast<int>(table[2].end - table[2].start) + 3000);
        sound.stop();
        QCOMPARE(player.state(), QProcess::Running);

        // Speech is split into runs at silences. The gap argument is 600 ms expressed in samples,
        // matching the 600 passed to speechSpanMs.
        const auto runs = speech(sound.left(), kCaptureRate * 600 / 1000);
        const double heardMs =
            runs.empty() ? 0 : 1000.0 * static_cast<double>(runs.back().second - runs.front().first) / kCaptureRate;
        const double verseMs = speechSpanMs(kDemo + "/mp3/114.mp3", table[2].start, table[2].end, 600);
        qInfo("heard %zu run(s), %.1f ms of speech; verse 2 holds %.1f ms", runs.size(), heardMs, verseMs);
        // Exactly one run means nothing was played besides the verse. Its length must be within 60
        // ms of the verse's speech in the file.
        QCOMPARE(runs.size(), std::size_t(1));
        QVERIFY2(std::abs(heardMs - verseMs) <= 60,
                 qPrintable(QStringLiteral("heard %1 ms, expected %2 ms").arg(heardMs).arg(verseMs)));

        player.terminate();
        QVERIFY(player.waitForFinished(15000));
        SettingsStore saved(config.path());
        // The settings are read only after the player has ended.
        QCOMPARE(saved.readText(kAppSV, "Main", "Sura", {}), QStringLiteral("113"));
    }
};

QTEST_MAIN(TestSessionE2E)
#include "tst_session_e2e.moc"
