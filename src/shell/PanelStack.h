#pragma once
// The stacking rule of the five panels: each panel's order tag ("1".."5" = position from the
// top, "h" = closed) and height give which panels show, where each sits and how tall the window
// is. Pure arithmetic, so the rule can be checked without windows.

#include <QString>

#include <array>
#include <optional>

namespace sarovend {

inline constexpr int kPanelCount = 5;

// The numeric value of a tag the way the form compares tags: its leading decimal digits
// (after blanks), 0 when there are none.
int tagNumber(const QString& tag);
inline bool isClosedTag(const QString& tag) { return tag == QLatin1String("h"); }

struct StackPlacement {
    std::array<bool, kPanelCount> visible{};
    std::array<std::optional<int>, kPanelCount> topPx{};  // unset: the panel keeps its place
    int totalHeightPx = 0;
};

// Position 1 to 5 in turn, and within each the panels in index order: a shown panel whose
// number equals the position goes under the previous placed one. A number outside 1..5 leaves
// its panel shown but neither moved nor counted; equal numbers are both placed, lower index
// first.
StackPlacement placePanels(const std::array<QString, kPanelCount>& tags, const std::array<int, kPanelCount>& heightsPx);

}  // namespace sarovend
