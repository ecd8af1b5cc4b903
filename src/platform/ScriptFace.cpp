#include "platform/ScriptFace.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

namespace sarovend {

QFont rightToLeftFont(QFont font) {
    static const QString kArabicScriptFace = QStringLiteral("Amiri");
    QStringList families = font.families();
    if (families.isEmpty()) families << font.family();
    if (families.value(0) == kArabicScriptFace) return font;
    const double latinBody = QFontMetricsF(font).xHeight();
    families.removeAll(kArabicScriptFace);
    families.prepend(kArabicScriptFace);
    font.setFamilies(families);
    // The face draws its letters on a smaller body than a Latin face of the same size: it is
    // enlarged until its body (its x-height) matches the Latin one's, so that a right-to-left
    // pane reads at the size of the Latin panes beside it.
    const double arabicBody = QFontMetricsF(font).xHeight();
    if (latinBody <= 0 || arabicBody <= 0) return font;
    const double scale = std::clamp(latinBody / arabicBody, 1.0, 1.5);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(static_cast<int>(font.pixelSize() * scale + 0.5));
    return font;
}

}  // namespace sarovend
