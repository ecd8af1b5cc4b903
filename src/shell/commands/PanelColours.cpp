/*
 * Reads and sets the text and background colours of a panel. Panel 1 is the page drawn through
 * AnimatedGifCtl1, and its colours are that control's. Every other panel is a text box found by
 * paneTextBox, with its own up and down arrows. Each apply method changes one side, keeps the
 * other as it stands and repaints what shows it. For panel 1 the change also reaches
 * AnimatedGifCtl2, AnimatedGifCtl3 and txtNotInstalled, and, for the background, Picture3 and
 * Picture4.
 */
#include "shell/commands/PanelColours.h"

#include "controls/AnimatedGifCtl.h"
#include "controls/PictureBox.h"
#include "core/frmMain.h"
#include "views/SuraViews.h"

namespace sarovend {

namespace {

// Callers pass the arrow's current value for the side they do not change. LoadGif runs only after
// both colours are set.
void setArrowColors(AnimatedGifCtl* arrow, ColorValue back, ColorValue fore) {
    arrow->setBackColor(back);
    arrow->setForeColor(fore);
    arrow->LoadGif(false);
}

}  // namespace

PanelColours::PanelColours(frmMain& window, SuraViews& views) : w_(window), views_(views) {}

ColorValue PanelColours::textColor(int panel) const {
    return panel == 1 ? resolvedColor(w_.AnimatedGifCtl1->ForeColor()) : frmMain::textForeColor(w_.paneTextBox(panel));
}

ColorValue PanelColours::backColor(int panel) const {
    return panel == 1 ? resolvedColor(w_.AnimatedGifCtl1->BackColor()) : frmMain::textBackColor(w_.paneTextBox(panel));
}

void PanelColours::applyTextColor(int panel, ColorValue color) {
    if (panel == 1) {
        w_.AnimatedGifCtl1->setForeColor(color);
        // The page is redrawn in the new text colour before the arrows and the notice box follow
        // it.
        views_.redrawPage();
        for (AnimatedGifCtl* arrow : {w_.AnimatedGifCtl2, w_.AnimatedGifCtl3})
            setArrowColors(arrow, arrow->BackColor(), color);
        frmMain::setTextColors(w_.txtNotInstalled, frmMain::textBackColor(w_.txtNotInstalled), color);
        return;
    }
    QTextEdit* box = w_.paneTextBox(panel);
    // The box keeps its current background; only the text colour is replaced.
    frmMain::setTextColors(box, frmMain::textBackColor(box), color);
    box->viewport()->update();
    for (AnimatedGifCtl* arrow : {w_.paneUpArrow(panel), w_.paneDownArrow(panel)})
        setArrowColors(arrow, arrow->BackColor(), color);
}

void PanelColours::applyBackColor(int panel, ColorValue color) {
    if (panel == 1) {
        w_.AnimatedGifCtl1->setBackColor(color);
        // The page control is updated right away, not redrawn through the views as the text colour
        // is.
        w_.AnimatedGifCtl1->update();
        for (AnimatedGifCtl* arrow : {w_.AnimatedGifCtl2, w_.AnimatedGifCtl3})
            setArrowColors(arrow, color, arrow->ForeColor());
        for (PictureBox* backing : {w_.Picture3, w_.Picture4}) backing->setBackColor(toQColor(color));
        frmMain::setTextColors(w_.txtNotInstalled, color, frmMain::textForeColor(w_.txtNotInstalled));
        return;
    }
    QTextEdit* box = w_.paneTextBox(panel);
    frmMain::setTextColors(box, color, frmMain::textForeColor(box));
    box->viewport()->update();
    for (AnimatedGifCtl* arrow : {w_.paneUpArrow(panel), w_.paneDownArrow(panel)})
        setArrowColors(arrow, color, arrow->ForeColor());
}

}  // namespace sarovend
