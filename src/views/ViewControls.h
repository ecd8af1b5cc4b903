#pragma once
// The window's controls and services the text views work on. The main window owns them; the
// views only hold pointers.

#include <QString>

#include <array>
#include <memory>

class QLabel;
class QTextEdit;
class QWidget;

namespace sarovend {

class AnimatedGifCtl;
class Dialogs;
class PictureBox;
class SliderPic;
class SuraSelector;
class cTooltip;
struct RecitationState;

struct TranslationPane {
    QTextEdit* box = nullptr;
    AnimatedGifCtl* up = nullptr;
    AnimatedGifCtl* down = nullptr;
    QLabel* commentary = nullptr;  // the "C" label
};

struct ViewControls {
    RecitationState* state = nullptr;
    SuraSelector* cmbSura = nullptr;
    SliderPic* currentVerseSlider = nullptr;  // Slider1[2]
    // The Arabic pane: its panel, the viewport, the page, its two arrows, the text shown when
    // the page images are not installed, and the word box.
    QWidget* arabicPanel = nullptr;
    PictureBox* Picture2 = nullptr;
    AnimatedGifCtl* AnimatedGifCtl1 = nullptr;
    AnimatedGifCtl* AnimatedGifCtl2 = nullptr;
    AnimatedGifCtl* AnimatedGifCtl3 = nullptr;
    QTextEdit* txtNotInstalled = nullptr;
    PictureBox* picWord = nullptr;
    // Pickthal, Yusuf Ali, Shakir.
    std::array<TranslationPane, 3> panes{};
    QTextEdit* txtTest = nullptr;      // the measuring probe
    QLabel* activeColorLabel = nullptr;  // its text colour is the "C" labels' active colour
    const std::unique_ptr<cTooltip>* tooltip = nullptr;  // made at start-up
    QString dataFolder;
    Dialogs* dialogs = nullptr;
    QWidget* dialogParent = nullptr;
};

}  // namespace sarovend
