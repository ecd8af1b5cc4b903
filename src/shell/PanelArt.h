#pragma once
// The pictures the main window is drawn with: the control panel's two backgrounds, the pane
// background, the small caption-strip images, the transport and mode buttons, the border grip
// and the program icon. Drawn at run time in the window's accent and panel colours.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

namespace sarovend {

struct PanelColors {
    QColor accent{0, 185, 185};
    QColor panel{57, 49, 57};
};

inline constexpr int kWindowWidthPx = 548;
inline constexpr int kControlPanelFullPx = 125;
inline constexpr int kControlPanelShadePx = 16;
inline constexpr int kCaptionStripPx = 16;

enum class StripImage { Menu, Minimize, WindowShade, MoveUp, MoveDown, Close };
enum class TransportImage { Previous, Play, Pause, Stop, Next };
enum class ModeImage { ReciteRange, ReciteVerse };

namespace PanelArt {

QPixmap controlPanelFull(const PanelColors& colors);              // fullPanelArt, 548 x 125
QPixmap controlPanelClosed(const PanelColors& colors);            // closedPanelArt, 548 x 16
QPixmap paneBackground(const PanelColors& colors, int heightPx);  // paneBackgroundHolder, 548 x height
// The button pictures are drawn for a screen scale (device pixels per pixel), so that they stay
// sharp on a scaled screen; their sizes are in pixels.
QPixmap stripImage(StripImage kind, const PanelColors& colors, bool hover = false, qreal scale = 1);    // 12 x 12
QPixmap transportImage(TransportImage kind, const PanelColors& colors, bool pressed, qreal scale = 1);  // 28 x 24
// A mode button's picture carries no words: the button writes its caption over it.
QPixmap modeImage(ModeImage kind, const PanelColors& colors, bool selected, qreal scale = 1);  // 88 x 24

// A mode button's caption: its words, where they go on the picture, their font and their ink on
// the picture and on the selected picture.
struct ModeCaption {
    QString text;
    QRectF area;
    QFont font;
    QColor ink, selectedInk;
};
ModeCaption modeCaption(ModeImage kind, const PanelColors& colors);
QPixmap borderGrip(const PanelColors& colors, int widthPx);  // width x 11, clear above the grip
QPixmap programMark(const PanelColors& colors, int sizePx);
QIcon programIcon(const PanelColors& colors);

}  // namespace PanelArt
}  // namespace sarovend
