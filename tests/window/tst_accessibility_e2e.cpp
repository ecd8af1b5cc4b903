// The player as a screen-reader user meets it: the real program on the headless desktop with its
// accessibility bus, read and driven only through that bus (support/atspi_probe.py, as a screen
// reader does) and the keyboard. A sura is opened from the keyboard, the tree names every
// control, Play pressed through its action is heard in a null sink, each verse change is told
// once, and Current Verse set through its value shows that verse in the first
// translation pane (English in the demo set).

#include "content/Archive.h"
#include "content/SuraContent.h"
#include "support/AtspiProbe.h"
#include "support/Desktop.h"
#include "support/PlayerRun.h"
#include "support/SoundCapture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;
using namespace sarovend::desktop;

class TestAccessibilityE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SAROVEND_NEED_PLAYER_RUN(kDemo + "/mp3/001.mp3"); }

    void screenReaderUser() {
        NullSinkCapture sound(QStringLiteral("sarovend_accessibility_e2e"));
        QVERIFY2(sound.ready(), "cannot add a null sink to the sound server");
        QTemporaryDir config;
        QProcess program;
        QString why;
        const QString window = startAccessiblePlayer(program, config.path(), sound.sink(), why);
        QVERIFY2(!window.isEmpty(), qPrintable(why));

        // Sura 1 from the keyboard: S, then its number and Enter in Quick Sura Select.
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "s"});
        const QString quick = findWindow("^Quick Sura Select$");
        QVERIFY2(!quick.isEmpty(), "S did not open Quick Sura Select");
        QTest::qWait(500);
        xdotool({"windowfocus", "--sync", quick});
        xdotool({"key", "1"});
        QVERIFY(pressUntilClosed(quick, "Return"));
        QTest::qWait(800);

        // The tree: every control a user works with is there by role and name (the sura list
        // reads as the sura chosen), and nothing a user can act on is nameless.
        bool ok = false;
        const QStringList tree = probe({"tree", "Sarovend"}, &ok);
        QVERIFY(ok);
        QStringList named;
        QStringList nameless;
        const QStringList interactive{"push button", "radio button", "slider", "check box", "combo box", "text"};
        for (const QString& line : tree) {
            const QStringList f = line.split('\t');
            if (f.size() < 2 || !interactive.contains(f[0])) continue;
            named << f[0] + ": " + f[1];
            if (f[1].trimmed().isEmpty()) nameless << line;
        }
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(" | ")));
        for (const char* wanted : {"push button: Play", "push button: Pause", "push button: Stop",
                                   "push button: Previous Sura", "push button: Next Sura", "radio button: Recite Range",
                                   "radio button: Recite Verse", "slider: Range Begin", "slider: Current Verse",
                                   "slider: Range End", "slider: Volume", "combo box: 1. AL-FATIHA",
                                   "push button: Close Urdu panel", "push button: Arabic Text menu", "text: English"})
            QVERIFY2(named.contains(wanted), qPrintable(QStringLiteral("%1 not in %2").arg(wanted, named.join(", "))));

        // Play through its action: the whole sura is heard, and each verse change is told once.
        ProbeListener listener;
        QVERIFY(listener.start({"describe", "Sarovend", "Arabic Text", "60"}));
        const auto table =
            readPosTable(readMember((kDemo + "/data/pos.dat").toStdString(), "001.pos", MemberKind::Raw), 7, "001.pos");
        QVERIFY(sound.start(config.filePath("capture.raw")));
        QTest::qWait(300);
        probe({"press", "Sarovend", "Play"}, &ok);
        QVERIFY(ok);
        QTest::qWait(static_cast<int>(table[6].end - table[0].start) + 2500);
        sound.stop();
        const auto runs = speech(sound.left(), kCaptureRate * 600 / 1000);
        QVERIFY2(!runs.empty(), "Play pressed through the accessibility bus was not heard");
        const double heardMs = 1000.0 * static_cast<double>(runs.back().second - runs.front().first) / kCaptureRate;
        const double suraMs = speechSpanMs(kDemo + "/mp3/001.mp3", table[0].start, table[6].end, 600);
        QVERIFY2(heardMs > suraMs * 0.8, qPrintable(QStringLiteral("heard %1 ms of %2 ms").arg(heardMs).arg(suraMs)));
        QTest::qWait(300);
        QCOMPARE(listener.lines(), QStringList({"1:2", "1:3", "1:4", "1:5", "1:6", "1:7"}));

        // Current Verse set through its value, the verse number the pane shows (in sura 1 entry 3
        // is verse 4: the sura's first entry is verse 1): the English pane reads that verse.
        probe({"set", "Sarovend", "Current Verse", "4"}, &ok);
        QVERIFY(ok);
        const QStringList pane = probe({"text", "Sarovend", "English"}, &ok);
        QVERIFY(ok);
        QVERIFY2(!pane.isEmpty() && pane.first().trimmed().startsWith("1: 4."), qPrintable(pane.join(" / ")));

        program.terminate();
        QVERIFY(program.waitForFinished(15000));
    }
};

QTEST_MAIN(TestAccessibilityE2E)
#include "tst_accessibility_e2e.moc"
