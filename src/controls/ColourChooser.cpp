#include "controls/ColourChooser.h"

#include "controls/ControlDialogs.h"
#include "controls/ControlError.h"

namespace sarovend {

ColourChooser::ColourChooser(ControlDialogs* dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

void ColourChooser::showColor() {
    action = 3;
    apiReturn_ = 0;
    extendedError_ = 0;
    ControlDialogs& dialogs = dialogs_ ? *dialogs_ : ControlDialogs::current();
    // The chooser always starts from color (the program passes the flag that asks for it).
    const ControlDialogs::ColorAnswer answer = dialogs.chooseColor(parent_, toQColor(color));
    if (answer.accepted && answer.color.isValid()) {
        apiReturn_ = 1;
        color = fromQColor(answer.color);
        return;
    }
    if (cancelError)
        throw ControlError(kErrCancelPressed, QStringLiteral("ColourChooser"), QStringLiteral("Cancel Pressed"));
}

}  // namespace sarovend
