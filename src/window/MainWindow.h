#pragma once
// The main window: a frameless vertical stack of five panels (the control panel and the Arabic,
// Pickthal, Yusuf Ali and Shakir panes). It owns the recitation state, the controls and the
// collaborators, restores the settings at start-up (startUp) and writes them back at
// shut-down (shutDown). The recitation logic lives in the collaborators it is wired to.

#include "controls/AnimatedGifView.h"
#include "controls/PictureBox.h"
#include "controls/PictureButton.h"
#include "controls/PictureSlider.h"
#include "controls/VerseRuler.h"
#include "controls/BalloonTip.h"
#include "controls/StyledButton.h"
#include "core/AudioChannel.h"
#include "core/RecitationModel.h"
#include "core/RecitationState.h"
#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "views/SuraSelector.h"
#include "core/MainWindowParts.h"
#include "platform/Dialogs.h"
#include "shell/PanelArt.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QDialog;

namespace sarovend {

class TitleWindow;

// Puts a window on top of all others or takes it off, without moving or sizing it.
void setTopMost(QWidget* window, bool topMost);

// What the main window is built with; everything is passed in, nothing is made inside.
struct MainWindowServices {
    SettingsStore* store = nullptr;  // required
    Dialogs* dialogs = nullptr;      // required
    AudioChannel* audio = nullptr;   // null: commands go nowhere
    QString dataFolder;              // the packed data files and the arrow pictures
    QString applicationFolder;       // holds the data folder; its "mp3" folder is the default
    QStringList commandWords;        // the command line after the program's own options
    // The About dialog; empty: the built-in one.
    std::function<std::unique_ptr<QDialog>(QWidget* parent, bool showAtStartup)> makeAboutDialog;
    // Ends the program after shut-down; empty: the application's event loop quits (a program
    // whose window was closed before its event loop ran checks isUnloaded instead).
    std::function<void()> endProgram;
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowServices services);
    ~MainWindow() override;

    // Start-up: restores the settings, lays out the panels, fills the selector and shows the
    // window (and, unless switched off, the About dialog). Opens no sura.
    void startUp();
    // Shut-down: closes the recordings, writes the settings back, ends the program. Runs once,
    // from the window's close.
    void shutDown();
    // Shut-down has run (also when it ran before start-up finished).
    bool isUnloaded() const { return unloaded_; }

    // Restacks the shown panels from their order tags and sizes the window.
    void setOrder();
    // Brackets every modal dialog: false takes the window off the top layer and hides the title
    // window; true shows the title window and restores the always-on-top state.
    void showTitleWindow(bool visible);
    // Refreshes the missing-recording marks of the selector.
    void checkMp3();
    // Lays out one content pane's inside for its height (border strip, viewport or text box,
    // down arrow).
    void layoutPaneInterior(int pane);

    // Attaches the collaborators (not owned; they live as long as the window). Wired once,
    // before startUp; the selector's selection changes then reach the opening.
    void wire(const MainWindowParts& parts);

    // Entry points that forward to the collaborators (nothing happens while one is missing).
    void setText();
    void callSetTextAndRange(std::int16_t& verseBegin, std::int16_t& verseEnd);
    void mainMenu(bool calledFromSystemMenu);
    // Starts a window drag at the cursor (screen pixels): the window follows the cursor until
    // the button is released.
    void startWindowDrag(const QPoint& cursor);
    // The window's key handler; every key pressed in the window reaches it first. True when it
    // acted on the key.
    bool keyPressed(QKeyCombination key);

    SettingsStore& settingsStore() const { return *services_.store; }
    RecitationModel& model() { return model_; }
    const RecitationModel& model() const { return model_; }
    RecitationState& state() { return state_; }
    const RecitationState& state() const { return state_; }
    TitleWindow* titleWindow() const { return titleWindow_; }
    bool isShadeMode() const { return panelBoxes[0]->picture().cacheKey() == closedPanelArt.cacheKey(); }

    // --- The window's controls ---
    std::array<PictureBox*, 5> panelBoxes{};
    std::array<QLabel*, 6> captionLabels{};
    std::array<QLabel*, 5> fieldLabels{};
    std::array<QLabel*, 3> companionLinks{};
    std::array<QLabel*, 5> menuIcons{};
    std::array<QLabel*, 5> minimizeOrDownIcons{};
    std::array<QLabel*, 5> shadeOrUpIcons{};
    std::array<QLabel*, 5> closeIcons{};
    std::array<QLabel*, 5> resizeGrips{};        // 1..4
    std::array<QCheckBox*, 5> paneCheckBoxes{};  // 1..4
    QLabel* aboutIcon = nullptr;
    SuraSelector* suraSelector = nullptr;
    PictureButton* playButton = nullptr;
    PictureButton* pauseButton = nullptr;
    PictureButton* stopButton = nullptr;
    PictureButton* previousButton = nullptr;
    PictureButton* nextButton = nullptr;
    std::array<PictureOption*, 2> reciteModeOptions{};
    std::array<PictureSlider*, 3> rangeSliders{};
    PictureSlider* volumeSlider = nullptr;
    VerseRuler* verseRuler = nullptr;
    StyledButton* helpIndexButton = nullptr;
    StyledButton* settingsButton = nullptr;
    StyledButton* aboutButton = nullptr;
    // Arabic pane.
    PictureBox* arabicViewport = nullptr;
    AnimatedGifView* arabicPage = nullptr;
    AnimatedGifView* arabicUpArrow = nullptr;
    AnimatedGifView* arabicDownArrow = nullptr;
    PictureBox* upArrowBacking = nullptr;
    PictureBox* downArrowBacking = nullptr;
    QTextEdit* notInstalledNotice = nullptr;
    PictureBox* wordBox = nullptr;
    // Translation panes.
    QTextEdit* pickthalText = nullptr;
    QTextEdit* yusufText = nullptr;
    QTextEdit* shakirText = nullptr;
    AnimatedGifView* pickthalUpArrow = nullptr;
    AnimatedGifView* pickthalDownArrow = nullptr;
    AnimatedGifView* yusufUpArrow = nullptr;
    AnimatedGifView* yusufDownArrow = nullptr;
    AnimatedGifView* shakirUpArrow = nullptr;
    AnimatedGifView* shakirDownArrow = nullptr;
    // Hidden holders.
    PictureBox* paneBackgroundHolder = nullptr;
    QPixmap fullPanelArt;
    QPixmap closedPanelArt;
    QTimer* trackingTimer = nullptr;
    // True while setOrder writes the visibility boxes: their own handling must not act then.
    bool syncingChecks = false;
    // Window drag: the cursor and the window's place at its start, twips.
    bool moving = false;
    long dragX = 0, dragY = 0, dragLeft = 0, dragTop = 0;
    std::unique_ptr<BalloonTip> balloonTip;

    // The text box and the two arrows of translation pane 2..4.
    QTextEdit* paneTextBox(int pane) const;
    AnimatedGifView* paneUpArrow(int pane) const;
    AnimatedGifView* paneDownArrow(int pane) const;

    // Colours of a text box (the stored values).
    static ColorValue textBackColor(const QTextEdit* box);
    static ColorValue textForeColor(const QTextEdit* box);
    static void setTextColors(QTextEdit* box, ColorValue back, ColorValue fore);

signals:
    // The selection of suraSelector changed (by the user or by code): the sura opens.
    void suraSelected();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControlPanel();
    void buildArabicPane();
    void buildTranslationPane(int pane, QTextEdit*& box, AnimatedGifView*& up, AnimatedGifView*& down);
    // caption is drawn letter-spaced; words is the same in plain words, for a screen reader.
    void buildCaptionStrip(int panel, const QString& caption, const QString& words);
    QLabel* makeLabel(QWidget* parent, const QString& text, int pixelSize, bool bold);
    QLabel* makeStripImage(QWidget* parent, StripImage kind, const QString& tip);
    AnimatedGifView* makeArrow(QWidget* parent);
    void applyPanelColors();
    void sendAudio(const std::string& command);
    bool mouseOnBackground(QObject* watched, QEvent* event);

    MainWindowServices services_;
    MainWindowParts parts_;
    RecitationModel model_;
    RecitationState state_;
    PanelColors colors_;
    QPixmap paneBackground_;
    TitleWindow* titleWindow_ = nullptr;
    const QEvent* previewedKey_ = nullptr;  // the key event the handler has just seen
    bool shown_ = false;
    bool unloaded_ = false;
};

}  // namespace sarovend
