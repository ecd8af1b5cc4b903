#pragma once
// The pictures the main window is drawn with: the control panel's two backgrounds, the pane
// background, the small caption-strip images, the transport and mode buttons, the border grip
// and the program icon. Drawn at run time in the window's accent and panel colours.

#include <QColor>
#include <QIcon>
#include <QPixmap>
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
QPixmap stripImage(StripImage kind, const PanelColors& colors, bool hover = false);    // 12 x 12
QPixmap transportImage(TransportImage kind, const PanelColors& colors, bool pressed);  // 28 x 24
QPixmap modeImage(ModeImage kind, const PanelColors& colors, bool selected);           // 88 x 24
QPixmap borderGrip(const PanelColors& colors, int widthPx);  // width x 11, clear above the grip
QPixmap programMark(const PanelColors& colors, int sizePx);
QIcon programIcon(const PanelColors& colors);

}  // namespace PanelArt
}  // namespace sarovend
