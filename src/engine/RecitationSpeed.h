#pragma once
// The recitation speed the user chose from the menu: applied to the range player at once (also
// to the range being heard) and kept in the settings store for the next start.

#include <array>

namespace sarovend {

class RangePlayer;
class SettingsStore;

class RecitationSpeed {
public:
    // The speeds the menu offers, in per cent of the recording's own.
    static constexpr std::array<int, 7> kChoices{50, 75, 90, 100, 110, 125, 150};

    // Applies the stored speed. store may be null (nothing is read or saved).
    RecitationSpeed(RangePlayer& player, SettingsStore* store);

    int percent() const;
    // 50..200; anything else is ignored.
    void choose(int percent);

private:
    RangePlayer& player_;
    SettingsStore* store_;
};

}  // namespace sarovend
