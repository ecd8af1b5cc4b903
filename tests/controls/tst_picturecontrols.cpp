// The picture controls: their focus mark, a solid frame at least two pixels wide (four at scale
// 2) that stands out at 3:1 or more against whatever colour the control is shown on; and the mode
// option's caption, written as text (sharp at scale 2) and read as its name.

#include "controls/ControlAccessibility.h"
#include "controls/PictureButton.h"
#include "controls/PictureSlider.h"

#include <QAccessible>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace sarovend;

namespace {

// Relative luminance and contrast as WCAG defines them, worked out here on their own.
double luminance(QRgb c) {
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of the band `width` device pixels deep along every edge of rect; they must all be
// one colour, which is returned (or 0 with *mixed set).
QRgb bandColour(const QImage& image, const QRect& rect, int width, bool* mixed) {
    const QRgb first = image.pixel(rect.topLeft());
    *mixed = false;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const bool inBand = x - rect.left() < width || rect.right() - x < width || y - rect.top() < width ||
                                rect.bottom() - y < width;
            if (inBand && image.pixel(x, y) != first) *mixed = true;
        }
    return first;
}

}  // namespace

class TestPictureControls : public QObject {
    Q_OBJECT
private slots:
    void markStandsOut_data() {
        QTest::addColumn<QColor>("back");
        QTest::newRow("black") << QColor(Qt::black);
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("mid grey") << QColor(0x77, 0x77, 0x77);
        QTest::newRow("red") << QColor(Qt::red);
        QTest::newRow("green") << QColor(Qt::green);
        QTest::newRow("blue") << QColor(Qt::blue);
        QTest::newRow("control panel") << QColor(57, 49, 57);
        QTest::newRow("pane default") << QColor(0, 185, 185);
    }
    // A focused button on a panel of that colour, and a focused slider shown on it (its mask
    // colour), rendered at scale 1 and 2.
    void markStandsOut() {
        QFETCH(QColor, back);
        QWidget panel;
        panel.resize(200, 60);
        panel.setAutoFillBackground(true);
        QPalette palette = panel.palette();
        palette.setColor(QPalette::Window, back);
        panel.setPalette(palette);
        auto* button = new PictureButton(&panel);
        QPixmap clear(40, 24);
        clear.fill(Qt::transparent);
        button->setPictures(clear, clear);
        button->move(10, 10);
        auto* slider = new PictureSlider(&panel);
        slider->setMaskColor(fromQColor(back));
        slider->useDesignPictures(80, 6, QColor(0, 185, 185), QColor(35, 30, 35));
        slider->setBackStyle(0);
        slider->move(70, 10);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));

        for (QWidget* control : {static_cast<QWidget*>(button), static_cast<QWidget*>(slider)}) {
            control->setFocus();
            QTRY_VERIFY(control->hasFocus());
            for (const int scale : {1, 2}) {
                const QString where = QStringLiteral("%1 at scale %2")
                                          .arg(QString::fromLatin1(control->metaObject()->className()))
                                          .arg(scale);
                QImage shot(panel.size() * scale, QImage::Format_RGB32);
                shot.setDevicePixelRatio(scale);
                panel.render(&shot);
                const QRect area(control->pos() * scale, control->size() * scale);
                bool mixed = false;
                const QRgb mark = bandColour(shot, area, 2 * scale, &mixed);
                QVERIFY2(!mixed, qPrintable(where + ": the mark is not one solid band"));
                QVERIFY2(contrast(mark, back.rgb()) >= 3.0,
                         qPrintable(where + QStringLiteral(": contrast %1").arg(contrast(mark, back.rgb()))));
            }
        }
        // Without the keyboard, no mark: the transparent button shows the panel itself.
        slider->setFocus();
        QTRY_VERIFY(!button->hasFocus());
        const QImage shot = panel.grab().toImage();
        QCOMPARE(shot.pixel(button->pos()), back.rgb());
    }

    // At scale 2 a caption written as text has detail finer than a pixel: some 2 x 2 blocks of
    // device pixels are not one colour. Words drawn into a picture at scale 1 and shown at scale 2
    // are blocks of four.
    void captionIsText_data() {
        QTest::addColumn<bool>("written");
        QTest::newRow("caption written by the option") << true;
        QTest::newRow("caption drawn into its picture") << false;
    }
    void captionIsText() {
        QFETCH(bool, written);
        const QRectF area(21, 0, 65, 24);
        QFont font;
        font.setPixelSize(9);
        font.setBold(true);
        QPixmap picture(88, 24);
        picture.fill(Qt::white);
        if (!written) {
            QPainter painter(&picture);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(area, Qt::AlignCenter, QStringLiteral("Recite Range"));
        }
        PictureOption option;
        option.setPictures(picture, picture);
        option.setFont(font);
        if (written) option.setCaption(QStringLiteral("Recite Range"), area, Qt::black, Qt::white);

        QImage shot(option.size() * 2, QImage::Format_RGB32);
        shot.setDevicePixelRatio(2);
        option.render(&shot);
        int inked = 0, fine = 0;
        for (int y = 0; y + 1 < shot.height(); y += 2)
            for (int x = 42; x + 1 < shot.width(); x += 2) {
                const QRgb c = shot.pixel(x, y);
                const bool one =
                    shot.pixel(x + 1, y) == c && shot.pixel(x, y + 1) == c && shot.pixel(x + 1, y + 1) == c;
                if (!one) ++fine;
                if (!one || c != qRgb(255, 255, 255)) ++inked;
            }
        QVERIFY2(inked > 50, "no caption drawn");
        if (written)
            QVERIFY2(fine > inked / 4,
                     qPrintable(QStringLiteral("%1 of %2 blocks finer than a pixel").arg(fine).arg(inked)));
        else
            QCOMPARE(fine, 0);

        // A screen reader reads the caption as the option's name, in plain words.
        if (written) {
            installControlAccessibility();
            QCOMPARE(QAccessible::queryAccessibleInterface(&option)->text(QAccessible::Name),
                     QStringLiteral("Recite Range"));
        }
    }
};

QTEST_MAIN(TestPictureControls)
#include "tst_picturecontrols.moc"
