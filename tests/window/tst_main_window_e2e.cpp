// The real program on the headless desktop (scripts/with-desktop.sh): a first start shows the
// About dialog over a centred window; closing the window by its close image ends the program
// and saves the position, which the next start restores; asked to end, it saves as well.

#include "content/Archive.h"
#include "content/Bytes.h"
#include "content/Compress.h"
#include "content/TestBytes.h"
#include "core/DataFolderCheck.h"
#include "core/SettingsStore.h"
#include "core/SettingsTable.h"

#include "support/Desktop.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;
using namespace sarovend::desktop;

namespace {

const QString kProgram = QStringLiteral(SAROVEND_BINARY_DIR "/src/app/sarovend");

QProcessEnvironment programEnvironment(const QString& config) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");  // the program runs on the desktop, not offscreen
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("SAROVEND_DATA_DIR", config + "/data");
    // The archives start-up looks for, empty: these runs open no sura.
    QDir().mkpath(config + "/data");
    for (const QString& name : requiredDataArchives()) QFile(config + "/data/" + name).open(QIODevice::WriteOnly);
    // The About dialog's three texts.
    std::vector<PackInput> texts;
    for (const char* name : {"About.txt", "keyboard.txt", "version.txt"})
        texts.push_back({name, encodeStream(bytesOf(name))});
    replaceFile((config + "/data/main.dat").toStdString(), buildArchive(texts), "test");
    return env;
}

}  // namespace

class TestMainWindowE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs the headless desktop of scripts/with-desktop.sh");
        QVERIFY(QFile::exists(kProgram));
    }

    void startCloseAndRestart() {
        QTemporaryDir config;
        QProcess program;
        program.setProcessEnvironment(programEnvironment(config.path()));
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());

        // First start: the About dialog over the centred window.
        const QString about = findWindow("^About Sarovend$");
        QVERIFY2(!about.isEmpty(), qPrintable("the About dialog did not appear: " + noWindowReport(program)));
        const QString main = findWindow("^Sarovend$");
        QVERIFY(!main.isEmpty());
        const QRect first = geometryOf(main);
        QCOMPARE(first.size(), QSize(548, 448));
        QCOMPARE(first.topLeft(), QPoint((1280 - 548) / 2, (800 - 448) / 2));
        QVERIFY2(pressUntilClosed(about, "Escape"), "Escape did not close the About dialog");

        // The close image at the right end of the title strip ends the program.
        xdotool({"mousemove", QString::number(first.x() + 538), QString::number(first.y() + 8), "click", "1"});
        QVERIFY2(program.waitForFinished(10000), "the program did not end after its close image was clicked");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        SettingsStore store(config.path());
        QCOMPARE(store.readText(kAppSV, "Main", "Left", {}), QString::number(first.x() * 15));
        QCOMPARE(store.readText(kAppSV, "Main", "Top", {}), QString::number(first.y() * 15));
        QCOMPARE(store.readText(kAppSV, "Vol", "Pos", {}), QStringLiteral("500"));
        QCOMPARE(store.readText(kAppSV, "Main", "Sura", {}), QStringLiteral("-1"));
        QCOMPARE(store.readText(kAppSV, "About", "Show3", {}), QStringLiteral("1"));

        // Second start from a moved position, without the About dialog.
        {
            SettingsStore edit(config.path());
            edit.writeText(kAppSV, "Main", "Left", "1500");
            edit.writeText(kAppSV, "Main", "Top", "3000");
            edit.writeText(kAppSV, "About", "Show3", "0");
            edit.writeText(kAppSV, "Vol", "Pos", "NO");
            QVERIFY(edit.sync());
        }
        QProcess again;
        again.setProcessEnvironment(programEnvironment(config.path()));
        again.start(kProgram, {"NOARABIC"});
        QVERIFY(again.waitForStarted());
        const QString second = findWindow("^Sarovend$");
        QVERIFY2(!second.isEmpty(), qPrintable(noWindowReport(again)));
        QCOMPARE(geometryOf(second).topLeft(), QPoint(100, 200));
        QVERIFY(xdotool({"search", "--onlyvisible", "--name", "^About Sarovend$"}).isEmpty());
        // Asked to end (as when the session ends), it shuts down the ordinary way and saves.
        again.terminate();
        QVERIFY(again.waitForFinished(10000));
        QCOMPARE(again.exitCode(), 0);
        SettingsStore after(config.path());
        QCOMPARE(after.readText(kAppSV, "Vol", "Pos", {}), QStringLiteral("500"));
        QCOMPARE(after.readText(kAppSV, "Main", "Top", {}), QStringLiteral("3000"));
    }

    // At a larger scale the window keeps its layout, only larger, and opens with its caption
    // strip in view, also when it is taller than the screen (2 x 448 px on an 800 px screen).
    void opensInViewAtAnyScale_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QSize>("size");
        QTest::newRow("scale 1.5") << "QT_SCALE_FACTOR=1.5" << QSize(822, 672);
        QTest::newRow("scale 2") << "QT_SCALE_FACTOR=2" << QSize(1096, 896);
        QTest::newRow("192 dpi") << "QT_FONT_DPI=192" << QSize(1096, 896);
    }
    void opensInViewAtAnyScale() {
        QFETCH(QString, setting);
        QFETCH(QSize, size);
        QTemporaryDir config;
        QProcessEnvironment env = programEnvironment(config.path());
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        {
            SettingsStore store(config.path());
            store.writeText(kAppSV, "About", "Show3", "0");
            QVERIFY(store.sync());
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        const QString main = findWindow("^Sarovend$");
        QVERIFY2(!main.isEmpty(), qPrintable(noWindowReport(program)));
        QTest::qWait(500);
        const QRect shown = geometryOf(main);
        QCOMPARE(shown.size(), size);
        QVERIFY2(shown.x() >= 0 && shown.y() >= 0 && shown.right() < 1280,
                 qPrintable(QStringLiteral("at %1,%2").arg(shown.x()).arg(shown.y())));
        screenshot(shown.intersected(QRect(0, 0, 1280, 800)), QStringLiteral(SAROVEND_BINARY_DIR "/screenshots"),
                   "window-" + QString(QTest::currentDataTag()).replace(' ', '-'));
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
    }

    // Asked to end while the first start's About dialog is up: shut-down still runs and saves.
    void endRequestDuringAbout() {
        QTemporaryDir config;
        QProcess program;
        program.setProcessEnvironment(programEnvironment(config.path()));
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(!findWindow("^About Sarovend$").isEmpty(),
                 qPrintable("the About dialog did not appear: " + noWindowReport(program)));
        program.terminate();
        QVERIFY2(program.waitForFinished(10000), "the program did not end");
        QCOMPARE(program.exitCode(), 0);
        SettingsStore store(config.path());
        QCOMPARE(store.readText(kAppSV, "Vol", "Pos", {}), QStringLiteral("500"));
        QCOMPARE(store.readText(kAppSV, "Main", "Sura", {}), QStringLiteral("-1"));
    }

    // Told to use the sound server when none answers, the program still starts and plays silently.
    void startsWhenTheForcedSoundServerIsMissing() {
        QTemporaryDir config;
        QProcessEnvironment env = programEnvironment(config.path());
        env.insert("SAROVEND_AUDIO_SINK", "pulse");
        env.insert("PULSE_SERVER", "unix:" + config.path() + "/no-such-server");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(!findWindow("^About Sarovend$").isEmpty(), "the program did not start");
        program.terminate();
        QVERIFY2(program.waitForFinished(10000), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // A data folder that is not there is told in one box before the window; start-up goes on
    // once it is closed (About, which has no texts either, says so in a box of its own).
    void missingDataFolderIsToldFirst() {
        QTemporaryDir config;
        QProcessEnvironment env = programEnvironment(config.path());
        env.insert("SAROVEND_DATA_DIR", config.path() + "/nowhere");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        const QString box = findWindow("^Sarovend: data folder$");
        QVERIFY2(!box.isEmpty(), qPrintable("the data folder was not told: " + noWindowReport(program)));
        QVERIFY(xdotool({"search", "--onlyvisible", "--name", "^(Sarovend|About Sarovend)$"}).isEmpty());
        QVERIFY2(pressUntilClosed(box, "Return"), "Return did not close the data folder's message");
        // Start-up goes on: About, whose texts are not there either, says so first.
        const QString error = findWindow("^Error$");
        QVERIFY2(!error.isEmpty(), qPrintable("start-up did not go on: " + noWindowReport(program)));
        QVERIFY2(pressUntilClosed(error, "Return"), "Return did not close the About texts' message");
        QVERIFY2(!findWindow("^About Sarovend$").isEmpty(), qPrintable("no About dialog: " + noWindowReport(program)));
        program.terminate();
        QVERIFY2(program.waitForFinished(10000), "the program did not end");
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestMainWindowE2E)
#include "tst_main_window_e2e.moc"
