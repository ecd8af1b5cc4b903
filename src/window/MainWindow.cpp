/*
 * Builds and runs the main window: a column of five picture panels, namely the control panel, the
 * Arabic pane and three translation panes. The constructor creates their child controls. startUp
 * colours and places them from the saved settings, and shutDown writes them back when the window
 * closes. setOrder stacks the panels by their "Tag" property, and layoutPaneInterior fits each
 * pane's text box, arrows and border to the pane's height. The views, transport, menus, keyboard
 * and sura opening live in parts handed over by wire; the window forwards calls to them and does
 * nothing while a part is unset. An application-wide event filter drags the window from
 * backgrounds and labels, and offers each key press once to the keyboard part before the focused
 * control sees it.
 */
#include "window/MainWindow.h"

#include "content/Twips.h"

#include "controls/ImageLink.h"
#include "controls/KeyPlace.h"
#include "core/PaneNames.h"
#include "shell/WindowPlacement.h"
#include "shell/ArrowPictures.h"
#include "shell/PaneTextBox.h"
#include "shell/PanelStack.h"
#include "shell/AboutDialog.h"
#include "shell/TitleWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QAbstractItemView>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sarovend {

namespace {

constexpr int kTextLeftPx = 8;     // 120 twips
constexpr int kTextWidthPx = 536;  // 8040 twips
constexpr int kArrowMarginPx = 4;
constexpr int kBorderHeightPx = 11;  // 165 twips
// Arrow size before any picture is loaded. PaneTextBox is given this plus kArrowMarginPx, 20
// pixels, as its second argument.
constexpr int kDefaultArrowPx = 16;

// Sizes are in pixels, so text keeps the pixel geometry the controls are placed with. The family
// list is tried in order, so a desktop without Arial falls back to the next face.
QFont uiFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont paneFont() {
    // The panes' "MS Sans Serif" 8.25 pt bold, or the nearest sans-serif face the desktop has.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

QColor qcolor(ColorValue value) { return toQColor(value); }

}  // namespace

// Returns at once when there is no window or the flag already has the asked value, so an unchanged
// call never hides and reshows the window.
void setTopMost(QWidget* window, bool topMost) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topMost) return;
    // The position is saved before the flag change, put back after it, and the window is shown
    // again only if it was visible before.
    const bool visible = window->isVisible();
    const QPoint position = window->pos();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);  // hides a shown window
    window->move(position);
    if (visible) window->show();
}

MainWindow::MainWindow(MainWindowServices services) : QWidget(nullptr), services_(std::move(services)) {
    // startUp and shutDown dereference store and dialogs without checking them.
    Q_ASSERT(services_.store && services_.dialogs);
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Sarovend"));
    // Frameless; the title window carries the task bar button.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Closing this window does not end the application by itself; shutDown ends it through
    // endProgram or QCoreApplication::quit.
    setAttribute(Qt::WA_QuitOnClose, false);

    fullPanelArt = PanelArt::controlPanelFull(colors_);
    closedPanelArt = PanelArt::controlPanelClosed(colors_);
    // One picture, kPaneMaxHeightPx + 1 pixels tall, kept in paneBackgroundHolder and set on all
    // four content panels in startUp.
    paneBackground_ = PanelArt::paneBackground(colors_, kPaneMaxHeightPx + 1);

    // Index 0 is the control panel, 1 the Arabic pane, and 2 to 4 the Pickthal, Yusuf Ali and
    // Shakir panes.
    for (int i = 0; i < 5; ++i) {
        panelBoxes[static_cast<std::size_t>(i)] = new PictureBox(this);
        panelBoxes[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("panel%1").arg(i));
    }
    panelBoxes[0]->setGeometry(0, 0, kWindowWidthPx, kControlPanelFullPx);
    // Panel i gets the tag i + 1 ("1" to "5"). startUp may replace the content panels' tags with
    // saved ones, setOrder hands them to placePanels, and shutDown saves them.
    panelBoxes[0]->setProperty("Tag", QStringLiteral("1"));
    for (int i = 1; i < 5; ++i) {
        panelBoxes[static_cast<std::size_t>(i)]->setGeometry(0, 0, kWindowWidthPx,
                                                             kPaneDesignHeightPx[static_cast<std::size_t>(i - 1)]);
        panelBoxes[static_cast<std::size_t>(i)]->setProperty("Tag", QString::number(i + 1));
    }

    buildControlPanel();
    buildArabicPane();
    // These panel numbers are the ones paneTextBox, paneUpArrow and paneDownArrow map back to the
    // members.
    buildTranslationPane(2, pickthalText, pickthalUpArrow, pickthalDownArrow);
    buildTranslationPane(3, yusufText, yusufUpArrow, yusufDownArrow);
    buildTranslationPane(4, shakirText, shakirUpArrow, shakirDownArrow);

    // A hidden holder of the pane background.
    paneBackgroundHolder = new PictureBox(this);
    paneBackgroundHolder->setPicture(paneBackground_);
    paneBackgroundHolder->hide();

    trackingTimer = new QTimer(this);
    // Only configured here: nothing in this code starts the timer, and shutDown stops it.
    trackingTimer->setInterval(1);
    trackingTimer->setTimerType(Qt::PreciseTimer);

    titleWindow_ = new TitleWindow(this);

    // The signal goes out first; the selected sura is then opened only when an opening part has
    // been wired.
    connect(suraSelector, &SuraSelector::suraChosen, this, [this] {
        emit suraSelected();
        if (parts_.opening) parts_.opening->openSelectedSura();
    });
    // Key preview: the window's key handler sees every key pressed in it before the control.
    qApp->installEventFilter(this);
    // close() reaches closeEvent, which runs shutDown once the window has been shown by startUp.
    connect(closeIcons[0], &QLabel::linkActivated, this, [this] { close(); });
    // The menus: the control panel's menu image opens the full main menu, "S e t t i n g s"
    // the short one.
    connect(menuIcons[0], &QLabel::linkActivated, this, [this] { mainMenu(true); });
    connect(settingsButton, &StyledButton::clicked, this, [this] { mainMenu(false); });
}

// The title window is deleted here explicitly.
MainWindow::~MainWindow() { delete titleWindow_; }

QLabel* MainWindow::makeLabel(QWidget* parent, const QString& text, int pixelSize, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setFont(uiFont(pixelSize, bold));
    // The filled background lets the palette's Window colour, set in applyPanelColors, paint
    // behind the text over the panel picture.
    label->setAutoFillBackground(true);
    return label;
}

QLabel* MainWindow::makeStripImage(QWidget* parent, StripImage kind, const QString& tip) {
    // Both pictures are made at the screen's pixel ratio, so they stay sharp on scaled displays.
    const qreal scale = devicePixelRatioF();
    auto* label = new ImageLink(parent, PanelArt::stripImage(kind, colors_, false, scale),
                                PanelArt::stripImage(kind, colors_, true, scale));
    label->setToolTip(tip);
    return label;
}

// Fills slot "panel" of each caption-strip array. captionLabels and fieldLabels are later searched
// by mouseOnBackground to decide drags and menus.
void MainWindow::buildCaptionStrip(int panel, const QString& caption, const QString& words) {
    QWidget* host = panelBoxes[static_cast<std::size_t>(panel)];
    const auto i = static_cast<std::size_t>(panel);
    menuIcons[i] = makeStripImage(host, StripImage::Menu, QString());
    menuIcons[i]->move(3, 2);
    captionLabels[i] = makeLabel(host, caption, 11, true);
    // The caption is shown with spaces between its letters, and the unspaced words become the
    // accessible name, so a screen reader says "Arabic Text" rather than single letters.
    captionLabels[i]->setAccessibleName(words);
    captionLabels[i]->setGeometry(panel == 0 ? 37 : 19, 1, 240, 14);
    // adjustSize shrinks the width to the text, and the height is then fixed back to 14.
    captionLabels[i]->adjustSize();
    captionLabels[i]->setFixedHeight(14);
    // The control panel gets Minimize and Windowshade, and the content panels get Move Down and
    // Move Up in the same two slots, so what an entry of minimizeOrDownIcons or shadeOrUpIcons
    // does depends on its index.
    if (panel == 0) {
        minimizeOrDownIcons[i] = makeStripImage(host, StripImage::Minimize, QStringLiteral("Minimize"));
        shadeOrUpIcons[i] = makeStripImage(host, StripImage::WindowShade, QStringLiteral("Toggle Windowshade Mode"));
    } else {
        minimizeOrDownIcons[i] = makeStripImage(host, StripImage::MoveDown, QStringLiteral("Move Down"));
        shadeOrUpIcons[i] = makeStripImage(host, StripImage::MoveUp, QStringLiteral("Move Up"));
    }
    closeIcons[i] = makeStripImage(host, StripImage::Close, QStringLiteral("Close"));
    minimizeOrDownIcons[i]->move(496, 2);
    shadeOrUpIcons[i]->move(514, 2);
    closeIcons[i]->move(532, 2);
}

AnimatedGifView* MainWindow::makeArrow(QWidget* parent) {
    auto* arrow = new AnimatedGifView(parent);
    arrow->resize(kDefaultArrowPx, kDefaultArrowPx);
    arrow->setCursor(Qt::PointingHandCursor);
    arrow->hide();  // shown by the views when the text does not fit
    return arrow;
}

void MainWindow::buildControlPanel() {
    QWidget* panel = panelBoxes[0];
    buildCaptionStrip(0, QStringLiteral("S a r o v e n d  3.1"), QStringLiteral("Sarovend 3.1"));

    aboutIcon = new QLabel(panel);
    aboutIcon->setPixmap(PanelArt::programMark(colors_, 14));
    aboutIcon->setGeometry(20, 1, 14, 14);
    aboutIcon->setCursor(Qt::PointingHandCursor);
    aboutIcon->setToolTip(QStringLiteral("About Sarovend"));

    const QFont buttonFont = uiFont(9, false);  // Arial 6.75 pt
    auto makeStyled = [&](const QString& caption, int x) {
        auto* button = new StyledButton(panel);
        button->setButtonType(7);
        button->setColorScheme(2);
        button->setShowFocusRect(false);
        button->setFont(buttonFont);
        button->setCaption(caption);
        button->setGeometry(x, 2, 60, 12);
        return button;
    };
    // The three buttons are 64 pixels apart: x is 298, 362 and 426.
    helpIndexButton = makeStyled(QStringLiteral("I n d e x "), 298);
    settingsButton = makeStyled(QStringLiteral("S e t t i n g s"), 362);
    aboutButton = makeStyled(QStringLiteral("A b o u t"), 426);

    // Sura and transport.
    fieldLabels[0] = makeLabel(panel, QStringLiteral("Select S&ura"), 10, true);
    fieldLabels[0]->setGeometry(12, 31, 66, 14);
    suraSelector = new SuraSelector(panel);
    suraSelector->setGeometry(80, 28, 180, 21);
    suraSelector->setFont(uiFont(10, true));
    // The drop-down list is allowed to be wider than the 180-pixel box, so longer sura names fit.
    suraSelector->view()->setMinimumWidth(250);
    // With "&u" in the caption and the selector as buddy, Alt+U moves the focus to the selector.
    fieldLabels[0]->setBuddy(suraSelector);

    auto makeTransport = [&](TransportImage kind, const QString& tip, int x) {
        auto* button = new PictureButton(panel);
        button->setPictures(PanelArt::transportImage(kind, colors_, false, devicePixelRatioF()),
                            PanelArt::transportImage(kind, colors_, true, devicePixelRatioF()));
        button->setToolTip(tip);
        button->move(x, 27);
        return button;
    };
    // The transport buttons are 30 pixels apart, from 268 to 388, all at y 27.
    previousButton = makeTransport(TransportImage::Previous, QStringLiteral("Previous Sura"), 268);
    playButton = makeTransport(TransportImage::Play, QStringLiteral("Recite Range"), 298);
    pauseButton = makeTransport(TransportImage::Pause, QStringLiteral("Pause"), 328);
    stopButton = makeTransport(TransportImage::Stop, QStringLiteral("Stop"), 358);
    nextButton = makeTransport(TransportImage::Next, QStringLiteral("Next Sura"), 388);

    // Volume.
    fieldLabels[4] = makeLabel(panel, QStringLiteral("Volume"), 10, true);
    fieldLabels[4]->setGeometry(428, 24, 60, 12);
    volumeSlider = new PictureSlider(panel);
    // Pictures are smoothed against the mask colour: the panel colour they are shown on.
    volumeSlider->setMaskColor(static_cast<ColorValue>(kPanelColor));
    volumeSlider->useDesignPictures(100, 6, colors_.accent, colors_.panel.darker(160));
    // startUp sets the slider from the model's volume unchanged, so the model uses the same 0 to
    // 1000 scale.
    volumeSlider->setMax(1000);
    volumeSlider->setMin(0);
    volumeSlider->setStyle(0);
    volumeSlider->setBackStyle(0);
    volumeSlider->move(426, 38);
    volumeSlider->setToolTip(QStringLiteral("Adjust Volume"));

    // The range: three sliders over the verse ruler.
    const std::array<QString, 3> rangeCaptions = {QStringLiteral("Range Begin"), QStringLiteral("Current Verse"),
                                                  QStringLiteral("Range End")};
    // Row to slot: row 0 goes to rangeSliders[0] (Begin), row 1 to rangeSliders[2] (Current) and
    // row 2 to rangeSliders[1] (End). The labels go into fieldLabels 1 to 3 by row.
    const std::array<int, 3> sliderOrder = {0, 2, 1};  // top to bottom: Begin, Current, End
    verseRuler = new VerseRuler(panel);
    for (int row = 0; row < 3; ++row) {
        const auto index = static_cast<std::size_t>(sliderOrder[static_cast<std::size_t>(row)]);
        fieldLabels[static_cast<std::size_t>(row + 1)] =
            makeLabel(panel, rangeCaptions[static_cast<std::size_t>(row)], 10, true);
        // Rows are 19 pixels apart: the labels stand at y 67, 86 and 105.
        fieldLabels[static_cast<std::size_t>(row + 1)]->setGeometry(10, 67 + row * 19, 78, 13);
        auto* slider = new PictureSlider(panel);
        slider->setMaskColor(static_cast<ColorValue>(kPanelColor));
        slider->useDesignPictures(240, 6, colors_.accent, colors_.panel.darker(160));
        slider->setStyle(1);
        slider->move(90, 65 + row * 19);
        rangeSliders[index] = slider;
    }
    // The ruler starts where the first slider's track starts, so its marks line up with the
    // sliders' travel. It is lowered beneath them so the sliders draw on top.
    verseRuler->setGeometry(90 + rangeSliders[0]->trackX(), 62, 241, 57);
    verseRuler->lower();

    // Recitation mode.
    auto makeMode = [&](ModeImage kind, int y) {
        auto* option = new PictureOption(panel);
        option->setPictures(PanelArt::modeImage(kind, colors_, false, devicePixelRatioF()),
                            PanelArt::modeImage(kind, colors_, true, devicePixelRatioF()));
        const PanelArt::ModeCaption caption = PanelArt::modeCaption(kind, colors_);
        option->setFont(caption.font);
        option->setCaption(caption.text, caption.area, caption.ink, caption.selectedInk);
        option->move(357, y);
        return option;
    };
    reciteModeOptions[0] = makeMode(ModeImage::ReciteRange, 66);
    reciteModeOptions[1] = makeMode(ModeImage::ReciteVerse, 93);
    // Recite Range is selected at build time.
    reciteModeOptions[0]->setValue(true);

    // Which panes are shown.
    for (int i = 1; i <= 4; ++i) {
        auto* box = new QCheckBox(i == 1 ? QStringLiteral("Arabic") : PaneNames().name(PaneNames::ofPanel(i)), panel);
        box->setFont(uiFont(10, true));
        box->setAccessibleName(box->text());
        box->setGeometry(454, 63 + (i - 1) * 14, 86, 14);
        box->setAutoFillBackground(true);
        // Tab reaches them after the mode buttons, top to bottom.
        box->setFocusPolicy(Qt::TabFocus);
        paneCheckBoxes[static_cast<std::size_t>(i)] = box;
    }
}

void MainWindow::buildArabicPane() {
    QWidget* panel = panelBoxes[1];
    buildCaptionStrip(1, QStringLiteral("A r a b i c  T e x t"), QStringLiteral("Arabic Text"));
    captionLabels[5] =
        makeLabel(panel, QStringLiteral("Move the mouse pointer over arabic Text to display word meaning"), 10, false);
    captionLabels[5]->setGeometry(150, 2, 330, 12);
    captionLabels[5]->hide();

    // The page, the not-installed notice, the word box and the arrows are all children of the
    // viewport, so each of them is clipped to it.
    arabicViewport = new PictureBox(panel);
    arabicViewport->setGeometry(kTextLeftPx, kCaptionStripPx, kTextWidthPx, 105);
    arabicPage = new AnimatedGifView(arabicViewport);
    arabicPage->setGeometry(0, 0, kTextWidthPx, 105);
    notInstalledNotice = new QTextEdit(arabicViewport);
    notInstalledNotice->setReadOnly(true);
    notInstalledNotice->setFrameStyle(QFrame::NoFrame);
    notInstalledNotice->setFont(paneFont());
    notInstalledNotice->setGeometry(0, 0, kTextWidthPx, 105);
    notInstalledNotice->hide();
    // The box is hidden by a zero size rather than by hide(), as WordMeaning does too.
    wordBox = new PictureBox(arabicViewport);
    wordBox->setGeometry(0, 0, 0, 0);

    // The backings are created before the arrows, so the arrows, as later siblings, are drawn over
    // them.
    upArrowBacking = new PictureBox(arabicViewport);
    downArrowBacking = new PictureBox(arabicViewport);
    arabicUpArrow = makeArrow(arabicViewport);
    arabicDownArrow = makeArrow(arabicViewport);
    // 536 - 16 - 4 = 516: the arrow's right edge sits 4 pixels inside the viewport.
    const int x = kTextWidthPx - kDefaultArrowPx - kArrowMarginPx;
    upArrowBacking->setGeometry(x, 2, kDefaultArrowPx, kDefaultArrowPx);
    arabicUpArrow->move(x, 2);
    upArrowBacking->hide();
    downArrowBacking->hide();

    // The grip is made at the top; layoutPaneInterior moves it to the pane's bottom.
    resizeGrips[1] = new QLabel(panel);
    resizeGrips[1]->setPixmap(PanelArt::borderGrip(colors_, kWindowWidthPx));
    resizeGrips[1]->setGeometry(0, 0, kWindowWidthPx, kBorderHeightPx);
    resizeGrips[1]->setCursor(Qt::SizeVerCursor);
}

void MainWindow::buildTranslationPane(int pane, QTextEdit*& box, AnimatedGifView*& up, AnimatedGifView*& down) {
    QWidget* panel = panelBoxes[static_cast<std::size_t>(pane)];
    buildCaptionStrip(pane, PaneNames().caption(PaneNames::ofPanel(pane)), PaneNames().title(PaneNames::ofPanel(pane)));

    box = new PaneTextBox(panel, kDefaultArrowPx + kArrowMarginPx);
    box->setObjectName(pane == 2   ? QStringLiteral("pickthalText")
                       : pane == 3 ? QStringLiteral("yusufText")
                                   : QStringLiteral("shakirText"));
    box->setFont(paneFont());
    box->setGeometry(kTextLeftPx, kCaptionStripPx, kTextWidthPx, 46);

    up = makeArrow(panel);
    down = makeArrow(panel);
    // x is 8 + 536 - 16 - 4 = 524, level with the text box's right edge less the margin; the down
    // arrow is placed by layoutPaneInterior.
    up->move(kTextLeftPx + kTextWidthPx - kDefaultArrowPx - kArrowMarginPx, kCaptionStripPx + 2);

    auto* c = new MarkedLabel(QStringLiteral("C"), panel);
    c->setFont(uiFont(8, true));  // Arial 6 pt
    c->setAutoFillBackground(true);
    c->setAlignment(Qt::AlignCenter);
    c->setGeometry(474, 2, 14, 12);
    c->setCursor(Qt::PointingHandCursor);
    // Pane 2 to 4 goes to slot 0 to 2 of companionLinks.
    companionLinks[static_cast<std::size_t>(pane - 2)] = c;

    resizeGrips[static_cast<std::size_t>(pane)] = new QLabel(panel);
    resizeGrips[static_cast<std::size_t>(pane)]->setPixmap(PanelArt::borderGrip(colors_, kWindowWidthPx));
    resizeGrips[static_cast<std::size_t>(pane)]->setGeometry(0, 0, kWindowWidthPx, kBorderHeightPx);
    resizeGrips[static_cast<std::size_t>(pane)]->setCursor(Qt::SizeVerCursor);
}

// Returns nullptr for panel 1 or any number outside 2 to 4. The arrow getters below instead fall
// back to the Arabic arrows for any other number, including 0 and 1.
QTextEdit* MainWindow::paneTextBox(int pane) const {
    return pane == 2 ? pickthalText : pane == 3 ? yusufText : pane == 4 ? shakirText : nullptr;
}
AnimatedGifView* MainWindow::paneUpArrow(int pane) const {
    return pane == 2 ? pickthalUpArrow : pane == 3 ? yusufUpArrow : pane == 4 ? shakirUpArrow : arabicUpArrow;
}
AnimatedGifView* MainWindow::paneDownArrow(int pane) const {
    return pane == 2 ? pickthalDownArrow : pane == 3 ? yusufDownArrow : pane == 4 ? shakirDownArrow : arabicDownArrow;
}

// shutDown saves the translation panes' colours from these palette roles.
ColorValue MainWindow::textBackColor(const QTextEdit* box) { return fromQColor(box->palette().color(QPalette::Base)); }
ColorValue MainWindow::textForeColor(const QTextEdit* box) { return fromQColor(box->palette().color(QPalette::Text)); }

// Selection is inverted: selected text shows the fore colour as its background and the back colour
// as its text.
void MainWindow::setTextColors(QTextEdit* box, ColorValue back, ColorValue fore) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, qcolor(back));
    pal.setColor(QPalette::Window, qcolor(back));
    pal.setColor(QPalette::Text, qcolor(fore));
    pal.setColor(QPalette::Highlight, qcolor(fore));
    pal.setColor(QPalette::HighlightedText, qcolor(back));
    box->setPalette(pal);
}

// Works in twips and converts with pixelsOfTwips; the constants' comments give 15 twips a pixel.
// The inside is the height less 300 twips, about 20 pixels: a 66-pixel pane is 990 twips, leaving
// 690 twips, or 46 pixels, the text box's build height.
void MainWindow::layoutPaneInterior(int pane) {
    PictureBox* panel = panelBoxes[static_cast<std::size_t>(pane)];
    const int heightTwips = panel->height() * kTwipsPerPixel;
    QLabel* border = resizeGrips[static_cast<std::size_t>(pane)];
    // The border strip sits at the pane's bottom: for 66 pixels, 990 - 165 = 825 twips, or 55
    // pixels.
    border->move(0, pixelsOfTwips(heightTwips - kBorderHeightPx * kTwipsPerPixel));
    border->raise();
    const int innerTwips = heightTwips - 300;
    // The down arrows reach into the border strip: they stay above it, so a click on an arrow
    // scrolls instead of starting a resize.
    if (pane == 1) {
        // The border goes under the viewport so the arrows, children of the viewport, take clicks
        // where they overlap the strip.
        border->stackUnder(arabicViewport);
        arabicViewport->resize(arabicViewport->width(), pixelsOfTwips(innerTwips));
        const int arrowTwips = arabicDownArrow->height() * kTwipsPerPixel;
        // The arrow stands 80 twips lower than flush with the viewport's bottom: a 105-pixel
        // viewport and a 16-pixel arrow give 1575 - 240 + 80 = 1415 twips, about 94 pixels.
        const int top = pixelsOfTwips(arabicViewport->height() * kTwipsPerPixel - arrowTwips + 80);
        const int x = arabicViewport->width() - arabicDownArrow->width() - kArrowMarginPx;
        arabicDownArrow->move(x, top);
        downArrowBacking->setGeometry(x, top, arabicDownArrow->width(), arabicDownArrow->height());
        // The notice is resized only when its height differs from the viewport's.
        if (notInstalledNotice->height() != arabicViewport->height())
            notInstalledNotice->resize(arabicViewport->width(), arabicViewport->height());
        return;
    }
    QTextEdit* box = paneTextBox(pane);
    box->resize(box->width(), pixelsOfTwips(innerTwips));
    AnimatedGifView* down = paneDownArrow(pane);
    // Here the arrow is placed against the whole panel's height: 990 - 240 - 80 = 670 twips, about
    // 45 pixels in a 66-pixel pane.
    down->move(kTextLeftPx + kTextWidthPx - down->width() - kArrowMarginPx,
               pixelsOfTwips(heightTwips - down->height() * kTwipsPerPixel - 80));
    down->raise();
}

// placePanels decides from the tags and heights which panels show, where they stand and the total
// height. A panel given no top keeps its place. The window then takes panel 0's width and that
// total height.
void MainWindow::setOrder() {
    std::array<QString, kPanelCount> tags;
    std::array<int, kPanelCount> heights{};
    for (std::size_t j = 0; j < kPanelCount; ++j) {
        tags[j] = panelBoxes[j]->property("Tag").toString();
        heights[j] = panelBoxes[j]->height();
    }
    const StackPlacement placement = placePanels(tags, heights);
    for (std::size_t j = 0; j < kPanelCount; ++j) {
        panelBoxes[j]->setVisible(placement.visible[j]);
        if (placement.topPx[j]) panelBoxes[j]->move(0, *placement.topPx[j]);
        if (j >= 1) {
            // The boxes mirror the tags without acting on the change.
            syncingChecks = true;
            const QSignalBlocker block(paneCheckBoxes[j]);
            paneCheckBoxes[j]->setChecked(placement.visible[j]);
            syncingChecks = false;
        }
    }
    setFixedSize(panelBoxes[0]->width(), placement.totalHeightPx);
}

// Hiding drops the always-on-top flag first; showing puts back the saved alwaysOnTop. startUp
// calls it around the About dialog.
void MainWindow::showTitleWindow(bool visible) {
    if (!visible) {
        setTopMost(this, false);
        titleWindow_->hide();
    } else {
        titleWindow_->show();
        setTopMost(this, state_.alwaysOnTop);
    }
}

// Marks suras in the selector by what the current reciter folder holds.
void MainWindow::checkMp3() { suraSelector->checkMp3(model_.reciterPath()); }

// Without an audio service the command is dropped.
void MainWindow::sendAudio(const std::string& command) {
    if (services_.audio) services_.audio->sendCommand(command);
}

void MainWindow::applyPanelColors() {
    const QColor panel = qcolor(static_cast<ColorValue>(state_.panelColor));
    const QColor accent = qcolor(static_cast<ColorValue>(kAccentColor));
    const QColor teal = qcolor(static_cast<ColorValue>(kCommentaryIdleColor));
    // fore is optional: a null pointer changes only the background.
    auto paint = [](QWidget* w, const QColor& back, const QColor* fore) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, back);
        if (fore) {
            pal.setColor(QPalette::WindowText, *fore);
            pal.setColor(QPalette::ButtonText, *fore);
        }
        w->setPalette(pal);
    };
    // The picture controls are shown on the panel colour; their focus marks stand out against it.
    for (PictureOption* option : reciteModeOptions) paint(option, panel, nullptr);
    for (PictureButton* button : {previousButton, playButton, pauseButton, stopButton, nextButton})
        paint(button, panel, nullptr);
    for (const auto& strip : {menuIcons, minimizeOrDownIcons, shadeOrUpIcons, closeIcons})
        for (QLabel* image : strip) paint(image, panel, nullptr);
    verseRuler->setBackColor(static_cast<ColorValue>(state_.panelColor));
    for (std::size_t i = 1; i <= 4; ++i) {
        paint(paneCheckBoxes[i], panel, &accent);
        QPalette pal = paneCheckBoxes[i]->palette();
        pal.setColor(QPalette::Button, panel);
        pal.setColor(QPalette::Base, panel.darker(140));
        pal.setColor(QPalette::Text, accent);
        paneCheckBoxes[i]->setPalette(pal);
    }
    for (QLabel* label : captionLabels) paint(label, panel, nullptr);
    for (QLabel* label : fieldLabels) paint(label, panel, nullptr);
    // The "C" labels are painted in the idle commentary colour on the panel colour.
    for (QLabel* label : companionLinks) paint(label, panel, &teal);
    for (PictureSlider* slider : rangeSliders) slider->setMaskColor(static_cast<ColorValue>(state_.panelColor));
    for (StyledButton* button : {aboutButton, settingsButton, helpIndexButton}) {
        // The three styled buttons take the panel colour behind accent text.
        button->setBackColor(static_cast<ColorValue>(state_.panelColor));
        button->setForeColor(static_cast<ColorValue>(kAccentColor));
    }
}

// The order of steps counts. Heights and tags are set before layoutPaneInterior and setOrder. The
// interiors are laid out again after the arrow pictures load, because arrow sizes can change.
// shown_ is set just before show(), so a close before that does not run shutDown.
void MainWindow::startUp() {
    SettingsStore& store = *services_.store;
    const StartupSettings settings = readStartupSettings(store, services_.applicationFolder);

    // The accent and control-panel colours.
    state_.panelColor = kPanelColor;

    // The MP3 folder.
    model_.setReciterFolder(settings.mp3Folder);

    // Where the window stands: the saved place (twips), else the middle of the screen.
    const int designHeightPx = kControlPanelFullPx + 125 + 3 * 66;
    //    A place no screen shows (a monitor unplugged; a window taller than a scaled screen)
    //    opens inside the nearest screen, its top left in view; shut-down saves where it is.
    QPoint place;
    if (settings.topTwips) {
        place = QPoint(pixelsOfTwips(settings.leftTwips), pixelsOfTwips(*settings.topTwips));
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen a 1024 by 768 area is assumed.
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        // Centred: for example, a 1024-pixel-wide area places the left edge at (1024 -
        // kWindowWidthPx) / 2.
        place = QPoint(area.x() + (area.width() - kWindowWidthPx) / 2, area.y() + (area.height() - designHeightPx) / 2);
    }
    move(reachablePlaceOnDesktop(place, QSize(kWindowWidthPx, designHeightPx), kCaptionStripPx));

    // The eight scroll arrows get their pictures.
    const QDir dataDir(services_.dataFolder);
    const QString upFile = dataDir.filePath(QStringLiteral("u.dat"));
    const QString downFile = dataDir.filePath(QStringLiteral("d.dat"));
    // When u.dat or d.dat is not a file, the arrows get no file name here.
    for (AnimatedGifView* arrow : {arabicUpArrow, pickthalUpArrow, shakirUpArrow, yusufUpArrow})
        if (QFileInfo(upFile).isFile()) arrow->setGifFileName(upFile);
    for (AnimatedGifView* arrow : {arabicDownArrow, pickthalDownArrow, shakirDownArrow, yusufDownArrow})
        if (QFileInfo(downFile).isFile()) arrow->setGifFileName(downFile);

    // The control panel's small controls in the panel colour.
    applyPanelColors();

    // Always on top.
    state_.alwaysOnTop = settings.alwaysOnTop;
    setTopMost(this, state_.alwaysOnTop);

    // Pane colours.
    const auto& arabic = settings.panes[0];
    setTextColors(pickthalText, static_cast<ColorValue>(settings.panes[1].backColor),
                  static_cast<ColorValue>(settings.panes[1].foreColor));
    setTextColors(yusufText, static_cast<ColorValue>(settings.panes[2].backColor),
                  static_cast<ColorValue>(settings.panes[2].foreColor));
    setTextColors(shakirText, static_cast<ColorValue>(settings.panes[3].backColor),
                  static_cast<ColorValue>(settings.panes[3].foreColor));
    arabicPage->setBackColor(static_cast<ColorValue>(arabic.backColor));
    arabicPage->setForeColor(static_cast<ColorValue>(arabic.foreColor));
    setTextColors(notInstalledNotice, static_cast<ColorValue>(arabic.backColor),
                  static_cast<ColorValue>(arabic.foreColor));
    arabicUpArrow->setForeColor(static_cast<ColorValue>(arabic.foreColor));
    arabicDownArrow->setForeColor(static_cast<ColorValue>(arabic.foreColor));

    // Pane order.
    if (settings.orderSaved)
        for (std::size_t i = 0; i < kContentPanes; ++i) panelBoxes[i + 1]->setProperty("Tag", settings.panes[i].tag);

    // Panel pictures.
    panelBoxes[0]->setPicture(fullPanelArt);
    // All content panels share the one background kept by the hidden holder.
    for (std::size_t i = 1; i <= 4; ++i) panelBoxes[i]->setPicture(paneBackgroundHolder->picture());

    // Pane heights; the inside of each pane for its height.
    for (std::size_t i = 1; i <= 4; ++i) panelBoxes[i]->resize(kWindowWidthPx, settings.panes[i - 1].heightPx);
    // Each interior follows the height just set.
    for (int i = 1; i <= 4; ++i) layoutPaneInterior(i);

    // Caption and label text in the accent colour; the selector on the accent.
    const QColor accent = qcolor(static_cast<ColorValue>(kAccentColor));
    const QColor panel = qcolor(static_cast<ColorValue>(state_.panelColor));
    // Slots 0 to 4 of both label arrays are coloured here; captionLabels[5], the hover hint, gets
    // a slightly darker accent below.
    for (std::size_t i = 0; i <= 4; ++i) {
        for (QLabel* label : {captionLabels[i], fieldLabels[i]}) {
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, accent);
            label->setPalette(pal);
        }
    }
    {
        QPalette pal = captionLabels[5]->palette();
        pal.setColor(QPalette::WindowText, accent.darker(115));
        captionLabels[5]->setPalette(pal);
        QPalette combo = suraSelector->palette();
        combo.setColor(QPalette::Button, accent);
        combo.setColor(QPalette::Base, accent);
        combo.setColor(QPalette::Window, accent);
        combo.setColor(QPalette::ButtonText, Qt::black);
        combo.setColor(QPalette::Text, Qt::black);
        combo.setColor(QPalette::WindowText, Qt::black);
        suraSelector->setPalette(combo);
        suraSelector->setListColors(panel, accent);
    }

    // Stack the panels and size the window.
    setOrder();

    // The verse-entry counts; the selector's 114 items.
    state_.catalogue.fillVerseNo();
    suraSelector->fillSuras();

    // Range mode.
    setRangeMode(state_, settings);

    // The companion program: kept only while its Shakir help file is there (any letter case).
    state_.companionPath = settings.companionPath.toStdString();
    {
        const QDir companion(settings.companionPath);
        bool found = false;
        // The file-name test ignores case: "MORVS.HLP" matches. An empty path or a missing folder
        // clears the path.
        if (!settings.companionPath.isEmpty() && companion.exists())
            for (const QString& name : companion.entryList(QDir::Files))
                if (name.toLower() == QLatin1String("morvs.hlp")) found = true;
        if (!found) state_.companionPath.clear();
    }

    // Registering the MP3 device type has no counterpart here: the audio service opens
    //     the recordings itself.

    // The title window.
    titleWindow_->show();

    // The arrows take their panes' colours and load their pictures; damaged pictures are
    //     told in one message.
    std::vector<ArrowPicture> arrows;
    // Pane 1 gives the Arabic arrows through the getters' fallback; each pair takes its own pane's
    // colours.
    for (int pane = 1; pane <= 4; ++pane) {
        const auto& colors = settings.panes[static_cast<std::size_t>(pane - 1)];
        for (AnimatedGifView* arrow : {paneUpArrow(pane), paneDownArrow(pane)})
            arrows.push_back(
                {arrow, static_cast<ColorValue>(colors.backColor), static_cast<ColorValue>(colors.foreColor)});
    }
    loadArrowPictures(arrows, *services_.dialogs, this);
    upArrowBacking->setBackColor(qcolor(static_cast<ColorValue>(arabic.backColor)));
    downArrowBacking->setBackColor(qcolor(static_cast<ColorValue>(arabic.backColor)));
    // Loaded pictures may resize the arrows, so the up backing copies the Arabic up arrow's
    // geometry, and the interiors are laid out again for the new sizes.
    upArrowBacking->setGeometry(arabicUpArrow->geometry());
    layoutPaneInterior(1);
    for (int pane = 2; pane <= 4; ++pane) {
        AnimatedGifView* up = paneUpArrow(pane);
        // Up arrows are set right-aligned again using their new width.
        up->move(kTextLeftPx + kTextWidthPx - up->width() - kArrowMarginPx, up->y());
        layoutPaneInterior(pane);
    }
    arabicViewport->setBackColor(qcolor(static_cast<ColorValue>(arabic.backColor)));

    // Volume.
    model_.setVolume(settings.volume);
    // The slider is set from the model's value rather than from the settings directly.
    volumeSlider->setCurPosition(model_.volume());

    // The word-meaning tooltip.
    balloonTip = std::make_unique<BalloonTip>();
    balloonTip->create(this);
    balloonTip->setMaxWidth(200);
    // Visible for 30 seconds, with no delay before showing.
    balloonTip->setVisibleTime(30000);
    balloonTip->setDelayTime(0);
    {
        QFont font(QStringLiteral("Arial"));
        font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        font.setPointSize(12);
        balloonTip->setFont(&font);
    }
    // Registered with a blank text; WordMeaning puts the word's meaning in its place.
    balloonTip->addControl(wordBox, QStringLiteral(" "), false);

    // Missing-recording marks.
    checkMp3();

    // Show the window. From here on, closing it runs shut-down.
    shown_ = true;
    show();
    activateWindow();

    // The About dialog, unless switched off.
    if (settings.showAboutAtStart) {
        // A makeAboutDialog service replaces the built-in dialog.
        std::unique_ptr<QDialog> about =
            services_.makeAboutDialog
                ? services_.makeAboutDialog(this, true)
                : std::make_unique<AboutDialog>(true, this, services_.dataFolder, services_.dialogs);
        showTitleWindow(false);
        services_.dialogs->execModal(*about);
        // shutDown rejects visible dialogs, so execModal returns and the rest of start-up is
        // skipped.
        if (unloaded_) return;  // the program was asked to end while the dialog was up
        showTitleWindow(true);
        // Only the built-in dialog's "show at start" choice is saved.
        if (auto* builtIn = qobject_cast<AboutDialog*>(about.get())) {
            writeShowAboutAtStart(store, builtIn->showAtStartup());
        }
    }

    // The command line "NOARABIC": no Arabic page images.
    state_.noArabic = services_.commandWords.join(QLatin1Char(' ')) == QLatin1String("NOARABIC");

    // Start-up is over; the clipboard link may act.
    state_.loaded = true;

    // The program's icon.
    setWindowIcon(PanelArt::programIcon(colors_));
    titleWindow_->setWindowIcon(windowIcon());
}

void MainWindow::shutDown() {
    // unloaded_ lets shut-down run once, however many closes arrive.
    if (unloaded_) return;
    unloaded_ = true;
    SettingsStore& store = *services_.store;

    // Close every recording.
    sendAudio("close all");

    // Colours; position (twips); volume; order tags; heights; last position.
    ShutdownSettings out;
    // The Arabic colours come from the page; the translation colours come from the text boxes'
    // palettes.
    out.panes[0].foreColor = static_cast<std::int32_t>(resolvedColor(arabicPage->foreColor()));
    out.panes[0].backColor = static_cast<std::int32_t>(resolvedColor(arabicPage->backColor()));
    const std::array<QTextEdit*, 3> boxes = {pickthalText, yusufText, shakirText};
    for (std::size_t i = 0; i < 3; ++i) {
        out.panes[i + 1].foreColor = static_cast<std::int32_t>(textForeColor(boxes[i]));
        out.panes[i + 1].backColor = static_cast<std::int32_t>(textBackColor(boxes[i]));
    }
    // Position is saved in twips: x 100 is 1500 at 15 twips a pixel.
    out.leftTwips = x() * kTwipsPerPixel;
    out.topTwips = y() * kTwipsPerPixel;
    out.volume = model_.volume();
    for (std::size_t i = 0; i < kContentPanes; ++i) {
        out.panes[i].tag = panelBoxes[i + 1]->property("Tag").toString();
        out.panes[i].heightPx = panelBoxes[i + 1]->height();
    }
    out.position.sura = suraSelector->currentIndex();
    out.position.rangeBegin = model_.rangeBegin();
    out.position.rangeEnd = model_.rangeEnd();
    // Both fields get the model's current entry.
    out.position.currentPos = model_.currentEntry();
    out.position.curVerse = model_.currentEntry();
    writeShutdownSettings(store, out);
    // A failed sync shows a warning naming the folder, and shut-down goes on.
    if (!store.sync()) {
        services_.dialogs->message(this, QMessageBox::Warning, QStringLiteral("Sarovend"),
                                   QStringLiteral("The settings could not be saved in ") + store.folder());
    }

    // End the program: every other window closes with it.
    trackingTimer->stop();
    titleWindow_->hide();
    hide();
    // A modal dialog still up (the About dialog of start-up) goes with the program.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) dialog->reject();
    // endProgram, when set, takes the place of quitting the event loop.
    if (services_.endProgram)
        services_.endProgram();
    else
        QCoreApplication::quit();
}

// Each forwarder below checks its part, so calls made before wire do nothing.
void MainWindow::wire(const MainWindowParts& parts) { parts_ = parts; }

void MainWindow::setText() {
    if (parts_.views) parts_.views->setText();
}
void MainWindow::callSetTextAndRange(std::int16_t& verseBegin, std::int16_t& verseEnd) {
    if (parts_.transport) parts_.transport->callSetTextAndRange(verseBegin, verseEnd);
}
void MainWindow::mainMenu(bool calledFromSystemMenu) {
    if (parts_.menus) parts_.menus->mainMenu(calledFromSystemMenu);
}
// Gives false when no keyboard part is wired, so the key reaches its control.
bool MainWindow::keyPressed(QKeyCombination key) { return parts_.keyboard && parts_.keyboard->keyPressed(key); }

void MainWindow::startWindowDrag(const QPoint& cursor) {
    // The press point and the window's corner are kept in twips.
    dragX = static_cast<long>(cursor.x()) * kTwipsPerPixel;
    dragY = static_cast<long>(cursor.y()) * kTwipsPerPixel;
    dragLeft = static_cast<long>(x()) * kTwipsPerPixel;
    dragTop = static_cast<long>(y()) * kTwipsPerPixel;
    moving = true;
}

// Presses on a panel's background or on a caption label: the left button drags the window, the
// others open a menu (the full main menu from the labels and the control panel, a panel's own
// menu from a content panel).
bool MainWindow::mouseOnBackground(QObject* watched, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint cursor = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseMove) {
        if (!moving) return false;
        // A move without the left button ends a drag whose release was not seen.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            moving = false;
            return false;
        }
        // New place = corner + cursor - press point. Example: a window at x 100 pressed at cursor
        // 300 and dragged to 310 gives (1500 + 4650 - 4500) / 15 = 110.
        move(static_cast<int>((dragLeft + static_cast<long>(cursor.x()) * kTwipsPerPixel - dragX) / kTwipsPerPixel),
             static_cast<int>((dragTop + static_cast<long>(cursor.y()) * kTwipsPerPixel - dragY) / kTwipsPerPixel));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (mouse->button() == Qt::LeftButton && moving) {
            moving = false;
            return true;
        }
        return false;
    }
    // A press: only where it lands first (the deepest widget under the cursor).
    auto* target = qobject_cast<QWidget*>(watched);
    // Since the filter also sees the press as it travels up to parents, only the deepest widget
    // under the cursor in this window counts.
    if (!target || target->window() != this || childAt(mapFromGlobal(cursor)) != target) return false;
    const auto isIn = [target](const auto& widgets) {
        return std::find(widgets.begin(), widgets.end(), target) != widgets.end();
    };
    const bool label = isIn(captionLabels) || isIn(fieldLabels);
    const auto panel = std::find(panelBoxes.begin(), panelBoxes.end(), target);
    if (!label && panel == panelBoxes.end()) return false;
    if (mouse->button() == Qt::LeftButton) {
        startWindowDrag(cursor);
    } else if (label || panel == panelBoxes.begin()) {
        mainMenu(true);
    } else if (parts_.menus) {
        parts_.menus->panelMenu(static_cast<int>(panel - panelBoxes.begin()));
    }
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A key the handler has seen travels on to the parents of the control that ignored it; any
    // other event means that delivery is over.
    if (event != previewedKey_) previewedKey_ = nullptr;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
        event->type() == QEvent::MouseButtonRelease) {
        if (mouseOnBackground(watched, event)) return true;
    }
    if (event->type() == QEvent::KeyPress && parts_.keyboard && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        // One delivery per key: to the widget that has the focus in this window (or the window).
        // The title window's keys, and those typed in the sura list while it is dropped down
        // (a window of its own), count as the main window's.
        const QWidget* window = target->window();
        // The sura list's drop-down is a window of its own, so its window is compared too.
        const bool ours = window == this || window == titleWindow_ || window == suraSelector->view()->window();
        // The focus may have left the window while the handler ran (a dialog came and went).
        if (ours && event != previewedKey_ &&
            (target == QApplication::focusWidget() || (target == window && !QApplication::focusWidget()))) {
            // keyByPlace turns the event into a key combination for the keyboard part.
            const bool taken = keyPressed(keyByPlace(static_cast<QKeyEvent*>(event)));
            previewedKey_ = event;
            // A key not taken goes on to the control as usual.
            if (taken) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close is always accepted; shutDown then hides the window and ends the program.
    event->accept();
    if (shown_) shutDown();
}

}  // namespace sarovend
