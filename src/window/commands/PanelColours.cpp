/*
 * Reads and sets the text and background colours of content panels 1 to 4. Panel 1 is the Arabic
 * page; panels 2 to 4 are translation text boxes reached through paneTextBox. Each getter asks the
 * panel's content control for its colour. Each apply method sets that control's colour and then
 * gives the same colour to the panel's two scroll arrows, leaving each arrow's other colour as it
 * was. Panel 1 also passes its background to the arrow backings and both colours to the
 * notInstalledNotice text. The class keeps no colour state of its own.
 */
#include "window/commands/PanelColours.h"

#include "controls/AnimatedGifView.h"
#include "controls/PictureBox.h"
#include "window/MainWindow.h"
#include "views/SuraViews.h"

namespace sarovend {

namespace {

// loadGif runs after both setters so it sees the new pair; callers pass the arrow's current value
// for the colour they leave alone.
void setArrowColors(AnimatedGifView* arrow, ColorValue back, ColorValue fore) {
    arrow->setBackColor(back);
    arrow->setForeColor(fore);
    arrow->loadGif();
}

}  // namespace

PanelColours::PanelColours(MainWindow& window, SuraViews& views) : w_(window), views_(views) {}

// Panel 1's colour passes through resolvedColor; a translation pane's comes from its text box
// through MainWindow's static helpers.
ColorValue PanelColours::textColor(int panel) const {
    return panel == 1 ? resolvedColor(w_.arabicPage->foreColor()) : MainWindow::textForeColor(w_.paneTextBox(panel));
}

ColorValue PanelColours::backColor(int panel) const {
    return panel == 1 ? resolvedColor(w_.arabicPage->backColor()) : MainWindow::textBackColor(w_.paneTextBox(panel));
}

void PanelColours::applyTextColor(int panel, ColorValue color) {
    if (panel == 1) {
        w_.arabicPage->setForeColor(color);
        // The text colour path calls redrawPage, while the back colour path below only calls
        // update.
        views_.redrawPage();
        for (AnimatedGifView* arrow : {w_.arabicUpArrow, w_.arabicDownArrow})
            setArrowColors(arrow, arrow->backColor(), color);
        MainWindow::setTextColors(w_.notInstalledNotice, MainWindow::textBackColor(w_.notInstalledNotice), color);
        return;
    }
    QTextEdit* box = w_.paneTextBox(panel);
    MainWindow::setTextColors(box, MainWindow::textBackColor(box), color);
    // Asks the text box's viewport to repaint with the new colours.
    box->viewport()->update();
    for (AnimatedGifView* arrow : {w_.paneUpArrow(panel), w_.paneDownArrow(panel)})
        setArrowColors(arrow, arrow->backColor(), color);
}

void PanelColours::applyBackColor(int panel, ColorValue color) {
    if (panel == 1) {
        w_.arabicPage->setBackColor(color);
        w_.arabicPage->update();
        for (AnimatedGifView* arrow : {w_.arabicUpArrow, w_.arabicDownArrow})
            setArrowColors(arrow, color, arrow->foreColor());
        // The backings take a QColor, so the 24-bit value is converted with toQColor.
        for (PictureBox* backing : {w_.upArrowBacking, w_.downArrowBacking}) backing->setBackColor(toQColor(color));
        MainWindow::setTextColors(w_.notInstalledNotice, color, MainWindow::textForeColor(w_.notInstalledNotice));
        return;
    }
    QTextEdit* box = w_.paneTextBox(panel);
    MainWindow::setTextColors(box, color, MainWindow::textForeColor(box));
    box->viewport()->update();
    for (AnimatedGifView* arrow : {w_.paneUpArrow(panel), w_.paneDownArrow(panel)})
        setArrowColors(arrow, color, arrow->foreColor());
}

}  // namespace sarovend
