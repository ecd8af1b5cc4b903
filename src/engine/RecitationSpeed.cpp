/*
 * Links the speed menu to RangePlayer. The constructor applies the stored speed, or 100 with no
 * store. choose passes a new percent to the player and saves it.
 */
#include "engine/RecitationSpeed.h"

#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "engine/RangePlayer.h"

namespace sarovend {

RecitationSpeed::RecitationSpeed(RangePlayer& player, SettingsStore* store) : player_(player), store_(store) {
    player_.setSpeed(store_ ? readRecitationSpeed(*store_) : 100);
}

int RecitationSpeed::percent() const { return player_.speed(); }

void RecitationSpeed::choose(int percent) {
    // Out-of-range or unchanged values return before the player or store is touched, so choosing
    // the current speed again writes nothing.
    if (percent < 50 || percent > 200 || percent == player_.speed()) return;
    player_.setSpeed(percent);
    if (!store_) return;
    writeRecitationSpeed(*store_, percent);
    store_->sync();
}

}  // namespace sarovend
