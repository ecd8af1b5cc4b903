// The verse ruler, the styled button, the tooltip and the colour chooser.

#include "FakeDialogs.h"
#include "controls/ControlError.h"
#include "controls/VerseRuler.h"
#include "controls/BalloonTip.h"
#include "controls/StyledButton.h"
#include "controls/ColourChooser.h"

#include <QLabel>
#include <QtTest>

using namespace sarovend;

class TestSmallControls : public QObject {
    Q_OBJECT
private slots:
    void rulerLines_data();
    void rulerLines();
    void rulerDrawsItsLines();
    void rulerRepaintsOnSameValue();

    void buttonColours_data();
    void buttonColours();
    void buttonDrawsFrameAndEdges();
    void buttonMouseStates();
    void buttonDisabledRaisesNoClick();
    void buttonSpaceClicks();
    void accessKey_data();
    void accessKey();
    void accessKeyActsAsClick();

    void tooltipTimesClamp_data();
    void tooltipTimesClamp();
    void tooltipFont();
    void tooltipShowsToolText();

    void colourChooser();
};

void TestSmallControls::rulerLines_data() {
    QTest::addColumn<int>("verses");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("last");
    // There are verses + 1 lines, with 0 verses treated as 10. The step is (width - 10) / verses:
    // (3750 - 10) / 10 = 374, (3750 - 10) / 100 = 37.4 and (1510 - 10) / 1 = 1500. The last line
    // is verses × step.
    QTest::newRow("none draws as ten") << 0 << 3750.0 << 11 << 374.0 << 3740.0;
    QTest::newRow("ten") << 10 << 3750.0 << 11 << 374.0 << 3740.0;
    QTest::newRow("hundred") << 100 << 3750.0 << 101 << 37.4 << 3740.0;
    QTest::newRow("one") << 1 << 1510.0 << 2 << 1500.0 << 1500.0;
}

void TestSmallControls::rulerLines() {
    QFETCH(int, verses);
    QFETCH(double, width);
    QFETCH(int, lines);
    QFETCH(double, step);
    QFETCH(double, last);
    const std::vector<double> xs = VerseRuler::linePositions(verses, width);
    QCOMPARE(int(xs.size()), lines);
    QCOMPARE(xs.front(), 0.0);
    QCOMPARE(xs[1] - xs[0], step);
    QCOMPARE(xs[xs.size() - 2], (lines - 2) * step);
    QCOMPARE(xs.back(), last);
}

void TestSmallControls::rulerDrawsItsLines() {
    VerseRuler ruler;
    ruler.setBackColor(rgbValue(57, 49, 57));
    ruler.resize(250, 8);  // 3750 twips
    ruler.setVerses(100);
    const QImage shot = ruler.grab().toImage();
    const QRgb red = qRgb(255, 0, 0), back = qRgb(57, 49, 57);
    QCOMPARE(shot.pixel(0, 4), red);
    QCOMPARE(shot.pixel(1, 4), back);
    // At 15 twips per pixel, 37.4 twips is 2.49 px, drawn in column 2. The last line, 3740 / 15 =
    // 249.33, lands in column 249, which leaves 248 as background.
    QCOMPARE(shot.pixel(2, 4), red);  // 37.4 twips = column 2
    QCOMPARE(shot.pixel(248, 4), back);
    QCOMPARE(shot.pixel(3740 / 15, 4), red);  // the last line at 3740
    int redColumns = 0;
    for (int x = 0; x < shot.width(); ++x) redColumns += shot.pixel(x, 4) == red;
    QVERIFY(redColumns >= 95 && redColumns <= 101);  // columns may coincide at 2.5 px spacing
}

void TestSmallControls::rulerRepaintsOnSameValue() {
    VerseRuler ruler;
    ruler.resize(200, 8);
    ruler.show();
    // The ruler must be exposed for paints to happen. Only then does paintCount show that setting
    // the same verse count still repaints.
    QVERIFY(QTest::qWaitForWindowExposed(&ruler));
    ruler.setVerses(20);
    const int before = ruler.paintCount();
    ruler.setVerses(20);
    QVERIFY(ruler.paintCount() > before);
    QKeyCombination seen;
    connect(&ruler, &VerseRuler::keyDown, [&seen](QKeyCombination key) { seen = key; });
    QTest::keyClick(&ruler, Qt::Key_Down);
    QCOMPARE(seen.key(), Qt::Key_Down);
}

void TestSmallControls::buttonColours_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("shadow");
    QTest::addColumn<QColor>("text");
    QTest::newRow("scheme 2, panel colours")
        << 2 << QColor(57, 49, 57) << QColor(104, 96, 104) << QColor(0, 0, 0) << QColor(0, 185, 185);
    QTest::newRow("scheme 3") << 3 << QColor(192, 192, 192) << QColor(255, 255, 255) << QColor(128, 128, 128)
                              << QColor(0, 0, 0);
}

void TestSmallControls::buttonColours() {
    QFETCH(int, scheme);
    StyledButton b;
    b.setBackColor(rgbValue(57, 49, 57));
    b.setForeColor(rgbValue(0, 185, 185));
    b.setColorScheme(scheme);
    QTEST(b.faceColor(), "face");
    QTEST(b.highlightColor(), "highlight");
    QTEST(b.shadowColor(), "shadow");
    QTEST(b.textColor(), "text");
    // offsetColor adds the same amount to each channel and clamps to 0..255: 250 + 10 gives 255
    // and 10 - 20 gives 0.
    QCOMPARE(StyledButton::offsetColor(rgbValue(250, 10, 128), 10), rgbValue(255, 20, 138));
    QCOMPARE(StyledButton::offsetColor(rgbValue(250, 10, 128), -20), rgbValue(230, 0, 108));
}

namespace {
struct ButtonFixture {
    StyledButton b;
    int clicks = 0;
    ButtonFixture() {
        b.setButtonType(7);
        b.setColorScheme(2);
        b.setBackColor(rgbValue(57, 49, 57));
        b.setForeColor(rgbValue(0, 185, 185));
        b.setShowFocusRect(false);
        // The spaced caption has no ampersand, so this button has no access key (see
        // accessKey_data).
        b.setCaption(QStringLiteral("A b o u t"));
        b.resize(60, 12);
        QObject::connect(&b, &StyledButton::clicked, [this] { ++clicks; });
    }
    // Builds a move event carrying the given held buttons and delivers it straight to the button
    // with sendEvent.
    void sendMove(QPoint p, Qt::MouseButtons held) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), b.mapToGlobal(QPointF(p)), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(&b, &move);
    }
};
}  // namespace

void TestSmallControls::buttonDrawsFrameAndEdges() {
    ButtonFixture fx;
    QImage normal = fx.b.grab().toImage();
    // When the button is up, the top-left frame is in the highlight colour and the right and
    // bottom edges in the shadow colour. Pressing swaps them.
    QCOMPARE(QColor(normal.pixel(0, 0)), QColor(104, 96, 104));  // frame: highlight
    QCOMPARE(QColor(normal.pixel(59, 5)), QColor(0, 0, 0));      // right edge: shadow
    QCOMPARE(QColor(normal.pixel(30, 11)), QColor(0, 0, 0));     // bottom edge: shadow
    QCOMPARE(QColor(normal.pixel(2, 2)), QColor(57, 49, 57));    // face
    fx.b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.b));
    QTest::mousePress(&fx.b, Qt::LeftButton, {}, QPoint(5, 5));
    QImage pressed = fx.b.grab().toImage();
    QCOMPARE(QColor(pressed.pixel(0, 0)), QColor(0, 0, 0));        // frame: shadow
    QCOMPARE(QColor(pressed.pixel(59, 5)), QColor(104, 96, 104));  // right edge: highlight
}

void TestSmallControls::buttonMouseStates() {
    ButtonFixture fx;
    fx.b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.b));
    // Press, drag off, come back, drag off again and release outside: no click, drawn normal.
    QTest::mousePress(&fx.b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fx.b.drawnState(), int(StyledButton::StatePressed));
    // Moving off the button while held draws it normal, and moving back draws it pressed again.
    // Releasing at (10, -3), above the button, gives no click.
    fx.sendMove(QPoint(80, 5), Qt::LeftButton);
    QCOMPARE(fx.b.drawnState(), int(StyledButton::StateNormal));
    fx.sendMove(QPoint(10, 5), Qt::LeftButton);
    QCOMPARE(fx.b.drawnState(), int(StyledButton::StatePressed));
    fx.sendMove(QPoint(10, -3), Qt::LeftButton);
    QTest::mouseRelease(&fx.b, Qt::LeftButton, {}, QPoint(10, -3));
    QCOMPARE(fx.clicks, 0);
    QCOMPARE(fx.b.drawnState(), int(StyledButton::StateNormal));

    // A right press is not drawn pressed and raises no click.
    QTest::mousePress(&fx.b, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(fx.b.drawnState(), int(StyledButton::StateNormal));
    QTest::mouseRelease(&fx.b, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(fx.clicks, 0);

    // A left click raises Click once and leaves the button normal.
    QTest::mouseClick(&fx.b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fx.clicks, 1);
    QCOMPARE(fx.b.drawnState(), int(StyledButton::StateNormal));
}

void TestSmallControls::buttonDisabledRaisesNoClick() {
    ButtonFixture fx;
    fx.b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.b));
    fx.b.setEnabled(false);
    QTest::mouseClick(&fx.b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(&fx.b, Qt::Key_Space);
    QCOMPARE(fx.clicks, 0);
    // Embossed: the caption in the shadow colour, its copy in the highlight colour.
    const QImage shot = fx.b.grab().toImage();
    bool shadowText = false, highlightText = false;
    // The scan stays inside rows 1 to 10 and columns 1 to 58. The frame row and column 0 and the
    // edges at 59 and 11 already use the shadow and highlight colours, so only caption pixels can
    // match here.
    for (int y = 1; y < 11; ++y) {
        for (int x = 1; x < 59; ++x) {
            const QColor c(shot.pixel(x, y));
            shadowText |= c == QColor(0, 0, 0);
            highlightText |= c == QColor(104, 96, 104);
        }
    }
    QVERIFY(shadowText);
    QVERIFY(highlightText);
}

void TestSmallControls::buttonSpaceClicks() {
    ButtonFixture fx;
    fx.b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.b));
    // Space draws the button pressed on key press, but clicked fires only on release.
    QTest::keyPress(&fx.b, Qt::Key_Space);
    QCOMPARE(fx.b.drawnState(), int(StyledButton::StatePressed));
    QCOMPARE(fx.clicks, 0);
    QTest::keyRelease(&fx.b, Qt::Key_Space);
    QCOMPARE(fx.clicks, 1);
    QCOMPARE(fx.b.drawnState(), int(StyledButton::StateNormal));
}

void TestSmallControls::accessKey_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    QTest::newRow("spaced caption") << "A b o u t"
                                    << "";
    QTest::newRow("first letter") << "&Play"
                                  << "p";
    QTest::newRow("inner letter") << "Se&ttings"
                                  << "t";
    // The key is the letter after a single ampersand, lowercased. A doubled ampersand is a literal
    // and is passed over. A trailing or lone ampersand gives no key.
    QTest::newRow("doubled ampersand passed over") << "Fish && &Chips"
                                                   << "c";
    QTest::newRow("only doubled") << "R&&D"
                                  << "";
    QTest::newRow("ampersand last") << "Stop&"
                                    << "";
    QTest::newRow("one character") << "&"
                                   << "";
}

void TestSmallControls::accessKey() {
    QFETCH(QString, caption);
    StyledButton b;
    b.setCaption(caption);
    QTEST(b.accessKey(), "key");
}

void TestSmallControls::accessKeyActsAsClick() {
    QWidget window;
    auto* b = new StyledButton(&window);
    b->setButtonType(7);
    b->setCaption(QStringLiteral("&Index"));
    b->resize(60, 12);
    int clicks = 0;
    connect(b, &StyledButton::clicked, [&clicks] { ++clicks; });
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
    QCOMPARE(clicks, 1);
}

void TestSmallControls::tooltipTimesClamp_data() {
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("stored");
    QTest::newRow("too long") << 40000 << 32767;
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("in range") << 30000 << 30000;
}

void TestSmallControls::tooltipTimesClamp() {
    QFETCH(int, written);
    QFETCH(int, stored);
    BalloonTip tip;
    QWidget owner;
    tip.create(&owner);
    // The times are passed as variables because the setters write the clamped value back into
    // them. Values are kept within 0 to 32767.
    int visible = written, delay = written;
    tip.setVisibleTime(visible);
    tip.setDelayTime(delay);
    QCOMPARE(tip.visibleTime(), stored);
    QCOMPARE(tip.delayTime(), stored);
    QCOMPARE(visible, stored);  // the caller's value is clamped as well
    QCOMPARE(delay, stored);
}

void TestSmallControls::tooltipFont() {
    BalloonTip tip;
    QWidget owner;
    tip.create(&owner);
    QCOMPARE(tip.maxWidth(), 300);
    tip.setFont(nullptr);
    QVERIFY(!tip.ownedFont());
    QFont arial(QStringLiteral("Arial"));
    // A size of 11.6 points is rounded to 12. The pixel size is then 12 × dpi / 72 rounded by
    // adding 36 before dividing: at 96 dpi, 1188 / 72 gives 16.
    arial.setPointSizeF(11.6);  // taken as 12 points
    tip.setFont(&arial);
    QVERIFY(tip.ownedFont());
    const int dpi = tip.tipWindow()->logicalDpiY();
    QCOMPARE(tip.ownedFont()->pixelSize(), (12 * dpi + 36) / 72);
    const QFont* first = tip.ownedFont();
    // A null font keeps the owned one. A new font replaces it, and the tip window takes the same
    // pixel size.
    tip.setFont(nullptr);  // nothing: the old font stays
    QCOMPARE(tip.ownedFont(), first);
    QFont other(QStringLiteral("DejaVu Sans"));
    other.setPointSize(9);
    tip.setFont(&other);  // exactly one font owned: the new one
    QCOMPARE(tip.ownedFont()->family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(tip.tipWindow()->font().pixelSize(), tip.ownedFont()->pixelSize());
}

void TestSmallControls::tooltipShowsToolText() {
    QWidget window;
    window.resize(200, 100);
    auto* word = new QWidget(&window);
    word->setGeometry(10, 10, 50, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BalloonTip tip;
    tip.create(&window);
    tip.setMaxWidth(200);
    tip.setVisibleTime(30000);
    tip.setDelayTime(0);
    // A tip of only a blank is registered but never shown on Enter. The delay of 0 lets the real
    // text appear as soon as QTRY_VERIFY polls.
    tip.addControl(word, QStringLiteral(" "), false);
    QCOMPARE(tip.toolText(word), QStringLiteral(" "));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(word, &enter);
    QTest::qWait(20);
    QVERIFY(!tip.tipWindow()->isVisible());  // a blank tip shows nothing
    tip.updateControl(word, QStringLiteral("the Merciful & the Kind, a long meaning that wraps"), false);
    QEvent again(QEvent::Enter);
    QApplication::sendEvent(word, &again);
    QTRY_VERIFY(tip.tipWindow()->isVisible());
    QCOMPARE(tip.tipWindow()->text(), QStringLiteral("the Merciful & the Kind, a long meaning that wraps"));
    QVERIFY(tip.tipWindow()->width() <= 200);
    // updateControl on a tip that is showing changes its visible text at once. Leave hides the
    // tip, and destroy drops the window.
    tip.updateControl(word, QStringLiteral("Lord"), false);  // shown tips follow the new text
    QCOMPARE(tip.tipWindow()->text(), QStringLiteral("Lord"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(word, &leave);
    QVERIFY(!tip.tipWindow()->isVisible());
    tip.destroy();
    QVERIFY(!tip.tipWindow());
}

void TestSmallControls::colourChooser() {
    FakeDialogs dialogs;
    ColourChooser cancelled(&dialogs);
    cancelled.color = rgbValue(0, 185, 185);
    // Until colorAnswer is set, the fake dialog ends as cancelled. The chooser then reports action
    // 3 and return 0, keeps its colour, and has offered that colour as the starting one.
    cancelled.flags = 1;
    cancelled.showColor();
    QCOMPARE(cancelled.action, 3);
    QCOMPARE(cancelled.color, rgbValue(0, 185, 185));
    QCOMPARE(cancelled.apiReturn(), 0);
    QCOMPARE(cancelled.extendedError(), 0);
    QCOMPARE(dialogs.askedColor, QColor(0, 185, 185));

    ColourChooser strict(&dialogs);
    // With cancelError set, a cancel throws ControlError 0x8004037E ("Cancel Pressed") instead of
    // returning.
    strict.cancelError = true;
    try {
        strict.showColor();
        QFAIL("no error raised");
    } catch (const ControlError& e) {
        QCOMPARE(e.number(), std::int32_t(0x8004037E));
        QCOMPARE(e.description(), QStringLiteral("Cancel Pressed"));
    }

    // An accepted answer stores the picked colour and makes apiReturn 1.
    dialogs.colorAnswer = {true, QColor(10, 20, 30)};
    ColourChooser chosen(&dialogs);
    chosen.showColor();
    QCOMPARE(chosen.apiReturn(), 1);
    QCOMPARE(chosen.color, rgbValue(10, 20, 30));
}

QTEST_MAIN(TestSmallControls)
#include "tst_smallcontrols.moc"
