// Finding a verse and keeping it as a bookmark, as a user does: the real program on the headless
// desktop (scripts/with-desktop.sh), playing into a null sink of its own. Ctrl+F, "throne",
// Enter: verse 9:129 is heard and its text is in the Pickthal pane; Ctrl+D and Enter keep it as
// a bookmark; Alt+F4, and after a new start the Bookmarks submenu recites it again. Screenshots
// of the dialogs and the menu are kept in the build folder.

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

const QPoint kSettingsButton(392, 8);  // "S e t t i n g s": the short main menu
const QPoint kPickthalText(60, 250 + 16 + 8);

// A dialog of the program, shown and placed (it is centred once shown), with the keyboard.
QString dialogWindow(const QString& title) {
    const QString dialog = findWindow("^" + title + "$");
    if (dialog.isEmpty()) return {};
    QTest::qWait(700);
    xdotool({"windowfocus", "--sync", dialog});
    return dialog;
}

bool gone(const QString& title) { return waitUntilGone("^" + title + "$"); }

// The speech heard, and that of the recording's stretch of verse 9:129, ms.
std::pair<double, double> heardAndExpected(const NullSinkCapture& sound, const PosRecord& verse) {
    const auto runs = speech(sound.left(), kCaptureRate * 600 / 1000);
    const double heard =
        runs.size() != 1 ? -1 : 1000.0 * static_cast<double>(runs.back().second - runs.front().first) / kCaptureRate;
    return {heard, speechSpanMs(kDemo + "/mp3/009.mp3", verse.start, verse.end, 600)};
}

}  // namespace

class TestFindBookmarksE2E : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SAROVEND_NEED_PLAYER_RUN(kDemo + "/mp3/009.mp3"); }

    void findRecitesAndBookmarkRecitesAgain() {
        NullSinkCapture sound(QStringLiteral("sarovend_find_e2e"));
        QVERIFY2(sound.ready(), "cannot add a null sink to the sound server");
        QTemporaryDir config;
        QVERIFY(writeHeardOnceSettings(config.path()));
        const QProcessEnvironment env = playerEnvironment(config.path(), kDemo + "/data", sound.sink());
        const PosRecord verse = readPosTable(
            readMember((kDemo + "/data/pos.dat").toStdString(), "009.pos", MemberKind::Raw), 129, "009.pos")[128];
        const int reciteMs = static_cast<int>(verse.end - verse.start) + 4000;

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, {});
        QVERIFY(program.waitForStarted());
        const QString window = findWindow("^Sarovend$");
        QVERIFY2(!window.isEmpty(), program.readAllStandardError().constData());
        const QPoint o = geometryOf(window).topLeft();
        QTest::qWait(500);

        // Ctrl+F (no sura needs to be open), "throne", Enter.
        QVERIFY(sound.start(config.filePath("found.raw")));
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "ctrl+f"});
        const QString find = dialogWindow(QStringLiteral("Find Verse"));
        QVERIFY2(!find.isEmpty(), "Ctrl+F did not open the Find Verse dialog");
        // A word with many verses first, for the picture: whole words first, then beginnings,
        // then words that hold it inside.
        xdotool({"type", "--delay", "50", "kind"});
        QTest::qWait(500);
        screenshot(geometryOf(find), kShots, "find-verse-dialog");
        xdotool({"key", "ctrl+a"});
        xdotool({"type", "--delay", "50", "throne"});
        QTest::qWait(500);
        screenshot(geometryOf(find), kShots, "find-verse-throne");
        xdotool({"key", "Return"});
        QVERIFY2(gone(QStringLiteral("Find Verse")), "Enter did not close the Find Verse dialog");
        QTest::qWait(reciteMs);
        sound.stop();
        const auto [heard, expected] = heardAndExpected(sound, verse);
        qInfo("found: heard %.1f ms of speech, verse 9:129 holds %.1f ms", heard, expected);
        QVERIFY2(std::abs(heard - expected) <= 60,
                 qPrintable(QStringLiteral("heard %1 ms, expected %2 ms").arg(heard).arg(expected)));

        // The Pickthal pane shows the verse: a triple click selects its text (the primary
        // selection, which the clipboard link does not follow).
        xdotool({"mousemove", QString::number(o.x() + kPickthalText.x()), QString::number(o.y() + kPickthalText.y()),
                 "click", "--repeat", "3", "--delay", "80", "1"});
        QTest::qWait(500);
        const QString shown = run("xclip", {"-o", "-selection", "primary"});
        QVERIFY2(shown.contains("Lord of the Great Throne"), qPrintable(shown));
        shot(o, "find-verse-recited");

        // Ctrl+D and Enter: the range kept under the name proposed.
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "ctrl+d"});
        const QString add = dialogWindow(QStringLiteral("Add Bookmark"));
        QVERIFY2(!add.isEmpty(), "Ctrl+D did not open the Add Bookmark dialog");
        screenshot(geometryOf(add), kShots, "add-bookmark-dialog");
        xdotool({"key", "Return"});
        QVERIFY2(gone(QStringLiteral("Add Bookmark")), "Enter did not close the Add Bookmark dialog");
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "alt+F4"});
        QVERIFY2(program.waitForFinished(15000), "Alt+F4 did not end the program");
        {
            SettingsStore saved(config.path());
            QCOMPARE(saved.readText(kAppSV, "Bookmarks", "1", {}), QStringLiteral("9|128|128|9:129 AT-TAWBA"));
        }

        // A new start: S e t t i n g s, Boo(k)marks, 1.
        QProcess again;
        again.setProcessEnvironment(env);
        again.start(kProgram, {});
        QVERIFY(again.waitForStarted());
        const QString restarted = findWindow("^Sarovend$");
        QVERIFY2(!restarted.isEmpty(), qPrintable(noWindowReport(again)));
        const QPoint p = geometryOf(restarted).topLeft();
        QTest::qWait(500);
        QVERIFY(sound.start(config.filePath("bookmark.raw")));
        click(p + kSettingsButton);
        QTest::qWait(700);
        xdotool({"key", "k"});  // Boo&kmarks
        QTest::qWait(500);
        screenshot(QRect(p, QSize(900, 448)), kShots, "bookmarks-menu");
        xdotool({"key", "1"});
        QTest::qWait(reciteMs);
        sound.stop();
        const auto [heardAgain, expectedAgain] = heardAndExpected(sound, verse);
        qInfo("bookmark: heard %.1f ms of speech, verse 9:129 holds %.1f ms", heardAgain, expectedAgain);
        QVERIFY2(std::abs(heardAgain - expectedAgain) <= 60,
                 qPrintable(QStringLiteral("heard %1 ms, expected %2 ms").arg(heardAgain).arg(expectedAgain)));

        // The Organise dialog, for its picture; Esc closes it.
        click(p + kSettingsButton);
        QTest::qWait(700);
        xdotool({"key", "k"});  // Boo&kmarks
        QTest::qWait(300);
        xdotool({"key", "o"});
        const QString organise = dialogWindow(QStringLiteral("Organise Bookmarks"));
        QVERIFY2(!organise.isEmpty(), "the menu did not open the Organise Bookmarks dialog");
        screenshot(geometryOf(organise), kShots, "organise-bookmarks-dialog");
        xdotool({"key", "Escape"});
        QVERIFY(gone(QStringLiteral("Organise Bookmarks")));

        again.terminate();
        QVERIFY(again.waitForFinished(15000));
    }

private:
    static QImage shot(const QPoint& origin, const QString& name) { return screenshot(origin, kShots, name); }
};

QTEST_MAIN(TestFindBookmarksE2E)
#include "tst_find_bookmarks_e2e.moc"
