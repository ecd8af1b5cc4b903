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

class AnimatedGifView;
class Dialogs;
class PictureBox;
class PictureSlider;
class SuraSelector;
class BalloonTip;
class RecitationModel;
struct RecitationState;

struct TranslationPane {
    QTextEdit* box = nullptr;
    AnimatedGifView* up = nullptr;
    AnimatedGifView* down = nullptr;
    QLabel* commentary = nullptr;  // the "C" label
};

struct ViewControls {
    RecitationState* state = nullptr;
    RecitationModel* model = nullptr;  // the current entry
    SuraSelector* suraSelector = nullptr;
    PictureSlider* currentVerseSlider = nullptr;  // rangeSliders[2]
    // The Arabic pane: its panel, the viewport, the page, its two arrows, the text shown when
    // the page images are not installed, and the word box.
    QWidget* arabicPanel = nullptr;
    PictureBox* arabicViewport = nullptr;
    AnimatedGifView* arabicPage = nullptr;
    AnimatedGifView* arabicUpArrow = nullptr;
    AnimatedGifView* arabicDownArrow = nullptr;
    QTextEdit* notInstalledNotice = nullptr;
    PictureBox* wordBox = nullptr;
    // Pickthal, Yusuf Ali, Shakir.
    std::array<TranslationPane, 3> panes{};
    QLabel* activeColorLabel = nullptr;                    // its text colour is the "C" labels' active colour
    const std::unique_ptr<BalloonTip>* tooltip = nullptr;  // made at start-up
    QString dataFolder;
    Dialogs* dialogs = nullptr;
    QWidget* dialogParent = nullptr;
};

}  // namespace sarovend
