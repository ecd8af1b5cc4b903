// The range player on the recitation model, without a window, on the small demo data set: the
// audio service plays on the silent sink by a hand-moved clock, so the position the ticks read is
// exact. Ticks are run by hand; the fixture gets through the pause between repetitions by moving
// the clock past it.

#include "PlayerFixture.h"
#include "engine/VerseRecordings.h"

#include <QSignalSpy>

#include <QtTest>

using namespace sarovend;

class TestRangePlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(kDemo + "/data/p.dat"), "needs the small demo data set (tst_mkdata makes it)");
    }

    // The verse follows the recording: one entry a tick, also when the position jumped.
    void verseFollowsTheRecording() {
        PlayerFixture r;
        r.open(2);
        r.range(0, 10);
        r.player().play();
        QVERIFY(r.player().trackingOn());
        QCOMPARE(r.audio.plays(), QStringList{r.span(0, 10)});
        QCOMPARE(r.audio.commands.last(), "setaudio " + QString::fromStdString(r.state.mp3Device) + " volume to 500");
        r.tickAt(r.endOf(0) - 1);
        QCOMPARE(r.current(), 0);
        r.tickAt(r.endOf(0));
        QCOMPARE(r.current(), 1);
        QCOMPARE(r.model.currentEntry(), 1);
        // Past three verse ends at once: caught up over three ticks.
        r.tickAt(r.endOf(3) + 5);
        QCOMPARE(r.current(), 2);
        r.player().tick();
        r.player().tick();
        QCOMPARE(r.current(), 4);
        r.player().tick();
        QCOMPARE(r.current(), 4);
    }

    // Between verse ends the timer sleeps until just before the next one.
    void timerSleepsUntilTheNextVerseEnd() {
        PlayerFixture r;
        r.open(2);
        r.range(0, 10);
        r.player().play();
        r.player().trackingTick();
        const int sleep = r.timer.interval();
        QVERIFY2(sleep > 1 && sleep <= 100, qPrintable(QString::number(sleep)));
        QCOMPARE(long(sleep), std::min(100L, long(r.endOf(0)) - r.position() - 3));
        r.clock.advance(r.endOf(0) - r.position());
        r.player().trackingTick();
        QCOMPARE(r.current(), 1);
        r.player().pauseToggle();
        r.player().trackingTick();
        QCOMPARE(r.timer.interval(), 100);  // paused: nothing to predict
        // Resumed, by the pause toggle or by Play: the timer looks again at once.
        r.player().pauseToggle();
        QCOMPARE(r.timer.interval(), 1);
        r.player().pauseToggle();
        r.player().trackingTick();
        r.player().play();
        QCOMPARE(r.timer.interval(), 1);
    }

    // A range end with nothing left to do (a recitation started by a verse link keeps no
    // repetitions) is looked at rarely until a command moves on; tracking stays on.
    void strandedRangeEndSleepsLong() {
        PlayerFixture r;
        r.open(1);
        auto verse = std::int16_t(6);
        r.player().callSetTextAndRange(verse, verse);
        r.playThrough(5);
        r.player().trackingTick();
        QVERIFY(r.player().trackingOn());
        QCOMPARE(r.timer.interval(), 100);
        r.player().reciteFromCurrent();
        QCOMPARE(r.timer.interval(), 1);
    }

    // The verse advance and the range end seen by one tick: the last verse is shown and the
    // repetition waits, both at once.
    void lastVerseAndRangeEndInOneTick() {
        PlayerFixture r;
        r.state.repeatCount = 2;
        r.open(1);
        r.range(1, 2);
        r.player().play();
        r.tickAt(r.endOf(2));
        QCOMPARE(r.waits, QList<int>{1});
        QCOMPARE(r.audio.plays(), (QStringList{r.span(1, 2), r.span(1, 2)}));
        QCOMPARE(r.current(), 1);  // the repetition starts again at Begin
        QCOMPARE(r.model.repeatsLeft(), 1);
    }

    // The model says whether a recitation is under way: from Play until the range ends with
    // nothing to follow, Stop, or (in Recite Verse) the verse's end; a pause does not end it.
    void recitingFollowsTheRecitation() {
        PlayerFixture r;
        r.state.nextRangeFollows = false;
        r.open(1);
        r.range(1, 2);
        QSignalSpy reciting(&r.model, &RecitationModel::recitingChanged);
        r.player().play();
        r.player().pauseToggle();
        r.player().pauseToggle();
        r.playThrough(2);
        QCOMPARE(reciting.size(), 2);
        QVERIFY(!r.model.reciting());
        r.model.setMode(RecitationModel::Mode::ReciteVerse);
        r.player().play();
        QVERIFY(r.model.reciting());
        r.clock.advance(r.endOf(r.current()) - r.position() + 1);
        QTRY_VERIFY(!r.model.reciting());
        r.player().play();
        r.player().stop();
        QVERIFY(!r.model.reciting());
        QCOMPARE(reciting.size(), 6);
    }

    // A range of one entry never moves Current; at its end the next range of one entry follows
    // after the pause.
    void oneEntryRange() {
        PlayerFixture r;
        r.open(1);
        r.range(3, 3);
        r.player().play();
        r.tickAt(r.endOf(3) - 1);
        QCOMPARE(r.current(), 3);
        r.tickAt(r.endOf(3));
        QCOMPARE(r.waits, QList<int>{1});
        QCOMPARE(r.audio.plays(), (QStringList{r.span(3, 3), r.span(4, 4)}));
        QCOMPARE(r.model.rangeBegin(), 4);
        QCOMPARE(r.model.rangeEnd(), 4);
        QCOMPARE(r.current(), 4);
    }

    // Three hearings with two pauses, then the next range or a stop.
    void repetitions_data() {
        QTest::addColumn<bool>("nextRange");
        QTest::newRow("then the next range") << true;
        QTest::newRow("then a stop") << false;
    }
    void repetitions() {
        QFETCH(bool, nextRange);
        PlayerFixture r;
        r.state.repeatCount = 3;
        r.state.pauseSeconds = 2;
        r.state.nextRangeFollows = nextRange;
        r.open(1);
        r.range(1, 2);
        r.player().play();
        for (int hearing = 0; hearing < 3; ++hearing) r.playThrough(2);
        const QString range = r.span(1, 2);
        if (nextRange) {
            QCOMPARE(r.waits, (QList<int>{2, 2, 2}));
            QCOMPARE(r.audio.plays(), (QStringList{range, range, range, r.span(3, 4)}));
            QVERIFY(r.player().trackingOn());
        } else {
            QCOMPARE(r.waits, (QList<int>{2, 2}));
            QCOMPARE(r.audio.plays(), (QStringList{range, range, range}));
            QVERIFY(!r.player().trackingOn());
        }
    }

    // An unlimited count repeats the range at the sura's end; the next sura never starts.
    void unlimitedNeverLeavesTheSura() {
        PlayerFixture r;
        r.state.repeatCount = 0;
        r.open(114);
        r.player().play();
        for (int hearing = 0; hearing < 4; ++hearing) r.playThrough(6);
        QCOMPARE(r.suras.selectedSura(), 114);
        QCOMPARE(r.audio.plays().size(), 5);
        QCOMPARE(r.waits.size(), 4);
    }

    // What follows the end of a sura.
    void afterTheSura_data() {
        QTest::addColumn<int>("sura");
        QTest::addColumn<int>("begin");
        QTest::addColumn<QString>("follow");  // next, restart, stop
        QTest::addColumn<int>("nextSura");
        QTest::addColumn<int>("nextBegin");
        QTest::addColumn<int>("nextEnd");
        QTest::addColumn<int>("waits");
        QTest::addRow("whole sura, next sura whole") << 1 << 0 << "next" << 2 << 0 << 286 << 1;
        QTest::addRow("last two entries, next sura's first two") << 1 << 5 << "next" << 2 << 0 << 1 << 1;
        QTest::addRow("sura 114 stops without a pause") << 114 << 0 << "next" << 114 << 0 << 6 << 0;
        QTest::addRow("same sura again, same length") << 2 << 284 << "restart" << 2 << 0 << 2 << 1;
        QTest::addRow("stop") << 9 << 120 << "stop" << 9 << 120 << 128 << 0;
    }
    void afterTheSura() {
        QFETCH(int, sura);
        QFETCH(int, begin);
        QFETCH(QString, follow);
        QFETCH(int, nextSura);
        QFETCH(int, nextBegin);
        QFETCH(int, nextEnd);
        QFETCH(int, waits);
        PlayerFixture r;
        r.state.nextSuraFollows = follow == "next";
        r.state.restartSura = follow == "restart";
        r.state.stopRecitation = follow == "stop";
        r.open(sura);
        const int last = r.model.lastEntry();
        r.range(begin, last);
        r.player().play();
        r.playThrough(last);
        QCOMPARE(r.waits.size(), waits);
        QCOMPARE(r.suras.selectedSura(), nextSura);
        QCOMPARE(r.model.rangeBegin(), nextBegin);
        QCOMPARE(r.model.rangeEnd(), nextEnd);
        const bool plays = r.waits.size() == 1;
        QCOMPARE(r.player().trackingOn(), plays);
        if (plays) QCOMPARE(r.audio.plays().last(), r.span(r.model.rangeBegin(), r.model.rangeEnd()));
    }

    // The next range is cut at the sura's end and its length is remembered; the same sura
    // again then uses that length.
    void nextRangeAtTheSurasEnd() {
        PlayerFixture r;
        r.state.nextSuraFollows = false;
        r.state.restartSura = true;
        r.open(1);
        r.range(0, 3);
        r.player().nextRange();
        QCOMPARE(r.model.rangeBegin(), 4);
        QCOMPARE(r.model.rangeEnd(), 6);
        QCOMPARE(r.model.rangeStep(), 3);
        r.playThrough(6);
        QCOMPARE(r.model.rangeBegin(), 0);
        QCOMPARE(r.model.rangeEnd(), 3);
        // Back one range: as long as the remembered length.
        r.range(5, 6);
        r.player().previousRange();
        QCOMPARE(r.model.rangeBegin(), 1);
        QCOMPARE(r.model.rangeEnd(), 4);
        // A range of more than 255 entries keeps its length.
        r.open(2);
        r.range(0, 259);
        r.player().nextRange();
        QCOMPARE(r.model.rangeBegin(), 260);
        QCOMPARE(r.model.rangeEnd(), 286);
        QCOMPARE(r.model.rangeStep(), 259);
    }

    // Play, Stop and the pause toggle.
    void transport() {
        PlayerFixture r;
        r.state.repeatCount = 2;
        r.open(1);
        r.range(1, 3);
        r.player().play();
        r.tickAt(r.endOf(1));
        r.player().pauseToggle();
        QVERIFY(r.model.paused());
        const long held = r.position();
        r.clock.advance(5000);
        r.player().tick();
        QCOMPARE(r.position(), held);
        QCOMPARE(r.current(), 2);
        // Play while paused only resumes: no new play, the repetitions stay.
        const qsizetype plays = r.audio.plays().size();
        r.player().play();
        QVERIFY(!r.model.paused());
        QCOMPARE(r.audio.plays().size(), plays);
        QVERIFY(r.audio.commands.last().startsWith("resume "));
        // Paused, then Stop or another sura: Play starts the range, it does not resume.
        for (const bool anotherSura : {false, true}) {
            r.player().pauseToggle();
            if (anotherSura) {
                r.open(2);
                r.open(1);
                r.range(1, 3);
            } else {
                r.player().stop();
            }
            QVERIFY(!r.model.paused());
            r.player().play();
            QCOMPARE(r.audio.plays().last(), r.span(1, 3));
        }
        // Stop, then Play: from Begin with the full count.
        r.player().stop();
        QVERIFY(!r.player().trackingOn());
        QCOMPARE(r.current(), 1);
        r.player().play();
        QCOMPARE(r.model.repeatsLeft(), 2);
        QCOMPARE(r.audio.plays().last(), r.span(1, 3));
        // Recite Verse: Play plays the current verse alone; no tracking.
        r.model.setMode(RecitationModel::Mode::ReciteVerse);
        r.player().modeChanged();
        QVERIFY(!r.player().trackingOn());
        QCOMPARE(r.audio.plays().last(), r.span(1, 1));
        // Next and previous sura open and play.
        r.model.setMode(RecitationModel::Mode::ReciteRange);
        r.player().modeChanged();
        r.player().nextSura();
        QCOMPARE(r.suras.selectedSura(), 2);
        QCOMPARE(r.audio.plays().last(), r.span(0, 286));
        r.player().previousSura();
        QCOMPARE(r.suras.selectedSura(), 1);
        QCOMPARE(r.audio.plays().last(), r.span(0, 6));
    }

    // What happens during the pause between repetitions.
    void duringThePause_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("lastPlay");  // "" when nothing more was played
        QTest::addColumn<int>("repeatsLeft");
        QTest::newRow("nothing: the repetition") << ""
                                                 << "1-2" << 1;
        QTest::newRow("Stop") << "stop"
                              << "" << 1;
        QTest::newRow("another sura") << "sura"
                                      << "" << 1;
        QTest::newRow("the window closed") << "close"
                                           << "" << 2;
        QTest::newRow("Play: the range anew") << "play"
                                              << "1-2" << 2;
        QTest::newRow("a page click: from Current") << "page"
                                                    << "2-2" << 1;
    }
    void duringThePause() {
        QFETCH(QString, action);
        QFETCH(QString, lastPlay);
        QFETCH(int, repeatsLeft);
        PlayerFixture r;
        r.state.repeatCount = 2;
        r.open(1);
        r.range(1, 2);
        r.player().play();
        r.duringWait = [&] {
            if (action == "stop") r.player().stop();
            if (action == "sura") r.open(114);
            if (action == "close") r.close();
            if (action == "play") r.player().play();
            if (action == "page") r.player().reciteFromCurrent();
        };
        r.playThrough(2);
        QCOMPARE(r.waits.size(), 1);
        QCOMPARE(r.audio.plays().size(), lastPlay.isEmpty() ? 1 : 2);
        if (!lastPlay.isEmpty() && action != "sura")
            QCOMPARE(r.audio.plays().last(),
                     r.span(lastPlay.section('-', 0, 0).toInt(), lastPlay.section('-', 1).toInt()));
        if (action != "close") QCOMPARE(r.model.repeatsLeft(), repeatsLeft);
        if (action == "close") QCOMPARE(r.audio.commands.last(), QStringLiteral("close all"));
    }

    // The pause toggle in the pause between repetitions holds the repetition that waits; the
    // resume (the toggle again, or Play) starts it. No tick acts meanwhile, nothing goes to the
    // device, which is idle at the range end, and no repetition is lost or added.
    void pauseInThePauseBetweenRepetitions_data() {
        QTest::addColumn<bool>("resumeByPlay");
        QTest::newRow("resumed by the pause toggle") << false;
        QTest::newRow("resumed by Play") << true;
    }
    void pauseInThePauseBetweenRepetitions() {
        QFETCH(bool, resumeByPlay);
        PlayerFixture r;
        r.state.repeatCount = 3;
        r.state.pauseSeconds = 2;
        r.state.nextRangeFollows = false;
        r.open(1);
        r.range(1, 2);
        r.player().play();
        int playsWhileHeld = -1;
        r.duringWait = [&] {
            r.player().pauseToggle();
            QVERIFY(r.model.paused());
            QTimer::singleShot(0, [&] {
                r.clock.advance(10000);
                playsWhileHeld = int(r.audio.plays().size());
                if (resumeByPlay)
                    r.player().play();
                else
                    r.player().pauseToggle();
            });
        };
        r.playThrough(2);
        QCOMPARE(playsWhileHeld, 1);
        QVERIFY(!r.model.paused());
        QCOMPARE(r.audio.plays().size(), 2);
        QCOMPARE(r.model.repeatsLeft(), 2);
        r.playThrough(2);
        r.playThrough(2);
        QCOMPARE(r.waits, (QList<int>{2, 2}));
        QCOMPARE(r.audio.plays(), (QStringList{r.span(1, 2), r.span(1, 2), r.span(1, 2)}));
        QVERIFY(r.audio.commands.filter(QRegularExpression("^(pause|resume) ")).isEmpty());
        QVERIFY(!r.player().trackingOn());
    }

    // Stop pressed while the next sura is being opened after the end of a sura: nothing plays.
    void stopWhileTheNextSuraOpens() {
        PlayerFixture r;
        r.state.nextSuraFollows = true;
        r.open(1);
        r.player().play();
        r.suras.whileOpening = [&] { r.player().stop(); };
        r.playThrough(6);
        QCOMPARE(r.suras.selectedSura(), 2);
        QCOMPARE(r.audio.plays().size(), 1);
        QVERIFY(!r.player().trackingOn());
    }

    // A sura that cannot be opened, chosen in the pause, leaves the recitation of the sura that
    // stays alone: its repetition follows the pause.
    void failedOpeningInThePause() {
        PlayerFixture r;
        r.suras.damaged = {9};
        r.state.repeatCount = 2;
        r.state.nextRangeFollows = false;
        r.open(1);
        r.range(1, 2);
        r.player().play();
        r.duringWait = [&] { r.open(9); };
        r.playThrough(2);
        QCOMPARE(r.suras.messages, 1);
        QCOMPARE(r.suras.selectedSura(), 1);
        QCOMPARE(r.audio.plays(), (QStringList{r.span(1, 2), r.span(1, 2)}));
        r.playThrough(2);
        QCOMPARE(r.waits.size(), 1);
        QVERIFY(!r.player().trackingOn());
    }

    // A press on the Arabic page, by mode and button.
    void pageClick_data() {
        QTest::addColumn<bool>("verseMode");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("current");     // before the press
        QTest::addColumn<QString>("played");  // "" for nothing
        QTest::addColumn<int>("currentAfter");
        QTest::addColumn<bool>("tracking");
        QTest::addRow("range, left: from Current") << false << Qt::LeftButton << 3 << "3-5" << 3 << true;
        QTest::addRow("range, right: from the next verse") << false << Qt::RightButton << 3 << "4-5" << 4 << true;
        QTest::addRow("range, right at End: nothing") << false << Qt::RightButton << 5 << "" << 5 << false;
        QTest::addRow("verse, left: the current verse") << true << Qt::LeftButton << 3 << "3-3" << 3 << false;
        QTest::addRow("verse, right: the next verse") << true << Qt::RightButton << 3 << "4-4" << 4 << false;
        QTest::addRow("verse, right at End: back to Begin") << true << Qt::RightButton << 5 << "2-2" << 2 << false;
        QTest::addRow("middle button: nothing") << false << Qt::MiddleButton << 3 << "" << 3 << false;
    }
    void pageClick() {
        QFETCH(bool, verseMode);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, played);
        QFETCH(int, current);
        QFETCH(int, currentAfter);
        QFETCH(bool, tracking);
        PlayerFixture r;
        r.open(1);
        r.range(2, 5);
        r.model.setMode(verseMode ? RecitationModel::Mode::ReciteVerse : RecitationModel::Mode::ReciteRange);
        r.model.setCurrentEntry(current);
        r.player().pageClicked(button);
        if (played.isEmpty()) {
            QVERIFY(r.audio.plays().isEmpty());
        } else {
            QCOMPARE(r.audio.plays().size(), 1);
            QCOMPARE(r.audio.plays().last(), r.span(played.section('-', 0, 0).toInt(), played.section('-', 1).toInt()));
        }
        QCOMPARE(r.current(), currentAfter);
        QCOMPARE(r.model.currentEntry(), r.current());
        QCOMPARE(r.player().trackingOn(), tracking);
        QVERIFY(!r.state.mouseBusy);
    }

    // A verse link: verse numbers become entries (one less in suras 1 and 9), clamped.
    void callSetTextAndRange_data() {
        QTest::addColumn<int>("sura");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addRow("sura 1, verse 3 alone") << 1 << 3 << 3 << 2 << 2;
        QTest::addRow("sura 9, verses 1 to 5") << 9 << 1 << 5 << 0 << 4;
        QTest::addRow("sura 2, 255 to 257") << 2 << 255 << 257 << 255 << 257;
        QTest::addRow("sura 2, verse 300") << 2 << 300 << 300 << 286 << 286;
    }
    void callSetTextAndRange() {
        QFETCH(int, sura);
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(int, from);
        QFETCH(int, to);
        PlayerFixture r;
        r.open(sura);
        auto verseBegin = std::int16_t(from);
        auto verseEnd = std::int16_t(to);
        r.player().callSetTextAndRange(verseBegin, verseEnd);
        QCOMPARE(r.model.rangeBegin(), begin);
        QCOMPARE(r.model.rangeEnd(), end);
        QCOMPARE(r.current(), begin);
        QCOMPARE(r.model.currentEntry(), begin);
        QCOMPARE(r.audio.plays(), QStringList{r.span(begin, end)});
        QVERIFY(r.player().trackingOn());
    }

    // The pause is measured on the clock: the step after it waits while the clock has moved the
    // pause's seconds or less, however long the timer runs meanwhile, and runs once the clock is
    // past them; even after 0 seconds only once the tick that saw the range end has returned.
    // Ticks in the pause do nothing.
    void pauseOnTheClock_data() {
        QTest::addColumn<int>("sec");
        QTest::newRow("0 s") << 0;
        QTest::newRow("2 s") << 2;
    }
    void pauseOnTheClock() {
        QFETCH(int, sec);
        PlayerFixture r;
        r.state.repeatCount = 3;
        r.state.pauseSeconds = sec;
        r.open(1);
        r.range(1, 2);
        r.player().play();
        r.clock.advance(r.endOf(2) - r.position());
        r.player().tick();
        QVERIFY(r.player().waitingBetweenRepetitions());
        QCOMPARE(r.audio.plays().size(), 1);
        QCOMPARE(r.model.repeatsLeft(), 2);
        r.clock.advance(std::int64_t(sec) * 1000);
        QTest::qWait(300);  // the timer looks at the clock meanwhile
        r.player().tick();
        QVERIFY(r.player().waitingBetweenRepetitions());
        QCOMPARE(r.audio.plays().size(), 1);
        QCOMPARE(r.model.repeatsLeft(), 2);
        r.clock.advance(1);
        QTRY_VERIFY(!r.player().waitingBetweenRepetitions());
        QCOMPARE(r.audio.plays(), (QStringList{r.span(1, 2), r.span(1, 2)}));
        QCOMPARE(r.current(), 1);
    }

    void soundRunsOutEarly_data() {
        QTest::addColumn<int>("rangeEnd");
        QTest::addColumn<int>("then");  // the entry recited next; -1: the recitation is over
        QTest::newRow("verses left after it: recited from the next") << 5 << 4;
        QTest::newRow("the range's last verse: the range ends") << 3 << -1;
    }

    // A verse file whose length in the index is a second too long (the file kept its size and
    // time): the recording's sound runs out a second before the player expects the verse to end.
    // The player never stays reciting silence: the verse has ended there, the file is measured
    // again and the verses timed by it, and the recitation goes on as at the verse's end.
    void soundRunsOutEarly() {
        QFETCH(int, rangeEnd);
        QFETCH(int, then);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/verses/";
        QVERIFY(QDir().mkpath(folder));
        for (const QFileInfo& file : QDir(kDemo + "/verses").entryInfoList(QDir::Files))
            QVERIFY(QFile::link(file.filePath(), folder + file.fileName()));
        const std::string index = QFile::encodeName(dir.path() + "/lengths").toStdString();
        const std::string folderName = QFile::encodeName(folder).toStdString();
        // The true timings, then the index's line of 114003.mp3 made a second too long.
        const std::vector<PosRecord> truth = VerseRecordings(index).timesOf(folderName, 114, 7).entries;
        QCOMPARE(truth.size(), std::size_t(7));
        QFile indexFile(QFile::decodeName(index.c_str()));
        QVERIFY(indexFile.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = indexFile.readAll().split('\n');
        indexFile.close();
        bool damaged = false;
        for (QByteArray& line : lines) {
            if (!line.endsWith("/114003.mp3")) continue;
            QList<QByteArray> fields = line.split(' ');
            fields[2] = QByteArray::number(fields[2].toLongLong() + fields[3].toLongLong());
            line = fields.join(' ');
            damaged = true;
        }
        QVERIFY(damaged);
        QVERIFY(indexFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        indexFile.write(lines.join('\n'));
        indexFile.close();

        VerseRecordings recordings(index);
        PlayerFixture r(recordings.opener());
        r.state.repeatCount = 1;
        r.state.nextRangeFollows = false;
        r.model.setReciterFolder(folder);
        auto timeByFiles = [&] {
            const FolderTimings timings = recordings.timesOf(folderName, 114, 7);
            QVERIFY(timings.problem.empty());
            for (std::size_t i = 0; i < timings.entries.size(); ++i) {
                r.state.verses[i].startMs = timings.entries[i].start;
                r.state.verses[i].endMs = timings.entries[i].end;
            }
        };
        r.retime = [&] {
            timeByFiles();
            r.audio.sendCommand("close all");
            r.audio.sendCommand("open " + r.state.mp3Device + " type MPEGVideo");
        };
        r.open(114);
        timeByFiles();
        QCOMPARE(r.endOf(3), truth[3].end + 1000);
        r.range(1, rangeEnd);
        r.player().play();
        r.tickAt(r.endOf(1));
        r.tickAt(r.endOf(2));
        QCOMPARE(r.current(), 3);
        r.audio.commands.clear();
        // Past the file's real end: the sound runs out (the sink notices on its own thread, and
        // the tracking timer may tick meanwhile).
        r.clock.advance(truth[3].end - truth[3].start + 200);
        QTRY_VERIFY_WITH_TIMEOUT((r.player().tick(), r.current() != 3 || !r.model.reciting()), 30000);
        QCOMPARE(r.endOf(3), truth[3].end);  // measured again
        if (then < 0) {
            QCOMPARE(r.current(), rangeEnd);
            QVERIFY(!r.model.reciting());
            QVERIFY(r.audio.plays().isEmpty());
            return;
        }
        QCOMPARE(r.current(), then);
        QVERIFY(r.model.reciting());
        QCOMPARE(r.audio.plays(), QStringList{r.span(then, rangeEnd)});
        QCOMPARE(r.service.send("status " + r.state.mp3Device + " mode"), std::string("playing"));
        r.playThrough(rangeEnd);
        QCOMPARE(r.current(), rangeEnd);
        QVERIFY(!r.model.reciting());
    }
};

QTEST_GUILESS_MAIN(TestRangePlayer)
#include "tst_range_player.moc"
