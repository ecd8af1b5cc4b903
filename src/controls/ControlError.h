#pragma once
// Errors raised by the controls to their callers: a number, a source and a description.

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace sarovend {

enum ControlErrorNumber : std::int32_t {
    kErrSliderMinimum = 513,                                    // PictureSlider: Min not below Max
    kErrSliderMaximum = 514,                                    // PictureSlider: Max not above Min
    kErrCancelPressed = static_cast<std::int32_t>(0x8004037E),  // ColourChooser: chooser cancelled
};

class ControlError : public std::runtime_error {
public:
    ControlError(std::int32_t number, QString source, QString description)
        : std::runtime_error((source + QStringLiteral(": ") + description).toStdString()), number_(number),
          source_(std::move(source)), description_(std::move(description)) {}

    std::int32_t number() const noexcept { return number_; }
    const QString& source() const noexcept { return source_; }
    const QString& description() const noexcept { return description_; }

private:
    std::int32_t number_;
    QString source_;
    QString description_;
};

}  // namespace sarovend
