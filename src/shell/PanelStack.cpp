/*
 * Works out the vertical stacking of the five panels from their order tags and heights. tagNumber
 * reads a tag's leading digits, and placePanels walks positions 1 to 5, placing each open panel
 * whose number matches under the one placed before it.
 */
#include "shell/PanelStack.h"

namespace sarovend {

int tagNumber(const QString& tag) {
    qsizetype i = 0;
    while (i < tag.size() && tag[i] == QLatin1Char(' ')) ++i;
    long long value = 0;
    // Reading stops once the value reaches 1000000, so the result fits an int: " 12a" gives 12 and
    // "h" gives 0.
    for (; i < tag.size() && tag[i].isDigit() && value < 1000000; ++i) value = value * 10 + tag[i].digitValue();
    return static_cast<int>(value);
}

StackPlacement placePanels(const std::array<QString, kPanelCount>& tags,
                           const std::array<int, kPanelCount>& heightsPx) {
    StackPlacement out;
    std::optional<std::size_t> previous;
    for (int position = 1; position <= kPanelCount; ++position) {
        for (std::size_t j = 0; j < kPanelCount; ++j) {
            if (isClosedTag(tags[j])) {
                out.visible[j] = false;
                continue;
            }
            out.visible[j] = true;
            if (tagNumber(tags[j]) != position) continue;
            // For tags {"2", "1", "h", "3", "1"}, panel 1 goes at 0, panel 4 below it, then panel
            // 0, then panel 3.
            out.topPx[j] = previous ? *out.topPx[*previous] + heightsPx[*previous] : 0;
            out.totalHeightPx += heightsPx[j];
            previous = j;
        }
    }
    return out;
}

}  // namespace sarovend
