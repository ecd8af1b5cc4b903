#pragma once
// The text and background colours of the four content panels. Each panel's content control
// holds its colours (the page control of the Arabic panel, the text box of a translation);
// the companions (the panel's scroll arrows, the page's arrow backings and its "not installed"
// text) follow it. Colours are 24-bit values, red in the low byte.

#include "controls/ColorValue.h"

namespace sarovend {

class SuraViews;
class MainWindow;

class PanelColours {
public:
    PanelColours(MainWindow& window, SuraViews& views);

    // Panel 1..4.
    ColorValue textColor(int panel) const;
    ColorValue backColor(int panel) const;
    // The Arabic panel's page is drawn again so its frames take a new text colour.
    void applyTextColor(int panel, ColorValue color);
    void applyBackColor(int panel, ColorValue color);

    static constexpr ColorValue kDefaultText = 0;         // black
    static constexpr ColorValue kDefaultBack = 12171520;  // red 0, green 185, blue 185

private:
    MainWindow& w_;
    SuraViews& views_;
};

}  // namespace sarovend
