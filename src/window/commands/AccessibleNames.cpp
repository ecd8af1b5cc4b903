#include "window/commands/AccessibleNames.h"

#include "controls/AnimatedGifView.h"
#include "controls/ControlAccessibility.h"
#include "controls/PictureButton.h"
#include "controls/PictureSlider.h"
#include "controls/StyledButton.h"
#include "core/PaneNames.h"
#include "views/SuraSelector.h"
#include "window/MainWindow.h"

#include <QLabel>
#include <QTextEdit>

#include <array>

namespace sarovend {

namespace {

void name(QWidget* widget, const QString& text) { widget->setAccessibleName(text); }

// A picture that acts on a click, read as a button.
void nameButton(QWidget* widget, const QString& text) {
    setPressableRole(widget, QAccessible::Button);
    name(widget, text);
}

}  // namespace

void nameControls(MainWindow& w, const PaneNames& paneNames) {
    installControlAccessibility();

    name(w.previousButton, QStringLiteral("Previous Sura"));
    name(w.playButton, QStringLiteral("Play"));
    name(w.pauseButton, QStringLiteral("Pause"));
    name(w.stopButton, QStringLiteral("Stop"));
    name(w.nextButton, QStringLiteral("Next Sura"));
    name(w.reciteModeOptions[0], QStringLiteral("Recite Range"));
    name(w.reciteModeOptions[1], QStringLiteral("Recite Verse"));
    name(w.helpIndexButton, QStringLiteral("Index"));
    name(w.settingsButton, QStringLiteral("Settings"));
    name(w.aboutButton, QStringLiteral("About"));
    // Where the keys go shows on every button.
    for (StyledButton* button : {w.helpIndexButton, w.settingsButton, w.aboutButton}) button->setShowFocusRect(true);
    nameButton(w.aboutIcon, QStringLiteral("About Sarovend"));
    name(w.suraSelector, QStringLiteral("Select Sura"));
    // The keyboard starts at the sura list, the first thing a user chooses.
    w.suraSelector->setFocus();

    // The sliders: the verse number the panes show (one more in suras 1 and 9, whose first entry
    // is verse 1), the volume in per cent.
    const std::array<QString, 3> sliderNames = {QStringLiteral("Range Begin"), QStringLiteral("Range End"),
                                                QStringLiteral("Current Verse")};
    SuraSelector* suras = w.suraSelector;
    for (std::size_t i = 0; i < sliderNames.size(); ++i) {
        name(w.rangeSliders[i], sliderNames[i]);
        w.rangeSliders[i]->setValueText(
            [suras](int position) { return QString::number(verseOfEntry(suras->selectedSura(), position)); });
        // Read as the same number by a screen reader that reads a slider's number alone.
        w.rangeSliders[i]->setValueOffset([suras] { return verseOfEntry(suras->selectedSura(), 0); });
    }
    name(w.volumeSlider, QStringLiteral("Volume"));
    w.volumeSlider->setValueText([](int position) { return QStringLiteral("%1 %").arg(position / 10); });
    // Read as the per cent alone by a screen reader that reads a slider's number (Orca 43 with
    // Qt 6.4 gets no value text): "Volume slider 50", not 500.
    w.volumeSlider->setValueUnit(10);
    // An arrow moves the volume by 5 %.
    w.volumeSlider->setArrowStep(50);

    // The panes and their caption strips.
    const std::array<QString, 5> panels = {QStringLiteral("Sarovend"), QStringLiteral("Arabic Text"),
                                           paneNames.name(Translation::Pickthal), paneNames.name(Translation::Yusuf),
                                           paneNames.name(Translation::Shakir)};
    name(w.panelBoxes[0], QStringLiteral("Control panel"));
    for (std::size_t i = 1; i < panels.size(); ++i) {
        name(w.panelBoxes[i], panels[i] + QStringLiteral(" panel"));
        name(w.resizeGrips[i], QStringLiteral("Resize %1 panel").arg(panels[i]));
    }
    name(w.verseRuler, QStringLiteral("Verse ruler"));
    nameButton(w.menuIcons[0], QStringLiteral("Sarovend menu"));
    nameButton(w.minimizeOrDownIcons[0], QStringLiteral("Minimize"));
    nameButton(w.shadeOrUpIcons[0], QStringLiteral("Toggle Windowshade Mode"));
    nameButton(w.closeIcons[0], QStringLiteral("Close Sarovend"));
    for (std::size_t i = 1; i < panels.size(); ++i) {
        nameButton(w.menuIcons[i], panels[i] + QStringLiteral(" menu"));
        nameButton(w.minimizeOrDownIcons[i], QStringLiteral("Move %1 panel down").arg(panels[i]));
        nameButton(w.shadeOrUpIcons[i], QStringLiteral("Move %1 panel up").arg(panels[i]));
        nameButton(w.closeIcons[i], QStringLiteral("Close %1 panel").arg(panels[i]));
    }
    name(w.arabicPage, panels[1]);
    nameButton(w.arabicUpArrow, QStringLiteral("Scroll Arabic Text up"));
    nameButton(w.arabicDownArrow, QStringLiteral("Scroll Arabic Text down"));
    for (int pane = 2; pane <= 4; ++pane) {
        const QString& panel = panels[static_cast<std::size_t>(pane)];
        name(w.paneTextBox(pane), panel);
        nameButton(w.paneUpArrow(pane), QStringLiteral("Scroll %1 up").arg(panel));
        nameButton(w.paneDownArrow(pane), QStringLiteral("Scroll %1 down").arg(panel));
        nameButton(w.companionLinks[static_cast<std::size_t>(pane - 2)],
                   QStringLiteral("Open this verse in Morvantel (%1)").arg(panel));
    }
}

}  // namespace sarovend
