// The window shell as a user drives it: the real program on the headless desktop
// (scripts/with-desktop.sh), playing into a null sink of its own. A right click on a panel opens
// its menu and "Move &Up" moves it; Alt+A closes and reopens the Arabic panel; Ctrl+R opens the
// range dialog; the digit 3 recites a three-entry range; the window is dragged by its title;
// Alt+F4 shuts down, and the next start restores the panels and the position.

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

QImage shot(const QPoint& origin, const QString& name) { return screenshot(origin, kShots, name); }

// Waits until the window's height is the one wanted (the program restacks after the key).
int heightBecomes(const QString& window, int wanted, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    int height = geometryOf(window).height();
    while (height != wanted && timer.elapsed() < timeoutMs) {
        QTest::qWait(50);
        height = geometryOf(window).height();
    }
    return height;
}

}  // namespace

class TestShellE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SAROVEND_NEED_PLAYER_RUN(kDemo + "/mp3/001.mp3"); }

    void driveByMouseAndKeys() {
        NullSinkCapture sound(QStringLiteral("sarovend_shell_e2e"));
        QVERIFY2(sound.ready(), "cannot add a null sink to the sound server");
        QTemporaryDir config;
        QVERIFY(writeHeardOnceSettings(config.path()));
        const QProcessEnvironment env = playerEnvironment(config.path(), kDemo + "/data", sound.sink());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        const QString window = findWindow("^Sarovend$");
        QVERIFY2(!window.isEmpty(), program.readAllStandardError().constData());
        QPoint o = geometryOf(window).topLeft();
        QCOMPARE(geometryOf(window).height(), 448);
        // An ordinary window to the desktop, so that its task bar and window switcher list it.
        const QString type = run("xprop", {"-id", window, "_NET_WM_WINDOW_TYPE"});
        QVERIFY2(type.contains("_NET_WM_WINDOW_TYPE_NORMAL") && !type.contains("UTILITY"), qPrintable(type));

        // The Pickthal panel (third from the top, at 250 px) by its menu: "Move &Up".
        xdotool({"mousemove", QString::number(o.x() + 400), QString::number(o.y() + 256), "click", "3"});
        QVERIFY2(!findWindow(".*", 100).isEmpty(), "no window");
        QTest::qWait(700);
        shot(o, "shell-panel-menu");
        xdotool({"key", "u"});
        QTest::qWait(500);
        shot(o, "shell-moved-up");

        // Sura 1 from the selector: the keys below need an open sura.
        click(o + QPoint(170, 38));
        QTest::qWait(500);
        xdotool({"key", "Return"});
        QTest::qWait(800);

        // Alt+A closes the Arabic panel and opens it again, at the bottom. (There is no window
        // manager to give the window the keyboard when clicked.)
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "alt+a"});
        QCOMPARE(heightBecomes(window, 448 - 125), 448 - 125);
        xdotool({"key", "alt+a"});
        QCOMPARE(heightBecomes(window, 448), 448);

        // Ctrl+R: the range dialog.
        xdotool({"key", "ctrl+r"});
        const QString range = findWindow("^Range mode settings$");
        QVERIFY2(!range.isEmpty(), "Ctrl+R did not open the range dialog");
        QTest::qWait(700);  // placed in the middle of the screen once shown
        shot(geometryOf(range).topLeft(), "shell-range-dialog");
        click(geometryOf(range).topLeft() + QPoint(281, 301));  // "&Cancel"
        QVERIFY2(waitUntilGone("^Range mode settings$"), "Escape did not close the range dialog");
        xdotool({"windowfocus", "--sync", window});

        // "3": the first three entries of the sura, once.
        QVERIFY(sound.start(config.filePath("capture.raw")));
        QTest::qWait(300);
        xdotool({"key", "3"});
        const auto table =
            readPosTable(readMember((kDemo + "/data/pos.dat").toStdString(), "001.pos", MemberKind::Raw), 7, "001.pos");
        QTest::qWait(static_cast<int>(table[2].end - table[0].start) + 2500);
        sound.stop();
        const auto runs = speech(sound.left(), kCaptureRate * 600 / 1000);
        const double heardMs =
            runs.empty() ? 0 : 1000.0 * static_cast<double>(runs.back().second - runs.front().first) / kCaptureRate;
        const double rangeMs = speechSpanMs(kDemo + "/mp3/001.mp3", table[0].start, table[2].end, 600);
        qInfo("heard %.1f ms of speech, the three entries hold %.1f ms", heardMs, rangeMs);
        QCOMPARE(runs.size(), std::size_t(1));
        QVERIFY2(std::abs(heardMs - rangeMs) <= 60,
                 qPrintable(QStringLiteral("heard %1 ms, expected %2 ms").arg(heardMs).arg(rangeMs)));

        // The window follows a drag of its title.
        xdotool({"mousemove", QString::number(o.x() + 60), QString::number(o.y() + 8), "mousedown", "1"});
        for (int step = 1; step <= 5; ++step) {
            xdotool({"mousemove", QString::number(o.x() + 60 + 20 * step), QString::number(o.y() + 8 + 10 * step)});
            QTest::qWait(50);
        }
        xdotool({"mouseup", "1"});
        QTest::qWait(300);
        const QPoint moved = geometryOf(window).topLeft();
        QCOMPARE(moved, o + QPoint(100, 50));

        // Alt+F4 shuts down and saves.
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "alt+F4"});
        QVERIFY2(program.waitForFinished(15000), "Alt+F4 did not end the program");
        {
            SettingsStore saved(config.path());
            QCOMPARE(saved.readText(kAppSV, "P", "p", {}), QStringLiteral("2"));
            QCOMPARE(saved.readText(kAppSV, "Y", "p", {}), QStringLiteral("3"));
            QCOMPARE(saved.readText(kAppSV, "S", "p", {}), QStringLiteral("4"));
            QCOMPARE(saved.readText(kAppSV, "Arabic", "p", {}), QStringLiteral("5"));
            QCOMPARE(saved.readText(kAppSV, "Main", "RE", {}), QStringLiteral("2"));
        }

        // The next start: the same order and place.
        QProcess again;
        again.setProcessEnvironment(env);
        again.start(kProgram, {});
        QVERIFY(again.waitForStarted());
        const QString restarted = findWindow("^Sarovend$");
        QVERIFY2(!restarted.isEmpty(), qPrintable(noWindowReport(again)));
        QTest::qWait(500);
        QCOMPARE(geometryOf(restarted).topLeft(), moved);
        const QImage before = QImage(kShots + "/shell-moved-up.png");
        const QImage after = shot(moved, "shell-restarted");
        // The Pickthal caption strip sits right under the control panel again.
        QCOMPARE(after.copy(0, 125, 300, 16), before.copy(0, 125, 300, 16));
        again.terminate();
        QVERIFY(again.waitForFinished(15000));
    }
};

QTEST_MAIN(TestShellE2E)
#include "tst_shell_e2e.moc"
