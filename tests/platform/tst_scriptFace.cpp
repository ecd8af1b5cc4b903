// The face a right-to-left line is drawn in: the Arabic-script face first, enlarged so that its
// letters stand as tall as the Latin text beside them, once however often it is asked for.

#include "platform/ScriptFace.h"

#include <QFontMetricsF>
#include <QtTest>

using namespace sarovend;

class TestScriptFace : public QObject {
    Q_OBJECT
private slots:
    void matchesTheLatinBody_data() {
        QTest::addColumn<QFont>("latin");
        QFont panes(QStringLiteral("Liberation Sans"));
        panes.setPointSizeF(8.25);
        QFont large(QStringLiteral("DejaVu Sans"));
        large.setPointSizeF(14);
        QFont pixels(QStringLiteral("Liberation Sans"));
        pixels.setPixelSize(16);
        QTest::newRow("the panes' 8.25 pt") << panes;
        QTest::newRow("14 pt") << large;
        QTest::newRow("16 px") << pixels;
    }
    void matchesTheLatinBody() {
        QFETCH(QFont, latin);
        const QFont face = rightToLeftFont(latin);
        QCOMPARE(face.families().value(0), QStringLiteral("Amiri"));
        const double wanted = QFontMetricsF(latin).xHeight();
        const double got = QFontMetricsF(face).xHeight();
        QVERIFY2(std::abs(got - wanted) <= 0.12 * wanted,
                 qPrintable(QStringLiteral("%1 against %2").arg(got).arg(wanted)));
        // Asked for again, the face is the same: no second enlargement.
        QCOMPARE(rightToLeftFont(face), face);
    }
};

QTEST_MAIN(TestScriptFace)
#include "tst_scriptFace.moc"
