/*
 * Paints the window's artwork with QPainter onto new pixmaps, every tone taken from the two
 * PanelColors values or from mix, which blends one colour toward another by a fraction. The three
 * panel backgrounds share stripBase, so their caption strips match, and are drawn at one device
 * pixel per pixel. The button images take a scale: blank allocates the pixmap in device pixels and
 * records the ratio, so each painter still draws in the logical 12, 28 or 88 pixel wide space.
 * Each call paints and returns a new pixmap, and nothing is kept between calls.
 */
#include "shell/PanelArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace sarovend::PanelArt {

namespace {

// The pixmap is w*scale by h*scale device pixels, rounded; with the ratio set, painting uses
// logical coordinates. For example, 12 by 12 at scale 1.5 gives an 18 by 18 pixmap that is still
// painted as 12 by 12. It is filled before any painter opens on it.
QPixmap blank(int w, int h, const QColor& fill = Qt::transparent, qreal scale = 1) {
    QPixmap pm(qRound(w * scale), qRound(h * scale));
    pm.setDevicePixelRatio(scale);
    pm.fill(fill);
    return pm;
}

// Blends each channel in a straight line: t = 0 gives a and t = 1 gives b. Neither colour's alpha
// is carried over, so the result is opaque. For example, panel (57, 49, 57) mixed 0.45 toward
// black gives about (31, 27, 31).
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

void stripBase(QPainter& p, const PanelColors& c, int width) {
    // The caption strip: panel colour with a thin accent rule along its lower edge.
    p.fillRect(0, 0, width, kCaptionStripPx, c.panel);
    // The accent rule fills the strip's last row, y = 15 for a 16 pixel strip.
    p.fillRect(0, kCaptionStripPx - 1, width, 1, mix(c.panel, c.accent, 0.45));
}

}  // namespace

QPixmap controlPanelFull(const PanelColors& c) {
    QPixmap pm = blank(kWindowWidthPx, kControlPanelFullPx, c.panel);
    QPainter p(&pm);
    stripBase(p, c, kWindowWidthPx);
    // Soft groups under the controls, in a tone just off the panel colour.
    p.setRenderHint(QPainter::Antialiasing);
    // Outlines only: the labels and sliders on the groups carry the panel colour themselves.
    const QColor groupLine = mix(c.panel, c.accent, 0.30);
    // With antialiasing on, a 1 pixel pen centred on the .5 coordinates covers one pixel row and
    // column rather than blurring across two.
    p.setPen(QPen(groupLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4.5, 20.5, 539, 36), 4, 4);    // sura, transport, modes
    p.drawRoundedRect(QRectF(4.5, 60.5, 342, 60), 4, 4);    // the range
    p.drawRoundedRect(QRectF(350.5, 60.5, 193, 60), 4, 4);  // volume and panes
    p.setPen(Qt::NoPen);
    // Outer edge: a one-pixel frame so the window reads as one piece on any desktop.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(mix(c.panel, Qt::black, 0.45));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kWindowWidthPx - 1, kControlPanelFullPx - 1);
    return pm;
}

QPixmap controlPanelClosed(const PanelColors& c) {
    QPixmap pm = blank(kWindowWidthPx, kControlPanelShadePx, c.panel);
    QPainter p(&pm);
    stripBase(p, c, kWindowWidthPx);
    return pm;
}

QPixmap paneBackground(const PanelColors& c, int heightPx) {
    // The body is the panel colour mixed 0.18 toward black. std::max keeps the pixmap at least as
    // tall as the caption strip, so a height of 0 or below still gives 16 rows for stripBase.
    QPixmap pm = blank(kWindowWidthPx, std::max(heightPx, kCaptionStripPx), mix(c.panel, Qt::black, 0.18));
    QPainter p(&pm);
    stripBase(p, c, kWindowWidthPx);
    p.setPen(mix(c.panel, Qt::black, 0.45));
    // Only the left and right edges are lined, so stacked panes do not double a line where they
    // meet.
    p.drawLine(0, 0, 0, pm.height() - 1);
    p.drawLine(kWindowWidthPx - 1, 0, kWindowWidthPx - 1, pm.height() - 1);
    return pm;
}

QPixmap stripImage(StripImage kind, const PanelColors& c, bool hover, qreal scale) {
    QPixmap pm = blank(12, 12, Qt::transparent, scale);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // lighter(135) raises the accent's brightness by 35 percent while hovered.
    const QColor ink = hover ? c.accent.lighter(135) : c.accent;
    if (hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(mix(c.panel, c.accent, 0.25));
        // The hover backdrop covers the whole 12 by 12 image behind the glyph.
        p.drawRoundedRect(QRectF(0, 0, 12, 12), 2, 2);
    }
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
        case StripImage::Menu:
            for (double y : {3.5, 6.0, 8.5}) p.drawLine(QPointF(2.5, y), QPointF(9.5, y));
            break;
        case StripImage::Minimize:
            p.drawLine(QPointF(2.5, 9), QPointF(9.5, 9));
            break;
        case StripImage::WindowShade:
            p.drawRect(QRectF(2.5, 2.5, 7, 7));
            p.drawLine(QPointF(2.5, 4.5), QPointF(9.5, 4.5));
            break;
        case StripImage::MoveUp: {
            // The arrows are filled triangles with no outline, so the round pen set above is
            // dropped here.
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            QPainterPath path;
            path.moveTo(6, 2.5);
            path.lineTo(10.5, 8.5);
            path.lineTo(1.5, 8.5);
            path.closeSubpath();
            p.drawPath(path);
            break;
        }
        case StripImage::MoveDown: {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            QPainterPath path;
            path.moveTo(1.5, 3.5);
            path.lineTo(10.5, 3.5);
            path.lineTo(6, 9.5);
            path.closeSubpath();
            p.drawPath(path);
            break;
        }
        case StripImage::Close:
            p.drawLine(QPointF(3, 3), QPointF(9, 9));
            p.drawLine(QPointF(9, 3), QPointF(3, 9));
            break;
    }
    return pm;
}

QPixmap transportImage(TransportImage kind, const PanelColors& c, bool pressed, qreal scale) {
    const int w = 28, h = 24;
    QPixmap pm = blank(w, h, Qt::transparent, scale);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Face: raised in the panel colour; pressed it fills with the accent.
    QLinearGradient face(0, 0, 0, h);
    if (pressed) {
        face.setColorAt(0, c.accent.darker(125));
        face.setColorAt(1, c.accent);
    } else {
        face.setColorAt(0, mix(c.panel, Qt::white, 0.16));
        face.setColorAt(1, mix(c.panel, Qt::black, 0.10));
    }
    p.setPen(QPen(pressed ? c.accent.darker(150) : mix(c.panel, c.accent, 0.45), 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);

    const QColor ink = pressed ? c.panel : c.accent;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Pressed, the glyph moves half a pixel right and down so the button looks pushed in.
    const double cx = w / 2.0 + (pressed ? 0.5 : 0.0), cy = h / 2.0 + (pressed ? 0.5 : 0.0);
    // Draws a filled triangle 12 pixels tall, from cy - 6 to cy + 6, between left and right, with
    // its point on the side it faces. For Play, unpressed (cx = 14, cy = 12), the corners are (10,
    // 6), (20, 12) and (10, 18).
    auto triangle = [&](double left, double right, bool pointsRight) {
        QPainterPath path;
        if (pointsRight) {
            path.moveTo(left, cy - 6);
            path.lineTo(right, cy);
            path.lineTo(left, cy + 6);
        } else {
            path.moveTo(right, cy - 6);
            path.lineTo(left, cy);
            path.lineTo(right, cy + 6);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (kind) {
        case TransportImage::Play:
            triangle(cx - 4, cx + 6, true);
            break;
        case TransportImage::Pause:
            p.drawRoundedRect(QRectF(cx - 5, cy - 6, 3.5, 12), 1, 1);
            p.drawRoundedRect(QRectF(cx + 1.5, cy - 6, 3.5, 12), 1, 1);
            break;
        case TransportImage::Stop:
            p.drawRoundedRect(QRectF(cx - 5.5, cy - 5.5, 11, 11), 1.5, 1.5);
            break;
        case TransportImage::Previous:
            p.drawRect(QRectF(cx - 7, cy - 6, 2.2, 12));
            // The two triangles overlap by 2 pixels and sit right of the bar; Next mirrors this
            // layout.
            triangle(cx - 4.5, cx + 2.5, false);
            triangle(cx + 0.5, cx + 7.5, false);
            break;
        case TransportImage::Next:
            triangle(cx - 7.5, cx - 0.5, true);
            triangle(cx - 2.5, cx + 4.5, true);
            p.drawRect(QRectF(cx + 4.8, cy - 6, 2.2, 12));
            break;
    }
    return pm;
}

QPixmap modeImage(ModeImage kind, const PanelColors& c, bool selected, qreal scale) {
    const int w = 88, h = 24;
    QPixmap pm = blank(w, h, Qt::transparent, scale);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(selected ? c.accent : mix(c.panel, c.accent, 0.45), 1));
    p.setBrush(selected ? c.accent : mix(c.panel, Qt::white, 0.08));
    // A corner radius of h/2 - 1 = 11 rounds the ends fully, so the button is pill shaped.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), h / 2.0 - 1, h / 2.0 - 1);
    const QColor ink = selected ? c.panel : c.accent;
    // A small mark: a loop for a range, a single step for one verse.
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (kind == ModeImage::ReciteRange) {
        // Arc angles are in sixteenths of a degree. The arc starts at 40 degrees and runs 280,
        // leaving an 80 degree gap where the arrow head sits.
        p.drawArc(QRectF(6, 6.5, 11, 11), 40 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(15.5, 5.5);
        head.lineTo(16.8, 9.6);
        head.lineTo(12.6, 8.8);
        p.setBrush(ink);
        // The head path is left open; the fill treats it as closed and the pen strokes its two
        // sides.
        p.drawPath(head);
    } else {
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        QPainterPath path;
        path.moveTo(7, 6.5);
        path.lineTo(14, 12);
        path.lineTo(7, 17.5);
        path.closeSubpath();
        p.drawPath(path);
        p.drawRect(QRectF(14.5, 6.5, 2.2, 11));
    }
    return pm;
}

// The caption area starts at x = 21, right of the mark, and is 65 wide and the full 24 high. The
// ink is the accent on the normal picture and the panel colour on the selected one, matching
// modeImage's swap of face and ink. The family list gives fallbacks where the first font is not
// installed.
ModeCaption modeCaption(ModeImage kind, const PanelColors& c) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(9);
    font.setBold(true);
    return {kind == ModeImage::ReciteRange ? QStringLiteral("Recite Range") : QStringLiteral("Recite Verse"),
            QRectF(21, 0, 88 - 23, 24), font, c.accent, c.panel};
}

// The top 7 rows stay transparent. A band fills rows 7 to 10, and row 10 is redrawn darker as an
// edge. Five dots sit 5 pixels apart, centred on the width: at 548 wide they fall at x = 264, 269,
// 274, 279 and 284.
QPixmap borderGrip(const PanelColors& c, int widthPx) {
    QPixmap pm = blank(widthPx, 11);
    QPainter p(&pm);
    p.fillRect(0, 7, widthPx, 4, mix(c.panel, Qt::black, 0.18));
    p.fillRect(0, 10, widthPx, 1, mix(c.panel, Qt::black, 0.45));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mix(c.panel, c.accent, 0.55));
    for (int i = -2; i <= 2; ++i) p.drawEllipse(QPointF(widthPx / 2.0 + i * 5, 8.5), 1.1, 1.1);
    return pm;
}

// Every coordinate is a fraction of size, so the same shapes fit each icon size. The wave pen is
// max(1, s/18) wide: 1 at 16 pixels and about 3.6 at 64.
QPixmap programMark(const PanelColors& c, int size) {
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
    // An open book with a sound wave above it.
    p.setBrush(c.panel);
    QPainterPath left, right;
    left.moveTo(s * 0.50, s * 0.44);
    left.cubicTo(s * 0.40, s * 0.38, s * 0.28, s * 0.38, s * 0.20, s * 0.42);
    left.lineTo(s * 0.20, s * 0.74);
    left.cubicTo(s * 0.28, s * 0.70, s * 0.40, s * 0.70, s * 0.50, s * 0.76);
    left.closeSubpath();
    right.moveTo(s * 0.50, s * 0.44);
    right.cubicTo(s * 0.60, s * 0.38, s * 0.72, s * 0.38, s * 0.80, s * 0.42);
    right.lineTo(s * 0.80, s * 0.74);
    right.cubicTo(s * 0.72, s * 0.70, s * 0.60, s * 0.70, s * 0.50, s * 0.76);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.panel, std::max(1.0, s / 18), Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(s * 0.36, s * 0.16, s * 0.28, s * 0.28), 30 * 16, 120 * 16);
    p.drawArc(QRectF(s * 0.28, s * 0.10, s * 0.44, s * 0.40), 38 * 16, 104 * 16);
    return pm;
}

QIcon programIcon(const PanelColors& c) {
    QIcon icon;
    // Each size is drawn separately rather than scaled, and QIcon picks the closest one for each
    // use.
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(programMark(c, size));
    return icon;
}

}  // namespace sarovend::PanelArt
