// Choosing a reciter as a user does: the real program on the headless desktop, its Reciter
// submenu opened with the mouse and keys and read through the accessibility bus (as a screen
// reader reads it), its sound heard from a null sink of its own. On a first start the submenu
// offers both reciters of the small demo set, the one in use checked; the one recorded verse by
// verse is chosen, and a three-verse range of sura 1 is heard from its verse files, sample for
// sample, while the verse shown follows; switching back to the one-file reciter while reciting
// goes on from that recording; the next start reads the choice back.

#include "content/Archive.h"
#include "content/SuraContent.h"
#include "support/AtspiProbe.h"
#include "support/Desktop.h"
#include "support/PlayerRun.h"
#include "support/SoundCapture.h"
#include "support/SoundMatch.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace sarovend;
using namespace sarovend::desktop;

namespace {

const QString kOneFile = QStringLiteral("Demo voice 1");
const QString kVerseByVerse = QStringLiteral("Demo voice 2 (verse by verse)");
const QString kAdd = QStringLiteral("Add Reciter Folder...");
constexpr double kSpeechMagnitude = 300;  // a 100 ms block of a recording louder on average holds speech

// The last menu told whole that lists a reciter, as a screen reader reads it: each item's name,
// and " (checked)" after the one checked.
QStringList reciterMenu(const QStringList& told) {
    QStringList menu;
    QStringList reciters;
    for (const QString& line : told) {
        if (line == QStringLiteral("menu")) {
            menu.clear();
        } else if (line == QStringLiteral("end")) {
            if (menu.join(' ').contains(QStringLiteral("Demo voice"))) reciters = menu;
        } else {
            const QStringList f = line.split('\t');
            menu << f.value(1) + (f.value(2) == QStringLiteral("checked") ? QStringLiteral(" (checked)") : QString());
        }
    }
    return reciters;
}

// Opens the main menu with "S e t t i n g s" and its Reciter submenu with R, twice ("&Range Mode
// Settings" comes first); the submenu as a screen reader reads it when its first item takes the
// focus (empty when it does not within the timeout). The menu stays open.
QStringList openReciterMenu(const QProcess& program, const QPoint& origin) {
    ProbeListener menus;
    if (!menus.start({"menus", "Sarovend", "120"})) return {};
    // The menu is a window of the program's own.
    const QStringList pid{"search", "--onlyvisible", "--pid", QString::number(program.processId())};
    const auto windows = [&] { return xdotool(pid).split('\n', Qt::SkipEmptyParts).size(); };
    const qsizetype before = windows();
    click(origin + QPoint(362 + 30, 2 + 6));
    QElapsedTimer timer;
    timer.start();
    while (windows() <= before) {
        if (timer.elapsed() > 20000) return {};
        QTest::qWait(50);
    }
    QTest::qWait(200);
    xdotool({"key", "i"});  // Rec&iter
    menus.waitUntil([](const QStringList& told) { return !reciterMenu(told).isEmpty(); }, 20000);
    return reciterMenu(menus.lines());
}

// Sound at the capture's rate: the files' first channels back to back, or one file's stretch
// [fromMs, toMs).
std::vector<float> recorded(const QStringList& files) {
    std::vector<std::int16_t> all;
    int rate = kCaptureRate;
    for (const QString& file : files) {
        const std::vector<std::int16_t> one = firstChannel(file, &rate);
        all.insert(all.end(), one.begin(), one.end());
    }
    return resampled(all, rate, kCaptureRate);
}
std::vector<float> recorded(const QString& file, std::int64_t fromMs, std::int64_t toMs) {
    int rate = kCaptureRate;
    const std::vector<std::int16_t> all = firstChannel(file, &rate);
    const auto first = std::min(all.size(), static_cast<std::size_t>(fromMs * rate / 1000));
    const auto last = std::min(all.size(), static_cast<std::size_t>(toMs * rate / 1000));
    return resampled(std::vector<std::int16_t>(all.begin() + static_cast<std::ptrdiff_t>(first),
                                               all.begin() + static_cast<std::ptrdiff_t>(last)),
                     rate, kCaptureRate);
}

QStringList verseFiles(int firstEntry, int lastEntry) {
    QStringList files;
    for (int entry = firstEntry; entry <= lastEntry; ++entry)
        files << kDemo + QStringLiteral("/verses/001%1.mp3").arg(entry + 1, 3, 10, QLatin1Char('0'));
    return files;
}

std::vector<float> captured(const NullSinkCapture& sound) {
    const std::vector<std::int16_t> left = sound.left();
    return {left.begin(), left.end()};
}

std::function<bool(const QStringList&)> toldOf(const QString& verse) {
    return [verse](const QStringList& told) { return told.contains(verse); };
}

QString described(const char* what, const HeardMatch& m) {
    return QStringLiteral("%1: %2 of %3 blocks of speech heard").arg(QLatin1String(what)).arg(m.found).arg(m.blocks);
}

// The longest silence between the first and the last speech heard, ms.
double longestSilenceMs(const std::vector<std::int16_t>& left) {
    const auto runs = speech(left, kCaptureRate * 100 / 1000);
    std::int64_t longest = 0;
    for (std::size_t i = 1; i < runs.size(); ++i) longest = std::max(longest, runs[i].first - runs[i - 1].second);
    return 1000.0 * static_cast<double>(longest) / kCaptureRate;
}

}  // namespace

class TestReciterE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SAROVEND_NEED_PLAYER_RUN(kDemo + "/verses/001001.mp3");
        QVERIFY(QFile::exists(kDemo + "/mp3/001.mp3"));
    }

    void chooseReciterWhileReciting() {
        NullSinkCapture sound(QStringLiteral("sarovend_reciter_e2e"));
        QVERIFY2(sound.ready(), "cannot add a null sink to the sound server");
        QTemporaryDir config;
        QProcess program;
        QString why;
        QString window = startAccessiblePlayer(program, config.path(), sound.sink(), why);
        QVERIFY2(!window.isEmpty(), qPrintable(why));
        QPoint origin = geometryOf(window).topLeft();
        const auto table =
            readPosTable(readMember((kDemo + "/data/pos.dat").toStdString(), "001.pos", MemberKind::Raw), 7, "001.pos");

        // A first start lists both installed reciters, the default one (the one-file recordings
        // beside the data folder) in use.
        QCOMPARE(openReciterMenu(program, origin),
                 QStringList({"1 " + kOneFile + " (checked)", "2 " + kVerseByVerse, kAdd}));
        xdotool({"key", "2"});
        QTest::qWait(500);

        // Sura 1 from the keyboard (S, its number, Enter), then "3": its first three verses.
        ProbeListener verses;
        QVERIFY2(verses.start({"describe", "Sarovend", "Arabic Text", "180"}),
                 "the Arabic pane's verse descriptions cannot be heard");
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "s"});
        const QString quick = findWindow("^Quick Sura Select$");
        QVERIFY2(!quick.isEmpty(), "S did not open Quick Sura Select");
        QTest::qWait(500);
        xdotool({"windowfocus", "--sync", quick});
        xdotool({"key", "1"});
        QVERIFY(pressUntilClosed(quick, "Return"));
        QVERIFY2(verses.waitUntil(toldOf("1:1"), 30000), "sura 1 did not open");
        QVERIFY(sound.start(config.filePath("verse-by-verse.raw")));
        QTest::qWait(300);
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "3"});
        QVERIFY2(verses.waitUntil(toldOf("1:3"), 30000), qPrintable(verses.lines().join(' ')));
        const std::vector<float> thirdVerse = recorded(verseFiles(2, 2));
        QTest::qWait(static_cast<int>(1000 * thirdVerse.size() / kCaptureRate) + 3000);
        sound.stop();

        // Heard from the verse files, not from the one-file recording of the same verses, and
        // the verse shown went through the range.
        const std::vector<float> heard = captured(sound);
        const HeardMatch fromVerseFiles = findHeard(heard, recorded(verseFiles(0, 2)), kCaptureRate, kSpeechMagnitude);
        const HeardMatch fromOneFile = findHeard(heard, recorded(kDemo + "/mp3/001.mp3", table[0].start, table[2].end),
                                                 kCaptureRate, kSpeechMagnitude);
        qInfo("%s; %s", qPrintable(described("verse files", fromVerseFiles)),
              qPrintable(described("one file", fromOneFile)));
        QVERIFY2(fromVerseFiles.share() >= 0.8, qPrintable(described("verse files", fromVerseFiles)));
        QVERIFY2(fromOneFile.share() <= 0.25, qPrintable(described("the one-file recording", fromOneFile)));
        QCOMPARE(verses.lines().join(' '), QStringLiteral("1:1 1:2 1:3"));

        // "7": the whole sura, and once its second verse is shown, the one-file reciter.
        const qsizetype toldBefore = verses.lines().size();
        const auto toldSince = [&] { return verses.lines().mid(toldBefore); };
        QVERIFY(sound.start(config.filePath("switched.raw")));
        QTest::qWait(300);
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "7"});
        QVERIFY2(verses.waitUntil([&](const QStringList&) { return toldSince().contains("1:2"); }, 30000),
                 qPrintable(toldSince().join(' ')));
        QCOMPARE(openReciterMenu(program, origin),
                 QStringList({"1 " + kVerseByVerse + " (checked)", "2 " + kOneFile, kAdd}));
        const int switchedAt = entryOfVerse(1, toldSince().last().section(':', 1).toInt());
        xdotool({"key", "2"});
        QVERIFY2(switchedAt <= 4, "the menu took so long that the sura was nearly over");
        QVERIFY2(verses.waitUntil([&](const QStringList&) { return toldSince().contains("1:7"); }, 60000),
                 qPrintable(toldSince().join(' ')));
        QTest::qWait(table[6].end - table[6].start + 3000);
        sound.stop();

        // The verses after the one it was at are heard from the one-file recording, not the
        // verse files; the sound went on, and so did the verse shown.
        const std::vector<float> after = captured(sound);
        const HeardMatch fromOneFileAfter = findHeard(
            after,
            recorded(kDemo + "/mp3/001.mp3", table[static_cast<std::size_t>(switchedAt + 1)].start, table[6].end),
            kCaptureRate, kSpeechMagnitude);
        const HeardMatch fromVerseFilesAfter =
            findHeard(after, recorded(verseFiles(switchedAt + 2, 6)), kCaptureRate, kSpeechMagnitude);
        qInfo("switched at entry %d; %s; %s", switchedAt, qPrintable(described("one file", fromOneFileAfter)),
              qPrintable(described("verse files", fromVerseFilesAfter)));
        QVERIFY2(fromOneFileAfter.share() >= 0.8, qPrintable(described("the one-file recording", fromOneFileAfter)));
        QVERIFY2(fromVerseFilesAfter.share() <= 0.25, qPrintable(described("verse files", fromVerseFilesAfter)));
        const double silenceMs = longestSilenceMs(sound.left());
        qInfo("longest silence while reciting: %.0f ms", silenceMs);
        QVERIFY2(silenceMs < 2000, qPrintable(QStringLiteral("the sound stopped for %1 ms").arg(silenceMs)));
        QCOMPARE(toldSince().join(' '), QStringLiteral("1:1 1:2 1:3 1:4 1:5 1:6 1:7"));

        // Alt+F4 ends the program; the next start lists both, the one-file reciter in use.
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "alt+F4"});
        QVERIFY2(program.waitForFinished(15000), "Alt+F4 did not end the program");
        QProcess again;
        again.setProcessEnvironment(program.processEnvironment());
        again.start(kProgram, {});
        QVERIFY(again.waitForStarted());
        window = findWindow("^Sarovend$");
        QVERIFY2(!window.isEmpty(), qPrintable(noWindowReport(again)));
        origin = geometryOf(window).topLeft();
        QCOMPARE(openReciterMenu(again, origin),
                 QStringList({"1 " + kOneFile + " (checked)", "2 " + kVerseByVerse, kAdd}));
        xdotool({"key", "Escape"});
        xdotool({"key", "Escape"});
        again.terminate();
        QVERIFY(again.waitForFinished(15000));
    }
};

QTEST_MAIN(TestReciterE2E)
#include "tst_reciter_e2e.moc"
