// The clipboard verse link as another program uses it: the real program on the headless desktop
// (scripts/with-desktop.sh), playing into a null sink of its own, with text put on the desktop's
// clipboard by xclip. A link on the clipboard at start moves nothing; "114:1-3" opens sura 114
// and recites verses 1 to 3; text that does not fit, and a link in the primary selection, change
// nothing.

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

// Text on one of the desktop's selections, served by xclip until another program takes that
// selection or this object goes.
class Copied {
public:
    explicit Copied(const QString& text, const QString& selection = QStringLiteral("clipboard"))
        : text_(text), selection_(selection) {
        xclip_.start("xclip", {"-quiet", "-selection", selection});
        if (!xclip_.waitForStarted(5000)) return;
        xclip_.write(text.toUtf8());
        xclip_.closeWriteChannel();
    }
    ~Copied() {
        if (xclip_.state() == QProcess::NotRunning) return;
        xclip_.kill();
        xclip_.waitForFinished(5000);
    }
    // The selection holds the text (xclip has taken it), within a generous time.
    bool served() const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (run("xclip", {"-o", "-selection", selection_}) == text_) return true;
            QTest::qWait(50);
        }
        return false;
    }

private:
    QString text_;
    QString selection_;
    QProcess xclip_;
};

}  // namespace

class TestClipboardLinkE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SAROVEND_NEED_PLAYER_RUN(kDemo + "/mp3/114.mp3"); }

    void linkFromTheClipboard() {
        NullSinkCapture sound(QStringLiteral("sarovend_clipboard_e2e"));
        QVERIFY2(sound.ready(), "cannot add a null sink to the sound server");
        QTemporaryDir config;
        QVERIFY(writeHeardOnceSettings(config.path()));
        // A link already on the clipboard when the program starts.
        const Copied atStart(QStringLiteral("1:2"));
        QVERIFY(atStart.served());

        QVERIFY(sound.start(config.filePath("capture.raw")));
        const QProcessEnvironment env = playerEnvironment(config.path(), kDemo + "/data", sound.sink());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(!findWindow("^Sarovend$").isEmpty(), program.readAllStandardError().constData());
        QTest::qWait(1000);

        // Another program copies a range of sura 114: verses 1 to 3 are entries 1 to 3.
        const auto table =
            readPosTable(readMember((kDemo + "/data/pos.dat").toStdString(), "114.pos", MemberKind::Raw), 7, "114.pos");
        {
            const Copied link(QStringLiteral("114:1-3"));
            QVERIFY(link.served());
            QTest::qWait(static_cast<int>(table[3].end - table[1].start) + 4000);
        }

        // Text that does not fit, and a link in the primary selection instead of the clipboard.
        for (const QString& other : {QStringLiteral("114:0"), QStringLiteral("1:2 3"), QStringLiteral("word")}) {
            const Copied text(other);
            QVERIFY(text.served());
            QTest::qWait(300);
        }
        {
            const Copied primary(QStringLiteral("1:2"), QStringLiteral("primary"));
            QVERIFY(primary.served());
            QTest::qWait(3000);
        }
        sound.stop();

        // The sura and range the program saves at shut-down: 114, verses 1 to 3.
        program.terminate();
        QVERIFY2(program.waitForFinished(15000), "the program did not end");
        {
            SettingsStore saved(config.path());
            QCOMPARE(saved.readText(kAppSV, "Main", "Sura", {}), QStringLiteral("113"));
            QCOMPARE(saved.readText(kAppSV, "Main", "RB", {}), QStringLiteral("1"));
            QCOMPARE(saved.readText(kAppSV, "Main", "RE", {}), QStringLiteral("3"));
        }

        // One run of speech, as long as that stretch of the recording.
        const auto runs = speech(sound.left(), kCaptureRate * 600 / 1000);
        const double heardMs =
            runs.empty() ? 0 : 1000.0 * static_cast<double>(runs.back().second - runs.front().first) / kCaptureRate;
        const double rangeMs = speechSpanMs(kDemo + "/mp3/114.mp3", table[1].start, table[3].end, 600);
        qInfo("heard %zu run(s), %.1f ms of speech; verses 1 to 3 hold %.1f ms", runs.size(), heardMs, rangeMs);
        QCOMPARE(runs.size(), std::size_t(1));
        QVERIFY2(std::abs(heardMs - rangeMs) <= 60,
                 qPrintable(QStringLiteral("heard %1 ms, expected %2 ms").arg(heardMs).arg(rangeMs)));
    }
};

QTEST_MAIN(TestClipboardLinkE2E)
#include "tst_clipboard_link_e2e.moc"
