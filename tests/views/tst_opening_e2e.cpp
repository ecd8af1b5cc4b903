// The real program on the headless desktop (scripts/with-desktop.sh) with the small demo data
// set: a user opens sura 2 with the mouse and the keyboard on the selector, moves the Current
// Verse slider to the last verse and scrolls its tall frame with the page's down arrow.
// Sura 114 opened from the command line shows its Urdu translation right to left in the third
// pane. Screenshots are kept in <build>/screenshots to be looked at.

#include "core/SettingsStore.h"
#include "core/SettingsTable.h"

#include "support/Desktop.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;
using namespace sarovend::desktop;

namespace {

const QString kProgram = QStringLiteral(SAROVEND_BINARY_DIR "/src/app/sarovend");
const QString kDemoData = QStringLiteral(SAROVEND_BINARY_DIR "/demo-small/data");
const QString kShots = QStringLiteral(SAROVEND_BINARY_DIR "/screenshots");

QPoint originOf(const QString& window) { return geometryOf(window).topLeft(); }

// The window as the screen shows it, saved under name.
QImage screenshot(const QPoint& origin, const QString& name) { return desktop::screenshot(origin, kShots, name); }

// Pixels of text in a region: dark strokes on the panes' teal.
int inkIn(const QImage& image, const QRect& region) {
    int ink = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) < 150) ++ink;
        }
    return ink;
}

// Screenshots under name until the region shows text, for 15 s at most; the last one.
QImage waitForText(const QPoint& origin, const QString& name, const QRect& region) {
    QImage shot;
    QElapsedTimer timer;
    timer.start();
    do {
        QTest::qWait(200);
        shot = screenshot(origin, name);
    } while (inkIn(shot, region) == 0 && timer.elapsed() < 15000);
    return shot;
}

// Design places in the window: the Arabic viewport and the first and third translation texts.
const QRect kArabic(8, 125 + 16, 510, 100);
const QRect kPickthal(8, 250 + 16, 510, 40);
const QRect kShakir(8, 382 + 16, 510, 40);

// The player started as a user starts it, on the demo set, with no sound and no About dialog.
struct Player {
    explicit Player(const QStringList& arguments = {}) {
        {
            SettingsStore store(config.path());
            store.writeText(kAppSV, "About", "Show3", "0");
            store.sync();
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("SAROVEND_DATA_DIR", kDemoData);
        env.insert("SAROVEND_AUDIO_SINK", "null");
        program.setProcessEnvironment(env);
        program.start(kProgram, arguments);
    }
    ~Player() {
        program.terminate();
        program.waitForFinished(10000);
    }
    QTemporaryDir config;
    QProcess program;
};

}  // namespace

class TestOpeningE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs the headless desktop of scripts/with-desktop.sh");
        QVERIFY(QFile::exists(kProgram));
        QVERIFY2(QFile::exists(kDemoData + "/p.dat"), "needs the small demo data set (tst_mkdata makes it)");
    }

    void openSura2AndScrollATallVerse() {
        Player player;
        QProcess& program = player.program;
        QVERIFY(program.waitForStarted());
        const QString window = findWindow("^Sarovend$");
        QVERIFY(!window.isEmpty());
        const QPoint o = originOf(window);
        QTest::qWait(300);
        const QImage empty = screenshot(o, "no-sura");
        QCOMPARE(inkIn(empty, kPickthal), 0);

        // The selector's list opened with the mouse (the first item highlighted); the second
        // chosen with the keys.
        click(o + QPoint(170, 38));
        QTest::qWait(500);
        xdotool({"key", "Down", "Return"});
        const QImage entry0 = waitForText(o, "sura2-entry0", kPickthal);
        QVERIFY2(inkIn(entry0, kPickthal) > 50, "the Pickthal pane shows no text after sura 2 was chosen");
        QVERIFY2(inkIn(entry0, kArabic) > 200, "the Arabic pane shows no text after sura 2 was chosen");

        // The Current Verse slider pulled to its end: the last verse, taller than the pane.
        click(o + QPoint(90 + 243, 84 + 5));
        QImage last;
        QElapsedTimer timer;
        timer.start();
        do {
            QTest::qWait(200);
            last = screenshot(o, "sura2-entry286");
        } while (last.copy(kPickthal) == entry0.copy(kPickthal) && timer.elapsed() < 10000);
        QVERIFY2(last.copy(kArabic) != entry0.copy(kArabic), "the Arabic frame did not change with the verse");

        // Two clicks on the page's down arrow (each moves it twice: press and release).
        const QPoint downArrow = o + QPoint(8 + 536 - 12, 125 + 16 + 100);
        click(downArrow);
        click(downArrow);
        QImage scrolled;
        timer.restart();
        do {
            QTest::qWait(200);
            scrolled = screenshot(o, "sura2-entry286-scrolled");
        } while (scrolled.copy(kArabic) == last.copy(kArabic) && timer.elapsed() < 10000);
        QVERIFY2(scrolled.copy(kArabic) != last.copy(kArabic), "the down arrow did not scroll the page");
        QVERIFY(inkIn(scrolled, kArabic) > 200);

        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
    }

    // The demo set's third pane holds Urdu: set against the pane's right edge, where its reader
    // begins, while the English pane keeps to the left edge.
    void urduPaneRightToLeft() {
        Player player({QStringLiteral("114:1")});
        QVERIFY(player.program.waitForStarted());
        const QString window = findWindow("^Sarovend$");
        QVERIFY(!window.isEmpty());
        const QPoint o = originOf(window);
        const auto left = [](const QRect& pane) { return QRect(pane.left(), pane.top(), 150, pane.height()); };
        const auto right = [](const QRect& pane) { return QRect(pane.right() - 149, pane.top(), 150, pane.height()); };
        const QImage shot = waitForText(o, "sura114-urdu", kShakir);
        QVERIFY2(inkIn(shot, right(kShakir)) > 50, "no Urdu text at the third pane's right edge");
        QCOMPARE(inkIn(shot, left(kShakir)), 0);
        QVERIFY2(inkIn(shot, left(kPickthal)) > 50, "no English text at the first pane's left edge");
        QCOMPARE(inkIn(shot, right(kPickthal)), 0);
    }
};

QTEST_MAIN(TestOpeningE2E)
#include "tst_opening_e2e.moc"
