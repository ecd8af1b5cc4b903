// The stacking rule of the panels: which show, where each sits, how tall the window is.

#include "shell/PanelStack.h"

#include <QtTest>

using namespace sarovend;

class TestPanelStack : public QObject {
    Q_OBJECT
private slots:
    void place_data() {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QList<int>>("tops");  // -1 hidden, -2 shown but not moved
        QTest::addColumn<int>("total");
        // In design order each panel sits below the one before: heights 125, 125, 66, 66 give tops
        // 0, 125, 250, 316, 382 and a total of 382 + 66 = 448.
        QTest::newRow("design") << QStringList{"1", "2", "3", "4", "5"} << QList<int>{0, 125, 250, 316, 382} << 448;
        QTest::newRow("all closed") << QStringList{"1", "h", "h", "h", "h"} << QList<int>{0, -1, -1, -1, -1} << 125;
        // Tags, not panel indexes, order the stack: panel 3 (tag 2) at 125, panel 4 (tag 3) at
        // 191, then panel 1 (tag 5, 125 tall) at 257, for 382; the unused tag 4 leaves no gap.
        QTest::newRow("reordered") << QStringList{"1", "5", "h", "2", "3"} << QList<int>{0, 257, -1, 125, 191} << 382;
        // A tag outside the stack, or a blank one, leaves its panel shown but unplaced and adds
        // nothing to the total: 125 + 3 × 66 = 323.
        QTest::newRow("out of range tag")
            << QStringList{"1", "7", "2", "3", "4"} << QList<int>{0, -2, 125, 191, 257} << 323;
        QTest::newRow("blank tag") << QStringList{"1", "", "2", "3", "4"} << QList<int>{0, -2, 125, 191, 257} << 323;
        QTest::newRow("leading blank") << QStringList{"1", " 2", "3", "4", "5"} << QList<int>{0, 125, 250, 316, 382}
                                       << 448;
        // Two panels tagged 2 both get places, in panel order, at 125 and then 250.
        QTest::newRow("same tag twice") << QStringList{"1", "2", "2", "3", "h"} << QList<int>{0, 125, 250, 316, -1}
                                        << 382;
    }
    void place() {
        QFETCH(QStringList, tags);
        QFETCH(QList<int>, tops);
        QFETCH(int, total);
        std::array<QString, kPanelCount> t;
        for (int i = 0; i < kPanelCount; ++i) t[static_cast<std::size_t>(i)] = tags[i];
        const StackPlacement p = placePanels(t, {125, 125, 66, 66, 66});
        for (std::size_t j = 0; j < kPanelCount; ++j) {
            const int expected = tops[static_cast<int>(j)];
            QCOMPARE(p.visible[j], expected != -1);
            QCOMPARE(p.topPx[j].has_value(), expected >= 0);
            if (expected >= 0) QCOMPARE(*p.topPx[j], expected);
        }
        QCOMPARE(p.totalHeightPx, total);
    }
};

QTEST_MAIN(TestPanelStack)
#include "tst_panelStack.moc"
