// The position a sink shows on its board when the sound server runs out of samples: a gap in the
// middle of a request holds it, and at the end of the request the position reaches T on time.

#include "engine/PlaybackBoard.h"

#include <QtTest>

using namespace sarovend;

class TestPlaybackState : public QObject {
    Q_OBJECT

private slots:
    // A request from 1000 to 2000 ms, its clock started (or not) at 100 with heardUs heard.
    void ranDry_data() {
        QTest::addColumn<bool>("advancing");
        QTest::addColumn<qint64>("heardUs");
        QTest::addColumn<qint64>("dryAt");
        QTest::addColumn<qint64>("writtenUs");
        QTest::addColumn<bool>("lastWritten");
        QTest::addColumn<QList<qint64>>("askAt");
        QTest::addColumn<QList<qint64>>("positions");

        QTest::newRow("gap in the middle: held where the sound stopped")
            << true << qint64(500000) << qint64(150) << qint64(540000) << false << QList<qint64>{150, 400}
            << QList<qint64>{1540, 1540};
        // The server took the last sample 5 ms before the clock says it is heard, and the request
        // ends within a millisecond (999.5 ms long): the position goes on with the clock, not
        // ahead of it, and shows T once the clock passes the end, whatever the server reports.
        QTest::newRow("last sample taken: the clock carries on to T")
            << true << qint64(990000) << qint64(105) << qint64(999500) << true << QList<qint64>{106, 109, 110, 111}
            << QList<qint64>{1996, 1999, 2000, 2000};
        QTest::newRow("last sample taken, clock never started: ended")
            << false << qint64(0) << qint64(105) << qint64(999500) << true << QList<qint64>{105, 106}
            << QList<qint64>{2000, 2000};
    }
    void ranDry() {
        QFETCH(bool, advancing);
        QFETCH(qint64, heardUs);
        QFETCH(qint64, dryAt);
        QFETCH(qint64, writtenUs);
        QFETCH(bool, lastWritten);
        QFETCH(QList<qint64>, askAt);
        QFETCH(QList<qint64>, positions);
        PlaybackState s;
        s.baseMs = 1000;
        s.stopMs = 2000;
        s.endMs = 2000;
        s.heardUs = heardUs;
        s.clockMs = 100;
        s.advancing = advancing;
        s.mode = PlaybackMode::Playing;
        s.ranDryAt(dryAt, writtenUs, lastWritten);
        for (qsizetype i = 0; i < askAt.size(); ++i) {
            QCOMPARE(s.positionMs(askAt[i]), positions[i]);
            QCOMPARE(s.modeAt(askAt[i]), positions[i] == 2000 ? PlaybackMode::Stopped : PlaybackMode::Playing);
        }
    }
};

QTEST_GUILESS_MAIN(TestPlaybackState)
#include "tst_playback_state.moc"
