#pragma once
// The colour chooser behind the panel menu's colour commands.

#include "controls/ColorValue.h"

#include <QString>
#include <QVariant>
#include <cstdint>

class QWidget;

namespace sarovend {

class ControlDialogs;

class ColourChooser {
public:
    // dialogs: the chooser to ask (not owned; nullptr: the current dialogs).
    explicit ColourChooser(ControlDialogs* dialogs = nullptr, QWidget* parent = nullptr);

    // In: the initial colour; out: the chosen colour.
    ColorValue color = 0;
    std::int32_t flags = 0;
    bool cancelError = false;
    int action = 0;

    std::int32_t apiReturn() const { return apiReturn_; }
    std::int32_t extendedError() const { return extendedError_; }

    // Stored values that no dialog of this class uses.
    QString filter, defaultExt, dialogTitle, initDir, fileTitle;
    int filterIndex = 0;
    std::intptr_t hdc = 0;
    int max = 0, min = 0;
    long maxFileSize = 0;
    QVariant object;

    // Shows the chooser. With cancelError set, cancelling throws ControlError 0x8004037E
    // "Cancel Pressed".
    void showColor();

private:
    ControlDialogs* dialogs_;
    QWidget* parent_;
    std::int32_t apiReturn_ = 0;
    std::int32_t extendedError_ = 0;
};

}  // namespace sarovend
