// The shortcuts as a user types them: the real program on a headless display of its own with a
// real keyboard layout (US, French, Arabic), real key events from xdotool. A shortcut follows the key's place, as a US
// layout names it, whatever the layout types there; a key the handler acted on does not move the sura list as well;
// keys typed in the dropped-down list reach the handler. What the keys did is read from the settings the program saves
// when Alt+F4 ends it.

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

// A display of its own whose keyboard has a layout from the start: a private copy of the
// keyboard descriptions in which the default (US) symbols are the layout's. (A layout loaded
// into a running headless server with setxkbmap is compiled there but not always taken.) The
// display is this process's DISPLAY, for xdotool and the program, while it lives.
class LayoutDisplay {
public:
    explicit LayoutDisplay(const QString& layout) : before_(qgetenv("DISPLAY")) {
        const QString xkb = dir_.filePath("xkb");
        if (QProcess::execute("cp", {"-r", "/usr/share/X11/xkb", xkb}) != 0) return;
        if (layout != "us") {
            QFile us(xkb + "/symbols/us");
            if (!us.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
            us.write(
                QStringLiteral("default partial alphanumeric_keys\nxkb_symbols \"basic\" { include \"%1(basic)\" };\n")
                    .arg(layout)
                    .toUtf8());
        }
        for (int n = 150; n < 200 && name_.isEmpty(); ++n)
            if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
                !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                name_ = QStringLiteral(":%1").arg(n);
        server_.start("Xvfb", {name_, "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset", "-xkbdir", xkb});
        if (!server_.waitForStarted()) return;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000 && QProcess::execute("xdpyinfo", {"-display", name_}) != 0) QTest::qWait(100);
        ready_ = QProcess::execute("xdpyinfo", {"-display", name_}) == 0;
        if (ready_) qputenv("DISPLAY", name_.toLatin1());
    }
    ~LayoutDisplay() {
        qputenv("DISPLAY", before_);
        server_.terminate();
        server_.waitForFinished(5000);
    }
    bool ready() const { return ready_; }

private:
    QByteArray before_;
    QTemporaryDir dir_;
    QString name_;
    QProcess server_;
    bool ready_ = false;
};

}  // namespace

class TestKeyboardE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SAROVEND_NEED_PLAYER_RUN(kDemo + "/mp3/001.mp3"); }

    // Sura 1 is chosen from the list (which keeps the focus), then the keys are typed; "drop"
    // opens the list first. saved: "Section/key=value" as the program saved them.
    void keys_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("Page Down and Home on the sura list act once")
            << "us" << QStringList{"Next", "Home"} << QStringList{"Main/Sura=1", "Main/RE=286"};
        QTest::newRow("Shift+3 on a US layout is 3") << "us" << QStringList{"shift+3"} << QStringList{"Main/RE=2"};
        QTest::newRow("the digit row of a French layout") << "fr" << QStringList{"eacute"} << QStringList{"Main/RE=1"};
        QTest::newRow("Alt+A on an Arabic layout")
            << "ara" << QStringList{"alt+Arabic_sheen"} << QStringList{"Arabic/p=h"};
        QTest::newRow("M (next range) on an Arabic layout")
            << "ara" << QStringList{"2", "Arabic_tehmarbuta"} << QStringList{"Main/RB=2", "Main/RE=3"};
        QTest::newRow("a digit in the dropped-down list")
            << "us" << QStringList{"drop", "3", "Escape"} << QStringList{"Main/Sura=0", "Main/RE=2"};
    }
    void keys() {
        QFETCH(QString, layout);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, saved);
        const LayoutDisplay display(layout);
        QVERIFY2(display.ready(), qPrintable("no display with the keyboard layout " + layout));
        NullSinkCapture sound(QStringLiteral("sarovend_keyboard_e2e"));
        QVERIFY2(sound.ready(), "cannot add a null sink to the sound server");
        QTemporaryDir config;
        QVERIFY(writeHeardOnceSettings(config.path()));
        QProcess program;
        program.setProcessEnvironment(playerEnvironment(config.path(), kDemo + "/data", sound.sink()));
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        const QString window = findWindow("^Sarovend$");
        QVERIFY2(!window.isEmpty(), qPrintable(noWindowReport(program)));
        const QPoint o = geometryOf(window).topLeft();
        xdotool({"windowfocus", "--sync", window});
        // Sura 1 from the selector; the list keeps the keyboard.
        click(o + QPoint(170, 38));
        QTest::qWait(500);
        xdotool({"key", "Return"});
        QTest::qWait(800);
        for (const QString& key : keys) {
            if (key == "drop") {
                click(o + QPoint(170, 38));
            } else {
                xdotool({"key", key});
            }
            QTest::qWait(700);
        }
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "alt+F4"});
        QVERIFY2(program.waitForFinished(15000), "Alt+F4 did not end the program");
        SettingsStore store(config.path());
        for (const QString& entry : saved) {
            const QString key = entry.section('=', 0, 0);
            QCOMPARE(key + "=" + store.readText(kAppSV, key.section('/', 0, 0), key.section('/', 1), {}), entry);
        }
    }
};

QTEST_MAIN(TestKeyboardE2E)
#include "tst_keyboard_e2e.moc"
