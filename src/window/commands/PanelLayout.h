#pragma once
// The panel operations of the main window: closing, reopening and moving the four content
// panels, the border drags that resize them, window shade and minimising. The stack's order
// lives in the panels' order tags ("1".."5" from the top, "h" closed); every operation rewrites
// the tags and restacks with setOrder. The control panel always holds "1".

#include <QObject>

namespace sarovend {

class SuraViews;
class MainWindow;

class PanelLayout : public QObject {
    Q_OBJECT
public:
    // Wires the panels' close, move and shade images, the visibility boxes and the border strips.
    PanelLayout(MainWindow& window, SuraViews& views);

    // Content panel 1..4.
    bool isShown(int panel) const;
    int tagOf(int panel) const;  // 0 when closed
    int shownCount() const;      // the control panel included
    void closePanel(int panel);
    void moveUp(int panel);
    void moveDown(int panel);
    // The visibility box of a panel was clicked: it shows (at the bottom of the stack) or
    // closes the panel as its new value says.
    void visibilityClicked(int panel);
    // The visibility box flipped, then handled as a click (the menus' and keys' toggle).
    void togglePanel(int panel);

    void toggleShade();
    void minimise();

    // Border drag of panel 1..4, from the cursor's screen y at the press.
    void startBorderDrag(int panel, int cursorY);
    void dragBorderTo(int cursorY);
    void endBorderDrag();
    bool resizing() const { return resizePane_ != 0; }
    // Heights a border drag accepts, pixels, exclusive.
    static int minimumHeightPx(int panel) { return panel == 1 ? 125 : 65; }
    static constexpr int kMaximumHeightPx = 530;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTag(int panel, int number);

    MainWindow& w_;
    SuraViews& views_;
    int resizePane_ = 0;  // the panel whose border is dragged, 0 for none
    int resizeY_ = 0;
    int resizeHeight_ = 0;
};

}  // namespace sarovend
