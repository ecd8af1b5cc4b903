/*
 * Keeps the stacking order of the main window's panels in a string property "Tag" on each panel
 * box. The tag is a position number from the top, or kClosed for a closed panel. Every operation
 * edits these tags and then calls setOrder, while isShown, tagOf and shownCount only read them.
 * The constructor connects the panels' caption images and visibility boxes to the operations and
 * filters the resize grips' mouse events, whose press, move and release drive the three border
 * drag methods. The drag state lives in resizePane_, resizeY_ and resizeHeight_, and resizePane_
 * is 0 when no drag is under way.
 */
#include "window/commands/PanelLayout.h"

#include "views/SuraOpener.h"
#include "window/MainWindow.h"
#include "shell/PanelStack.h"
#include "shell/TitleWindow.h"
#include "views/SuraViews.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace sarovend {

namespace {
// Tag of a closed panel; setTag writes it for number 0, and it is tested with isClosedTag.
const QString kClosed = QStringLiteral("h");
const QString kProgramTitle = QStringLiteral("S a r o v e n d  3.1");
const QString kProgramTitleWords = QStringLiteral("Sarovend 3.1");
}  // namespace

PanelLayout::PanelLayout(MainWindow& window, SuraViews& views) : w_(window), views_(views) {
    // Index 0 is the control panel: its shade/up image toggles window shade and its minimise/down
    // image minimises, while indices 1 to 4 move their own panels.
    connect(w_.shadeOrUpIcons[0], &QLabel::linkActivated, this, [this] { toggleShade(); });
    connect(w_.minimizeOrDownIcons[0], &QLabel::linkActivated, this, [this] { minimise(); });
    for (int i = 1; i <= 4; ++i) {
        const auto n = static_cast<std::size_t>(i);
        connect(w_.closeIcons[n], &QLabel::linkActivated, this, [this, i] { closePanel(i); });
        connect(w_.shadeOrUpIcons[n], &QLabel::linkActivated, this, [this, i] { moveUp(i); });
        connect(w_.minimizeOrDownIcons[n], &QLabel::linkActivated, this, [this, i] { moveDown(i); });
        connect(w_.paneCheckBoxes[n], &QCheckBox::clicked, this, [this, i] { visibilityClicked(i); });
        w_.resizeGrips[n]->installEventFilter(this);
    }
}

bool PanelLayout::isShown(int panel) const {
    return !isClosedTag(w_.panelBoxes[static_cast<std::size_t>(panel)]->property("Tag").toString());
}

int PanelLayout::tagOf(int panel) const {
    const QString tag = w_.panelBoxes[static_cast<std::size_t>(panel)]->property("Tag").toString();
    return isClosedTag(tag) ? 0 : tagNumber(tag);
}

int PanelLayout::shownCount() const {
    int count = 0;
    for (int j = 0; j < kPanelCount; ++j)
        if (isShown(j)) ++count;
    return count;
}

void PanelLayout::setTag(int panel, int number) {
    w_.panelBoxes[static_cast<std::size_t>(panel)]->setProperty("Tag", number == 0 ? kClosed : QString::number(number));
}

// Keeps the remaining tags contiguous. With tags 1 to 5 shown, closing the panel tagged 3 marks it
// closed and renumbers tags 4 and 5 to 3 and 4.
void PanelLayout::closePanel(int panel) {
    if (panel < 1 || panel > 4 || !isShown(panel)) return;
    const int t = tagOf(panel);
    setTag(panel, 0);
    for (int j = 0; j < kPanelCount; ++j)
        if (j != panel && isShown(j) && tagOf(j) > t) setTag(j, tagOf(j) - 1);
    w_.setOrder();
}

// Swaps tags with the panel directly above. Tag 2 is the top content slot under the control
// panel's 1, and a closed panel's 0 also stops here. If no shown panel holds t - 1, nothing
// changes and setOrder is not called.
void PanelLayout::moveUp(int panel) {
    const int t = tagOf(panel);
    if (t <= 2) return;
    for (int j = 0; j < kPanelCount; ++j)
        if (j != panel && isShown(j) && tagOf(j) == t - 1) {
            setTag(j, t);
            setTag(panel, t - 1);
            w_.setOrder();
            return;
        }
}

// Swaps tags with the panel directly below. When no shown panel holds t + 1, nothing moves, but
// setOrder still runs.
void PanelLayout::moveDown(int panel) {
    const int t = tagOf(panel);
    if (t == 0 || t == 5) return;
    for (int j = 0; j < kPanelCount; ++j)
        if (j != panel && isShown(j) && tagOf(j) == t + 1) {
            setTag(j, t);
            setTag(panel, t + 1);
            break;
        }
    w_.setOrder();
}

void PanelLayout::visibilityClicked(int panel) {
    if (w_.syncingChecks || panel < 1 || panel > 4) return;
    QCheckBox* box = w_.paneCheckBoxes[static_cast<std::size_t>(panel)];
    // A box the keyboard is on keeps it; a click leaves the keys with the Current Verse slider.
    if (!box->hasFocus()) w_.rangeSliders[2]->setFocus();
    if (!box->isChecked()) {
        closePanel(panel);
        return;
    }
    if (isShown(panel)) return;  // already in the stack
    // A reopened panel goes below every shown panel, at the largest shown tag plus one. With the
    // control panel (1) and two panels (2, 3) shown, it gets 4.
    int lowest = 0;
    for (int j = 0; j < kPanelCount; ++j)
        if (isShown(j)) lowest = std::max(lowest, tagOf(j));
    setTag(panel, lowest + 1);
    w_.setOrder();
    // Pending events are processed before the Arabic page is redrawn, and the redraw happens only
    // when a sura is selected.
    QCoreApplication::processEvents();
    if (panel == 1 && w_.suraSelector->selectedSura() != 0) views_.redrawPage();
}

// Flips the box first, so visibilityClicked reads the new state just as a real click would leave
// it.
void PanelLayout::togglePanel(int panel) {
    QCheckBox* box = w_.paneCheckBoxes[static_cast<std::size_t>(panel)];
    box->setChecked(!box->isChecked());
    visibilityClicked(panel);
}

// Switches panel 0 between closedPanelArt and fullPanelArt and resizes it to the chosen picture's
// height. The direction follows isShadeMode as read before the change. With a sura selected, the
// caption swaps between the sura's shade title and the program title; otherwise the caption is
// left as it is.
void PanelLayout::toggleShade() {
    const bool sura = w_.suraSelector->selectedSura() != 0;
    PictureBox* panel = w_.panelBoxes[0];
    if (!w_.isShadeMode()) {
        panel->setPicture(w_.closedPanelArt);
        if (sura) {
            w_.captionLabels[0]->setText(SuraOpener::shadeTitle(w_.suraSelector->currentText()));
            w_.captionLabels[0]->setAccessibleName(SuraOpener::shadeTitleWords(w_.suraSelector->currentText()));
        }
        panel->resize(panel->width(), w_.closedPanelArt.height());
    } else {
        panel->setPicture(w_.fullPanelArt);
        if (sura) {
            w_.captionLabels[0]->setText(kProgramTitle);
            w_.captionLabels[0]->setAccessibleName(kProgramTitleWords);
        }
        panel->resize(panel->width(), w_.fullPanelArt.height());
    }
    w_.captionLabels[0]->adjustSize();
    w_.setOrder();
}

void PanelLayout::minimise() {
    w_.hide();
    if (TitleWindow* title = w_.titleWindow()) title->showMinimized();
}

// A drag starts only when none is under way and the window is not being moved. It records the
// cursor's screen y and the panel's height as the base for dragBorderTo.
void PanelLayout::startBorderDrag(int panel, int cursorY) {
    if (panel < 1 || panel > 4 || resizePane_ != 0 || w_.moving) return;
    resizePane_ = panel;
    resizeY_ = cursorY;
    resizeHeight_ = w_.panelBoxes[static_cast<std::size_t>(panel)]->height();
}

void PanelLayout::dragBorderTo(int cursorY) {
    if (resizePane_ == 0) return;
    // The new height is the start height plus the cursor's travel: a start height of 200, pressed
    // at y 300 and now at y 340, gives 240. Heights at or beyond either limit are ignored, which
    // keeps the last accepted height.
    const int candidate = resizeHeight_ + (cursorY - resizeY_);
    if (candidate <= minimumHeightPx(resizePane_) || candidate >= kMaximumHeightPx) return;
    PictureBox* panel = w_.panelBoxes[static_cast<std::size_t>(resizePane_)];
    if (candidate == panel->height()) return;
    panel->resize(panel->width(), candidate);
    w_.layoutPaneInterior(resizePane_);
    w_.setOrder();
}

// The pane is told of its new size once, at release, not on every move.
void PanelLayout::endBorderDrag() {
    const int panel = resizePane_;
    if (panel == 0) return;
    resizePane_ = 0;
    views_.paneResized(panel);
}

bool PanelLayout::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    // Screen y is used so the travel is measured independently of the grip's own position.
    const int y = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y();
    if (type == QEvent::MouseButtonPress) {
        for (int i = 1; i <= 4; ++i)
            if (watched == w_.resizeGrips[static_cast<std::size_t>(i)]) startBorderDrag(i, y);
    } else if (type == QEvent::MouseMove) {
        dragBorderTo(y);
    } else {
        endBorderDrag();
    }
    // All three mouse event types are consumed, so the grips themselves do not receive them.
    return true;
}

}  // namespace sarovend
