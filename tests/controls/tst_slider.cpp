// The picture slider: position and pixel arithmetic (nearest integer, a half to even), the
// snapping style, clamping, errors 513 and 514, the mouse, and the disabled colouring.

#include "controls/ControlError.h"
#include "controls/PictureSlider.h"

#include <QtTest>

using namespace sarovend;

namespace {

// Distinct solid colours, so a pixel check can tell track from pointer; disabledDrawing's expected
// colours are worked from them, e.g. the track's 100 grey becomes 150 when lightened at intensity
// 20.
const QRgb kTrack = qRgb(100, 100, 100);
const QRgb kPointer = qRgb(200, 40, 128);

// A single-colour image in Format_RGB32, so every pixel of the picture equals c exactly and pixel
// comparisons need no alpha handling.
QImage solid(int w, int h, QRgb c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// A slider with plain pictures: a track trackWidth x 6 and a pointer pointerWidth x 15.
void setUp(PictureSlider& s, int trackWidth, int pointerWidth = 13, int min = 0, int max = 10) {
    s.setImageSlider(solid(trackWidth, 6, kTrack));
    s.setImagePointer(solid(pointerWidth, 15, kPointer));
    s.setImageLeft(QImage());
    // Each limit setter throws 513 or 514 unless min stays below max, so the order matters. When
    // the new max is not above the current min, min is lowered first. For min -20 and max -5 on a
    // slider whose min is 0, setMin(-20) comes first, then setMax(-5). Otherwise max goes first:
    // min -10 and max 10 from 0..10 sets max 10, then min -10.
    if (max <= s.min()) {
        s.setMin(min);
        s.setMax(max);
    } else {
        s.setMax(max);
        s.setMin(min);
    }
}

// Keeps every positionChanged as an (old, new) pair. When replaceWith is 0 or more, the handler
// calls setCurPosition from inside the signal; -1 leaves the position alone.
struct Recorder {
    QList<QPair<int, int>> changes;
    int replaceWith = -1;
    void attach(PictureSlider& s) {
        // The connection has no context object, so it lasts as long as s; the slider and the
        // Recorder live in the same test scope.
        QObject::connect(&s, &PictureSlider::positionChanged, [this, &s](int oldPosition, int newPosition) {
            changes.append({oldPosition, newPosition});
            if (replaceWith >= 0) s.setCurPosition(replaceWith);
        });
    }
};

}  // namespace

class TestSlider : public QObject {
    Q_OBJECT
private slots:
    void geometry_data();
    void geometry();
    void positionToPixels_data();
    void positionToPixels();
    void mouseToPosition_data();
    void mouseToPosition();
    void snappingStyle();
    void clamping();
    void limitErrors_data();
    void limitErrors();
    void trackClicksAndDragging();
    void handlerMayPutThePointerElsewhere();
    void disabledPixel_data();
    void disabledPixel();
    void disabledDrawing();
    void transparentBackStyle();
    void leftPictureFlag();
};

void TestSlider::geometry_data() {
    QTest::addColumn<int>("pointerWidth");
    QTest::addColumn<int>("pointerHeight");
    QTest::addColumn<int>("trackX");
    QTest::addColumn<int>("trackY");
    QTest::addColumn<int>("pointerY");
    QTest::addColumn<int>("height");
    // trackX is half the pointer width, rounded to the nearest integer with a half going to even.
    // trackY centres the 6-high track on the pointer the same way. Height is the taller of the two
    // pictures, and width is 240 plus the pointer width.
    QTest::newRow("13 wide: 6.5 to 6") << 13 << 15 << 6 << 4 << 0 << 15;  // (15-6)/2 = 4.5 to 4
    QTest::newRow("11 wide: 5.5 to 6") << 11 << 15 << 6 << 4 << 0 << 15;
    QTest::newRow("9 wide: 4.5 to 4") << 9 << 9 << 4 << 2 << 0 << 9;           // 1.5 to 2
    // Here the pointer, 3 high, is shorter than the track. So trackY is 0, the pointer is centred
    // instead ((6 - 3) / 2 = 1.5, which rounds to 2), and the control is 6 high.
    QTest::newRow("pointer lower than track") << 10 << 3 << 5 << 0 << 2 << 6;  // 1.5 to 2
}

void TestSlider::geometry() {
    QFETCH(int, pointerWidth);
    QFETCH(int, pointerHeight);
    PictureSlider s;
    s.setImageSlider(solid(240, 6, kTrack));
    s.setImagePointer(solid(pointerWidth, pointerHeight, kPointer));
    QTEST(s.trackX(), "trackX");
    QTEST(s.trackY(), "trackY");
    QTEST(s.pointerY(), "pointerY");
    QCOMPARE(s.controlWidth(), 240 + pointerWidth);
    QTEST(s.controlHeight(), "height");
    QCOMPARE(s.size(), QSize(s.controlWidth(), s.controlHeight()));
}

void TestSlider::positionToPixels_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("pointerX");
    // pointerX is (position - min) * 240 / (max - min), rounded half to even. Traces: 1 * 240 / 16
    // = 15; 5 * 240 / 10 = 120; 143 * 240 / 286 = 120; 240 / 286 = 0.839, which rounds to 1; (-5 +
    // 10) * 240 / 20 = 60.
    QTest::newRow("exact") << 0 << 16 << 1 << 15;
    QTest::newRow("half down to even") << 0 << 480 << 1 << 0;  // 0.5
    QTest::newRow("half up to even") << 0 << 480 << 3 << 2;    // 1.5
    QTest::newRow("offset minimum") << 10 << 20 << 15 << 120;
    QTest::newRow("nearest") << 0 << 286 << 143 << 120;
    QTest::newRow("nearest up") << 0 << 286 << 1 << 1;  // 0.839
    QTest::newRow("negative range") << -10 << 10 << -5 << 60;
}

void TestSlider::positionToPixels() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, position);
    PictureSlider s;
    setUp(s, 240, 13, min, max);
    s.setCurPosition(position);
    QTEST(s.pointerX(), "pointerX");
}

void TestSlider::mouseToPosition_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("position");
    // trackX is 6, the track 240 wide.
    QTest::newRow("half down to even") << 10 << 6.0 + 12 << 0;  // 0.5
    QTest::newRow("half up to even") << 10 << 6.0 + 36 << 2;    // 1.5
    QTest::newRow("end") << 10 << 246.0 << 10;
    QTest::newRow("start") << 10 << 6.0 << 0;
    QTest::newRow("verses") << 286 << 6.0 + 120 << 143;
}

void TestSlider::mouseToPosition() {
    QFETCH(int, max);
    QFETCH(double, x);
    PictureSlider s;
    setUp(s, 240, 13, 0, max);
    QTEST(s.mouseXToPosition(x), "position");
}

void TestSlider::snappingStyle() {
    PictureSlider s;
    setUp(s, 240, 13, 0, 286);
    // Style 1 truncates where style 0 rounds, so the same position 1 lands on pixel 0 here and on
    // pixel 1 after style 0.
    s.setStyle(1);
    s.setCurPosition(143);
    QCOMPARE(s.pointerX(), 120);
    s.setCurPosition(1);  // 240 / 286 truncated
    QCOMPARE(s.pointerX(), 0);
    s.setStyle(0);
    s.setCurPosition(1);
    QCOMPARE(s.pointerX(), 1);
}

void TestSlider::clamping() {
    PictureSlider s;
    setUp(s, 240);
    Recorder r;
    r.attach(s);
    // Out-of-range positions are pulled to the nearest limit; at max the pointer sits at the
    // track's full width, 240.
    s.setCurPosition(50);
    QCOMPARE(s.curPosition(), 10);
    QCOMPARE(s.pointerX(), 240);
    s.setCurPosition(-3);
    QCOMPARE(s.curPosition(), 0);
    s.setCurPosition(8);
    // Lowering max below the current position (8) drags the position down to the new max. Widening
    // min to -2 leaves a position of 4 where it was.
    s.setMax(5);
    QCOMPARE(s.curPosition(), 5);
    QCOMPARE(s.pointerX(), 240);
    s.setMin(4);
    s.setCurPosition(4);
    s.setMin(-2);
    QCOMPARE(s.curPosition(), 4);
    s.setMin(5 - 1);
    s.setCurPosition(0);
    QCOMPARE(s.curPosition(), 4);
    QVERIFY(r.changes.isEmpty());  // setting a position raises no event
}

void TestSlider::limitErrors_data() {
    QTest::addColumn<bool>("setMinimum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    const QString minText = QStringLiteral("Minimum must be less than Maximum");
    const QString maxText = QStringLiteral("Maximum must be greater than Minimum");
    QTest::newRow("min equal to max") << true << 10 << 513 << minText;
    QTest::newRow("min above max") << true << 11 << 513 << minText;
    QTest::newRow("max equal to min") << false << 0 << 514 << maxText;
    QTest::newRow("max below min") << false << -1 << 514 << maxText;
}

void TestSlider::limitErrors() {
    QFETCH(bool, setMinimum);
    QFETCH(int, value);
    QFETCH(int, number);
    QFETCH(QString, text);
    PictureSlider s;
    setUp(s, 240);
    s.setCurPosition(5);
    // A rejected limit throws ControlError, with source "ActiveSlider", and leaves min, max and
    // position as they were. A min equal to max is rejected as well as one beyond it.
    try {
        if (setMinimum)
            s.setMin(value);
        else
            s.setMax(value);
        QFAIL("no error raised");
    } catch (const ControlError& e) {
        QCOMPARE(e.number(), number);
        QCOMPARE(e.source(), QStringLiteral("ActiveSlider"));
        QCOMPARE(e.description(), text);
    }
    QCOMPARE(s.min(), 0);
    QCOMPARE(s.max(), 10);
    QCOMPARE(s.curPosition(), 5);
}

void TestSlider::trackClicksAndDragging() {
    PictureSlider s;
    setUp(s, 240);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    Recorder r;
    r.attach(s);
    int downs = 0;
    connect(&s, &PictureSlider::mouseDown, [&downs] { ++downs; });
    int clicks = 0;
    connect(&s, &PictureSlider::clicked, [&clicks] { ++clicks; });

    // The pointer is 13 wide, so at position 5 it covers pixels 120 to 132. Clicks at x 2 and x
    // 252 both fall outside it and jump the pointer, clamped to 0 and 10.
    s.setCurPosition(5);                                      // pointer at 120..133
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(2, 7));  // left of trackX
    QCOMPARE(s.curPosition(), 0);
    QCOMPARE(r.changes.back(), qMakePair(5, 0));
    QCOMPARE(clicks, 1);
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(252, 7));  // past the end of the track
    QCOMPARE(s.curPosition(), 10);
    QCOMPARE(s.pointerX(), 240);

    // A press on the pointer itself does not move it; dragging then moves it continuously.
    s.setCurPosition(5);
    r.changes.clear();
    // The press lands inside the pointer, which starts a drag without changing the position or
    // emitting positionChanged.
    QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(125, 7));
    QVERIFY(s.dragging());
    QCOMPARE(s.curPosition(), 5);
    QVERIFY(r.changes.isEmpty());
    // While dragging, the position follows mouseXToPosition: x 150 gives (150 - 6) * 10 / 240 = 6,
    // and x 174 gives 168 / 24 = 7. The event is sent with the left button held.
    for (int x : {126, 150, 174, 174}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 7), s.mapToGlobal(QPointF(x, 7)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&s, &move);
    }
    QCOMPARE(r.changes.size(), 4);  // every step, even when unchanged
    QCOMPARE(r.changes[0], qMakePair(5, 5));
    QCOMPARE(r.changes[1], qMakePair(5, 6));
    QCOMPARE(r.changes[2], qMakePair(6, 7));
    QCOMPARE(r.changes[3], qMakePair(7, 7));
    QCOMPARE(s.pointerX(), 168);  // where the mouse put it
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(174, 7));
    QVERIFY(!s.dragging());

    // Other buttons raise MouseDown and change nothing.
    QTest::mousePress(&s, Qt::RightButton, {}, QPoint(20, 7));
    QCOMPARE(s.curPosition(), 7);
    QCOMPARE(downs, 4);
}

// A click at x 200 maps to (200 - 6) * 10 / 240 = 8.08, which rounds to 8. The signal carries 8,
// then the handler's setCurPosition(3) wins. Because setCurPosition raises no event, this does not
// recurse.
void TestSlider::handlerMayPutThePointerElsewhere() {
    PictureSlider s;
    setUp(s, 240);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    Recorder r;
    r.replaceWith = 3;
    r.attach(s);
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(200, 7));
    QCOMPARE(r.changes.back().second, 8);
    QCOMPARE(s.curPosition(), 3);
}

void TestSlider::disabledPixel_data() {
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<int>("intense");
    QTest::addColumn<int>("style");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QRgb>("expected");
    const quint32 grey = rgbValue(192, 192, 192);
    // These rows can be traced a channel at a time. Style 0 adds 2.5 × intense per channel and
    // clamps at 255: 250 becomes 255, 127 becomes 177, 1 becomes 51. Style 1 subtracts instead.
    QTest::newRow("lighten") << kPointer << 20 << 0 << grey << qRgb(220, 90, 148);
    QTest::newRow("darken") << kPointer << 20 << 1 << grey << qRgb(180, 0, 108);
    QTest::newRow("clamped high") << qRgb(250, 127, 1) << 20 << 0 << grey << qRgb(255, 177, 51);
    // 3.5 to 4, 4.5 to 4, 2.5 to 2.
    QTest::newRow("halves to even") << qRgb(1, 2, 0) << 1 << 0 << grey << qRgb(4, 4, 2);
    // A result equal to the mask colour comes back one step off in red (221), so a disabled pixel
    // is never the mask colour.
    QTest::newRow("lands on the mask") << kPointer << 20 << 0 << rgbValue(220, 90, 148) << qRgb(221, 90, 148);
}

void TestSlider::disabledPixel() {
    QFETCH(QRgb, pixel);
    QFETCH(int, intense);
    QFETCH(int, style);
    QFETCH(quint32, mask);
    QTEST(PictureSlider::disabledPixel(pixel, intense, style, mask), "expected");
}

void TestSlider::disabledDrawing() {
    PictureSlider s;
    setUp(s, 240);
    s.setCurPosition(5);
    const QRgb mask = qRgb(192, 192, 192);
    // Row 1 is above the track (trackY 4) but inside the pointer, so it shows the pointer colour.
    // Column 20 at row 1 is neither track nor pointer, so it is background.
    QCOMPARE(s.surface().pixel(s.pointerX() + 1, 1), kPointer);
    s.setEnabled(false);
    QVERIFY(!s.isEnabled());
    QCOMPARE(s.surface().pixel(s.pointerX() + 1, 1), qRgb(220, 90, 148));
    QCOMPARE(s.surface().pixel(20, 7), qRgb(150, 150, 150));  // the track: 100 + 2.5 x 20
    QCOMPARE(s.surface().pixel(20, 1), mask);                 // the mask colour stays
    // Intensity 86 is refused and 20 is kept. Intensity 0 leaves pixels unchanged even while
    // disabled. Intensity 10 in style 1 darkens the track to 100 - 25 = 75.
    s.setDisabledIntense(86);                                 // out of range: ignored
    QCOMPARE(s.disabledIntense(), 20);
    s.setDisabledIntense(0);
    QCOMPARE(s.surface().pixel(s.pointerX() + 1, 1), kPointer);
    s.setDisabledIntense(10);
    s.setDisabledStyle(1);
    QCOMPARE(s.surface().pixel(20, 7), qRgb(75, 75, 75));
}

void TestSlider::transparentBackStyle() {
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(57, 49, 57));
    host.setPalette(pal);
    host.resize(300, 40);
    // Design pictures (soft edges, whatever the mask colour) and plain keyed pictures.
    auto* s = new PictureSlider(&host);
    s->useDesignPictures(200, 6, QColor(0, 185, 185), QColor(20, 20, 20));
    // Back style 0 lets the host's colour show wherever the slider draws neither track nor
    // pointer.
    s->setBackStyle(0);
    s->setCurPosition(5);
    auto* keyed = new PictureSlider(&host);
    keyed->setImageSlider(solid(100, 4, kTrack));
    keyed->setImagePointer(solid(9, 9, kPointer));
    keyed->setBackStyle(0);
    keyed->move(0, 20);
    QImage shot = host.grab().toImage();
    // Around the track the host shows through; the track and the knob are drawn.
    const QColor hostColor(57, 49, 57);
    QCOMPARE(QColor(shot.pixel(s->trackX() + 180, 0)), hostColor);
    QVERIFY(QColor(shot.pixel(s->trackX() + s->pointerX() + s->controlHeight() / 2, s->controlHeight() / 2)) !=
            hostColor);
    QCOMPARE(QColor(shot.pixel(50, 20)), hostColor);  // above the keyed track
    // The keyed slider's pointer is 9 high and its track 4, so trackY is (9 - 4) / 2 = 2.5, which
    // rounds to 2. Host row 23 is track row 1, while row 20 is above the track.
    QCOMPARE(QColor(shot.pixel(50, 20 + 3)), QColor(kTrack));
    // Disabled, the design pictures keep their shape.
    s->setEnabled(false);
    // The picture is grabbed again after disabling, so the recoloured design pictures are checked,
    // not the enabled ones.
    shot = host.grab().toImage();
    QCOMPARE(QColor(shot.pixel(s->trackX() + 180, 0)), hostColor);
}

void TestSlider::leftPictureFlag() {
    // isSliderLeftPicSet starts false on a new slider, also when a new mask colour redraws its
    // design pictures; a slider given a left picture has it set.
    PictureSlider fresh;
    QVERIFY(!fresh.isSliderLeftPicSet());
    fresh.setMaskColor(rgbValue(57, 49, 57));
    QVERIFY(!fresh.isSliderLeftPicSet());
    fresh.useDesignPictures(240, 6, QColor(0, 185, 185), QColor(20, 20, 20));
    QVERIFY(fresh.isSliderLeftPicSet());
}

QTEST_MAIN(TestSlider)
#include "tst_slider.moc"
