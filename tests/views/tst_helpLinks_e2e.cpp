// The real program on the headless desktop (scripts/with-desktop.sh) with the small demo data
// set and its companion folder: a user opens sura 9 and clicks the Pickthal pane's "C" label;
// the help viewer shows the topic 9:1. The viewer's screenshot is kept in <build>/screenshots.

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
const QString kDemo = QStringLiteral(SAROVEND_BINARY_DIR "/demo-small");
const QString kShots = QStringLiteral(SAROVEND_BINARY_DIR "/screenshots");

// Dark pixels (text) in an image.
int inkIn(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) < 150) ++ink;
        }
    return ink;
}

}  // namespace

class TestHelpLinksE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs the headless desktop of scripts/with-desktop.sh");
        QVERIFY(QFile::exists(kProgram));
        QVERIFY2(QFile::exists(kDemo + "/companion/MorvP.hlp"), "needs the small demo data set (tst_mkdata makes it)");
    }

    void commentaryOfSura9Verse1() {
        QTemporaryDir config;
        {
            SettingsStore store(config.path());
            store.writeText(kAppSV, "About", "Show3", "0");
            writeCompanionPath(store, kDemo + "/companion");
            QVERIFY(store.sync());
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("SAROVEND_DATA_DIR", kDemo + "/data");
        env.insert("SAROVEND_AUDIO_SINK", "null");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        const QString window = findWindow("^Sarovend$");
        QVERIFY(!window.isEmpty());
        const QPoint o = geometryOf(window).topLeft();
        QTest::qWait(300);

        // Sura 9 chosen in the selector: its list opened with the mouse, the ninth item with the keys.
        click(o + QPoint(170, 38));
        QTest::qWait(500);
        xdotool({"key", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return"});
        QTest::qWait(1500);

        // The Pickthal pane's "C" label (the pane starts 250 px down the window).
        click(o + QPoint(474 + 7, 250 + 2 + 6));
        const QString viewer = findWindow("^MorvP\\.hlp - Help$", 15000);
        QVERIFY2(!viewer.isEmpty(), "no help viewer came up");
        QTest::qWait(500);
        QDir().mkpath(kShots);
        const QString shot = kShots + "/help-viewer-9-1.png";
        run(QStringLiteral("import"), {"-window", viewer, shot});
        const QImage image(shot);
        QVERIFY(!image.isNull());
        QVERIFY2(inkIn(image.convertToFormat(QImage::Format_RGB32)) > 200, "the help viewer shows no text");

        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestHelpLinksE2E)
#include "tst_helpLinks_e2e.moc"
