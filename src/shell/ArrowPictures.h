#pragma once
// The scroll arrows' pictures, loaded together at start-up. The pictures are shared (four arrows
// show the up picture, four the down one), so a damaged file would otherwise be told once per
// arrow; here every load's complaint is gathered and told in one message that names each
// damaged file once.

#include "controls/ColorValue.h"

#include <QStringList>

#include <span>

class QWidget;

namespace sarovend {

class AnimatedGifView;
class Dialogs;

struct ArrowPicture {
    AnimatedGifView* arrow = nullptr;
    ColorValue backColor = 0;
    ColorValue foreColor = 0;
};

// Gives each arrow its colours and loads the picture its gifFileName names (nothing to load
// when that is empty), sizing the arrow to the picture. What the loads report reaches the user
// in at most one message through `dialogs`. Returns the damaged files, each once.
QStringList loadArrowPictures(std::span<const ArrowPicture> arrows, Dialogs& dialogs, QWidget* parent);

}  // namespace sarovend
