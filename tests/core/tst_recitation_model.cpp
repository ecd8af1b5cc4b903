// The recitation model: positions held within the sura's entries, a signal for every change and
// none for a value that stays.

#include "core/RecitationModel.h"

#include <QSignalSpy>
#include <QtTest>

using namespace sarovend;

class TestRecitationModel : public QObject {
    Q_OBJECT

private slots:
    // Opening a sura spans its entries; positions past either end are brought to it.
    void positionsStayWithinTheSura() {
        RecitationModel m;
        QCOMPARE(m.lastEntry(), RecitationModel::kLastEntryBeforeOpening);
        m.setRangeStep(4);
        m.setCurrentEntry(9);
        m.openSura(114, 6);
        QCOMPARE(m.sura(), 114);
        QCOMPARE((QList<int>{m.rangeBegin(), m.rangeEnd(), m.currentEntry(), m.rangeStep()}), (QList<int>{0, 6, 0, 0}));
        m.setRangeEnd(40);
        m.setRangeBegin(-3);
        m.setCurrentEntry(7);
        QCOMPARE((QList<int>{m.rangeBegin(), m.rangeEnd(), m.currentEntry()}), (QList<int>{0, 6, 6}));
        // A sura of one entry still spans two positions, as the sliders do.
        m.openSura(3, 0);
        QCOMPARE(m.lastEntry(), 1);
        // Fewer entries pull the current entry in; the range spans them.
        m.openSura(2, 286);
        m.setCurrentEntry(200);
        m.setRangeBegin(150);
        m.spanEntries(6);
        QCOMPARE((QList<int>{m.rangeBegin(), m.rangeEnd(), m.currentEntry()}), (QList<int>{0, 6, 6}));
    }

    // Each change is told once, with its new value; setting a value again tells nothing.
    void changesAreToldOnce() {
        RecitationModel m;
        m.openSura(2, 286);
        QSignalSpy current(&m, &RecitationModel::currentEntryChanged);
        QSignalSpy end(&m, &RecitationModel::rangeEndChanged);
        QSignalSpy paused(&m, &RecitationModel::pausedChanged);
        QSignalSpy mode(&m, &RecitationModel::modeChanged);
        QSignalSpy sura(&m, &RecitationModel::suraChanged);
        m.setCurrentEntry(5);
        m.setCurrentEntry(5);
        m.setCurrentEntry(300);
        m.setRangeEnd(286);
        m.setPaused(true);
        m.setPaused(true);
        m.setMode(RecitationModel::Mode::ReciteVerse);
        m.openSura(2, 286);
        QCOMPARE(current.size(), 3);  // 5, 286, and back to 0 as the sura opens again
        QCOMPARE(current.at(1).at(0).toInt(), 286);
        QCOMPARE(end.size(), 0);
        QCOMPARE(paused.size(), 1);
        QCOMPARE(mode.size(), 1);
        QVERIFY(!m.recitesRange());
        QCOMPARE(sura.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecitationModel)
#include "tst_recitation_model.moc"
