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
    ColorValue Color = 0;
    std::int32_t FLAGS = 0;
    bool CancelError = false;
    int Action = 0;

    std::int32_t APIReturn() const { return apiReturn_; }
    std::int32_t ExtendedError() const { return extendedError_; }

    // Stored values that no dialog of this class uses.
    QString Filter, DefaultExt, DialogTitle, InitDir, FileTitle;
    int FilterIndex = 0;
    std::intptr_t hdc = 0;
    int Max = 0, Min = 0;
    long MaxFileSize = 0;
    QVariant Object;

    // Shows the chooser. With CancelError set, cancelling throws ControlError 0x8004037E
    // "Cancel Pressed".
    void ShowColor();

private:
    ControlDialogs* dialogs_;
    QWidget* parent_;
    std::int32_t apiReturn_ = 0;
    std::int32_t extendedError_ = 0;
};

}  // namespace sarovend
